/*
 * Runs the print preview window. Margins and alignment live in the [Print] settings section, and
 * each change to them, to the font size or to the page number redraws a printer-resolution
 * monochrome page and shrinks it into the grey picture. Showing the window sizes that page from
 * the printer's metrics, activation picks up edits made in the main window, and hiding frees the
 * page. The updating_ and initializing_ flags keep the update from running inside itself or before
 * the metrics exist, and failedUpdate_ stops a failed page from being retried on every activation.
 * Printing lays the text out again through a QPainter on the printer itself.
 */
#include "PrintPreviewUnit.h"

#include "ExceptionUnit.h"
#include "IniFile.h"
#include "MinMax.h"
#include "MonoPageSurface.h"
#include "NamedControl.h"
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

// Section name of every setting this window reads or writes.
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
// Largest margin the arrow buttons reach; the smallest is 0.
constexpr double MarginLimit = 2.0;
// Height in inches that the preview picture stands for in the margin guide.
constexpr double GuidePageInches = 11.0;

// Two decimals rounded half up, and the inch sign: 0.125 reads 0.13".
QString MarginText(double inches) {
  return QString::number(std::floor(inches * 100.0 + 0.5) / 100.0, 'f', 2) + QLatin1Char('"');
}

// The white run of a 3 x 3 grid line axis that holds p, or an empty run when
// p is off the picture or on a grid line.
std::pair<int, int> CellSpan(int p, int size) {
  // Grid lines sit at size/3 and 2*(size/3): for a width of 73 they are columns 24 and 48, so the
  // white runs are 0-23, 25-47 and 49-72.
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
  // QFont::pointSize() is -1 when the font was set in pixels, so the point size actually matched
  // is rounded instead.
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
  // Not modal, so the main window can still be edited while the preview stays open; its edits show
  // on the next activation.
  setModal(false);
  BuildControls();
  // Watched so that closing the main window closes the preview too.
  if (mainWindow_)
    mainWindow_->installEventFilter(this);
  Guard(ContextName("FormCreate"), Mode::Boundary, [&] { FormCreate(); });
}

QToolButton* TPrintPreviewDialog::AddMarginButton(const char* name, Qt::ArrowType arrow, int x, int y,
                                                  void (TPrintPreviewDialog::*handler)()) {
  auto* button = Named(new QToolButton(this), name);
  button->setArrowType(arrow);
  button->setGeometry(x, y, 16, 16);
  // Tab focus only: a click on an arrow leaves the focus where it was.
  button->setFocusPolicy(Qt::TabFocus);
  connect(button, &QToolButton::clicked, this, handler);
  return button;
}

