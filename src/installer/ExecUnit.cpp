/*
 * Runs QProcess::startDetached inside a Guard whose context name carries the program path.
 */
#include "ExecUnit.h"

#include "ExceptionUnit.h"

#include <QDir>
#include <QProcess>

void Exec(const QString& program) {
  Guard(TContextName(QStringLiteral("Exec(") + program + QStringLiteral(")")), Mode::Propagate,
        [&] { QProcess::startDetached(program, {}, QDir::rootPath()); });
}
