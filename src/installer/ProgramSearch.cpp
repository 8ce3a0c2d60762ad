/*
 * Finds the places to search and walks them for Quillsweep.exe. SearchRoots reads the mount table
 * and hands it to SearchRootsIn with a stat-based block-device test. Search fixes the device of
 * its starting directory, and SearchOn recurses depth first on that device, reporting through the
 * optional TSearchEvents callbacks.
 */
#include "ProgramSearch.h"

#include "ExceptionUnit.h"
#include "Fileutil.h"
#include "StrFcns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace {

// Mount table fields write space, tab, newline and backslash as octal.
QString UnescapedMountField(const QByteArray& field) {
  QByteArray out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    // A backslash with three octal digits after it becomes one byte, e.g. "\040" gives 32, a
    // space. A backslash without valid octal after it is kept as is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out += char(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  // The bytes are decoded as a local file name, so non-ASCII mount points come out as the file
  // system spells them.
  return QFile::decodeName(out);
}

std::optional<dev_t> DeviceOf(const QString& path) {
  struct stat st {};
  // lstat, so a symbolic link reports the device it lies on, not its target's.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return std::nullopt;
  return st.st_dev;
}

void SearchOn(const QString& dir, dev_t device, const TSearchEvents& events) {
  Guard(TContextName("SearchResultsDialog.", "Search"), Mode::Propagate, [&] {
    if (events.Entering)
      events.Entering(dir);
    const QString exe = ConcatDir(dir, QStringLiteral("Quillsweep.exe"));
    // Only a regular file counts, and Found fires only when it is set.
    if (QFileInfo(exe).isFile() && events.Found)
      events.Found(exe, GetFileDate(exe));
    // Hidden and system directories are listed too; files are not.
    QDirIterator entries(dir, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
      entries.next();
      const QFileInfo entry = entries.fileInfo();
      // A subdirectory on another device, such as a mount point, is not entered. Neither is one
      // that cannot be stat'ed, since an empty DeviceOf never equals device.
      if (DirAndNotDotDir(entry) && DeviceOf(entry.filePath()) == device)
        SearchOn(entry.filePath(), device, events);
    }
  });
}

}  // namespace

QStringList SearchRootsIn(const QByteArray& mounts, const std::function<bool(const QString&)>& isBlockDevice) {
  return Guard(TContextName("ProgramSearch.", "SearchRootsIn"), Mode::Propagate, [&] {
    // The root leads, so a "/" entry in the table adds nothing.
    QStringList roots{QDir::rootPath()};
    for (const QByteArray& line : mounts.split('\n')) {
      // simplified turns tabs and runs of spaces into single spaces. A usable line needs at least
      // device, mount point and type.
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() < 3)
        continue;
      const QString device = UnescapedMountField(fields[0]);
      const QString mountPoint = UnescapedMountField(fields[1]);
      // Each mount point is added once. Pseudo file systems whose device field is not a path fail
      // the stat-based isBlockDevice.
      if (!roots.contains(mountPoint) && isBlockDevice(device) && QFileInfo(mountPoint).isDir())
        roots.append(mountPoint);
    }
    return roots;
  });
}

QStringList SearchRoots() {
  return Guard(TContextName("ProgramSearch.", "SearchRoots"), Mode::Propagate, [&] {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // Without the mount table, only the root is searched.
    if (!mounts.open(QIODevice::ReadOnly))
      return QStringList{QDir::rootPath()};
    return SearchRootsIn(mounts.readAll(), [](const QString& device) {
      struct stat st {};
      return ::stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISBLK(st.st_mode);
    });
  });
}

void Search(const QString& dir, const TSearchEvents& events) {
  Guard(TContextName("ProgramSearch.", "Search"), Mode::Propagate, [&] {
    // A starting directory that cannot be stat'ed is not searched, and no event fires.
    if (const std::optional<dev_t> device = DeviceOf(dir))
      SearchOn(dir, *device, events);
  });
}