void TPrintPreviewDialog::BuildControls() {
  previewImage_ = Named(new QLabel(this), "PreviewImage");
  previewImage_->setGeometry(QRect(QPoint(Border, Border), PreviewSize));
  previewImage_->setScaledContents(true);

  // 195 pixels from the left: 10 border, 173 picture, 12 gap.
  const int col = Border + PreviewSize.width() + 12;  // the column right of the picture
  struct TMarginButton {
    const char* name;
    Qt::ArrowType arrow;
    QToolButton** button;
    void (TPrintPreviewDialog::*click)();
  };
  struct TMarginRow {
    const char* caption;
    const char* captionName;
    const char* valueName;
    QLabel** value;
    TMarginButton first, second;
  };
  // One table row per margin, so the loop below builds all four rows of caption, value and two
  // arrows the same way.
  const TMarginRow rows[] = {
      {"Left margin", "LeftMarginLabelLabel", "LeftMarginLabel", &leftMarginLabel_,
       {"LeftMarginLeft", Qt::LeftArrow, &leftMarginLeft_, &TPrintPreviewDialog::LeftMarginLeftClick},
       {"LeftMarginRight", Qt::RightArrow, &leftMarginRight_, &TPrintPreviewDialog::LeftMarginRightClick}},
      {"Right margin", "RightMarginLabelLabel", "RightMarginLabel", &rightMarginLabel_,
       {"RightMarginLeft", Qt::LeftArrow, &rightMarginLeft_, &TPrintPreviewDialog::RightMarginLeftClick},
       {"RightMarginRight", Qt::RightArrow, &rightMarginRight_, &TPrintPreviewDialog::RightMarginRightClick}},
      {"Top margin", "TopMarginLabelLabel", "TopMarginLabel", &topMarginLabel_,
       {"TopMarginUp", Qt::UpArrow, &topMarginUp_, &TPrintPreviewDialog::TopMarginUpClick},
       {"TopMarginDown", Qt::DownArrow, &topMarginDown_, &TPrintPreviewDialog::TopMarginDownClick}},
      {"Bottom margin", "BottomMarginLabelLabel", "BottomMarginLabel", &bottomMarginLabel_,
       {"BottomMarginUp", Qt::UpArrow, &bottomMarginUp_, &TPrintPreviewDialog::BottomMarginUpClick},
       {"BottomMarginDown", Qt::DownArrow, &bottomMarginDown_, &TPrintPreviewDialog::BottomMarginDownClick}},
  };
  int y = Border;
  for (const TMarginRow& row : rows) {
    // Each row is a caption 72 wide, a right-aligned value 34 wide that reads 1.00" until FormShow
    // reads the settings, then two 16-pixel arrows at col + 112 and col + 130.
    Named(new QLabel(QString::fromLatin1(row.caption), this), row.captionName)->setGeometry(col, y, 72, 16);
    *row.value = Named(new QLabel(MarginText(1.0), this), row.valueName);
    (*row.value)->setGeometry(col + 74, y, 34, 16);
    (*row.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *row.first.button = AddMarginButton(row.first.name, row.first.arrow, col + 112, y, row.first.click);
    *row.second.button = AddMarginButton(row.second.name, row.second.arrow, col + 130, y, row.second.click);
    // Rows are 22 pixels apart, so after four rows y is 10 + 88 = 98 and the alignment picture
    // starts at 120.
    y += 22;
  }

  Named(new QLabel(QStringLiteral("Alignment"), this), "AlignmentLabel")->setGeometry(col, y + 4, 72, 16);
  alignmentImage_ = Named(new TPictureLabel(this), "AlignmentImage");
  alignmentImage_->setGeometry(QRect(QPoint(col, y + 22), AlignmentSize));
  alignmentImage_->setCursor(Qt::PointingHandCursor);
  // Clicks are reported on release, and the cell is taken from the last pointer position the
  // picture saw.
  connect(alignmentImage_, &TPictureLabel::Clicked, this, &TPrintPreviewDialog::AlignmentImageClick);

  const int below = Border + PreviewSize.height() + 8;
  fontSizeLabel_ = Named(new QLabel(QStringLiteral("Font Size = 8"), this), "FontSizeLabel");
  fontSizeLabel_->setGeometry(Border, below, PreviewSize.width(), 16);
  fontSizeScroll_ = Named(new QScrollBar(Qt::Horizontal, this), "FontSizeScroll");
  fontSizeScroll_->setGeometry(Border, below + 17, PreviewSize.width(), 17);
  // Font sizes 5 to 30 points; the 8 here is only shown until InitFontMetrics sets the editor
  // font's size.
  fontSizeScroll_->setRange(5, 30);
  fontSizeScroll_->setValue(8);
  connect(fontSizeScroll_, &QScrollBar::valueChanged, this, &TPrintPreviewDialog::FontSizeScrollChange);
  pageLabel_ = Named(new QLabel(QStringLiteral("Page 1 of 1"), this), "PageLabel");
  pageLabel_->setGeometry(Border, below + 40, PreviewSize.width(), 16);
  curPageScroll_ = Named(new QScrollBar(Qt::Horizontal, this), "CurPageScroll");
  curPageScroll_->setGeometry(Border, below + 57, PreviewSize.width(), 17);
  // One page and disabled until UpdatePreviewImage counts the pages.
  curPageScroll_->setRange(1, 1);
  curPageScroll_->setEnabled(false);
  connect(curPageScroll_, &QScrollBar::valueChanged, this, &TPrintPreviewDialog::CurPageScrollChange);

  const int buttonWidth = 146;
  printButton_ = Named(new QPushButton(QStringLiteral("Print"), this), "PrintButton");
  printButton_->setGeometry(col, below - 2, buttonWidth, 25);
  printButton_->setDefault(true);
  closeButton_ = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
  closeButton_->setGeometry(col, below + 26, buttonWidth, 25);
  readjustButton_ = Named(new QPushButton(QStringLiteral("Re-adjust Word Wrap"), this), "ReadjustButton");
  readjustButton_->setGeometry(col, below + 54, buttonWidth, 25);
  connect(printButton_, &QPushButton::clicked, this, &TPrintPreviewDialog::PrintButtonClick);
  connect(closeButton_, &QPushButton::clicked, this, &TPrintPreviewDialog::CloseButtonClick);
  connect(readjustButton_, &QPushButton::clicked, this, &TPrintPreviewDialog::ReadjustButtonClick);

  // Fixed at 351 x 326: the button column ends at 195 + 146 + 10, and the page scroll bar ends 17
  // pixels below its top at 242 + 57, plus the border.
  setFixedSize(col + buttonWidth + Border, below + 57 + 17 + Border);
}

// ---- settings: [Print], read on every use, written on every change ----

double TPrintPreviewDialog::GetMargin(const QString& key) {
  // Stored as whole eighths of an inch, 8 (one inch) when the key is missing; a stored 9 gives
  // 1.125.
  return source_.Settings().ReadInteger(Print, key, 8) / 8.0;
}

void TPrintPreviewDialog::SetMargin(const QString& key, QLabel* label, double inches) {
  // Written back as eighths, so 1.125 inches is stored as 9 and the label reads 1.13".
  source_.Settings().WriteInteger(Print, key, RoundHalfEven(inches * 8.0));
  label->setText(MarginText(inches));
}

double TPrintPreviewDialog::GetLeftMargin() {
  return Guard(ContextName("GetLeftMargin"), Mode::Propagate, [&] { return GetMargin(LeftMarginKey); });
}
void TPrintPreviewDialog::SetLeftMargin(double inches) {
  Guard(ContextName("SetLeftMargin"), Mode::Propagate, [&] { SetMargin(LeftMarginKey, leftMarginLabel_, inches); });
}
double TPrintPreviewDialog::GetRightMargin() {
  return Guard(ContextName("GetRightMargin"), Mode::Propagate, [&] { return GetMargin(RightMarginKey); });
}
void TPrintPreviewDialog::SetRightMargin(double inches) {
  Guard(ContextName("SetRightMargin"), Mode::Propagate,
        [&] { SetMargin(RightMarginKey, rightMarginLabel_, inches); });
}
double TPrintPreviewDialog::GetTopMargin() {
  return Guard(ContextName("GetTopMargin"), Mode::Propagate, [&] { return GetMargin(TopMarginKey); });
}
void TPrintPreviewDialog::SetTopMargin(double inches) {
  Guard(ContextName("SetTopMargin"), Mode::Propagate, [&] { SetMargin(TopMarginKey, topMarginLabel_, inches); });
}
double TPrintPreviewDialog::GetBottomMargin() {
  return Guard(ContextName("GetBottomMargin"), Mode::Propagate, [&] { return GetMargin(BottomMarginKey); });
}
void TPrintPreviewDialog::SetBottomMargin(double inches) {
  Guard(ContextName("SetBottomMargin"), Mode::Propagate,
        [&] { SetMargin(BottomMarginKey, bottomMarginLabel_, inches); });
}

int TPrintPreviewDialog::GetHorzAlign() {
  // Default 1, the middle column; UpdateAlignmentImage draws a cell only for 0, 1 or 2.
  return Guard(ContextName("GetHorzAlign"), Mode::Propagate,
               [&] { return source_.Settings().ReadInteger(Print, HorzAlignKey, 1); });
}
void TPrintPreviewDialog::SetHorzAlign(int value) {
  Guard(ContextName("SetHorzAlign"), Mode::Propagate, [&] {
    source_.Settings().WriteInteger(Print, HorzAlignKey, value);
    // Redrawing the picture also lays the preview out again with the new alignment.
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
    // All six values are read from the settings on each call, so each call sees the latest writes.
    return TPageSettings{GetLeftMargin(), GetRightMargin(), GetTopMargin(),
                         GetBottomMargin(), GetHorzAlign(),  GetVertAlign()};
  });
}

// ---- the form's life ----

void TPrintPreviewDialog::ShowPreview() {
  Guard(ContextName("ShowPreview"), Mode::Propagate, [&] {
    // Centred only on the first showing; a later call leaves the window where the user put it and
    // just brings it forward.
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
  // Only shows the program asks for: a window restored by the window system sends a spontaneous
  // show, which does not rerun FormShow.
  if (!event->spontaneous())
    Guard(ContextName("FormShow"), Mode::Final, [&] { FormShow(); });
}

void TPrintPreviewDialog::FormShow() {
  // Blocks UpdatePreviewImage while the margins and metrics are set up, so the page is laid out
  // once, at the end.
  initializing_ = true;
  try {
    // Hiding frees the page, so a second showing makes it again.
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
  // Draws the grid and, through it, the first real preview update now that initializing_ is off.
  UpdateAlignmentImage();
}

void TPrintPreviewDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Runs only when this window becomes the active one, not when it loses activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    Guard(ContextName("FormActivate"), Mode::Boundary, [&] { FormActivate(); });
}

// Edits made in the main window meanwhile show at once. A page that could
// not be laid out was reported already; the modal report of a failure here
// activates the preview again as it closes, so trying the same page again
// would report it without end and keep the margin buttons out of reach.
void TPrintPreviewDialog::FormActivate() {
  // Skipped while an update runs (its failure report can activate this window), during FormShow,
  // and while the main window is hidden, as when the program closes.
  if (updating_ || initializing_ || (mainWindow_ && !mainWindow_->isVisible()))
    return;
  // A new editor font family retakes the printer metrics, which also resets the size to the editor
  // font's and redraws.
  if (source_.EditorFont().family() != metricsFontName_)
    InitFontMetrics();
  // Same settings, font and text as the update that last failed: it is not tried again.
  if (failedUpdate_ && *failedUpdate_ == PageInputs(source_.Lines()))
    return;
  UpdatePreviewImage();
}

void TPrintPreviewDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Minimising gives a spontaneous hide, which keeps the page; only a hide the program makes frees
  // it.
  if (!event->spontaneous())
    Guard(ContextName("FormClose"), Mode::Final, [&] { FormClose(); });
}

// Releases the printer-size page; FormShow makes it again on the next showing.
void TPrintPreviewDialog::FormClose() { pageBitmap_ = QImage(); }

// Closing the main window ends the program, so the preview goes with it.
bool TPrintPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  // The check waits one event-loop turn: if the main window refused to close and is still visible,
  // the preview stays open.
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
    // The print font starts as a copy of the editor font; SetFontSize changes only this copy.
    printFont_ = source_.EditorFont();
    const int ppi = printer_.logicalDpiY();
    // A printer with no resolution or no area could not hold a page, so setup stops here and names
    // the printer.
    if (ppi <= 0 || printer_.width() <= 0 || printer_.height() <= 0)
      RaiseMessage(QStringLiteral("The printer reports no printable area: ") + printer_.printerName());
    // Text on the bitmap has the printer's pixel size.
    pageBitmap_ = TMonoPageSurface::NewPage(QSize(printer_.width(), printer_.height()), ppi);
    // A null image means the page could not be allocated.
    if (pageBitmap_.isNull())
      RaiseMessage(QStringLiteral("Not enough memory for a page of ") + QString::number(printer_.width()) +
                   QStringLiteral(" x ") + QString::number(printer_.height()) + QStringLiteral(" pixels"));
    // Named before the size is set, whose page update may fail: the metrics
    // are taken, and activation must not take them again and again.
    metricsFontName_ = printFont_.family();
    SetFontSize(PointSize(printFont_));
  });
}

