// The tool area: three panels stacked in one place with their selectors,
// the scope buttons and the horizontal-scroll switch.
#include "ClickLabel.h"
#include "EditPane.h"
#include "MainUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Fixed width of the whole tool area. Labels are sized from it: captions take 145 - 30 = 115
// pixels and panel selectors 145 - 8 = 137.
constexpr int ToolAreaWidth = 145;
// Height of the stack that holds the panels. The lowest control, the Indentation panel's Apply
// button at y 254 with height 21, ends at 275 and fits inside it.
constexpr int PanelHeight = 290;
// Colour of every label that acts as a link: the selectors of the panels not shown, and the font
// pitch label.
const QColor SelectorLinkColour(128, 0, 128);

// Sets the object name and absolute geometry in one call and returns the pointer with its own
// type, so callers can keep configuring the widget.
template <class W>
W* Place(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

// Builds a clickable caption in the box's parent at x 26, just right of a 17-pixel box at x 6.
// Clicking it toggles the box, so the text acts as part of the box. A height of 17 fits one line;
// callers pass 30 or 44 for captions that wrap.
TClickLabel* CaptionFor(QCheckBox* box, const QString& text, const char* name, int y, int height = 17) {
  auto* label = Place(new TClickLabel(text, box->parentWidget()), name, 26, y, ToolAreaWidth - 30, height);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QObject::connect(label, &TClickLabel::Clicked, box, &QCheckBox::toggle);
  return label;
}

// Every tool button is 97 by 21 pixels and takes no focus.
QPushButton* ToolButton(QWidget* parent, const QString& caption, const char* name, int x, int y) {
  auto* button = Place(new QPushButton(caption, parent), name, x, y, 97, 21);
  button->setFocusPolicy(Qt::NoFocus);  // the edit pane keeps the focus
  return button;
}

}  // namespace

// Builds a column. At the top is a fixed-size stack where all three panels share one rectangle and
// only the one passed to ShowPanel is visible. Below it sit the scope radio buttons and the
// horizontal-scroll switch, and a trailing stretch keeps them packed at the top.
QWidget* TMainWindow::BuildToolArea(QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setFixedWidth(ToolAreaWidth);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 4);
  column->setSpacing(2);

  auto* stack = new QWidget(area);
  stack->setFixedSize(ToolAreaWidth, PanelHeight);
  // All three panels must exist before the loop below, because AddPanelSelectors reads all three
  // members to wire each selector to its target.
  CharStrippingPanel = BuildCharStrippingPanel(stack);
  WordWrapPanel = BuildWordWrapPanel(stack);
  IndentationPanel = BuildIndentationPanel(stack);
  // which runs 0, 1, 2 in the same order as the captions in AddPanelSelectors, so each panel
  // underlines the selector that names itself.
  int which = 0;
  for (QWidget* panel : {CharStrippingPanel, WordWrapPanel, IndentationPanel}) {
    panel->setGeometry(0, 0, ToolAreaWidth, PanelHeight);
    AddPanelSelectors(panel, which++);
  }
  // The Char Stripping panel is the one shown at start.
  ShowPanel(CharStrippingPanel);
  column->addWidget(stack);

  SelTextButton = new QRadioButton(QStringLiteral("Selected Text"), area);
  SelTextButton->setObjectName(QStringLiteral("SelTextButton"));
  AllTextButton = new QRadioButton(QStringLiteral("All Text"), area);
  AllTextButton->setObjectName(QStringLiteral("AllTextButton"));
  // Explicit groups: automatic exclusivity would also take in the radio
  // buttons of the panels above.
  auto* scope = new QButtonGroup(area);
  scope->addButton(SelTextButton);
  scope->addButton(AllTextButton);
  HorzScrollCheckBox = new QCheckBox(QStringLiteral("Horizontal Scroll"), area);
  HorzScrollCheckBox->setObjectName(QStringLiteral("HorzScrollCheckBox"));
  HorzScrollCheckBox->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{SelTextButton, AllTextButton, HorzScrollCheckBox}) {
    w->setFocusPolicy(Qt::NoFocus);
    column->addWidget(w);
  }
  column->addStretch(1);
  // The connections use clicked, which Qt emits only on user action, so setChecked calls elsewhere
  // do not run these handlers.
  connect(SelTextButton, &QRadioButton::clicked, this, &TMainWindow::SelTextButtonClick);
  connect(AllTextButton, &QRadioButton::clicked, this, &TMainWindow::AllTextButtonClick);
  connect(HorzScrollCheckBox, &QCheckBox::clicked, this, &TMainWindow::HorzScrollCheckBoxClick);
  return area;
}

