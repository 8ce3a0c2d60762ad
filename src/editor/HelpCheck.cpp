/*
 * Checks at start-up whether the help pages are carried in the program file, and either extracts
 * them or builds a new program file holding them, which a script then swaps in. CheckHTMLFiles
 * first reports a failed earlier swap and then branches on HasHelpArchive. Both insertion paths
 * end in RenameAndRestart, which tells the user, starts the script, closes the window and quits.
 * Every step runs inside Guard under a "TMainWindow." context name.
 */
#include "HelpCheck.h"

#include "HelpFiles.h"
#include "MainUnit.h"
#include "StrFcns.h"

#include <QCoreApplication>
#include <QMessageBox>

void THelpCheck::CheckHTMLFiles() {
  Guard(ContextName("CheckHTMLFiles"), Mode::Propagate, [&] {
    // A set but empty failure message still gives the warning, just without the detail paragraph.
    const std::optional<QString>& renameFailure = startup_.RenameFailure;
    const auto warn = [this](const QString& text) { QMessageBox::warning(&window_, QStringLiteral("Quillsweep"), text); };
    if (renameFailure)
      warn(QStringLiteral("Quillsweep.new could not replace Quillsweep.exe, so this is still the Quillsweep that ran "
                          "before.") +
           (renameFailure->isEmpty() ? QString() : QStringLiteral("\n\n") + *renameFailure));
    // Asked before anything is built: once the window has closed, the user
    // could no longer be told that the swap failed.
    if (HasHelpArchive(startup_.ProgramFile)) {
      // The refusal is only asked for when an update was requested. Without one, refused stays
      // empty, so the else branch extracts without any warning.
      const QString refused = startup_.UpdateHtml ? SelfReplacementRefusal(startup_.ProgramFile, HomeDir()) : QString();
      // For example, with UpdateHtml set and a non-empty refusal, the pages are still extracted
      // and the refusal is shown afterwards.
      if (startup_.UpdateHtml && refused.isEmpty()) {
        InsertNewHelpFiles();
      } else {
        UpdateHelpFilesIfNecessary();
        // After the extraction, so that the pages the message points to are there.
        if (!refused.isEmpty())
          warn(refused);
      }
    } else if (QMessageBox::information(&window_, QStringLiteral("Quillsweep"),
                                        QStringLiteral("The HTML help files have not been inserted into the EXE "
                                                       "file.\nDo you want to insert them now?"),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
      // Here the refusal is asked for only after the user has answered Yes.
      const QString refused = SelfReplacementRefusal(startup_.ProgramFile, HomeDir());
      if (refused.isEmpty())
        InsertHelpFilesAndKettlewain();
      else
        warn(refused);
    }
  });
}

void THelpCheck::UpdateHelpFilesIfNecessary() {
  Guard(ContextName("UpdateHelpFilesIfNecessary"), Mode::Propagate,
        [&] { UpdateHelpFiles(startup_.ProgramFile, HomeDir()); });
}

void THelpCheck::InsertNewHelpFiles() {
  Guard(ContextName("InsertNewHelpFiles"), Mode::Propagate, [&] {
    ::InsertNewHelpFiles(startup_.ProgramFile, HomeDir(), HomeDirFileName(NewProgramFileName));
    // The new program file is built in the home directory before the swap is started.
    RenameAndRestart();
  });
}

void THelpCheck::InsertHelpFilesAndKettlewain() {
  Guard(ContextName("InsertHelpFilesAndKettlewain"), Mode::Final, [&] {
    InsertHelpFiles(startup_.ProgramFile, HomeDir(), HomeDirFileName(NewProgramFileName));
    RenameAndRestart();
  });
}

// The script waits for this process to end, so the window closes at once.
void THelpCheck::RenameAndRestart() {
  Guard(ContextName("RenameAndRestart"), Mode::Propagate, [&] {
    QMessageBox::information(&window_, QStringLiteral("Quillsweep"),
                             QStringLiteral("Quillsweep.new has been created. This instance of Quillsweep.exe will "
                                            "now be terminated and a batch file will rename and restart "
                                            "Quillsweep.new"));
    // The message box above is modal, so the script is started only once the user has dismissed
    // it.
    CreateAndRunRenameAndRestartBat();
    window_.close();
    QCoreApplication::quit();
  });
}

void THelpCheck::CreateAndRunRenameAndRestartBat() {
  // The process id passed here is the process the script waits on.
  Guard(ContextName("CreateAndRunRenameAndRestartBat"), Mode::Propagate,
        [&] { CreateAndRunRenameAndRestartScript(HomeDir(), QCoreApplication::applicationPid()); });
}