// The scroll bar stops at 5 and 30; the font takes the size as given.
void TPrintPreviewDialog::SetFontSize(int size) {
  Guard(ContextName("SetFontSize"), Mode::Propagate, [&] {
    {
      // Without the blocker, valueChanged would call SetFontSize again with the clamped value: a
      // size of 40 would show 30 on the bar and also become 30 in the font.
      const QSignalBlocker blocker(fontSizeScroll_);
      fontSizeScroll_->setValue(size);
    }
    // At least 1 point, since a font size must be positive.
    printFont_.setPointSize(qMax(1, size));
    fontSizeLabel_->setText(QStringLiteral("Font Size = ") + QString::number(size));
    UpdatePreviewImage();
  });
}

void TPrintPreviewDialog::FontSizeScrollChange() {
  Guard(ContextName("FontSizeScrollChange"), Mode::Final, [&] { SetFontSize(fontSizeScroll_->value()); });
}

// ---- margins ----

void TPrintPreviewDialog::MoveMargin(const QString& key, QLabel* label, double step) {
  // Read, stepped and written back through the settings, with 0 and MarginLimit passed to
  // MinMaxFloat as the bounds; then the page is laid out again.
  SetMargin(key, label, MinMaxFloat(GetMargin(key) + step, 0.0, MarginLimit));
  UpdatePreviewImage();
}