// Each panel carries all three selectors; its own is black and underlined,
// the others look and act like links.
void TMainWindow::AddPanelSelectors(QWidget* panel, int which) {
  // Captions are indexed by target panel; the names table below is indexed first by the panel
  // carrying the label, then by target.
  static const char* const captions[] = {"Char Stripping", "Word Wrap", "Indentation"};
  static const char* const names[3][3] = {
      {"CharStrippingLabel1", "WordWrapLabel1", "IndentationLabel1"},
      {"CharStrippingLabel2", "WordWrapLabel2", "IndentationLabel2"},
      {"CharStrippingLabel3", "WordWrapLabel3", "Label7"}};
  // Same order as captions, so selector i always shows panel i whichever panel carries it.
  QWidget* const targets[] = {CharStrippingPanel, WordWrapPanel, IndentationPanel};
  for (int i = 0; i < 3; ++i) {
    // Stacked at y 2, 18 and 34, so the last selector ends at 50, above the panel contents that
    // start at y 54.
    auto* label = Place(new TClickLabel(QString::fromLatin1(captions[i]), panel), names[which][i], 6, 2 + i * 16,
                        ToolAreaWidth - 8, 16);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(12);
    font.setUnderline(i == which);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, i == which ? QColor(Qt::black) : SelectorLinkColour);
    label->setPalette(palette);
    // The panel's own selector keeps the normal cursor, but it is still connected, and clicking it
    // shows the same panel again.
    if (i != which)
      label->setCursor(Qt::PointingHandCursor);
    QWidget* target = targets[i];
    // target and i are captured by value because the lambda runs long after this loop has ended.
    connect(label, &TClickLabel::Clicked, this, [this, target, i] {
      static const char* const handlers[] = {"CharStrippingLabel1Click", "WordWrapLabel1Click",
                                             "IndentationLabel1Click"};
      // The handler name comes from the target index i, not from the panel carrying the label, so
      // all three copies of a selector report under one name.
      Guard(ContextName(handlers[i]), Mode::Final, [&] {
        ShowPanel(target);
        FocusEditPane();
      });
    });
  }
}

// Shows the given panel and hides the other two. A pointer that is none of the three hides all of
// them.
void TMainWindow::ShowPanel(QWidget* panel) {
  for (QWidget* p : {CharStrippingPanel, WordWrapPanel, IndentationPanel})
    p->setVisible(p == panel);
}

