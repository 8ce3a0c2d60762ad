/*
 * Holds what the Find and Replace dialogs share: editable history boxes, the case and whole-word
 * options, the Direction and Origin radio groups, and OK and Cancel, all placed from the TLayout
 * the subclass passes in. Execute records the settings file, centres the dialog unless it has been
 * moved, loads the histories and settings in FormShow, and runs it modally. Every close passes
 * through done, whose FormClose pops the cascade, saves each history and writes the settings while
 * the file is still recorded. Subclasses name their history boxes in Histories and add keys
 * through ReadExtraSettings and WriteExtraSettings.
 */
#include "SearchDialog.h"

#include "Cascade.h"
#include "IniFile.h"
#include "NamedControl.h"
#include "RadioGroup.h"
#include "ScreenRect.h"
#include "SearchHistory.h"
#include "StrFcns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

namespace {

const QString SearchStrKey = QStringLiteral("SearchStr");
const QString CaseSensitiveKey = QStringLiteral("CaseSensitive");
const QString WholeWordsKey = QStringLiteral("WholeWords");
const QString SearchFromCursorKey = QStringLiteral("SearchFromCursor");
const QString SearchDownKey = QStringLiteral("SearchDown");

// The boxes hold one line, as the histories and the settings file store
// them: a pasted text is cut at its first line break.
class TSingleLineValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    // Example: pasting "abc\r\ndef" leaves "abc", and a cursor at 9 is pulled back to 3.
    const auto lineEnd = std::find_if(input.cbegin(), input.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    if (lineEnd != input.cend()) {
      const int length = int(lineEnd - input.cbegin());
      input.truncate(length);
      pos = qMin(pos, length);
    }
    // The text is always Acceptable, so the validator never refuses input; it only shortens it.
    return Acceptable;
  }
};

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items.append(box->itemText(i));
  return items;
}

}  // namespace

TSearchDialog::TSearchDialog(const char* name, const char* contextPrefix, const TLayout& layout, QWidget* parent)
    : QDialog(parent), section_(QString::fromLatin1(name)), contextPrefix_(contextPrefix) {
  setObjectName(section_);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(layout.client);
  searchBox_ = Named(NewHistoryBox(), "ComboBox1");
  searchBox_->setGeometry(layout.searchBox);
  optionsBox_ = Named(new QGroupBox(QStringLiteral("Options"), this), "GroupBox1");
  optionsBox_->setGeometry(layout.options);
  caseSensitive_ = Named(new QCheckBox(QStringLiteral("Case sensitive"), optionsBox_), "CaseSensitiveCheckBox");
  caseSensitive_->setGeometry(8, 20, 105, 17);
  wholeWords_ = Named(new QCheckBox(QStringLiteral("Whole words only"), optionsBox_), "WholeWordsCheckBox");
  wholeWords_->setGeometry(118, 20, 110, 17);
  direction_ = Named(new TRadioGroup(QStringLiteral("Direction"), {QStringLiteral("Up"), QStringLiteral("Down")}, this),
                     "Direction");
  direction_->setGeometry(layout.direction);
  origin_ = Named(new TRadioGroup(QStringLiteral("Origin"),
                                  {QStringLiteral("From cursor"), QStringLiteral("Entire scope")}, this),
                  "Origin");
  origin_->setGeometry(layout.origin);
  // Down and From cursor are the defaults until ReadSettings sets the stored values.
  direction_->SetItemIndex(1);
  origin_->SetItemIndex(0);
  auto* okButton = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
  okButton->setGeometry(layout.okButton);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TSearchDialog::OkButtonClick);
  // The Cancel button's object name comes from the layout because the two dialogs name it
  // differently.
  auto* cancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), layout.cancelName);
  cancelButton->setGeometry(layout.cancelButton);
  // reject ends in done, so Cancel still saves the histories and the settings.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Offering the history in the drop-down only: inline completion would
// quietly lengthen a typed text to an older, longer entry.
QComboBox* TSearchDialog::NewHistoryBox() {
  auto* box = new QComboBox(this);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  box->setValidator(new TSingleLineValidator(box));
  // At most MaxHistoryEntries rows of the drop-down are shown at once.
  box->setMaxVisibleItems(MaxHistoryEntries);
  return box;
}

bool TSearchDialog::Execute(TIniFile& settings) {
  settings_ = &settings;
  // move sets WA_Moved, so only the first Execute centres the dialog; later ones keep wherever it
  // was left.
  if (!testAttribute(Qt::WA_Moved))
    move(CentredOn(ScreenRect(), frameGeometry().size()));
  FormShow();
  searchBox_->setFocus();
  searchBox_->lineEdit()->selectAll();
  const bool ok = exec() == QDialog::Accepted;
  // done runs inside exec, so FormClose still sees the settings file; afterwards it is forgotten.
  settings_ = nullptr;
  return ok;
}

