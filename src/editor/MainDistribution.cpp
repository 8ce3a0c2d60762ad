// The Program menu's distribution commands: the program information, the
// install program and the shortcuts, and the record of where the editor runs from.
#include "CreateShortcutsUnits.h"
#include "InstallRecord.h"
#include "MainUnit.h"
#include "MakeInstallProgramUnit.h"
#include "ProgInfoUnit.h"
#include "StrFcns.h"

void TMainWindow::MakeInstallProgramMenuItemClick() {
  Guard(ContextName("MakeInstallProgramMenuItemClick"), Mode::Final, [&] { MakeInstallProgramDialog->exec(); });
}

void TMainWindow::InformationMenuItemClick() {
  Guard(ContextName("InformationMenuItemClick"), Mode::Final, [&] { ProgInfoWindow->exec(); });
}

void TMainWindow::MakeShortcuts1Click() {
  Guard(ContextName("MakeShortcuts1Click"), Mode::Boundary,
        [&] { CreateShortcutsDialog->ShowModal(ProgramDirFileName(QStringLiteral("Quillsweep.exe"))); });
}

// Kept as the directory is (no lower case: Linux paths are case-sensitive).
// A record that cannot be written is reported and start-up goes on; only a
// later installation's proposal depends on it.
void TMainWindow::RecordLastRunDir() {
  Guard(ContextName("RecordLastRunDir"), Mode::Final, [&] { WriteLastRunDir(HomeDir()); });
}