QWidget* TMainWindow::BuildCharStrippingPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("CharStrippingPanel"));
  Place(new QLabel(QStringLiteral("Remove all..."), panel), "Label1", 6, 54, 120, 16);
  // The fields are references to the window's members, so assigning row.box and row.button in the
  // loop fills in those members.
  struct Row {
    QCheckBox*& box;
    QPushButton*& button;
    const char* caption;
    const char* boxName;
    const char* buttonName;
    bool checked;
  };
  const Row rows[] = {
      {RGTCheckBox, RGTButton, "Leading ' >' s", "RGTCheckBox", "RGTButton", true},
      {RBLCheckBox, RBLButton, "Blank lines", "RBLCheckBox", "RBLButton", false},
      {RDBLCheckBox, RDBLButton, "Double blank lines", "RDBLCheckBox", "RDBLButton", true},
      {RLSCheckBox, RLSButton, "Leading spaces", "RLSCheckBox", "RLSButton", true},
      {RTSCheckBox, RTSButton, "Trailing spaces", "RTSCheckBox", "RTSButton", true},
      {RDSCheckBox, RDSButton, "Double spaces", "RDSCheckBox", "RDSButton", true},
      {RCRCheckBox, RCRButton, "Carriage returns", "RCRCheckBox", "RCRButton", false},
  };
  // Rows begin at y 72, 26 pixels apart. After the seven rows y is 72 + 7 * 26 = 254, where the
  // "All selected items" button goes.
  int y = 72;
  for (const Row& row : rows) {
    // The box sits 2 pixels lower than its button, centring the 17-pixel box on the 21-pixel
    // button.
    row.box = Place(new QCheckBox(panel), row.boxName, 8, y + 2, 17, 17);
    row.box->setChecked(row.checked);
    row.box->setFocusPolicy(Qt::NoFocus);
    // A click only hands the focus back to the edit pane; the checked state is read when an
    // operation runs.
    connect(row.box, &QCheckBox::clicked, this, &TMainWindow::GenericCheckBoxClick);
    row.button = ToolButton(panel, QString::fromLatin1(row.caption), row.buttonName, 32, y);
    y += 26;
  }
  AllSelectedItemsButton = ToolButton(panel, QStringLiteral("All selected items"), "AllSelectedItemsButton", 32, y);
  // The bevel joining the check boxes to the button that runs them all.
  Place(new QFrame(panel), "Bevel1", 15, y - 6, 2, 16)->setFrameShape(QFrame::VLine);
  Place(new QFrame(panel), "Bevel2", 15, y + 9, 17, 2)->setFrameShape(QFrame::HLine);
  return panel;
}

QWidget* TMainWindow::BuildWordWrapPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("WordWrapPanel"));
  // Styled like an inactive selector, with the link colour and pointing cursor, to show that it
  // can be clicked.
  auto* pitch = Place(new TClickLabel(QStringLiteral("Font Pitch : Fixed"), panel), "FontPitchLabel", 6, 56, 135, 16);
  QPalette palette = pitch->palette();
  palette.setColor(QPalette::WindowText, SelectorLinkColour);
  pitch->setPalette(palette);
  pitch->setCursor(Qt::PointingHandCursor);
  connect(pitch, &TClickLabel::Clicked, this, &TMainWindow::FontPitchLabelClick);
  FontPitchLabel = pitch;
  // The text's 72 matches the scroll bar's starting value below; nothing in this function ties the
  // two together.
  WrapAtLabel = Place(new QLabel(QStringLiteral("Wrap @ 72 chars"), panel), "WrapAtLabel", 6, 74, 135, 16);
  WrapScroll = Place(new QScrollBar(Qt::Horizontal, panel), "WrapScroll", 6, 92, 133, 17);
  // Wrap widths run from 20 to 100 columns, one per arrow click and ten per page.
  WrapScroll->setRange(20, 100);
  WrapScroll->setSingleStep(1);
  WrapScroll->setPageStep(10);
  WrapScroll->setValue(72);

  // Captures panel by reference and places a 17-pixel box at x 6, with its caption one pixel lower
  // so the text lines up with the box.
  auto checkRow = [&](QCheckBox*& box, const char* boxName, const QString& caption, const char* labelName, int y,
                      int height = 17) {
    box = Place(new QCheckBox(panel), boxName, 6, y, 17, 17);
    box->setFocusPolicy(Qt::NoFocus);
    return CaptionFor(box, caption, labelName, y + 1, height);
  };
  checkRow(PBLCheckBox, "PBLCheckBox", QStringLiteral("Preserve blank lines"), "PBLLabel", 120);
  checkRow(IndentParagraphsCheckBox, "IndentParagraphsCheckBox", QStringLiteral("Indent paragraphs"), "Label8", 142);
  // This caption is given 44 pixels because it wraps over several lines at the 115-pixel caption
  // width.
  checkRow(StripBeforeWrapCheckBox, "StripBeforeWrapCheckBox",
           QStringLiteral("Do selected char stripping before word wrapping"), "StripBeforeWrapLabel", 164, 44);
  // Of the three boxes only this one starts checked.
  StripBeforeWrapCheckBox->setChecked(true);
  ApplyWordWrapButton = ToolButton(panel, QStringLiteral("Apply"), "ApplyWordWrapButton", 24, 218);
  return panel;
}

