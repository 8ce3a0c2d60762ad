#include "PrintPreviewUnit.h"

#include "ExceptionUnit.h"
#include "IniFile.h"
#include "MinMax.h"
#include "MonoPageSurface.h"
#include "PageThumbnail.h"
#include "PaintSurface.h"
#include "PictureLabel.h"
#include "PleaseWaitUnit.h"
#include "PrintServer.h"
#include "ScreenRect.h"

#include <QShowEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

TContextName ContextName(const char* name) { return TContextName("PrintPreviewDialog.", name); }

const QString Print = QStringLiteral("Print");
const QString LeftMarginKey = QStringLiteral("LeftMargin");
const QString RightMarginKey = QStringLiteral("RightMargin");
const QString TopMarginKey = QStringLiteral("TopMargin");
const QString BottomMarginKey = QStringLiteral("BottomMargin");
const QString HorzAlignKey = QStringLiteral("HorzAlign");
const QString VertAlignKey = QStringLiteral("VertAlign");

constexpr int Border = 10;
constexpr QSize PreviewSize(173, 224);
constexpr QSize AlignmentSize(73, 97);
constexpr double MarginStep = 0.125;  // margins are stored in eighths of an inch
constexpr double MarginLimit = 2.0;
constexpr double GuidePageInches = 11.0;

// Two decimals rounded half up, and the inch sign: 0.125 reads 0.13".
QString MarginText(double inches) {
  return QString::number(std::floor(inches * 100.0 + 0.5) / 100.0, 'f', 2) + QLatin1Char('"');
}

// The white run of a 3 x 3 grid line axis that holds p, or an empty run when
// p is off the picture or on a grid line.
std::pair<int, int> CellSpan(int p, int size) {
  const int a = size / 3;
  const int b = 2 * (size / 3);
  if (p < 0 || p >= size || p == a || p == b)
    return {0, -1};
  if (p < a)
    return {0, a - 1};
  if (p < b)
    return {a + 1, b - 1};
  return {b + 1, size - 1};
}

int PointSize(const QFont& font) {
  return font.pointSize() > 0 ? font.pointSize() : qRound(QFontInfo(font).pointSizeF());
}

}  // namespace

TPrintPreviewDialog::TPrintPreviewDialog(QWidget* mainWindow, TPrintSource source)
    : QDialog(mainWindow), mainWindow_(mainWindow), source_(std::move(source)) {
  setObjectName(QStringLiteral("PrintPreviewDialog"));
  setWindowTitle(QStringLiteral("Print Preview"));
  // A window of its own, not a dialog kept above the main window: "Re-adjust
  // Word Wrap" brings the main window forward.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(false);
  BuildControls();
  if (mainWindow_)
    mainWindow_->installEventFilter(this);
  Guard(ContextName("FormCreate"), Mode::Boundary, [&] { FormCreate(); });
}

QToolButton* TPrintPreviewDialog::AddMarginButton(Qt::ArrowType arrow, int x, int y,
                                                  void (TPrintPreviewDialog::*handler)()) {
  auto* button = new QToolButton(this);
  button->setArrowType(arrow);
  button->setGeometry(x, y, 16, 16);
  button->setFocusPolicy(Qt::TabFocus);
  connect(button, &QToolButton::clicked, this, handler);
  return button;
}

