#include "MakeInstallProgramUnit.h"

#include "Cascade.h"
#include "ErrorDisplay.h"
#include "ExceptionUnit.h"
#include "InstallProgram.h"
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
  setFixedSize(330, 105);
  Label1 = new QLabel(QStringLiteral("To create a self extracting Quillsweep installation program, click OK. "), this);
  Label1->setGeometry(8, 8, 314, 30);
  Label1->setWordWrap(true);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  ProgressLabel->setGeometry(8, 44, 314, 17);
  ProgressLabel->setTextFormat(Qt::PlainText);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(84, 72, 75, 25);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(171, 72, 75, 25);
  connect(OKButton, &QPushButton::clicked, this, &TMakeInstallProgramDialog::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TMakeInstallProgramDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TMakeInstallProgramDialog::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TMakeInstallProgramDialog::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    FormCascade().Push(this);
    ProgressLabel->clear();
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
    ProgressLabel->setText(item + QStringLiteral(" ") + QString::number(progress) + QStringLiteral("%"));
    repaint();
  });
}