void TSearchDialog::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    // Push here is paired with the Pop in FormClose.
    FormCascade().Push(this);
    for (const THistoryBox& history : Histories()) {
      history.box->clear();
      // Clearing first keeps a reload from adding the entries a second time.
      history.box->addItems(LoadHistory(HomeDirFileName(history.fileName)));
    }
    // Adding items to an empty box sets its text to the first entry, so the stored texts are set
    // after the histories are loaded.
    ReadSettings(*settings_);
  });
}

void TSearchDialog::OkButtonClick() {
  Guard(ContextName("OkButtonClick"), Mode::Final, [&] {
    for (const THistoryBox& history : Histories())
      UpdateComboBoxItems(history.box);
  });
  // The histories are updated before accept, so FormClose saves them with the current texts
  // included.
  accept();
}

void TSearchDialog::done(int result) {
  // FormClose runs for every way of closing: OK, Cancel, Escape, the close box and Replace All.
  FormClose();
  QDialog::done(result);
}

void TSearchDialog::FormClose() {
  Guard(ContextName("FormClose"), Mode::Final, [&] {
    FormCascade().Pop();
    for (const THistoryBox& history : Histories())
      SaveHistory(HomeDirFileName(history.fileName), Items(history.box));
    // Without a recorded settings file the histories are still saved, but none of the settings are
    // written.
    if (!settings_)
      return;
    settings_->WriteString(section_, SearchStrKey, GetSearchStr());
    settings_->WriteBool(section_, CaseSensitiveKey, GetCaseSensitive());
    settings_->WriteBool(section_, WholeWordsKey, GetWholeWordsOnly());
    settings_->WriteBool(section_, SearchFromCursorKey, GetSearchFromCursor());
    settings_->WriteBool(section_, SearchDownKey, GetSearchDown());
    WriteExtraSettings(*settings_);
  });
}

void TSearchDialog::ReadSettings(TIniFile& settings) {
  Guard(ContextName("ReadSettings"), Mode::Propagate, [&] {
    SetSearchStr(settings.ReadString(section_, SearchStrKey, QString()));
    SetCaseSensitive(settings.ReadBool(section_, CaseSensitiveKey, false));
    SetWholeWordsOnly(settings.ReadBool(section_, WholeWordsKey, false));
    SetSearchFromCursor(settings.ReadBool(section_, SearchFromCursorKey, true));
    SetSearchDown(settings.ReadBool(section_, SearchDownKey, true));
    ReadExtraSettings(settings);
  });
}

void TSearchDialog::UpdateComboBoxItems(QComboBox* box) {
  Guard(ContextName("UpdateComboBoxItems"), Mode::Propagate, [&] {
    const QString text = box->currentText();
    // clear also empties the edit text, so the typed text is put back after the items are rebuilt.
    const QStringList items = UpdateHistory(Items(box), text);
    box->clear();
    box->addItems(items);
    box->setEditText(text);
  });
}

QString TSearchDialog::GetSearchStr() const {
  return Guard(ContextName("GetSearchStr"), Mode::Propagate, [&] { return searchBox_->currentText(); });
}

void TSearchDialog::SetSearchStr(const QString& value) {
  Guard(ContextName("SetSearchStr"), Mode::Propagate, [&] { searchBox_->setEditText(value); });
}

bool TSearchDialog::GetCaseSensitive() const {
  return Guard(ContextName("GetCaseSensitive"), Mode::Propagate, [&] { return caseSensitive_->isChecked(); });
}

void TSearchDialog::SetCaseSensitive(bool value) {
  Guard(ContextName("SetCaseSensitive"), Mode::Propagate, [&] { caseSensitive_->setChecked(value); });
}

bool TSearchDialog::GetWholeWordsOnly() const {
  return Guard(ContextName("GetWholeWordsOnly"), Mode::Propagate, [&] { return wholeWords_->isChecked(); });
}

void TSearchDialog::SetWholeWordsOnly(bool value) {
  Guard(ContextName("SetWholeWordsOnly"), Mode::Propagate, [&] { wholeWords_->setChecked(value); });
}

bool TSearchDialog::GetSearchDown() const {
  // Index 1 is Down, following the order of the group's items.
  return Guard(ContextName("GetSearchDown"), Mode::Propagate, [&] { return direction_->ItemIndex() == 1; });
}

void TSearchDialog::SetSearchDown(bool value) {
  Guard(ContextName("SetSearchDown"), Mode::Propagate, [&] { direction_->SetItemIndex(value ? 1 : 0); });
}

bool TSearchDialog::GetSearchFromCursor() const {
  // Index 0 is From cursor; Entire scope is 1.
  return Guard(ContextName("GetSearchFromCursor"), Mode::Propagate, [&] { return origin_->ItemIndex() == 0; });
}

TSearchOptions TSearchDialog::GetSearchOptions() const {
  return {GetSearchStr(), GetCaseSensitive(), GetWholeWordsOnly(), GetSearchDown(), GetSearchFromCursor()};
}

void TSearchDialog::SetSearchFromCursor(bool value) {
  Guard(ContextName("SetSearchFromCursor"), Mode::Propagate, [&] { origin_->SetItemIndex(value ? 0 : 1); });
}
