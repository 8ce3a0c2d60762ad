// The editor's entry point: one copy per user session, then the windows in
// their fixed order.
#include "Application.h"
#include "ConfirmTextReplaceUnit.h"
#include "CreateShortcutsUnits.h"
#include "FindTextUnit.h"
#include "HelpFiles.h"
#include "ListWrapDialog.h"
#include "MainUnit.h"
#include "MakeInstallProgramUnit.h"
#include "PleaseWaitUnit.h"
#include "PrintPreviewUnit.h"
#include "ProgInfoUnit.h"
#include "ReplaceTextUnit.h"
#include "SingleInstance.h"
#include "SysErrLog.h"
#include "SysErrWindow.h"

#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillsweep"));
  // Liberation Sans keeps the narrow metrics the control sizes were made for.
  QFont uiFont(QStringLiteral("Liberation Sans"));
  uiFont.setPixelSize(11);
  QApplication::setFont(uiFont);

  TSingleInstanceLock lock;
  if (!lock.Acquire(SingleInstanceLockPath())) {
    const QString message = QStringLiteral("Quillsweep is already running");
    std::fprintf(stderr, "%s\n", qPrintable(message));
    QMessageBox::critical(nullptr, QStringLiteral("Quillsweep"), message);
    return 1;
  }

  const QStringList args = QApplication::arguments();
  const QString firstArgument = args.value(1);
  const bool updateHtml = IsUpdateHtmlArgument(firstArgument);
  const bool renameFailed = firstArgument == RenameFailedArgument;
  TMainWindow mainWindow(updateHtml || renameFailed ? QString() : firstArgument);
  mainWindow.ProgramFile = QApplication::applicationFilePath();
  mainWindow.UpdateHtmlRequested = updateHtml;
  if (renameFailed)
    mainWindow.RenameFailure = args.value(2);
  TSysErrorWindow sysErrorWindow(&mainWindow);
  // Before the log reads "Errors.txt", so that a failure to read it shows.
  InstallSysErrorWindow(&sysErrorWindow);
  TSysErrorLog sysErrorLog(&mainWindow);
  sysErrorWindow.SetLog(&sysErrorLog);
  TCreateShortcutsDialog createShortcutsDialog(&mainWindow);
  mainWindow.CreateShortcutsDialog = &createShortcutsDialog;
  TListWrapDialog listWrapDialog(&mainWindow);
  mainWindow.ListWrapDialog = &listWrapDialog;
  TMakeInstallProgramDialog makeInstallProgramDialog(&mainWindow);
  mainWindow.MakeInstallProgramDialog = &makeInstallProgramDialog;
  TProgInfoWindow progInfoWindow(&mainWindow);
  mainWindow.ProgInfoWindow = &progInfoWindow;
  TFindTextDialog findTextDialog(&mainWindow);
  TReplaceTextDialog replaceTextDialog(&mainWindow);
  TConfirmTextReplaceDialog confirmTextReplaceDialog(replaceTextDialog, &mainWindow);
  mainWindow.SetSearchDialogs(&findTextDialog, &replaceTextDialog);
  TPrintPreviewDialog printPreviewDialog(&mainWindow, mainWindow.PrintSource());
  TPleaseWaitDialog pleaseWaitDialog(&mainWindow);
  printPreviewDialog.SetPleaseWaitDialog(&pleaseWaitDialog);
  mainWindow.PrintPreviewDialog = &printPreviewDialog;
  mainWindow.show();
  return app.exec();
}