void TPrintPreviewDialog::BuildControls() {
  PreviewImage = new QLabel(this);
  PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
  PreviewImage->setGeometry(QRect(QPoint(Border, Border), PreviewSize));
  PreviewImage->setScaledContents(true);

  const int col = Border + PreviewSize.width() + 12;  // the column right of the picture
  struct TMarginRow {
    const char* caption;
    QLabel** value;
    Qt::ArrowType first, second;
    QToolButton** firstButton;
    QToolButton** secondButton;
    void (TPrintPreviewDialog::*firstClick)();
    void (TPrintPreviewDialog::*secondClick)();
  };
  const TMarginRow rows[] = {
      {"Left margin", &LeftMarginLabel, Qt::LeftArrow, Qt::RightArrow, &LeftMarginLeft, &LeftMarginRight,
       &TPrintPreviewDialog::LeftMarginLeftClick, &TPrintPreviewDialog::LeftMarginRightClick},
      {"Right margin", &RightMarginLabel, Qt::LeftArrow, Qt::RightArrow, &RightMarginLeft, &RightMarginRight,
       &TPrintPreviewDialog::RightMarginLeftClick, &TPrintPreviewDialog::RightMarginRightClick},
      {"Top margin", &TopMarginLabel, Qt::UpArrow, Qt::DownArrow, &TopMarginUp, &TopMarginDown,
       &TPrintPreviewDialog::TopMarginUpClick, &TPrintPreviewDialog::TopMarginDownClick},
      {"Bottom margin", &BottomMarginLabel, Qt::UpArrow, Qt::DownArrow, &BottomMarginUp, &BottomMarginDown,
       &TPrintPreviewDialog::BottomMarginUpClick, &TPrintPreviewDialog::BottomMarginDownClick},
  };
  const char* captionNames[] = {"LeftMarginLabelLabel", "RightMarginLabelLabel", "TopMarginLabelLabel",
                                "BottomMarginLabelLabel"};
  int y = Border;
  int i = 0;
  for (const TMarginRow& row : rows) {
    auto* caption = new QLabel(QString::fromLatin1(row.caption), this);
    caption->setObjectName(QString::fromLatin1(captionNames[i++]));
    caption->setGeometry(col, y, 72, 16);
    *row.value = new QLabel(MarginText(1.0), this);
    (*row.value)->setGeometry(col + 74, y, 34, 16);
    (*row.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *row.firstButton = AddMarginButton(row.first, col + 112, y, row.firstClick);
    *row.secondButton = AddMarginButton(row.second, col + 130, y, row.secondClick);
    y += 22;
  }

  auto* alignmentLabel = new QLabel(QStringLiteral("Alignment"), this);
  alignmentLabel->setObjectName(QStringLiteral("AlignmentLabel"));
  alignmentLabel->setGeometry(col, y + 4, 72, 16);
  AlignmentImage = new TPictureLabel(this);
  AlignmentImage->setObjectName(QStringLiteral("AlignmentImage"));
  AlignmentImage->setGeometry(QRect(QPoint(col, y + 22), AlignmentSize));
  AlignmentImage->setCursor(Qt::PointingHandCursor);
  connect(AlignmentImage, &TPictureLabel::Clicked, this, &TPrintPreviewDialog::AlignmentImageClick);

  const int below = Border + PreviewSize.height() + 8;
  FontSizeLabel = new QLabel(QStringLiteral("Font Size = 8"), this);
  FontSizeLabel->setGeometry(Border, below, PreviewSize.width(), 16);
  FontSizeScroll = new QScrollBar(Qt::Horizontal, this);
  FontSizeScroll->setGeometry(Border, below + 17, PreviewSize.width(), 17);
  FontSizeScroll->setRange(5, 30);
  FontSizeScroll->setValue(8);
  connect(FontSizeScroll, &QScrollBar::valueChanged, this, &TPrintPreviewDialog::FontSizeScrollChange);
  PageLabel = new QLabel(QStringLiteral("Page 1 of 1"), this);
  PageLabel->setGeometry(Border, below + 40, PreviewSize.width(), 16);
  CurPageScroll = new QScrollBar(Qt::Horizontal, this);
  CurPageScroll->setGeometry(Border, below + 57, PreviewSize.width(), 17);
  CurPageScroll->setRange(1, 1);
  CurPageScroll->setEnabled(false);
  connect(CurPageScroll, &QScrollBar::valueChanged, this, &TPrintPreviewDialog::CurPageScrollChange);

  const int buttonWidth = 146;
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  PrintButton->setGeometry(col, below - 2, buttonWidth, 25);
  PrintButton->setDefault(true);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  CloseButton->setGeometry(col, below + 26, buttonWidth, 25);
  ReadjustButton = new QPushButton(QStringLiteral("Re-adjust Word Wrap"), this);
  ReadjustButton->setGeometry(col, below + 54, buttonWidth, 25);
  connect(PrintButton, &QPushButton::clicked, this, &TPrintPreviewDialog::PrintButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &TPrintPreviewDialog::CloseButtonClick);
  connect(ReadjustButton, &QPushButton::clicked, this, &TPrintPreviewDialog::ReadjustButtonClick);

  setFixedSize(col + buttonWidth + Border, below + 57 + 17 + Border);
}

// ---- settings: [Print], read on every use, written on every change ----

double TPrintPreviewDialog::GetMargin(const QString& key) {
  return source_.Settings().ReadInteger(Print, key, 8) / 8.0;
}

void TPrintPreviewDialog::SetMargin(const QString& key, QLabel* label, double inches) {
  source_.Settings().WriteInteger(Print, key, RoundHalfEven(inches * 8.0));
  label->setText(MarginText(inches));
}

double TPrintPreviewDialog::GetLeftMargin() {
  return Guard(ContextName("GetLeftMargin"), Mode::Propagate, [&] { return GetMargin(LeftMarginKey); });
}
void TPrintPreviewDialog::SetLeftMargin(double inches) {
  Guard(ContextName("SetLeftMargin"), Mode::Propagate, [&] { SetMargin(LeftMarginKey, LeftMarginLabel, inches); });
}
double TPrintPreviewDialog::GetRightMargin() {
  return Guard(ContextName("GetRightMargin"), Mode::Propagate, [&] { return GetMargin(RightMarginKey); });
}
void TPrintPreviewDialog::SetRightMargin(double inches) {
  Guard(ContextName("SetRightMargin"), Mode::Propagate,
        [&] { SetMargin(RightMarginKey, RightMarginLabel, inches); });
}
double TPrintPreviewDialog::GetTopMargin() {
  return Guard(ContextName("GetTopMargin"), Mode::Propagate, [&] { return GetMargin(TopMarginKey); });
}
void TPrintPreviewDialog::SetTopMargin(double inches) {
  Guard(ContextName("SetTopMargin"), Mode::Propagate, [&] { SetMargin(TopMarginKey, TopMarginLabel, inches); });
}
double TPrintPreviewDialog::GetBottomMargin() {
  return Guard(ContextName("GetBottomMargin"), Mode::Propagate, [&] { return GetMargin(BottomMarginKey); });
}
void TPrintPreviewDialog::SetBottomMargin(double inches) {
  Guard(ContextName("SetBottomMargin"), Mode::Propagate,
        [&] { SetMargin(BottomMarginKey, BottomMarginLabel, inches); });
}

int TPrintPreviewDialog::GetHorzAlign() {
  return Guard(ContextName("GetHorzAlign"), Mode::Propagate,
               [&] { return source_.Settings().ReadInteger(Print, HorzAlignKey, 1); });
}
void TPrintPreviewDialog::SetHorzAlign(int value) {
  Guard(ContextName("SetHorzAlign"), Mode::Propagate, [&] {
    source_.Settings().WriteInteger(Print, HorzAlignKey, value);
    UpdateAlignmentImage();
  });
}
int TPrintPreviewDialog::GetVertAlign() {
  return Guard(ContextName("GetVertAlign"), Mode::Propagate,
               [&] { return source_.Settings().ReadInteger(Print, VertAlignKey, 1); });
}
void TPrintPreviewDialog::SetVertAlign(int value) {
  Guard(ContextName("SetVertAlign"), Mode::Propagate, [&] {
    source_.Settings().WriteInteger(Print, VertAlignKey, value);
    UpdateAlignmentImage();
  });
}

TPageSettings TPrintPreviewDialog::PageSettings() {
  return Guard(ContextName("PageSettings"), Mode::Propagate, [&] {
    return TPageSettings{GetLeftMargin(), GetRightMargin(), GetTopMargin(),
                         GetBottomMargin(), GetHorzAlign(),  GetVertAlign()};
  });
}

// ---- the form's life ----

void TPrintPreviewDialog::ShowPreview() {
  Guard(ContextName("ShowPreview"), Mode::Propagate, [&] {
    if (!isVisible()) {
      move(CentredOn(ScreenRect(), frameGeometry().size()));
      show();
    }
    raise();
    activateWindow();
  });
}

// The page bitmap is sized when the printer's metrics are taken.
void TPrintPreviewDialog::FormCreate() { pageBitmap_ = TMonoPageSurface::NewPage(QSize(1, 1), 96); }

void TPrintPreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    Guard(ContextName("FormShow"), Mode::Final, [&] { FormShow(); });
}

