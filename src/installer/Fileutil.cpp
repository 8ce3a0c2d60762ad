/*
 * Three filesystem helpers, each run inside a Guard named after itself, built on QFileInfo and
 * QDir.
 */
#include "Fileutil.h"

#include "ExceptionUnit.h"

#include <QDir>

void ForceDirsIfNecessary(const QString& directory) {
  Guard(TContextName(QStringLiteral("FILEUTIL.ForceDirsIfNecessary(") + directory + QStringLiteral(")")),
        Mode::Propagate, [&] {
          // An empty path or any existing entry, even a plain file of that name, returns without
          // creating anything.
          if (directory.isEmpty() || QFileInfo::exists(directory))
            return;
          // mkpath also creates the missing parents; its false result becomes the raised message.
          if (!QDir().mkpath(directory))
            RaiseMessage(QStringLiteral("Unable to create directory ") + directory);
        });
}

QDateTime GetFileDate(const QString& path) {
  return Guard(TContextName("FILEUTIL.", "GetFileDate"), Mode::Propagate, [&] {
    const QFileInfo info(path);
    // QDateTime() is the invalid value a caller can test with isValid().
    return info.exists() ? info.lastModified() : QDateTime();
  });
}

bool DirAndNotDotDir(const QFileInfo& entry) {
  return Guard(TContextName("FILEUTIL.", "DirAndNotDotDir"), Mode::Propagate, [&] {
    // Any one of the three write bits is enough; this reads the mode bits, not whether this user
    // may write.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return entry.isDir() && !entry.isSymLink() && !entry.fileName().startsWith(u'.') &&
           (entry.permissions() & anyWrite) && entry.isReadable() && entry.isExecutable();
  });
}
