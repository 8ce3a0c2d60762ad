/*
 * Keeps two per-user locations, each a product folder under a writable standard location: the
 * record of the last run directory under the configuration folder, and the default installation
 * under the data folder.
 */
#include "InstallRecord.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

TContextName ContextName(const char* name) { return TContextName("InstallRecord.", name); }

QString ProductFolder(QStandardPaths::StandardLocation location) {
  return QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral("Quillsweep"));
}

}  // namespace

QString LastRunDirFileName() {
  return Guard(ContextName("LastRunDirFileName"), Mode::Propagate, [&] {
    return QDir(ProductFolder(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("LastRunDir"));
  });
}

void WriteLastRunDir(const QString& dir) {
  Guard(ContextName("WriteLastRunDir"), Mode::Propagate, [&] {
    const QString folder = ProductFolder(QStandardPaths::GenericConfigLocation);
    if (!QDir().mkpath(folder))
      RaiseMessage(QStringLiteral("Unable to create directory ") + folder);
    // The folder is created first because the atomic write needs it to exist; the directory is
    // written as one UTF-8 line ending in a newline.
    WriteFileAtomically(LastRunDirFileName(), dir.toUtf8() + '\n');
  });
}

std::optional<QString> ReadLastRunDir() {
  return Guard(ContextName("ReadLastRunDir"), Mode::Propagate, [&]() -> std::optional<QString> {
    QFile file(LastRunDirFileName());
    if (!file.exists())
      return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage(QStringLiteral("Cannot open file ") + file.fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray line = file.readLine();
    // Only the first line is read, and one trailing newline is stripped, so a stored "/opt/q\n"
    // reads back as "/opt/q". An empty file gives an empty string, not no value.
    return QString::fromUtf8(line.endsWith('\n') ? line.chopped(1) : line);
  });
}

QString DefaultInstallDir() {
  return Guard(ContextName("DefaultInstallDir"), Mode::Propagate,
               [&] { return ProductFolder(QStandardPaths::GenericDataLocation); });
}