void TPrintPreviewDialog::FormShow() {
  initializing_ = true;
  try {
    if (pageBitmap_.isNull())
      FormCreate();
    // Writing each margin back creates missing keys and fills the labels.
    SetLeftMargin(GetLeftMargin());
    SetRightMargin(GetRightMargin());
    SetTopMargin(GetTopMargin());
    SetBottomMargin(GetBottomMargin());
    InitFontMetrics();
  } catch (...) {
    initializing_ = false;
    throw;
  }
  initializing_ = false;
  UpdateAlignmentImage();
}

void TPrintPreviewDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    Guard(ContextName("FormActivate"), Mode::Boundary, [&] { FormActivate(); });
}

// Edits made in the main window meanwhile show at once. A page that could
// not be laid out was reported already; the modal report of a failure here
// activates the preview again as it closes, so trying the same page again
// would report it without end and keep the margin buttons out of reach.
void TPrintPreviewDialog::FormActivate() {
  if (updating_ || initializing_ || (mainWindow_ && !mainWindow_->isVisible()))
    return;
  if (source_.EditorFont().family() != MetricsFontName)
    InitFontMetrics();
  if (failedUpdate_ && *failedUpdate_ == PageInputs(source_.Lines()))
    return;
  UpdatePreviewImage();
}

void TPrintPreviewDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous())
    Guard(ContextName("FormClose"), Mode::Final, [&] { FormClose(); });
}

void TPrintPreviewDialog::FormClose() { pageBitmap_ = QImage(); }

// Closing the main window ends the program, so the preview goes with it.
bool TPrintPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_ && event->type() == QEvent::Close)
    QTimer::singleShot(0, this, [this] {
      if (!mainWindow_->isVisible())
        close();
    });
  return QDialog::eventFilter(watched, event);
}

// ---- metrics and font size ----

// Qt measures on the printer without starting a job, so none is started:
// a job begun on a PDF printer would create the output file.
void TPrintPreviewDialog::InitFontMetrics() {
  Guard(ContextName("InitFontMetrics"), Mode::Propagate, [&] {
    printFont_ = source_.EditorFont();
    const int ppi = Printer.logicalDpiY();
    if (ppi <= 0 || Printer.width() <= 0 || Printer.height() <= 0)
      RaiseMessage(QStringLiteral("The printer reports no printable area: ") + Printer.printerName());
    // Text on the bitmap has the printer's pixel size.
    pageBitmap_ = TMonoPageSurface::NewPage(QSize(Printer.width(), Printer.height()), ppi);
    if (pageBitmap_.isNull())
      RaiseMessage(QStringLiteral("Not enough memory for a page of ") + QString::number(Printer.width()) +
                   QStringLiteral(" x ") + QString::number(Printer.height()) + QStringLiteral(" pixels"));
    // Named before the size is set, whose page update may fail: the metrics
    // are taken, and activation must not take them again and again.
    MetricsFontName = printFont_.family();
    SetFontSize(PointSize(printFont_));
  });
}

// The scroll bar stops at 5 and 30; the font takes the size as given.
void TPrintPreviewDialog::SetFontSize(int size) {
  Guard(ContextName("SetFontSize"), Mode::Propagate, [&] {
    {
      const QSignalBlocker blocker(FontSizeScroll);
      FontSizeScroll->setValue(size);
    }
    printFont_.setPointSize(qMax(1, size));
    FontSizeLabel->setText(QStringLiteral("Font Size = ") + QString::number(size));
    UpdatePreviewImage();
  });
}

void TPrintPreviewDialog::FontSizeScrollChange() {
  Guard(ContextName("FontSizeScrollChange"), Mode::Final, [&] { SetFontSize(FontSizeScroll->value()); });
}

// ---- margins ----

void TPrintPreviewDialog::MoveMargin(const QString& key, QLabel* label, double step) {
  SetMargin(key, label, MinMaxFloat(GetMargin(key) + step, 0.0, MarginLimit));
  UpdatePreviewImage();
}

void TPrintPreviewDialog::LeftMarginLeftClick() {
  Guard(ContextName("LeftMarginLeftClick"), Mode::Final,
        [&] { MoveMargin(LeftMarginKey, LeftMarginLabel, -MarginStep); });
}
void TPrintPreviewDialog::LeftMarginRightClick() {
  Guard(ContextName("LeftMarginRightClick"), Mode::Final,
        [&] { MoveMargin(LeftMarginKey, LeftMarginLabel, MarginStep); });
}
void TPrintPreviewDialog::RightMarginLeftClick() {
  Guard(ContextName("RightMarginLeftClick"), Mode::Final,
        [&] { MoveMargin(RightMarginKey, RightMarginLabel, MarginStep); });
}
void TPrintPreviewDialog::RightMarginRightClick() {
  Guard(ContextName("RightMarginRightClick"), Mode::Final,
        [&] { MoveMargin(RightMarginKey, RightMarginLabel, -MarginStep); });
}
void TPrintPreviewDialog::TopMarginUpClick() {
  Guard(ContextName("TopMarginUpClick"), Mode::Final, [&] { MoveMargin(TopMarginKey, TopMarginLabel, -MarginStep); });
}
void TPrintPreviewDialog::TopMarginDownClick() {
  Guard(ContextName("TopMarginDownClick"), Mode::Final,
        [&] { MoveMargin(TopMarginKey, TopMarginLabel, MarginStep); });
}
void TPrintPreviewDialog::BottomMarginUpClick() {
  Guard(ContextName("BottomMarginUpClick"), Mode::Final,
        [&] { MoveMargin(BottomMarginKey, BottomMarginLabel, MarginStep); });
}
void TPrintPreviewDialog::BottomMarginDownClick() {
  Guard(ContextName("BottomMarginDownClick"), Mode::Final,
        [&] { MoveMargin(BottomMarginKey, BottomMarginLabel, -MarginStep); });
}

