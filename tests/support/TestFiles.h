#pragma once
// Small helpers the tests share: file contents and the text of raised errors.

#include "ExceptionUnit.h"

#include <QFile>
#include <QStringList>
#include <QTest>

#include <functional>

// The file's bytes. A file that cannot be read fails the running test, so
// that an empty result always means an empty file.
inline QByteArray Contents(const QString& path) {
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    QTest::qFail(qPrintable("cannot read " + path + ": " + file.errorString()), __FILE__, __LINE__);
    return QByteArrayLiteral("<unreadable>");
  }
  return bytes;
}

inline void SetContents(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The message lines of the error the body raises, context names included;
// empty when it raises nothing.
inline QStringList RaisedLines(const std::function<void()>& body) {
  try {
    body();
  } catch (const TError& error) {
    return error.Message().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  return {};
}
