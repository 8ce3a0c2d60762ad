/*
 * Builds the word-wrap panel and keeps its options in the settings file that settings_ gives on
 * each call. The wrap column, preserve blank lines and indent paragraphs are written as soon as
 * they change, while strip-before-wrap is written only by WriteSettings. Settings() gathers what a
 * reflow needs. The font pitch lives only in the text of its link label, which ShowPitch sets and
 * FixedPitch reads back.
 */
#include "WordWrapPanel.h"

#include "ClickLabel.h"
#include "IniFile.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString Options = QStringLiteral("Options");
const QString IndentParagraphsKey = QStringLiteral("IndentParagraphs");
const QString PreserveBlankLinesKey = QStringLiteral("PreserveBlankLines");

}  // namespace

TWordWrapPanel::TWordWrapPanel(std::function<TIniFile&()> settings, QWidget* parent)
    : TToolPanel("WordWrapPanel", TPanelKind::WordWrap, parent), settings_(std::move(settings)) {
  // A click is passed on to FontPitchClicked; the label's text changes only through ShowPitch.
  fontPitchLabel_ = LinkLabel(QStringLiteral("Font Pitch : Fixed"), "FontPitchLabel", 6, 56, 135, 16);
  connect(fontPitchLabel_, &TClickLabel::Clicked, this, &TWordWrapPanel::FontPitchClicked);
  wrapAtLabel_ = Place(new QLabel(QStringLiteral("Wrap @ 72 chars"), this), "WrapAtLabel", 6, 74, 135, 16);
  wrapScroll_ = Place(new QScrollBar(Qt::Horizontal, this), "WrapScroll", 6, 92, 133, 17);
  wrapScroll_->setRange(20, 100);
  wrapScroll_->setSingleStep(1);
  wrapScroll_->setPageStep(10);
  // Set before the valueChanged connection below, so this starting value writes no key.
  wrapScroll_->setValue(72);
  preserveBlankLines_ = CheckRow("PBLCheckBox", QStringLiteral("Preserve blank lines"), "PBLLabel", 120);
  indentParagraphs_ = CheckRow("IndentParagraphsCheckBox", QStringLiteral("Indent paragraphs"), "Label8", 142);
  stripBeforeWrap_ = CheckRow("StripBeforeWrapCheckBox", QStringLiteral("Do selected char stripping before word wrapping"),
                              "StripBeforeWrapLabel", 164, 44);
  // Checked before its toggled connection is made, so the start writes nothing and emits no
  // OptionUsed.
  stripBeforeWrap_->setChecked(true);
  connect(ToolButton(QStringLiteral("Apply"), "ApplyWordWrapButton", 24, 218), &QPushButton::clicked, this,
          &TWordWrapPanel::ApplyClicked);

  connect(wrapScroll_, &QScrollBar::valueChanged, this, &TWordWrapPanel::WrapScrollChange);
  connect(preserveBlankLines_, &QCheckBox::toggled, this,
          [this](bool on) { OptionToggled("PBLCheckBoxClick", "SetPreserveBlankLines", PreserveBlankLinesKey, on); });
  connect(indentParagraphs_, &QCheckBox::toggled, this,
          [this](bool on) {
    OptionToggled("IndentParagraphsCheckBoxClick", "SetIndentParagraphs", IndentParagraphsKey, on);
  });
  // No key is written when this box changes; only OptionUsed goes out, and WriteSettings stores
  // the state later.
  connect(stripBeforeWrap_, &QCheckBox::toggled, this, [this] {
    Guard(ContextName("StripBeforeWrapCheckBoxClick"), Mode::Final, [&] { Q_EMIT OptionUsed(); });
  });
}

// Paragraph indents go by the stored key, which the check box writes.
TReflowSettings TWordWrapPanel::Settings() const {
  TReflowSettings settings;
  settings.WrapWidth = wrapScroll_->value();
  settings.FixedPitch = FixedPitch();
  settings.PreserveBlankLines = preserveBlankLines_->isChecked();
  // Read from the file on each call; each toggle of the check box has written this key.
  settings.IndentParagraphs = Guard(ContextName("GetIndentParagraphs"), Mode::Propagate,
                                    [&] { return settings_().ReadBool(Options, IndentParagraphsKey, false); });
  return settings;
}

bool TWordWrapPanel::PreserveBlankLines() const { return preserveBlankLines_->isChecked(); }

bool TWordWrapPanel::StripFirst() const { return stripBeforeWrap_->isChecked(); }

void TWordWrapPanel::ShowPitch(bool fixed) {
  fontPitchLabel_->setText(fixed ? QStringLiteral("Font pitch : Fixed") : QStringLiteral("Font pitch : Variable"));
  UpdateWrapAtLabel();
}

bool TWordWrapPanel::FixedPitch() const {
  return Guard(ContextName("FixedPitch"), Mode::Propagate,
               [&] { return fontPitchLabel_->text().contains(QStringLiteral("Fixed")); });
}

void TWordWrapPanel::UpdateWrapAtLabel() {
  Guard(ContextName("UpdateWrapAtLabel"), Mode::Propagate, [&] {
    // For example, 72 reads "Wrap @ 72 chars" with a fixed pitch and "Wrap @ 72 'x's" with a
    // variable one.
    const QString unit = FixedPitch() ? QStringLiteral(" chars") : QStringLiteral(" 'x's");
    wrapAtLabel_->setText(QStringLiteral("Wrap @ ") + QString::number(wrapScroll_->value()) + unit);
  });
}

void TWordWrapPanel::WrapScrollChange() {
  Guard(ContextName("WrapScrollChange"), Mode::Final, [&] {
    settings_().WriteInteger(Options, QStringLiteral("WrapColumn"), wrapScroll_->value());
    UpdateWrapAtLabel();
    Q_EMIT OptionUsed();
  });
}

// The key is written before OptionUsed goes out, so whoever hears the signal finds the new value
// stored.
void TWordWrapPanel::OptionToggled(const char* handler, const char* setter, const QString& key, bool value) {
  Guard(ContextName(handler), Mode::Final, [&] {
    Guard(ContextName(setter), Mode::Propagate, [&] { settings_().WriteBool(Options, key, value); });
    Q_EMIT OptionUsed();
  });
}

// Setting a control fires its change handler as a user's change would, so
// the wrap column and the two options write their keys back.
void TWordWrapPanel::ReadSettings(TIniFile& settings) {
  indentParagraphs_->setChecked(settings.ReadBool(Options, IndentParagraphsKey, false));
  preserveBlankLines_->setChecked(settings.ReadBool(Options, PreserveBlankLinesKey, false));
  // A missing key gives 65, not the constructor's 72. The scroll bar clamps to 20 to 100, so a
  // stored 150 shows as 100, and the handler writes 100 back.
  wrapScroll_->setValue(settings.ReadInteger(Options, QStringLiteral("WrapColumn"), 65));
  // Set last, and no handler writes its key. setChecked fires toggled only when the state changes.
  stripBeforeWrap_->setChecked(settings.ReadBool(Options, QStringLiteral("StripBeforeWrap"), true));
}

void TWordWrapPanel::WriteSettings(TIniFile& settings) const {
  // The other options are already in the file, written when they changed.
  settings.WriteBool(Options, QStringLiteral("StripBeforeWrap"), stripBeforeWrap_->isChecked());
}
