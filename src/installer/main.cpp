// The installer's entry point: the windows in their fixed order, then the
// message loop until the main form closes.
#include "Application.h"
#include "CreateShortcutsUnits.h"
#include "InstallMainUnit.h"
#include "InstallProgressUnit.h"
#include "PrevInstanceUnit.h"
#include "SearchResultsUnit.h"
#include "SelectDrivesUnit.h"
#include "SysErrLog.h"
#include "SysErrWindow.h"

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kettlewain"));
  // The control sizes were made for Liberation Sans' narrow metrics.
  QFont uiFont(QStringLiteral("Liberation Sans"));
  uiFont.setPixelSize(11);
  QApplication::setFont(uiFont);

  TMainForm mainForm(QApplication::applicationFilePath());
  TInstallProgressWindow installProgressWindow(&mainForm);
  TSysErrorWindow sysErrorWindow(&mainForm);
  // Before the log reads "Errors.txt", so that a failure to read it shows.
  InstallSysErrorWindow(&sysErrorWindow);
  TSysErrorLog sysErrorLog(&mainForm);
  sysErrorWindow.SetLog(&sysErrorLog);
  TCreateShortcutsDialog createShortcutsDialog(&mainForm);
  TPrevInstanceDialog prevInstanceDialog(&mainForm);
  TSelectDrivesDialog selectDrivesDialog(&mainForm);
  TSearchResultsDialog searchResultsDialog(&selectDrivesDialog, &mainForm);
  prevInstanceDialog.SetSelectDrivesDialog(&selectDrivesDialog);
  selectDrivesDialog.SetSearchResultsDialog(&searchResultsDialog);
  mainForm.SetDialogs({&installProgressWindow, &createShortcutsDialog, &prevInstanceDialog, &searchResultsDialog});
  mainForm.show();
  return app.exec();
}
