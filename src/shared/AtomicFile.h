#pragma once
// Every file the programs write goes through here: the new bytes go to a
// temporary file beside the target, are synced to the disk, and only then
// replace the target in one rename. The file is never written in place, so
// a full disk, a crash or a kill leaves either the old file or the new one,
// never a mixture and never an empty file. POSIX calls, so that every step's
// failure is seen with its cause.

#include <QByteArray>
#include <QString>

// Raises "Unable to write to <path>: <why>" when any step fails (the folder
// is not writable, the disk is full, the file is read-only, ...); the old
// file is then untouched and no temporary file is left. An existing file
// keeps its permissions; a link is followed to the file it names.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