// Each arrow moves the frame's edge its own way: the left margin's left arrow narrows that margin
// by an eighth of an inch.
void TPrintPreviewDialog::LeftMarginLeftClick() {
  Guard(ContextName("LeftMarginLeftClick"), Mode::Final,
        [&] { MoveMargin(LeftMarginKey, leftMarginLabel_, -MarginStep); });
}
void TPrintPreviewDialog::LeftMarginRightClick() {
  Guard(ContextName("LeftMarginRightClick"), Mode::Final,
        [&] { MoveMargin(LeftMarginKey, leftMarginLabel_, MarginStep); });
}
void TPrintPreviewDialog::RightMarginLeftClick() {
  // For the right margin the left arrow widens the margin, moving the right edge leftwards.
  Guard(ContextName("RightMarginLeftClick"), Mode::Final,
        [&] { MoveMargin(RightMarginKey, rightMarginLabel_, MarginStep); });
}
void TPrintPreviewDialog::RightMarginRightClick() {
  Guard(ContextName("RightMarginRightClick"), Mode::Final,
        [&] { MoveMargin(RightMarginKey, rightMarginLabel_, -MarginStep); });
}
void TPrintPreviewDialog::TopMarginUpClick() {
  Guard(ContextName("TopMarginUpClick"), Mode::Final, [&] { MoveMargin(TopMarginKey, topMarginLabel_, -MarginStep); });
}
void TPrintPreviewDialog::TopMarginDownClick() {
  Guard(ContextName("TopMarginDownClick"), Mode::Final,
        [&] { MoveMargin(TopMarginKey, topMarginLabel_, MarginStep); });
}
void TPrintPreviewDialog::BottomMarginUpClick() {
  // The bottom margin's up arrow widens it, lifting the bottom edge.
  Guard(ContextName("BottomMarginUpClick"), Mode::Final,
        [&] { MoveMargin(BottomMarginKey, bottomMarginLabel_, MarginStep); });
}
void TPrintPreviewDialog::BottomMarginDownClick() {
  Guard(ContextName("BottomMarginDownClick"), Mode::Final,
        [&] { MoveMargin(BottomMarginKey, bottomMarginLabel_, -MarginStep); });
}

