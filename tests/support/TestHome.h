#pragma once
// A fresh folder for the program's own files (settings, histories, the
// error log) for each test function, and the final error reports collected
// in `reports` instead of shown in a box.

#include "ExceptionUnit.h"
#include "StrFcns.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

inline std::unique_ptr<QTemporaryDir> FreshHome(QStringList& reports) {
  auto home = std::make_unique<QTemporaryDir>();
  SetHomeDir(home->path());
  reports.clear();
  SetFinalReporter([&reports](const QString& report) { reports << report; });
  return home;
}
