/*
 * Packs the editor's program file into an archive in the home folder, then joins the installer
 * stub with that archive into the install program and returns its path; the progress callback sees
 * only the packing, not the join.
 */
#include "InstallProgram.h"

#include "ExceptionUnit.h"
#include "StrFcns.h"
#include "ZipJoin.h"

#include <QFile>

QString MakeInstallProgram(const TZipProgress& progress) {
  return Guard(TContextName("InstallProgram.", "MakeInstallProgram"), Mode::Propagate, [&] {
    const QString zip = HomeDirFileName(QStringLiteral("Quillsweep.zip"));
    QFile::remove(zip);
    ZipSingleFile(zip, ProgramDirFileName(QStringLiteral("Quillsweep.exe")), QStringLiteral("./Quillsweep.exe"), progress);
    const QString out = HomeDirFileName(QStringLiteral("QuillsweepInstall.exe"));
    JoinStubAndArchiveFiles(HomeDirFileName(QStringLiteral("Kettlewain.exe")), zip, out);
    return out;
  });
}
