#pragma once
// The search for earlier installations: the places to search and the
// depth-first walk through one of them.

#include <QDateTime>
#include <QStringList>

#include <functional>

// The file-system root first, then the mount points of the other mounted
// block-device file systems, in mount order, each once.
QStringList SearchRoots();

// The roots among the mounts listed in `mounts` (the format of
// /proc/self/mounts); `isBlockDevice` tells a device path's kind.
QStringList SearchRootsIn(const QByteArray& mounts, const std::function<bool(const QString&)>& isBlockDevice);

struct TSearchEvents {
  std::function<void(const QString& dir)> Entering;  // before a directory is looked at
  std::function<void(const QString& path, const QDateTime& date)> Found;
};

// Looks for "Quillsweep.exe" in `dir` and then, depth first and in the order
// the file system lists them, in the subdirectories DirAndNotDotDir accepts,
// staying on the file system `dir` lies on. Directories that cannot be read
// are skipped.
void Search(const QString& dir, const TSearchEvents& events);
