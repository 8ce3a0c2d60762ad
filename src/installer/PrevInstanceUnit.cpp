#include "PrevInstanceUnit.h"

#include "ExceptionUnit.h"
#include "InstallRecord.h"
#include "ScreenRect.h"
#include "SelectDrivesUnit.h"

#include <QPlainTextEdit>
#include <QPushButton>

TPrevInstanceDialog::TPrevInstanceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrevInstanceDialog"));
  setWindowTitle(QStringLiteral("Quillsweep Previously Installed "));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(403, 149);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(10, 8, 383, 100);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->viewport()->setAutoFillBackground(false);
  Memo1->document()->setDocumentMargin(0);
  Memo1->setPlainText(
      QStringLiteral("This installation program has determined that Quillsweep has previously "
                     "been installed on this computer; however, it is not located in the default location : \n") +
      DefaultInstallDir() +
      QStringLiteral(". \n\nIf you would like to install this new version of Quillsweep in the same "
                     "directory as the old one, click \"Find\"; otherwise click \"Don't bother\"."));
  FindButton = new QPushButton(QStringLiteral("&Find previously installed version"), this);
  FindButton->setGeometry(8, 116, 190, 25);
  FindButton->setDefault(true);
  DontCare = new QPushButton(QStringLiteral("&Don't bother, use default directory"), this);
  DontCare->setGeometry(205, 116, 190, 25);
  connect(FindButton, &QPushButton::clicked, this, &TPrevInstanceDialog::FindButtonClick);
  connect(DontCare, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrevInstanceDialog::showEvent(QShowEvent* event) {
  Guard(TContextName("PrevInstanceDialog.", "FormShow"), Mode::Final,
        [&] { move(CentredOn(ScreenRect(), frameGeometry().size())); });
  QDialog::showEvent(event);
}

void TPrevInstanceDialog::FindButtonClick() {
  Guard(TContextName("PrevInstanceDialog.", "FindButtonClick"), Mode::Final, [&] {
    if (selectDrives_->exec() == QDialog::Accepted)
      accept();
  });
}
