// The help pages and the installer stub carried in the program file: the
// check at start, their extraction, their insertion into a new program file
// that then replaces this one, and Help › Help.
#include "HelpFiles.h"
#include "MainUnit.h"
#include "StrFcns.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

void TMainWindow::CheckHTMLFiles() {
  Guard(ContextName("CheckHTMLFiles"), Mode::Propagate, [&] {
    const auto warn = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Quillsweep"), text); };
    if (RenameFailure)
      warn(QStringLiteral("Quillsweep.new could not replace Quillsweep.exe, so this is still the Quillsweep that ran "
                          "before.") +
           (RenameFailure->isEmpty() ? QString() : QStringLiteral("\n\n") + *RenameFailure));
    // Asked before anything is built: once the window has closed, the user
    // could no longer be told that the swap failed.
    if (HasHelpArchive(ProgramFile)) {
      const QString refused = UpdateHtmlRequested ? SelfReplacementRefusal(ProgramFile, HomeDir()) : QString();
      if (UpdateHtmlRequested && refused.isEmpty()) {
        InsertNewHelpFiles();
      } else {
        UpdateHelpFilesIfNecessary();
        // After the extraction, so that the pages the message points to are there.
        if (!refused.isEmpty())
          warn(refused);
      }
    } else if (QMessageBox::information(this, QStringLiteral("Quillsweep"),
                                        QStringLiteral("The HTML help files have not been inserted into the EXE "
                                                       "file.\nDo you want to insert them now?"),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
      const QString refused = SelfReplacementRefusal(ProgramFile, HomeDir());
      if (refused.isEmpty())
        InsertHelpFilesAndKettlewain();
      else
        warn(refused);
    }
  });
}

void TMainWindow::UpdateHelpFilesIfNecessary() {
  Guard(ContextName("UpdateHelpFilesIfNecessary"), Mode::Propagate,
        [&] { UpdateHelpFiles(ProgramFile, HomeDir()); });
}

void TMainWindow::InsertNewHelpFiles() {
  Guard(ContextName("InsertNewHelpFiles"), Mode::Propagate, [&] {
    ::InsertNewHelpFiles(ProgramFile, HomeDir(), HomeDirFileName(NewProgramFileName));
    RenameAndRestart();
  });
}

void TMainWindow::InsertHelpFilesAndKettlewain() {
  Guard(ContextName("InsertHelpFilesAndKettlewain"), Mode::Final, [&] {
    InsertHelpFiles(ProgramFile, HomeDir(), HomeDirFileName(NewProgramFileName));
    RenameAndRestart();
  });
}

// The script waits for this process to end, so the window closes at once.
void TMainWindow::RenameAndRestart() {
  Guard(ContextName("RenameAndRestart"), Mode::Propagate, [&] {
    QMessageBox::information(this, QStringLiteral("Quillsweep"),
                             QStringLiteral("Quillsweep.new has been created. This instance of Quillsweep.exe will "
                                            "now be terminated and a batch file will rename and restart "
                                            "Quillsweep.new"));
    CreateAndRunRenameAndRestartBat();
    close();
    QCoreApplication::quit();
  });
}

void TMainWindow::CreateAndRunRenameAndRestartBat() {
  Guard(ContextName("CreateAndRunRenameAndRestartBat"), Mode::Propagate,
        [&] { CreateAndRunRenameAndRestartScript(HomeDir(), QCoreApplication::applicationPid()); });
}

void TMainWindow::Help1Click() {
  Guard(ContextName("Help1Click"), Mode::Final,
        [&] { QDesktopServices::openUrl(QUrl::fromLocalFile(HomeDirFileName(QStringLiteral("Help.htm")))); });
}
