/*
 * Builds, refreshes and swaps the program file that carries the help archive. InsertHelpFiles
 * packs a new archive of the stub, pages and pictures and joins it to the program. UpdateHelpFiles
 * extracts the entries that are newer than the files in the directory and gives each file its
 * entry's time. InsertNewHelpFiles splits the program file, rewrites only its archive and joins
 * the two again; its freshen step replaces a stored page whenever the times differ, so that
 * stamping keeps unedited pages as they are. Before a rebuilt file is swapped in,
 * SelfReplacementRefusal decides whether the rename can succeed, and
 * CreateAndRunRenameAndRestartScript writes a shell script that waits for this process to end,
 * renames the file and restarts the program.
 */
#include "HelpFiles.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"
#include "ZipArchive.h"
#include "ZipJoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TContextName ContextName(const char* name) { return TContextName("HelpFiles.", name); }

// Only a bare name stays in the program's directory when extracted.
bool IsBareName(const QString& name) {
  // A backslash and a colon are refused as well as "/", because the extractor treats a backslash
  // as a separator and a letter followed by a colon as a drive. So "a.gif" passes, while
  // "pics/a.gif", "pics\a.gif" and "C:a.gif" do not.
  return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
         !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
}

// Shell words inside double quotes keep \, ", $ and ` only when escaped.
QString DoubleQuoted(const QString& text) {
  // Each character the shell would still interpret inside double quotes gets a backslash first:
  // /home/a$b becomes "/home/a\$b", so the script's cd sees the path literally.
  QString quoted = QStringLiteral("\"");
  for (QChar c : text) {
    if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
      quoted += u'\\';
    quoted += c;
  }
  return quoted + u'"';
}

}  // namespace

bool IsUpdateHtmlArgument(const QString& argument) {
  return argument.compare(QStringLiteral("UPDATEHTML"), Qt::CaseInsensitive) == 0;
}

