/*
 * Extends the shared search dialog with a replacement box that has its own history, a Prompt on
 * replace check box in the Options group, and a Replace All button. These two extra controls are
 * read and written through ReadExtraSettings and WriteExtraSettings under the dialog's section.
 * The prompt methods place the registered confirmation dialog beside the selected instance's
 * screen rectangle, using PromptCorner and the screen rectangle. They return its answer as a
 * StandardButton, or as a TPromptAnswer for the replace chain.
 */
#include "ReplaceTextUnit.h"

#include "ConfirmTextReplaceUnit.h"
#include "IniFile.h"
#include "NamedControl.h"
#include "ReplaceChain.h"
#include "ScreenRect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString ReplaceStrKey = QStringLiteral("ReplaceStr");
const QString PromptOnReplaceKey = QStringLiteral("PromptOnReplace");

}  // namespace

TReplaceTextDialog::TReplaceTextDialog(QWidget* parent)
    : TSearchDialog("ReplaceTextDialog", "ReplaceTextDialog.",
                    {QSize(331, 198), QRect(80, 8, 161, 21), QRect(8, 62, 233, 64), QRect(8, 130, 113, 62),
                     QRect(128, 130, 113, 62), QRect(248, 8, 75, 25), QRect(248, 68, 75, 25), "Cancel"},
                    parent) {
  setWindowTitle(QStringLiteral("Replace Text"));
  // NewHistoryBox gives the replace box the same one-line validator as the search box, and
  // likewise leaves it without inline completion.
  replaceBox_ = Named(NewHistoryBox(), "ComboBox2");
  replaceBox_->setGeometry(80, 36, 161, 21);
  auto* findLabel = Named(new QLabel(QStringLiteral("Text to find"), this), "Label1");
  findLabel->setGeometry(8, 12, 68, 13);
  findLabel->setBuddy(SearchBox());
  auto* replaceLabel = Named(new QLabel(QStringLiteral("Replace with"), this), "Label2");
  replaceLabel->setGeometry(8, 40, 68, 13);
  replaceLabel->setBuddy(replaceBox_);
  promptCheckBox_ = Named(new QCheckBox(QStringLiteral("Prompt on replace"), OptionsBox()), "PromptCheckBox");
  // The position is relative to the Options group, below the two check boxes at y 20.
  promptCheckBox_->setGeometry(8, 40, 120, 17);
  auto* replaceAllButton = Named(new QPushButton(QStringLiteral("Replace All"), this), "ReplaceAllButton");
  replaceAllButton->setGeometry(248, 38, 75, 25);
  // Without this, the replace box, created after the search box's group, would not follow it when
  // the user tabs.
  setTabOrder(SearchBox(), replaceBox_);
  connect(replaceAllButton, &QPushButton::clicked, this, &TReplaceTextDialog::ReplaceAllButtonClick);
}

QList<TSearchDialog::THistoryBox> TReplaceTextDialog::Histories() const {
  // FormShow loads and FormClose saves each box in this list from its file in the home folder.
  return {{SearchBox(), QStringLiteral("ReplaceTextDialog-SearchStrs.txt")},
          {replaceBox_, QStringLiteral("ReplaceTextDialog-ReplaceStrs.txt")}};
}

void TReplaceTextDialog::ReadExtraSettings(TIniFile& settings) {
  SetReplaceStr(settings.ReadString(section_, ReplaceStrKey, QString()));
  SetPromptOnReplace(settings.ReadBool(section_, PromptOnReplaceKey, false));
}

void TReplaceTextDialog::WriteExtraSettings(TIniFile& settings) {
  settings.WriteString(section_, ReplaceStrKey, GetReplaceStr());
  settings.WriteBool(section_, PromptOnReplaceKey, GetPromptOnReplace());
}

// Texts used only with Replace All stay out of the histories.
void TReplaceTextDialog::ReplaceAllButtonClick() {
  Guard(ContextName("ReplaceAllButtonClick"), Mode::Final, [&] { ReplaceAll = true; });
  // accept still reaches done, so FormClose saves the histories as they stand and writes the
  // settings; only OkButtonClick's history update is left out.
  accept();
}

QString TReplaceTextDialog::GetReplaceStr() const {
  return Guard(ContextName("GetReplaceStr"), Mode::Propagate, [&] { return replaceBox_->currentText(); });
}

void TReplaceTextDialog::SetReplaceStr(const QString& value) {
  Guard(ContextName("SetReplaceStr"), Mode::Propagate, [&] { replaceBox_->setEditText(value); });
}

bool TReplaceTextDialog::GetPromptOnReplace() const {
  return Guard(ContextName("GetPromptOnReplace"), Mode::Propagate, [&] { return promptCheckBox_->isChecked(); });
}

void TReplaceTextDialog::SetPromptOnReplace(bool value) {
  Guard(ContextName("SetPromptOnReplace"), Mode::Propagate, [&] { promptCheckBox_->setChecked(value); });
}

QSize TReplaceTextDialog::PromptSize() const {
  // Raises when no TConfirmTextReplaceDialog has registered itself with this dialog.
  if (!confirmDialog_)
    RaiseMessage(QStringLiteral("The confirmation dialog does not exist"));
  // The frame geometry includes the title bar, so the placement accounts for the whole window.
  return confirmDialog_->frameGeometry().size();
}

int TReplaceTextDialog::ReplacePromptX(const QRect& instance) const {
  // X and Y each compute the full corner from the same inputs; ReplacePrompt calls both.
  return Guard(ContextName("ReplacePromptX"), Mode::Propagate,
               [&] { return PromptCorner(instance, PromptSize(), ScreenRect()).x(); });
}

int TReplaceTextDialog::ReplacePromptY(const QRect& instance) const {
  return Guard(ContextName("ReplacePromptY"), Mode::Propagate,
               [&] { return PromptCorner(instance, PromptSize(), ScreenRect()).y(); });
}

QMessageBox::StandardButton TReplaceTextDialog::ReplacePrompt(const QRect& instance) {
  return Guard(ContextName("ReplacePrompt"), Mode::Propagate, [&] {
    const int x = ReplacePromptX(instance);
    const int y = ReplacePromptY(instance);
    // ShowModal moves the confirmation dialog to (x, y) before running it.
    return confirmDialog_->ShowModal(x, y);
  });
}

TPromptAnswer TReplaceTextDialog::ReplacePrompt() {
  return Guard(ContextName("ReplacePrompt"), Mode::Propagate, [&] {
    // instanceRect_ stays empty until SetInstanceRect is called.
    if (!instanceRect_)
      RaiseMessage(QStringLiteral("The place of the instance is not known"));
    switch (ReplacePrompt(instanceRect_())) {
      case QMessageBox::Yes: return TPromptAnswer::Yes;
      case QMessageBox::No: return TPromptAnswer::No;
      // Cancel also stands for any other answer.
      default: return TPromptAnswer::Cancel;
    }
  });
}
