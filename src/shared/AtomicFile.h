#pragma once
// Every file the programs write goes through here: the new bytes go to a
// temporary file beside the target, which then replaces it in one rename.
// The file is never written in place, so a full disk, a crash or a kill
// leaves either the old file or the new one, never a mixture.

#include <QByteArray>
#include <QString>

// Raises "Unable to write to <path>: <why>" when the file cannot be replaced
// that way (the folder is not writable, the disk is full, ...); the old file
// is then untouched. An existing file keeps its permissions.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
