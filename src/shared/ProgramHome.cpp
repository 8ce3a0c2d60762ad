/*
 * Chooses where a program keeps its own files: the program's folder when that is writable and
 * outside /usr, otherwise a Quillsweep folder in the user's data folder.
 */
#include "ProgramHome.h"

#include "ExceptionUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

TContextName ContextName(const char* name) { return TContextName("ProgramHome.", name); }

bool IsUnderUsr(const QString& dir) {
  // cleanPath turns "/usr/" into "/usr" and "/usr/../home" into "/home", and "/usrx" never matches
  // the "/usr/" prefix.
  const QString clean = QDir::cleanPath(dir);
  return clean == QStringLiteral("/usr") || clean.startsWith(QStringLiteral("/usr/"));
}

}  // namespace

QString ProgramHomeDir(const QString& programDir, const QString& dataHome) {
  return Guard(ContextName("ProgramHomeDir"), Mode::Propagate, [&] {
    if (programDir.isEmpty() || (QFileInfo(programDir).isWritable() && !IsUnderUsr(programDir)))
      return programDir;
    const QString home = QDir(dataHome).filePath(QStringLiteral("Quillsweep"));
    QDir().mkpath(home);
    return home;
  });
}

QString UserDataHome() {
  return Guard(ContextName("UserDataHome"), Mode::Propagate,
               [] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); });
}