QWidget* TMainWindow::BuildIndentationPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("IndentationPanel"));
  auto* caption =
      Place(new QLabel(QStringLiteral("Indent and word wrap selected text using..."), panel), "Label2", 6, 54, 135, 30);
  caption->setWordWrap(true);
  SPIndentButton = Place(new QRadioButton(QStringLiteral("Spaces"), panel), "SPIndentButton", 6, 86, 100, 17);
  GTIndentButton = Place(new QRadioButton(QStringLiteral("'>'s"), panel), "GTIndentButton", 6, 104, 100, 17);
  OtherIndentButton = Place(new QRadioButton(QStringLiteral("Other"), panel), "OtherIndentButton", 6, 122, 60, 17);
  // The edit takes a single character and starts with ">".
  OtherCharEdit = Place(new QLineEdit(QStringLiteral(">"), panel), "OtherCharEdit", 68, 120, 24, 21);
  OtherCharEdit->setMaxLength(1);
  // The panel's own group keeps these three exclusive among themselves and apart from the scope
  // buttons.
  auto* indentWith = new QButtonGroup(panel);
  for (QRadioButton* b : {SPIndentButton, GTIndentButton, OtherIndentButton})
    indentWith->addButton(b);
  SPIndentButton->setChecked(true);
  for (QRadioButton* b : {SPIndentButton, GTIndentButton, OtherIndentButton}) {
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QRadioButton::clicked, this, &TMainWindow::GenericCheckBoxClick);
  }
  // Only a finished edit gives the focus back: in the middle of typing it
  // would send the next key into the message.
  connect(OtherCharEdit, &QLineEdit::editingFinished, this, &TMainWindow::GenericCheckBoxClick);

  // The "1" matches IndentScroll's starting value; depths range from 0 to 20.
  IndentDepthLabel =
      Place(new QLabel(QStringLiteral("Indent depth : 1 chars"), panel), "IndentDepthLabel", 6, 148, 135, 16);
  IndentScroll = Place(new QScrollBar(Qt::Horizontal, panel), "IndentScroll", 6, 166, 133, 17);
  IndentScroll->setRange(0, 20);
  IndentScroll->setValue(1);

  PadIndentCheckBox = Place(new QCheckBox(panel), "PadIndentCheckBox", 6, 192, 17, 17);
  PadIndentCheckBox->setChecked(true);
  PadIndentCheckBox->setFocusPolicy(Qt::NoFocus);
  connect(PadIndentCheckBox, &QCheckBox::clicked, this, &TMainWindow::GenericCheckBoxClick);
  CaptionFor(PadIndentCheckBox, QStringLiteral("Right-pad indent with a space"), "PadIndentLabel", 193, 30);
  // Its caption toggles it like the other boxes; it starts checked.
  InsertBlankLineCheckBox = Place(new QCheckBox(panel), "InsertBlankLineCheckBox", 6, 226, 17, 17);
  InsertBlankLineCheckBox->setChecked(true);
  CaptionFor(InsertBlankLineCheckBox, QStringLiteral("Insert blank line"), "InsertBlankLineLabel", 227);
  // Apply sits at y 254, the same height as the Char Stripping panel's last button.
  ApplyIndentButton = ToolButton(panel, QStringLiteral("Apply"), "ApplyIndentButton", 24, 254);
  return panel;
}