// ---- alignment ----

void TPrintPreviewDialog::UpdateAlignmentImage() {
  Guard(ContextName("UpdateAlignmentImage"), Mode::Propagate, [&] {
    const int w = AlignmentSize.width();
    const int h = AlignmentSize.height();
    // A 73 x 97 white picture with grid lines at x 24 and 48 and y 32 and 64.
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
      // Each index aims at its cell's centre: vertical 2 gives 2 * 32 + 16 = 80, the run 65-96;
      // horizontal 1 gives 36, the run 25-47.
      const auto [top, bottom] = CellSpan(GetVertAlign() * (h / 3) + h / 6, h);
      // A stored value outside 0-2 points off the picture, gets an empty run, and leaves no cell
      // green.
      if (right >= left && bottom >= top)
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), QColor(0, 128, 0));
    }
    alignmentImage_->setPixmap(QPixmap::fromImage(picture));
    // Alignment decides where the block sits, so the preview is redrawn too.
    UpdatePreviewImage();
  });
}

// The last pixel column and row lie in the third cell.
void TPrintPreviewDialog::AlignmentImageClick() {
  Guard(ContextName("AlignmentImageClick"), Mode::Final, [&] {
    // The position from the press or the last move, since the click signal carries none.
    const QPoint p = alignmentImage_->LastPointerPos;
    // Cells are 24 pixels wide: x 30 gives 1, x 72 gives 3, cut to 2.
    SetHorzAlign(qMin(2, p.x() / (AlignmentSize.width() / 3)));
    // Rows are 32 pixels high: y 70 gives 2.
    SetVertAlign(qMin(2, p.y() / (AlignmentSize.height() / 3)));
  });
}