bool HasHelpArchive(const QString& programPath) {
  // Opening a reader is the test. Any std::exception while opening, as for a file with no archive
  // or one that fails libzip's consistency check, gives false instead of raising.
  return Guard(ContextName("HasHelpArchive"), Mode::Propagate, [&] {
    try {
      TZipReader reader(programPath);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  });
}

void InsertHelpFiles(const QString& programPath, const QString& dir, const QString& outPath) {
  Guard(ContextName("InsertHelpFiles"), Mode::Propagate, [&] {
    const QString tempZip = QDir(dir).filePath(QStringLiteral("Temp.zip"));
    QFile::remove(tempZip);
    TZipWriter writer(tempZip, true);
    writer.SetBaseDirectory(dir);
    // The stub goes in first, so it is the archive's first entry; a missing stub raises from
    // PutFile before any page is added.
    writer.AddFile(QDir(dir).filePath(StubFileName), StubFileName);
    for (const QString& mask : HelpFileMasks)
      writer.AddFiles(mask);
    writer.Save();
    JoinStubAndArchiveFiles(programPath, tempZip, outPath);
  });
}

QStringList UpdateHelpFiles(const QString& programPath, const QString& dir) {
  return Guard(ContextName("UpdateHelpFiles"), Mode::Propagate, [&] {
    TZipReader reader(programPath);
    const QList<TDatedEntry> entries = reader.Entries();
    for (const TDatedEntry& entry : entries)
      if (!IsBareName(entry.name))
        RaiseMessage(QStringLiteral("Refused to extract \"") + entry.name +
                     QStringLiteral("\": only bare file names are extracted into the program's directory"));
    QList<TDatedEntry> due;
    QStringList dueNames;
    for (const TDatedEntry& entry : entries) {
      const QString file = QDir(dir).filePath(entry.name);
      // An entry is due when its file is missing or older. With an entry UTC time of 1000 and a
      // file time of 900, CompareFileTime returns -1 and the page is extracted; at 1000 it returns
      // 0 and the file is kept, so a page edited later is never overwritten.
      if (!QFileInfo::exists(file) || CompareFileTime(file, entry.time) < 0) {
        due.append(entry);
        dueNames.append(entry.name);
      }
    }
    if (!due.isEmpty())
      reader.ExtractNamed(dueNames, dir);
    // An extracted page keeps the archive's time, so that a rebuild leaves
    // unchanged pages alone and only a page edited later counts as newer.
    for (const TDatedEntry& entry : due)
      SetFileEntryTime(QDir(dir).filePath(entry.name), entry.time);
    return dueNames;
  });
}

void InsertNewHelpFiles(const QString& programPath, const QString& dir, const QString& outPath) {
  Guard(ContextName("InsertNewHelpFiles"), Mode::Propagate, [&] {
    const TProgramAndArchive parts = SplitProgramAndArchive(ReadWholeFile(programPath));
    // libzip rewrites only a plain archive, so the archive is rebuilt on its
    // own and joined to the program image again.
    QTemporaryFile archiveFile(QDir(dir).filePath(QStringLiteral("Quillsweep-XXXXXX.zip")));
    // A short write or a failed flush raises, so the writer never opens a truncated archive.
    if (!archiveFile.open() || archiveFile.write(parts.archive) != parts.archive.size() || !archiveFile.flush())
      RaiseMessage(QStringLiteral("Unable to write to ") + archiveFile.fileName() + QStringLiteral(": ") +
                   archiveFile.errorString());
    archiveFile.close();
    // Opened without startNew, so the existing entries stay and their stored times are loaded for
    // FreshenFiles.
    TZipWriter writer(archiveFile.fileName(), false);
    writer.SetBaseDirectory(dir);
    // Adding comes before freshening. AddFiles appends only names not yet stored and records their
    // times, so FreshenFiles finds those equal and replaces only stored pages whose file time
    // differs.
    for (const QString& mask : HelpFileMasks)
      writer.AddFiles(mask);
    for (const QString& mask : HelpFileMasks)
      writer.FreshenFiles(mask);
    writer.Save();
    WriteFileAtomically(outPath, JoinStubAndArchive(parts.program, ReadWholeFile(archiveFile.fileName())));
    // Keeps the program's permissions, such as its execute bits, and makes sure the owner can read
    // and write the new file.
    QFile::setPermissions(outPath, QFile::permissions(programPath) | QFile::ReadOwner | QFile::WriteOwner);
  });
}

QString SelfReplacementRefusal(const QString& programPath, const QString& homeDir) {
  return Guard(ContextName("SelfReplacementRefusal"), Mode::Propagate, [&] {
    const QString programDir = QFileInfo(programPath).absolutePath();
    if (QDir(programDir) != QDir(homeDir))
      return QStringLiteral("An installed copy of Quillsweep cannot replace itself: this one is in %1 and keeps its "
                            "files in %2.\n\nPut edited help pages and pictures in %2: Help shows them from there, "
                            "and Quillsweep keeps each one as long as it is newer than its own copy. To build a "
                            "program file that carries them, copy Quillsweep.exe into a folder of your own, put the "
                            "pages beside it and start it there with UPDATEHTML.")
          .arg(programDir, homeDir);
    // The kernel's rules for a rename, root's exemption included.
    const QByteArray dir = QFile::encodeName(programDir);
    const uid_t user = geteuid();
    struct stat folder {}, program {};
    QString why;
    // Renaming needs write and search rights on the folder, checked for the effective user as the
    // kernel would. In a sticky folder a non-root user must also own the folder or the program
    // file; a stat that fails skips that test instead of refusing.
    if (faccessat(AT_FDCWD, dir.constData(), W_OK | X_OK, AT_EACCESS) != 0)
      why = QStringLiteral("you may not write to that folder");
    else if (user != 0 && ::stat(dir.constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
             folder.st_uid != user &&
             !(::stat(QFile::encodeName(programPath).constData(), &program) == 0 && program.st_uid == user))
      why = QStringLiteral("the folder is sticky, and neither it nor Quillsweep.exe is yours");
    if (why.isEmpty())
      return why;
    return QStringLiteral("Quillsweep.exe cannot be replaced in %1: %2. Quillsweep.new has not been made.")
        .arg(programDir, why);
  });
}

QString RenameAndRestartScript(const QString& dir, qint64 pid) {
  return Guard(ContextName("RenameAndRestartScript"), Mode::Propagate, [&] {
    const QString cleanDir = QDir::cleanPath(dir);
    // The pid goes in as a plain number, and only the directory comes from outside, double-quoted.
    // kill -0 polls once a second until the process is gone, and a failed cd exits with status 1
    // rather than renaming elsewhere. mv's error output is captured in why and passed to the old
    // program as its second argument.
    const QStringList lines = {
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("echo \"This utility will rename Quillsweep.new to Quillsweep.exe\""),
        QStringLiteral("echo \"Make sure that Quillsweep has been closed before continuing.\""),
        // No console to press a key in: wait for the editor to end instead.
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done").arg(pid),
        QStringLiteral("cd ") + DoubleQuoted(cleanDir) + QStringLiteral(" || exit 1"),
        // One rename replaces the old file, so no moment is without a program.
        // Should it fail, the old program starts again and says why, as the
        // user has already seen the editor close.
        QStringLiteral("why=$(mv -f Quillsweep.new Quillsweep.exe 2>&1) || exec ./Quillsweep.exe ") +
            RenameFailedArgument + QStringLiteral(" \"$why\""),
        QStringLiteral("exec ./Quillsweep.exe")};
    return lines.join(u'\n') + u'\n';
  });
}

void CreateAndRunRenameAndRestartScript(const QString& dir, qint64 pid) {
  Guard(ContextName("CreateAndRunRenameAndRestartScript"), Mode::Propagate, [&] {
    const QString script = QDir(dir).filePath(RenameAndRestartFileName);
    WriteFileAtomically(script, RenameAndRestartScript(dir, pid).toUtf8());
    // Executable, so that the user can run it again by hand.
    if (!QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner | QFile::ExeUser))
      RaiseMessage(QStringLiteral("Unable to set the permissions of ") + script);
    // Started detached with dir as its working directory, so the script outlives this process,
    // which it waits for. A permission failure raises earlier, and then nothing is started.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, dir))
      RaiseMessage(QStringLiteral("Unable to start ") + script);
  });
}
