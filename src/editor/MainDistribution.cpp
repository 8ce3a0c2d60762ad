// The Program menu's distribution commands: the program information, the
// install program and the shortcuts; and Help.
#include "CreateShortcutsUnits.h"
#include "MainUnit.h"
#include "MakeInstallProgramUnit.h"
#include "MenuItem.h"
#include "ProgInfoUnit.h"
#include "StrFcns.h"

#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

void TMainWindow::AddProgramItems(QMenu* menu) {
  // An empty QKeySequence gives the item no shortcut.
  AddMenuItem(*this, menu, QStringLiteral("&Information"), QKeySequence(), [this] {
    Guard(ContextName("InformationMenuItemClick"), Mode::Final, [&] { progInfoWindow_->exec(); });
  });
  AddMenuItem(*this, menu, QStringLiteral("&Make Install Program"), QKeySequence(), [this] {
    Guard(ContextName("MakeInstallProgramMenuItemClick"), Mode::Final, [&] { makeInstallProgramDialog_->exec(); });
  });
  AddMenuItem(*this, menu, QStringLiteral("Make &Shortcut(s)"), QKeySequence(), [this] {
    // The dialog is given Quillsweep.exe in the program directory, not in the home directory. This
    // item is the only one here guarded with Mode::Boundary.
    Guard(ContextName("MakeShortcuts1Click"), Mode::Boundary,
          [&] { createShortcutsDialog_->ShowModal(ProgramDirFileName(QStringLiteral("Quillsweep.exe"))); });
  });
  // A null menu puts Help directly on the menu bar. The page is opened from the same HomeDir that
  // the help check extracts into.
  AddMenuItem(*this, nullptr, QStringLiteral("&Help"), QKeySequence(Qt::Key_F1), [] {
    Guard(ContextName("Help1Click"), Mode::Final,
          [] { QDesktopServices::openUrl(QUrl::fromLocalFile(HomeDirFileName(QStringLiteral("Help.htm")))); });
  });
}