// ---- the preview ----

QRect TPrintPreviewDialog::BitmapRect() const { return pageBitmap_.rect(); }

QRect TPrintPreviewDialog::PreviewRect() const { return QRect(QPoint(0, 0), PreviewSize); }

void TPrintPreviewDialog::ClearBitmap() {
  // Sets every pixel to colour index 1 before the page is drawn on it.
  Guard(ContextName("ClearBitmap"), Mode::Propagate, [&] { pageBitmap_.fill(1); });
}

void TPrintPreviewDialog::UpdatePreviewImage() {
  Guard(ContextName("UpdatePreviewImage"), Mode::Propagate, [&] {
    // No page is drawn before FormShow has taken the metrics, while another update runs, or after
    // hiding freed the page.
    if (initializing_ || updating_ || pageBitmap_.isNull())
      return;
    // Set before the scroll range changes: those changes send valueChanged to CurPageScrollChange,
    // whose update then returns at the check above.
    updating_ = true;
    std::optional<TPageInputs> inputs;
    try {
      const QStringList lines = source_.Lines();
      // Taken before the layout, so a failure below records the inputs that failed.
      inputs = PageInputs(lines);
      TMonoPageSurface surface(pageBitmap_, printFont_, printer_.logicalDpiY());
      // Counts the pages on a monochrome surface over the printer-size page at the printer's
      // resolution.
      const int pages = TPageLayout(surface, inputs->Settings, lines).Pages();
      if (pages == 1) {
        curPageScroll_->setRange(1, 1);
        curPageScroll_->setValue(1);
        curPageScroll_->setEnabled(false);
      } else {
        curPageScroll_->setRange(1, pages);  // keeps the position, moved into the range
        curPageScroll_->setEnabled(true);
      }
      pageLabel_->setText(QStringLiteral("Page ") + QString::number(curPageScroll_->value()) + QStringLiteral(" of ") +
                         QString::number(pages));
      // Drawn after the range is set, so the page number asked for lies within the count.
      SetupPageOnPrinterCanvas();
    } catch (...) {
      updating_ = false;
      // Stays empty when reading the lines or settings itself failed, so the next activation tries
      // again.
      failedUpdate_ = inputs;
      throw;
    }
    updating_ = false;
    // A success forgets any failure, so the next activation redraws.
    failedUpdate_.reset();
  });
}

TPrintPreviewDialog::TPageInputs TPrintPreviewDialog::PageInputs(const QStringList& lines) {
  // The text is kept only as a hash of its lines, compared in FormActivate.
  return Guard(ContextName("PageInputs"), Mode::Propagate,
               [&] { return TPageInputs{PageSettings(), printFont_, qHash(lines)}; });
}