// ---- alignment ----

void TPrintPreviewDialog::UpdateAlignmentImage() {
  Guard(ContextName("UpdateAlignmentImage"), Mode::Propagate, [&] {
    const int w = AlignmentSize.width();
    const int h = AlignmentSize.height();
    QImage picture(AlignmentSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      QPainter painter(&picture);
      painter.setPen(QColor(128, 128, 128));
      for (int x : {w / 3, 2 * (w / 3)})
        painter.drawLine(x, 0, x, h - 1);
      for (int y : {h / 3, 2 * (h / 3)})
        painter.drawLine(0, y, w - 1, y);
      // The white cell around the chosen alignment's centre turns green.
      const auto [left, right] = CellSpan(GetHorzAlign() * (w / 3) + w / 6, w);
      const auto [top, bottom] = CellSpan(GetVertAlign() * (h / 3) + h / 6, h);
      if (right >= left && bottom >= top)
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), QColor(0, 128, 0));
    }
    AlignmentImage->setPixmap(QPixmap::fromImage(picture));
    UpdatePreviewImage();
  });
}

// The last pixel column and row lie in the third cell.
void TPrintPreviewDialog::AlignmentImageClick() {
  Guard(ContextName("AlignmentImageClick"), Mode::Final, [&] {
    const QPoint p = AlignmentImage->LastPointerPos;
    SetHorzAlign(qMin(2, p.x() / (AlignmentSize.width() / 3)));
    SetVertAlign(qMin(2, p.y() / (AlignmentSize.height() / 3)));
  });
}

// ---- the preview ----

QRect TPrintPreviewDialog::BitmapRect() const { return pageBitmap_.rect(); }

QRect TPrintPreviewDialog::PreviewRect() const { return QRect(QPoint(0, 0), PreviewSize); }

void TPrintPreviewDialog::ClearBitmap() {
  Guard(ContextName("ClearBitmap"), Mode::Propagate, [&] { pageBitmap_.fill(1); });
}

void TPrintPreviewDialog::UpdatePreviewImage() {
  Guard(ContextName("UpdatePreviewImage"), Mode::Propagate, [&] {
    if (initializing_ || updating_ || pageBitmap_.isNull())
      return;
    updating_ = true;
    std::optional<TPageInputs> inputs;
    try {
      const QStringList lines = source_.Lines();
      inputs = PageInputs(lines);
      TMonoPageSurface surface(pageBitmap_, printFont_, Printer.logicalDpiY());
      const int pages = TPageLayout(surface, inputs->Settings, lines).Pages();
      if (pages == 1) {
        CurPageScroll->setRange(1, 1);
        CurPageScroll->setValue(1);
        CurPageScroll->setEnabled(false);
      } else {
        CurPageScroll->setRange(1, pages);  // keeps the position, moved into the range
        CurPageScroll->setEnabled(true);
      }
      PageLabel->setText(QStringLiteral("Page ") + QString::number(CurPageScroll->value()) + QStringLiteral(" of ") +
                         QString::number(pages));
      SetupPageOnPrinterCanvas();
    } catch (...) {
      updating_ = false;
      failedUpdate_ = inputs;
      throw;
    }
    updating_ = false;
    failedUpdate_.reset();
  });
}

TPrintPreviewDialog::TPageInputs TPrintPreviewDialog::PageInputs(const QStringList& lines) {
  return Guard(ContextName("PageInputs"), Mode::Propagate,
               [&] { return TPageInputs{PageSettings(), printFont_, qHash(lines)}; });
}

