#include "AtomicFile.h"

#include "ExceptionUnit.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

TContextName ContextName(const char* name) { return TContextName("AtomicFile.", name); }

// QSaveFile's own texts are often "Unknown error"; these name the cause a
// user can act on.
QString Reason(const QString& path, const QSaveFile& file, qint64 size) {
  const QFileInfo info(path);
  const QFileInfo folder(info.absolutePath());
  if (!folder.isDir())
    return QStringLiteral("the folder does not exist");
  if (!folder.isWritable())
    return QStringLiteral("the folder is not writable");
  if (info.exists() && !info.isWritable())
    return QStringLiteral("the file is read-only");
  const QStorageInfo storage(folder.absoluteFilePath());
  if (storage.isValid() && storage.isReadOnly())
    return QStringLiteral("the disk is read-only");
  if (storage.isValid() && storage.bytesAvailable() < size + 4096)
    return QStringLiteral("the disk is full");
  const QString platform = file.errorString();
  return platform.isEmpty() ? QStringLiteral("the file could not be replaced") : platform;
}

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  Guard(ContextName("WriteFileAtomically"), Mode::Propagate, [&] {
    if (QFileInfo(path).isDir())
      RaiseMessage(QStringLiteral("Unable to write to ") + path + QStringLiteral(": it is a folder"));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
      return;
    const QString why = Reason(path, file, bytes.size());
    file.cancelWriting();
    RaiseMessage(QStringLiteral("Unable to write to ") + path + QStringLiteral(": ") + why);
  });
}
