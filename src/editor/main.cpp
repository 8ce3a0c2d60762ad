// The editor's entry point: one copy per user session, then the main window,
// which makes its dialogs, and the error windows.
#include "Application.h"
#include "HelpFiles.h"
#include "LargeBlocks.h"
#include "MainUnit.h"
#include "SingleInstance.h"
#include "SysErrLog.h"
#include "SysErrWindow.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[]) {
  ReturnLargeBlocksToSystem();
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
  TEditorStartup startup;
  startup.UpdateHtml = IsUpdateHtmlArgument(firstArgument);
  const bool renameFailed = firstArgument == RenameFailedArgument;
  if (!startup.UpdateHtml && !renameFailed)
    startup.File = firstArgument;
  // A file of megabytes takes as long to read as the window to make: both
  // at once, on two cores. A failure to read it shows when the window would
  // have read it.
  if (!startup.File.isEmpty() && QFileInfo(startup.File).isFile())
    startup.FileText = std::make_shared<std::future<TTextFile>>(
        std::async(std::launch::async, [file = startup.File] { return ReadTextFile(file); }));
  startup.ProgramFile = QApplication::applicationFilePath();
  if (renameFailed)
    startup.RenameFailure = args.value(2);
  TMainWindow mainWindow(startup);
  TSysErrorWindow sysErrorWindow(&mainWindow);
  // Before the log reads "Errors.txt", so that a failure to read it shows.
  InstallSysErrorWindow(&sysErrorWindow);
  TSysErrorLog sysErrorLog(&mainWindow);
  sysErrorWindow.SetLog(&sysErrorLog);
  mainWindow.show();
  return app.exec();
}
