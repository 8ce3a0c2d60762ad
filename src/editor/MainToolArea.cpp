// The tool area: the three panels stacked in one place, the scope buttons
// and the horizontal-scroll switch, wired to the model and the pane.
#include "CharStrippingPanel.h"
#include "EditPane.h"
#include "IndentationPanel.h"
#include "MainUnit.h"
#include "WordWrapPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* TMainWindow::BuildToolArea(QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setFixedWidth(TToolPanel::Width);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 4);
  column->setSpacing(2);

  auto* stack = new QWidget(area);
  stack->setFixedSize(TToolPanel::Width, TToolPanel::Height);
  charStrippingPanel_ = new TCharStrippingPanel(stack);
  wordWrapPanel_ = new TWordWrapPanel([this]() -> TIniFile& { return Settings(); }, stack);
  indentationPanel_ = new TIndentationPanel(stack);
  ShowPanel(TPanelKind::CharStripping);
  column->addWidget(stack);

  selTextButton_ = new QRadioButton(QStringLiteral("Selected Text"), area);
  selTextButton_->setObjectName(QStringLiteral("SelTextButton"));
  allTextButton_ = new QRadioButton(QStringLiteral("All Text"), area);
  allTextButton_->setObjectName(QStringLiteral("AllTextButton"));
  // Explicit groups: automatic exclusivity would also take in the radio
  // buttons of the panels above.
  auto* scope = new QButtonGroup(area);
  scope->addButton(selTextButton_);
  scope->addButton(allTextButton_);
  horzScrollCheckBox_ = new QCheckBox(QStringLiteral("Horizontal Scroll"), area);
  horzScrollCheckBox_->setObjectName(QStringLiteral("HorzScrollCheckBox"));
  horzScrollCheckBox_->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{selTextButton_, allTextButton_, horzScrollCheckBox_}) {
    w->setFocusPolicy(Qt::NoFocus);
    column->addWidget(w);
  }
  column->addStretch(1);
  connect(selTextButton_, &QRadioButton::clicked, this, [this] {
    Guard(ContextName("SelTextButtonClick"), Mode::Final, [&] {
      model_.UseSelection(true);
      pane_->setFocus();
    });
  });
  connect(allTextButton_, &QRadioButton::clicked, this, [this] {
    Guard(ContextName("AllTextButtonClick"), Mode::Boundary, [&] {
      model_.UseSelection(false);
      pane_->setFocus();
    });
  });
  connect(horzScrollCheckBox_, &QCheckBox::clicked, this, &TMainWindow::HorzScrollCheckBoxClick);
  return area;
}

void TMainWindow::ConnectPanels() {
  for (TToolPanel* panel : std::initializer_list<TToolPanel*>{charStrippingPanel_, wordWrapPanel_, indentationPanel_}) {
    connect(panel, &TToolPanel::PanelChosen, this, [this](TPanelKind kind) {
      static const char* const handlers[] = {"CharStrippingLabel1Click", "WordWrapLabel1Click",
                                             "IndentationLabel1Click"};
      Guard(ContextName(handlers[int(kind)]), Mode::Final, [&] {
        ShowPanel(kind);
        pane_->setFocus();
      });
    });
    connect(panel, &TToolPanel::OptionUsed, this,
            [this] { Guard(ContextName("RGTCheckBoxClick"), Mode::Boundary, [&] { pane_->setFocus(); }); });
  }
  connect(charStrippingPanel_, &TCharStrippingPanel::StripClicked, this,
          [this](TStripOp op) { StripButtonClick(op, true); });
  connect(charStrippingPanel_, &TCharStrippingPanel::AllSelectedItemsClicked, this,
          [this] { AllSelectedItemsButtonClick(true); });
  connect(wordWrapPanel_, &TWordWrapPanel::ApplyClicked, this, [this] { ApplyWordWrapButtonClick(false); });
  connect(wordWrapPanel_, &TWordWrapPanel::FontPitchClicked, this, [this] {
    Guard(ContextName("FontPitchLabelClick"), Mode::Final, [&] {
      Font1Click();
      pane_->setFocus();
    });
  });
  connect(indentationPanel_, &TIndentationPanel::ApplyClicked, this, [this] { ApplyWordWrapButtonClick(true); });
}

void TMainWindow::ShowPanel(TPanelKind kind) {
  charStrippingPanel_->setVisible(kind == TPanelKind::CharStripping);
  wordWrapPanel_->setVisible(kind == TPanelKind::WordWrap);
  indentationPanel_->setVisible(kind == TPanelKind::Indentation);
}

void TMainWindow::ShowScope() {
  const TScope& scope = model_.Scope();
  selTextButton_->setEnabled(scope.SelectionAvailable);
  (scope.SelectionOnly ? selTextButton_ : allTextButton_)->setChecked(true);
}

// Without horizontal scrolling long lines wrap at the pane's width; the
// vertical bar shows in both modes, so the text never jumps sideways when a
// text grows past the pane's height.
void TMainWindow::HorzScrollCheckBoxClick() {
  Guard(ContextName("HorzScrollCheckBoxClick"), Mode::Final, [&] {
    const bool scroll = horzScrollCheckBox_->isChecked();
    pane_->setLineWrapMode(scroll ? TEditPane::NoWrap : TEditPane::WidgetWidth);
    pane_->setHorizontalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane_->setFocus();
  });
}

// The caret stands at the end of a selection made by SelectText, so the
// selected text lies to its left. For a selection over several lines the
// rectangle does not cover it; callers only use it to keep clear of it.
QRect TMainWindow::SelTextBoundsRect() {
  return Guard(ContextName("SelTextBoundsRect"), Mode::Propagate, [&] {
    const QFontMetrics metrics(pane_->font());
    const QPoint caret = pane_->CaretPos();
    const QString selected = model_.Document.SelText();
    const QPoint topLeft(caret.x() - metrics.horizontalAdvance(selected), caret.y());
    const QPoint bottomRight(caret.x(), caret.y() + metrics.height());
    QWidget* viewport = pane_->viewport();
    return QRect(viewport->mapToGlobal(topLeft), viewport->mapToGlobal(bottomRight));
  });
}
