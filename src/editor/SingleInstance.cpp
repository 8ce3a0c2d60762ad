/*
 * Keeps one running copy per user with flock. Acquire opens the lock file once and asks for an
 * exclusive lock without waiting, trying again every 50 ms until patienceMs has passed. The open
 * descriptor holds the lock until the destructor closes it.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString SingleInstanceLockPath() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return QDir(runtime).filePath(QStringLiteral("QuillsweepSemaphore"));
}

TSingleInstanceLock::~TSingleInstanceLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool TSingleInstanceLock::Acquire(const QString& path, int patienceMs) {
  const QByteArray name = QFile::encodeName(path);
  QElapsedTimer since;
  since.start();
  for (;;) {
    // An open that failed is tried again on the next pass; one that worked is reused.
    if (fd_ < 0)
      fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
      return true;
    if (since.elapsed() > patienceMs)
      return false;
    QThread::msleep(50);
  }
}