void TPrintPreviewDialog::SetupPageOnPrinterCanvas() {
  Guard(ContextName("SetupPageOnPrinterCanvas"), Mode::Propagate, [&] {
    if (pleaseWait_)
      pleaseWait_->ShowWaitMessage(QStringLiteral("Formatting Print Preview"));
    try {
      ClearBitmap();
      const QStringList lines = source_.Lines();
      if (!lines.isEmpty()) {
        TMonoPageSurface surface(pageBitmap_, printFont_, Printer.logicalDpiY());
        TPageLayout(surface, PageSettings(), lines).DrawPage(surface, CurPageScroll->value());
      }
      QImage picture = GreyThumbnail(pageBitmap_, PreviewRect().size()).convertToFormat(QImage::Format_RGB32);
      DrawMarginGuide(picture);
      PreviewImage->setPixmap(QPixmap::fromImage(picture));
    } catch (...) {
      if (pleaseWait_)
        pleaseWait_->hide();
      throw;
    }
    if (pleaseWait_)
      pleaseWait_->hide();
  });
}

// An approximate frame on an 11-inch page of the picture's own proportions;
// the text itself uses the printer's real geometry.
void TPrintPreviewDialog::DrawMarginGuide(QImage& picture) {
  const TPageSettings s = PageSettings();
  const double f = picture.height() / GuidePageInches;
  const int x1 = RoundHalfEven(s.LeftMargin * f);
  const int x2 = RoundHalfEven(picture.width() - s.RightMargin * f);
  const int y1 = RoundHalfEven(s.TopMargin * f);
  const int y2 = RoundHalfEven(picture.height() - s.BottomMargin * f);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
  painter.drawPolyline(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)}));
}

void TPrintPreviewDialog::CurPageScrollChange() {
  Guard(ContextName("CurPageScrollChange"), Mode::Final, [&] { UpdatePreviewImage(); });
}

// ---- printing and the other buttons ----

// Every page once, from one block origin. The layout is checked before the
// job starts, so a page too small for one line prints nothing; a job that
// fails midway is aborted so that the next one can start.
void TPrintPreviewDialog::PrintButtonClick() {
  Guard(ContextName("PrintButtonClick"), Mode::Boundary, [&] {
    const QStringList lines = source_.Lines();
    if (lines.isEmpty())
      return;
    const QSize area(Printer.width(), Printer.height());
    const TPageSettings settings = PageSettings();
    TPaintSurface measure(Printer, printFont_, area, Printer.logicalDpiY());
    const TPageLayout check(measure, settings, lines);
    const QPoint origin = check.BlockOrigin();
    const int pages = check.Pages();

    // The job's title names the document in the queue (and cups-pdf names
    // its file after it).
    const QString docName = source_.DocName();
    Printer.setDocName(docName.isEmpty() ? QStringLiteral("Quillsweep") : docName);
    const bool toQueue = Printer.outputFileName().isEmpty();
    const QString cannotStart = QStringLiteral("Unable to start a print job on ") +
                                (toQueue ? Printer.printerName() : Printer.outputFileName());
    QPainter painter;
    if (!painter.begin(&Printer))
      RaiseMessage(cannotStart);
    try {
      painter.setPen(Qt::black);
      TPaintSurface surface(Printer, printFont_, area, Printer.logicalDpiY(), &painter);
      const TPageLayout layout(surface, settings, lines);
      for (int page = 1; page <= pages; ++page) {
        layout.DrawPage(surface, page, origin);
        if (page < pages && !Printer.newPage())
          RaiseMessage(QStringLiteral("The printer refused a new page after page ") + QString::number(page));
      }
    } catch (...) {
      Printer.abort();
      painter.end();
      throw;
    }
    if (!painter.end())
      RaiseMessage(QStringLiteral("The print job could not be finished"));
    // A queue's job reaches the print server only in end(), which says
    // nothing of its refusal.
    if (toQueue)
      if (const QString refusal = LastJobRefusal(); !refusal.isEmpty())
        RaiseMessage(cannotStart + QStringLiteral(". The print server says: ") + refusal);
  });
}

void TPrintPreviewDialog::ReadjustButtonClick() {
  Guard(ContextName("ReadjustButtonClick"), Mode::Final, [&] {
    if (!mainWindow_)
      return;
    mainWindow_->raise();
    mainWindow_->activateWindow();
  });
}

void TPrintPreviewDialog::CloseButtonClick() {
  Guard(ContextName("CloseButtonClick"), Mode::Boundary, [&] { close(); });
}
