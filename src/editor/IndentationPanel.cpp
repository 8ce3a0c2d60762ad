/*
 * Builds the Indentation tool panel at fixed positions and maps its widgets onto TIndentSettings.
 * Three exclusive radio buttons hold the IndentWith code 0, 1 or 2, and a one-character edit
 * supplies the "Other" character. A scroll bar gives the depth, and two check boxes give padding
 * and blank-line insertion. Changes to most options emit OptionUsed, Apply emits ApplyClicked, and
 * ReadSettings/WriteSettings keep the same five keys in one ini section.
 */
#include "IndentationPanel.h"

#include "IndentUnit.h"
#include "IniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The ini section shared by ReadSettings and WriteSettings.
const QString Options = QStringLiteral("Options");

}  // namespace

// IndentChar picks the character from the IndentWith code and OtherChar, and IndentPrefix repeats
// it Depth times with optional right padding.
QString TIndentSettings::Prefix() const { return IndentPrefix(Depth, IndentChar(IndentWith, OtherChar), RightPad); }

TIndentationPanel::TIndentationPanel(QWidget* parent)
    : TToolPanel("IndentationPanel", TPanelKind::Indentation, parent) {
  Place(new QLabel(QStringLiteral("Indent and word wrap selected text using..."), this), "Label2", 6, 54, 135, 30)
      ->setWordWrap(true);
  spaces_ = Place(new QRadioButton(QStringLiteral("Spaces"), this), "SPIndentButton", 6, 86, 100, 17);
  greaterThans_ = Place(new QRadioButton(QStringLiteral("'>'s"), this), "GTIndentButton", 6, 104, 100, 17);
  other_ = Place(new QRadioButton(QStringLiteral("Other"), this), "OtherIndentButton", 6, 122, 60, 17);
  // setMaxLength(1) limits the edit to one character, but it can still be left empty.
  otherChar_ = Place(new QLineEdit(QStringLiteral(">"), this), "OtherCharEdit", 68, 120, 24, 21);
  otherChar_->setMaxLength(1);
  // An explicit group: automatic exclusivity would also take in the scope
  // buttons.
  auto* indentWith = new QButtonGroup(this);
  // With NoFocus, clicking a button does not take the keyboard focus.
  for (QRadioButton* b : {spaces_, greaterThans_, other_}) {
    indentWith->addButton(b);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QRadioButton::clicked, this, &TToolPanel::OptionUsed);
  }
  spaces_->setChecked(true);
  // Only a finished edit gives the focus back: in the middle of typing it
  // would send the next key into the message.
  connect(otherChar_, &QLineEdit::editingFinished, this, &TToolPanel::OptionUsed);

  // The initial caption matches the initial depth of 1 set below; later captions come from
  // IndentDepthCaption.
  depthLabel_ = Place(new QLabel(QStringLiteral("Indent depth : 1 chars"), this), "IndentDepthLabel", 6, 148, 135, 16);
  depthScroll_ = Place(new QScrollBar(Qt::Horizontal, this), "IndentScroll", 6, 166, 133, 17);
  // Depth 0 is allowed. QScrollBar clamps any value outside 0..20, so an ini depth of 35 becomes
  // 20.
  depthScroll_->setRange(0, 20);
  depthScroll_->setValue(1);
  // valueChanged fires only when the value actually changes, so SetIndentDepth also refreshes the
  // label itself for the unchanged case.
  connect(depthScroll_, &QScrollBar::valueChanged, this, [this] {
    Guard(ContextName("IndentScrollChange"), Mode::Propagate, [&] {
      UpdateIndentDepthLabel();
      Q_EMIT OptionUsed();
    });
  });

  rightPad_ = CheckRow("PadIndentCheckBox", QStringLiteral("Right-pad indent with a space"), "PadIndentLabel", 192, 30);
  rightPad_->setChecked(true);
  connect(rightPad_, &QCheckBox::clicked, this, &TToolPanel::OptionUsed);
  // The one option that leaves the focus where it is.
  insertBlankLine_ = CheckRow("InsertBlankLineCheckBox", QStringLiteral("Insert blank line"), "InsertBlankLineLabel", 226);
  insertBlankLine_->setChecked(true);
  // Apply is forwarded straight to the ApplyClicked signal; the panel does no indenting itself.
  connect(ToolButton(QStringLiteral("Apply"), "ApplyIndentButton", 24, 254), &QPushButton::clicked, this,
          &TIndentationPanel::ApplyClicked);
}

// The brace order must follow the field order of TIndentSettings: IndentWith, OtherChar, Depth,
// RightPad, InsertBlankLine.
TIndentSettings TIndentationPanel::Settings() const {
  return {GetIndentWith(), otherChar_->text(), depthScroll_->value(), rightPad_->isChecked(),
          insertBlankLine_->isChecked()};
}

// The button group keeps only one button checked, so the order of tests matters only if none is
// checked, which yields 0.
int TIndentationPanel::GetIndentWith() const {
  return Guard(ContextName("GetIndentWith"), Mode::Propagate,
               [&] { return other_->isChecked() ? 2 : greaterThans_->isChecked() ? 1 : 0; });
}

// Any code other than 1 or 2, for example 7 from a hand-edited ini, selects Spaces.
void TIndentationPanel::SetIndentWith(int code) {
  Guard(ContextName("SetIndentWith"), Mode::Propagate,
        [&] { (code == 1 ? greaterThans_ : code == 2 ? other_ : spaces_)->setChecked(true); });
}

void TIndentationPanel::SetIndentDepth(int depth) {
  Guard(ContextName("SetIndentDepth"), Mode::Propagate, [&] {
    depthScroll_->setValue(depth);
    UpdateIndentDepthLabel();
  });
}

void TIndentationPanel::UpdateIndentDepthLabel() {
  Guard(ContextName("UpdateIndentDepthLabel"), Mode::Propagate,
        [&] { depthLabel_->setText(IndentDepthCaption(depthScroll_->value())); });
}

// Programmatic setChecked and setText emit neither clicked nor editingFinished, so only a changed
// depth emits OptionUsed here. The "|" default differs from the constructor's ">".
void TIndentationPanel::ReadSettings(TIniFile& settings) {
  SetIndentWith(settings.ReadInteger(Options, QStringLiteral("IndentWith"), 0));
  otherChar_->setText(settings.ReadString(Options, QStringLiteral("OtherIndentChar"), QStringLiteral("|")));
  SetIndentDepth(settings.ReadInteger(Options, QStringLiteral("IndentDepth"), 1));
  rightPad_->setChecked(settings.ReadBool(Options, QStringLiteral("RightPadIndent"), true));
  insertBlankLine_->setChecked(settings.ReadBool(Options, QStringLiteral("InsertBlankLine"), true));
}

// GetIndentWith only returns 0, 1 or 2, so a written file reads back to the same buttons.
void TIndentationPanel::WriteSettings(TIniFile& settings) const {
  settings.WriteInteger(Options, QStringLiteral("IndentWith"), GetIndentWith());
  settings.WriteString(Options, QStringLiteral("OtherIndentChar"), otherChar_->text());
  settings.WriteInteger(Options, QStringLiteral("IndentDepth"), depthScroll_->value());
  settings.WriteBool(Options, QStringLiteral("RightPadIndent"), rightPad_->isChecked());
  settings.WriteBool(Options, QStringLiteral("InsertBlankLine"), insertBlankLine_->isChecked());
}
