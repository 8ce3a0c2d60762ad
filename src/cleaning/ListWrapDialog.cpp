#include "ListWrapDialog.h"

#include "ExceptionUnit.h"
#include "IniFile.h"
#include "NamedControl.h"
#include "ScreenRect.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

TContextName ContextName(const char* name) { return TContextName("ListWrapDialog.", name); }

const QString ListFormat = QStringLiteral("ListFormat");
const QString BlankLine = QStringLiteral("BlankLine");
constexpr int SampleLabelWidth = 257;

}  // namespace

TListWrapDialog::TListWrapDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListWrapDialog"));
  setWindowTitle(QStringLiteral("List Detected"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  messageLabel_ = Named(new QLabel(this), "Label1");
  messageLabel_->setWordWrap(true);
  messageLabel_->setGeometry(8, 8, 260, 30);
  auto* label2 = Named(new QLabel(QStringLiteral("Sample List Bullet :"), this), "Label2");
  label2->setGeometry(8, 44, 100, 17);
  listBulletLabel_ = Named(new QLabel(this), "ListBulletLabel");
  listBulletLabel_->setGeometry(110, 42, 158, 19);
  listBulletLabel_->setAutoFillBackground(true);
  listBulletLabel_->setStyleSheet(QStringLiteral("QLabel { background: white; font-weight: bold; }"));
  listBulletLabel_->setTextFormat(Qt::PlainText);

  indentBox_ = Named(new QGroupBox(QStringLiteral("List Item Indentation"), this), "GroupBox1");
  indentBox_->setGeometry(4, 66, 268, 100);
  indentScroll_ = Named(new QScrollBar(Qt::Horizontal, indentBox_), "ScrollBar1");
  indentScroll_->setGeometry(8, 20, 170, 17);
  indentScroll_->setRange(0, MaxListItemIndent);
  listIndentLabel_ = Named(new QLabel(indentBox_), "ListIndentLabel");
  listIndentLabel_->setGeometry(186, 20, 76, 17);
  sampleLabel_ = Named(new QLabel(indentBox_), "SampleLabel");
  sampleLabel_->setTextFormat(Qt::PlainText);
  sampleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  sampleLabel_->setGeometry(5, 44, SampleLabelWidth, 20);
  blankLineCheckBox_ = Named(new QCheckBox(QStringLiteral("Blank line between list items"), indentBox_),
                             "BlankLineBetweenListItemsCheckBox");
  blankLineCheckBox_->setGeometry(8, 72, 250, 17);

  yesButton_ =
      Named(new QPushButton(QStringLiteral("Yes, it's a list. Indent as specified above."), this), "YesButton");
  noButton_ = Named(new QPushButton(QStringLiteral("No, it's not a list. Don't do any special indentation."), this),
                    "NoButton");
  for (QPushButton* b : {yesButton_, noButton_})
    b->setGeometry(8, 0, 260, 25);
  yesButton_->setDefault(true);

  connect(indentScroll_, &QScrollBar::valueChanged, this, &TListWrapDialog::ScrollBar1Change);
  connect(blankLineCheckBox_, &QCheckBox::clicked, this,
          &TListWrapDialog::BlankLineBetweenListItemsCheckBoxClick);
  connect(yesButton_, &QPushButton::clicked, this, &TListWrapDialog::YesButtonClick);
  connect(noButton_, &QPushButton::clicked, this, &QDialog::reject);
}

TListAnswer TListWrapDialog::Ask(TTokens& stream, const TListDetection& detection, const QFont& paneFont,
                                 TIniFile& settings) {
  stream_ = &stream;
  settings_ = &settings;
  paneFont_ = paneFont;
  FormShow(detection);
  const bool yes = exec() == QDialog::Accepted;
  stream_ = nullptr;
  return {yes, yes && blankLineCheckBox_->isChecked(), ListItemIndent()};
}

int TListWrapDialog::ListItemIndent() const {
  return Guard(ContextName("ListItemIndent"), Mode::Propagate, [&] { return indentScroll_->value(); });
}

int TListWrapDialog::TextWidth(const QString& s) const {
  return Guard(ContextName("TextWidth"), Mode::Propagate,
               [&] { return QFontMetrics(paneFont_).horizontalAdvance(s); });
}

// The label sets its lines further apart than the font's line spacing says
// (13 pixels against 12 for the default font), so the height is the one the
// label's own text layout gives for that many lines.
int TListWrapDialog::TextHeight(int lines) const {
  return Guard(ContextName("TextHeight"), Mode::Propagate, [&] {
    const QString text = QStringList(qMax(1, lines), QStringLiteral("X")).join(u'\n');
    return QFontMetrics(sampleLabel_->font())
        .boundingRect(QRect(0, 0, sampleLabel_->width(), QWIDGETSIZE_MAX), int(sampleLabel_->alignment()), text)
        .height();
  });
}

void TListWrapDialog::FormShow(const TListDetection& detection) {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    blankLineCheckBox_->setChecked(settings_->ReadBool(ListFormat, BlankLine, true));
    messageLabel_->setText(ListDetectedMessage(detection.Dominant));
    sampleLabel_->setFont(paneFont_);
    widestBullet_ = LongestListBullet(*stream_, [this](const QString& s) { return TextWidth(s); });
    sampleText_ = ListSampleText(widestBullet_);
    InitScrollBar1();
    listBulletLabel_->setText(widestBullet_);
    move(CentredOn(ScreenRect(), frameGeometry().size()));
    KeepOnScreen();
  });
}

