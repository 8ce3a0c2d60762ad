// Build step: qs_append_help <program> <stub> <work dir> <page or picture>...
// Gathers the stub and the pages in the work directory (emptied first, each
// file keeping its modification time) and appends their archive to the
// program file, as the editor itself does when it inserts its help files.
#include "ExceptionUnit.h"
#include "HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void CopyKeepingTime(const QString& from, const QString& to) {
  Guard(TContextName("AppendHelp.", "CopyKeepingTime"), Mode::Propagate, [&] {
    QFile source(from);
    if (!source.copy(to))
      RaiseMessage(QStringLiteral("Cannot copy ") + from + QStringLiteral(" to ") + to + QStringLiteral(": ") +
                   source.errorString());
    QFile copy(to);
    if (!copy.open(QIODevice::ReadWrite) ||
        !copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime))
      RaiseMessage(QStringLiteral("Cannot set the time of ") + to);
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: qs_append_help <program> <stub> <work dir> <page or picture>...\n");
    return 2;
  }
  try {
    const QString program = args[1];
    QDir work(args[3]);
    work.removeRecursively();
    if (!QDir().mkpath(work.path()))
      RaiseMessage(QStringLiteral("Unable to create directory ") + work.path());
    CopyKeepingTime(args[2], work.filePath(StubFileName));
    for (const QString& file : args.mid(4))
      CopyKeepingTime(file, work.filePath(QFileInfo(file).fileName()));
    InsertHelpFiles(program, work.path(), program);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qs_append_help: %s\n", qPrintable(ErrorMessage(error)));
    return 1;
  }
}
