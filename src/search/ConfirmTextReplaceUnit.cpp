/*
 * Builds the fixed-size confirmation dialog with four buttons and ties it to one Replace Text
 * dialog, which it registers itself with as it is constructed. ShowModal places it at a screen
 * point, gives Yes the focus and runs it modally, reducing every result to Yes, No or Cancel. All
 * and Cancel change the replace dialog's chain flags before closing. Every close passes through
 * the overridden done, which clears the flags for any result other than Yes or No.
 */
#include "ConfirmTextReplaceUnit.h"

#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ReplaceTextUnit.h"

#include <QLabel>
#include <QPushButton>

namespace {

TContextName ContextName(const char* name) { return TContextName("ConfirmTextReplaceDialog.", name); }

}  // namespace

TConfirmTextReplaceDialog::TConfirmTextReplaceDialog(TReplaceTextDialog& replaceDialog, QWidget* parent)
    : QDialog(parent), replaceDialog_(replaceDialog) {
  setObjectName(QStringLiteral("ConfirmTextReplaceDialog"));
  setWindowTitle(QStringLiteral("Confirm Text Replacement"));
  // WindowStaysOnTopHint keeps the prompt above other windows while it is shown beside an
  // instance.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(266, 66);
  Named(new QLabel(QStringLiteral("Replace the highlighted instance ?"), this), "Label1")->setGeometry(8, 10, 250, 16);
  const auto button = [this](const char* name, const QString& caption, int left) {
    auto* b = Named(new QPushButton(caption, this), name);
    b->setGeometry(left, 34, 59, 25);
    return b;
  };
  auto* allButton = button("AllButton", QStringLiteral("&All"), 8);
  yesButton_ = button("YesButton", QStringLiteral("&Yes"), 71);
  auto* noButton = button("NoButton", QStringLiteral("&No"), 134);
  auto* cancelButton = button("CancelButton", QStringLiteral("&Cancel"), 197);
  yesButton_->setDefault(true);
  connect(allButton, &QPushButton::clicked, this, &TConfirmTextReplaceDialog::AllButtonClick);
  // Yes and No close with the QMessageBox button values as dialog results, so ShowModal can cast
  // the exec result straight back to a StandardButton.
  connect(yesButton_, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
  connect(noButton, &QPushButton::clicked, this, [this] { done(QMessageBox::No); });
  connect(cancelButton, &QPushButton::clicked, this, &TConfirmTextReplaceDialog::CancelButtonClick);
  // Without this registration PromptSize raises, and so does every ReplacePrompt of the Replace
  // Text dialog.
  replaceDialog.SetConfirmDialog(this);
}

QMessageBox::StandardButton TConfirmTextReplaceDialog::ShowModal(int x, int y) {
  return Guard(ContextName("ShowModal"), Mode::Propagate, [&] {
    move(x, y);
    yesButton_->setFocus();
    const int result = exec();
    // Escape and the close box end exec with Rejected (0), which is neither Yes nor No and so
    // becomes Cancel.
    return result == QMessageBox::Yes || result == QMessageBox::No ? QMessageBox::StandardButton(result)
                                                                   : QMessageBox::Cancel;
  });
}

// A chain started with OK becomes Replace All; in a chain that already is
// one, the rest goes without asking.
void TConfirmTextReplaceDialog::AllButtonClick() {
  Guard(ContextName("AllButtonClick"), Mode::Final, [&] {
    if (replaceDialog_.ReplaceAll)
      replaceDialog_.AllConfirmed = true;
    else
      replaceDialog_.ReplaceAll = true;
  });
  // All closes with Yes, so the highlighted instance is replaced as well, and done leaves the
  // flags just set.
  done(QMessageBox::Yes);
}

void TConfirmTextReplaceDialog::CancelButtonClick() {
  Guard(ContextName("CancelButtonClick"), Mode::Final, [&] { replaceDialog_.ClearFlags(); });
  // Cancel is neither Yes nor No, so done calls ClearFlags a second time.
  done(QMessageBox::Cancel);
}

// The close box and Escape close with Cancel too, and end the chain.
void TConfirmTextReplaceDialog::done(int result) {
  if (result != QMessageBox::Yes && result != QMessageBox::No)
    replaceDialog_.ClearFlags();
  QDialog::done(result);
}
