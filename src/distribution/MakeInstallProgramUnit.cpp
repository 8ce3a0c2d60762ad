/*
 * A fixed-size dialog that builds the install program when OK is clicked. The OK handler calls
 * MakeInstallProgram with a callback that writes each packing step into the progress label. The
 * success message and accept() run only after that call returns, so a raise skips both and the
 * dialog stays open. Showing centres the dialog unless it has been moved and pushes it onto the
 * form cascade. done() pops it again, but only while it is on top, so a dialog that another form
 * has covered leaves the cascade unchanged.
 */
#include "MakeInstallProgramUnit.h"

#include "Cascade.h"
#include "ErrorDisplay.h"
#include "ExceptionUnit.h"
#include "InstallProgram.h"
#include "NamedControl.h"
#include "ScreenRect.h"

#include <QLabel>
#include <QPushButton>

namespace {

TContextName ContextName(const char* name) { return TContextName("TMakeInstallProgramDialog.", name); }

}  // namespace

TMakeInstallProgramDialog::TMakeInstallProgramDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MakeInstallProgramDialog"));
  setWindowTitle(QStringLiteral("Make Install Program"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The absolute geometry of each child below assumes this 330 by 105 client area.
  setFixedSize(330, 105);
  label1_ = Named(
      new QLabel(QStringLiteral("To create a self extracting Quillsweep installation program, click OK. "), this),
      "Label1");
  label1_->setGeometry(8, 8, 314, 30);
  label1_->setWordWrap(true);
  progressLabel_ = new QLabel(this);
  progressLabel_->setObjectName(QStringLiteral("ProgressLabel"));
  progressLabel_->setGeometry(8, 44, 314, 17);
  progressLabel_->setTextFormat(Qt::PlainText);
  okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  okButton_->setGeometry(84, 72, 75, 25);
  okButton_->setDefault(true);
  cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
  cancelButton_->setGeometry(171, 72, 75, 25);
  connect(okButton_, &QPushButton::clicked, this, &TMakeInstallProgramDialog::OKButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TMakeInstallProgramDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Every way of closing (OK, Cancel, the close button) goes through done, and FormClose runs before
// QDialog::done, while the dialog is still open.
void TMakeInstallProgramDialog::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TMakeInstallProgramDialog::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    FormCascade().Push(this);
    // Cleared on each show, so a reopened dialog shows no progress left over from an earlier run.
    progressLabel_->clear();
  });
}

void TMakeInstallProgramDialog::FormClose() {
  Guard(ContextName("FormClose"), Mode::Final, [&] {
    if (FormCascade().Top() == this)
      FormCascade().Pop();
  });
}

void TMakeInstallProgramDialog::OKButtonClick() {
  Guard(ContextName("OKButtonClick"), Mode::Final, [&] {
    const QString out = MakeInstallProgram(
        [this](const QString& item, int progress) { ZipperArchiveItemProgress(item, progress); });
    FormCascade().MsgDlg(DisplayLineBreaks(QStringLiteral("A new installation program has been created. Its path and "
                                                          "name is :\r") +
                                           out + QStringLiteral("\rYou may distribute this file freely.")),
                         QMessageBox::Information, QMessageBox::Ok);
    accept();
  });
}

// Packing runs on this thread, so only this repaint shows its progress.
void TMakeInstallProgramDialog::ZipperArchiveItemProgress(const QString& item, int progress) {
  Guard(ContextName("ZipperArchiveItemProgress"), Mode::Propagate, [&] {
    // An item at 42 shows its name followed by " 42%".
    progressLabel_->setText(item + QStringLiteral(" ") + QString::number(progress) + QStringLiteral("%"));
    repaint();
  });
}
