/*
 * Tells the user that an earlier installation lies outside the default directory and offers to
 * find it. Find runs Select Drives modally and closes this dialog as Accepted only if Select
 * Drives did; Don't bother rejects. SetSelectDrivesDialog must be called before Find is clicked,
 * since the pointer starts null.
 */
#include "PrevInstanceUnit.h"

#include "ExceptionUnit.h"
#include "InstallRecord.h"
#include "NamedControl.h"
#include "ScreenRect.h"
#include "SelectDrivesUnit.h"

#include <QPlainTextEdit>
#include <QPushButton>

TPrevInstanceDialog::TPrevInstanceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrevInstanceDialog"));
  setWindowTitle(QStringLiteral("Quillsweep Previously Installed "));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(403, 149);
  memo1_ = Named(new QPlainTextEdit(this), "Memo1");
  memo1_->setGeometry(10, 8, 383, 100);
  memo1_->setReadOnly(true);
  memo1_->setFrameShape(QFrame::NoFrame);
  memo1_->setFocusPolicy(Qt::NoFocus);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Borderless, unfocusable, without scroll bars or margin and showing the dialog's background,
  // the read-only memo reads as a wrapping label.
  memo1_->viewport()->setAutoFillBackground(false);
  memo1_->document()->setDocumentMargin(0);
  // DefaultInstallDir is read once, when the dialog is built, not on each show.
  memo1_->setPlainText(
      QStringLiteral("This installation program has determined that Quillsweep has previously "
                     "been installed on this computer; however, it is not located in the default location : \n") +
      DefaultInstallDir() +
      QStringLiteral(". \n\nIf you would like to install this new version of Quillsweep in the same "
                     "directory as the old one, click \"Find\"; otherwise click \"Don't bother\"."));
  findButton_ = Named(new QPushButton(QStringLiteral("&Find previously installed version"), this), "FindButton");
  findButton_->setGeometry(8, 116, 190, 25);
  findButton_->setDefault(true);
  dontCare_ = Named(new QPushButton(QStringLiteral("&Don't bother, use default directory"), this), "DontCare");
  dontCare_->setGeometry(205, 116, 190, 25);
  connect(findButton_, &QPushButton::clicked, this, &TPrevInstanceDialog::FindButtonClick);
  connect(dontCare_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrevInstanceDialog::showEvent(QShowEvent* event) {
  // The dialog is recentred on ScreenRect on every show, even if the user moved it, and before the
  // base handler runs.
  Guard(TContextName("PrevInstanceDialog.", "FormShow"), Mode::Final,
        [&] { move(CentredOn(ScreenRect(), frameGeometry().size())); });
  QDialog::showEvent(event);
}

void TPrevInstanceDialog::FindButtonClick() {
  Guard(TContextName("PrevInstanceDialog.", "FindButtonClick"), Mode::Final, [&] {
    // exec blocks until Select Drives closes. Select Drives gives Accepted only after a copy was
    // picked in Searching, and then this dialog is accepted too.
    if (selectDrives_->exec() == QDialog::Accepted)
      accept();
  });
}
