#pragma once
// The help pages and the installer stub carried in the editor's program file:
// the archive appended to it, the pages extracted from it into the program's
// directory, its rebuild into a new program file and the script that swaps
// the new file in.

#include <QString>
#include <QStringList>

// The archive's entries in the order they are first added: the bare stub,
// then the pages, then their pictures.
inline const QString StubFileName = QStringLiteral("Kettlewain.exe");
inline const QStringList HelpFileMasks = {QStringLiteral("*.htm"), QStringLiteral("*.gif")};
inline const QString NewProgramFileName = QStringLiteral("Quillsweep.new");
inline const QString RenameAndRestartFileName = QStringLiteral("RenameAndRestart.sh");
// The first argument the script starts the old program with when it cannot
// rename the new one into place; the second is the reason.
inline const QString RenameFailedArgument = QStringLiteral("RENAMEFAILED");

// Whether a command-line argument asks to rebuild the help archive ("UPDATEHTML",
// in any case).
bool IsUpdateHtmlArgument(const QString& argument);

// Whether the file carries a readable archive.
bool HasHelpArchive(const QString& programPath);

// Writes `outPath`: the program file `programPath` followed by a new archive
// of `dir`'s stub, pages and pictures, built in `dir`'s "Temp.zip" (replaced
// first, kept after). Raises naming the missing stub or the unreadable file.
void InsertHelpFiles(const QString& programPath, const QString& dir, const QString& outPath);

// Extracts into `dir` each entry of the program file's archive that is
// missing there or newer than the file there (by UTC time where the entry
// has it, else by MS-DOS date and time), giving the file the entry's time;
// returns the names extracted. Every name is checked before anything is
// written: an entry whose name is not a bare file name is refused.
QStringList UpdateHelpFiles(const QString& programPath, const QString& dir);

// Writes `outPath`: the program file with its archive rebuilt from `dir`:
// pages and pictures not yet stored are appended after the existing entries,
// and stored ones whose file's time differs are replaced.
void InsertNewHelpFiles(const QString& programPath, const QString& dir, const QString& outPath);

// Why the program file cannot be swapped for a rebuilt one, as the message
// to show, or an empty string when it can. The script renames the new file
// over it in the program's folder, so that folder must be where the program
// keeps its files (`homeDir`: an installed copy keeps them elsewhere), the
// user must be able to write to it, and, when it is sticky, the folder or the
// program file must be the user's.
QString SelfReplacementRefusal(const QString& programPath, const QString& homeDir);

// The script that waits until process `pid` has ended, then replaces the
// program file in `dir` with the new one and starts it; when the rename
// fails it starts the old program with RenameFailedArgument and mv's message.
QString RenameAndRestartScript(const QString& dir, qint64 pid);

// Writes that script into `dir`, executable, and starts it detached with
// /bin/sh.
void CreateAndRunRenameAndRestartScript(const QString& dir, qint64 pid);
