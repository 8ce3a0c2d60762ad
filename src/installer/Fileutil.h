#pragma once
// File helpers of the installer.

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// Creates `directory` with its missing parents when it is not empty and does
// not exist. Raises "Unable to create directory <directory>".
void ForceDirsIfNecessary(const QString& directory);

// The last-write time of the file at `path`; invalid when there is none.
QDateTime GetFileDate(const QString& path);

// Whether the search enters this directory entry: a real directory (not a
// symbolic link) whose name does not start with "." (hidden, and never "."
// or ".."), whose mode has a write bit (read-only folders are left alone),
// and which the user may read and enter.
bool DirAndNotDotDir(const QFileInfo& entry);