void TPrintPreviewDialog::SetupPageOnPrinterCanvas() {
  Guard(ContextName("SetupPageOnPrinterCanvas"), Mode::Propagate, [&] {
    // Shown only when a wait window is present.
    if (pleaseWait_)
      pleaseWait_->ShowWaitMessage(QStringLiteral("Formatting Print Preview"));
    try {
      ClearBitmap();
      const QStringList lines = source_.Lines();
      // An empty text still gives a blank page picture with the margin guide.
      if (!lines.isEmpty()) {
        TMonoPageSurface surface(pageBitmap_, printFont_, printer_.logicalDpiY());
        // The page drawn is the one the page scroll bar shows.
        TPageLayout(surface, PageSettings(), lines).DrawPage(surface, curPageScroll_->value());
      }
      // Shrunk straight from the page bits to 173 x 224 grey, then turned into RGB32 so the guide
      // can be drawn in red.
      QImage picture = GreyThumbnail(pageBitmap_, PreviewRect().size()).convertToFormat(QImage::Format_RGB32);
      DrawMarginGuide(picture);
      previewImage_->setPixmap(QPixmap::fromImage(picture));
    } catch (...) {
      // The wait window is hidden on failure as well as on success.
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
  // About 20.4 preview pixels per inch: a 1-inch left margin gives x1 = 20, a 1-inch right one
  // gives x2 = round(152.6) = 153.
  const double f = picture.height() / GuidePageInches;
  const int x1 = RoundHalfEven(s.LeftMargin * f);
  const int x2 = RoundHalfEven(picture.width() - s.RightMargin * f);
  const int y1 = RoundHalfEven(s.TopMargin * f);
  const int y2 = RoundHalfEven(picture.height() - s.BottomMargin * f);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
  // A closed dotted frame: the fifth point returns to the first.
  painter.drawPolyline(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)}));
}

void TPrintPreviewDialog::CurPageScrollChange() {
  // A page change redraws the page; while an update runs the call returns at once.
  Guard(ContextName("CurPageScrollChange"), Mode::Final, [&] { UpdatePreviewImage(); });
}

// ---- printing and the other buttons ----

// Every page once, from one block origin. The layout is checked before the
// job starts, so a page too small for one line prints nothing; a job that
// fails midway is aborted so that the next one can start.
void TPrintPreviewDialog::PrintButtonClick() {
  Guard(ContextName("PrintButtonClick"), Mode::Boundary, [&] {
    // Read from the source once, so the check and the printed pages use the same text.
    const QStringList lines = source_.Lines();
    if (lines.isEmpty())
      return;
    const QSize area(printer_.width(), printer_.height());
    const TPageSettings settings = PageSettings();
    TPaintSurface measure(printer_, printFont_, area, printer_.logicalDpiY());
    const TPageLayout check(measure, settings, lines);
    // Taken from the measuring layout and passed to every page, so each page places its block from
    // this one origin.
    const QPoint origin = check.BlockOrigin();
    const int pages = check.Pages();

    // The job's title names the document in the queue (and cups-pdf names
    // its file after it).
    const QString docName = source_.DocName();
    printer_.setDocName(docName.isEmpty() ? QStringLiteral("Quillsweep") : docName);
    // An empty output file name means a printer queue; otherwise the job goes to that file, and
    // the messages name whichever it is.
    const bool toQueue = printer_.outputFileName().isEmpty();
    const QString cannotStart = QStringLiteral("Unable to start a print job on ") +
                                (toQueue ? printer_.printerName() : printer_.outputFileName());
    QPainter painter;
    // begin() starts the job; when it fails there is no job to abort.
    if (!painter.begin(&printer_))
      RaiseMessage(cannotStart);
    try {
      painter.setPen(Qt::black);
      TPaintSurface surface(printer_, printFont_, area, printer_.logicalDpiY(), &painter);
      const TPageLayout layout(surface, settings, lines);
      for (int page = 1; page <= pages; ++page) {
        layout.DrawPage(surface, page, origin);
        if (page < pages && !printer_.newPage())
          RaiseMessage(QStringLiteral("The printer refused a new page after page ") + QString::number(page));
      }
    } catch (...) {
      // The job is aborted first so the printer drops the partial output, then the painter is
      // closed.
      printer_.abort();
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
    // Without a main window there is nothing to bring forward.
    if (!mainWindow_)
      return;
    // The preview stays open behind; coming back to it runs FormActivate, which redraws it with
    // the edited text.
    mainWindow_->raise();
    mainWindow_->activateWindow();
  });
}

void TPrintPreviewDialog::CloseButtonClick() {
  // close() hides the window, and that non-spontaneous hide frees the page through FormClose.
  Guard(ContextName("CloseButtonClick"), Mode::Boundary, [&] { close(); });
}