// Only a shown form has its frame, whose bottom edge the rule is about.
void TListWrapDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guard(ContextName("FormShow"), Mode::Final, [&] { KeepOnScreen(); });
}

// The frame's height above and below the client area. Until the window
// manager has framed the form, a title bar's height stands in for it.
int TListWrapDialog::FrameHeight() const {
  return Guard(ContextName("FrameHeight"), Mode::Propagate, [&] {
    const int known = frameGeometry().height() - height();
    return known > 0 ? known : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8;
  });
}

// Yes and No must always be reachable: a form taller than the screen shows
// fewer sample lines (a window manager may keep a title bar from going above
// the screen), and a form whose bottom edge is below the bottom of the
// screen moves up until it is there.
void TListWrapDialog::KeepOnScreen() {
  Guard(ContextName("KeepOnScreen"), Mode::Propagate, [&] {
    const QRect screen = ScreenRect();
    const int room = sampleLabel_->height() - (height() + FrameHeight() - screen.height());
    int lines = sampleLines_;
    while (lines > 1 && TextHeight(lines) > room)
      --lines;
    if (TextHeight(lines) != sampleLabel_->height())
      LayOut(TextHeight(lines));
    const int below = y() + FrameHeight() + height() - (screen.bottom() + 1);
    if (below > 0)
      move(x(), y() - below);
  });
}

// Layout step of IndentSampleLabel: everything below the sample follows it.
void TListWrapDialog::LayOut(int sampleHeight) {
  Guard(ContextName("LayOut"), Mode::Propagate, [&] {
    sampleLabel_->resize(sampleLabel_->width(), sampleHeight);
    indentBox_->resize(indentBox_->width(), sampleLabel_->height() + 79);
    blankLineCheckBox_->move(blankLineCheckBox_->x(),
                                            sampleLabel_->geometry().bottom() + 8);
    yesButton_->move(yesButton_->x(), indentBox_->geometry().bottom() + 8);
    noButton_->move(noButton_->x(), yesButton_->geometry().bottom() + 8);
    setFixedSize(276, noButton_->geometry().bottom() + 8);
  });
}

// The scroll bar starts at the bullet's width in spaces; the sample is drawn
// whether or not that moved it.
void TListWrapDialog::InitScrollBar1() {
  Guard(ContextName("InitScrollBar1"), Mode::Propagate, [&] {
    const QSignalBlocker quiet(indentScroll_);
    indentScroll_->setValue(DefaultListItemIndent(widestBullet_, [this](const QString& s) { return TextWidth(s); }));
    ScrollBar1Change();
  });
}

void TListWrapDialog::ScrollBar1Change() {
  Guard(ContextName("ScrollBar1Change"), Mode::Propagate, [&] {
    IndentSampleLabel();
    listIndentLabel_->setText(ListIndentCaption(ListItemIndent()));
  });
}

void TListWrapDialog::IndentSampleLabel() {
  Guard(ContextName("IndentSampleLabel"), Mode::Propagate, [&] {
    const TListSample sample = IndentSample(sampleText_, sampleLabel_->width(), ListItemIndent(),
                                            [this](const QString& s) { return TextWidth(s); });
    sampleLines_ = sample.Lines;
    LayOut(TextHeight(sample.Lines));
    KeepOnScreen();
    sampleText_ = sample.Text;
    sampleLabel_->setText(QString(sample.Text).replace(u'\r', u'\n'));
  });
}

void TListWrapDialog::BlankLineBetweenListItemsCheckBoxClick() {
  Guard(ContextName("BlankLineBetweenListItemsCheckBoxClick"), Mode::Final,
        [&] { settings_->WriteBool(ListFormat, BlankLine, blankLineCheckBox_->isChecked()); });
}

// A failure while padding is reported; Yes still answers Yes.
void TListWrapDialog::YesButtonClick() {
  Guard(ContextName("YesButtonClick"), Mode::Final,
        [&] { PadBullets(*stream_, [this](const QString& s) { return TextWidth(s); }); });
  accept();
}
