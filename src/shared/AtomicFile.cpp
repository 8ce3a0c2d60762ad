#include "AtomicFile.h"

#include "ExceptionUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TContextName ContextName(const char* name) { return TContextName("AtomicFile.", name); }

// What refused a step, in words a user can act on; the system's own text
// where no plainer one fits.
QString Cause(int error, const QString& path) {
  const QFileInfo target(path);
  switch (error) {
  case ENOSPC:
  case EDQUOT:
    return QStringLiteral("the disk is full");
  case EROFS:
    return QStringLiteral("the disk is read-only");
  case EACCES:
  case EPERM:
    return target.exists() && !target.isWritable() ? QStringLiteral("the file is read-only")
                                                   : QStringLiteral("the folder is not writable");
  case ENOENT:
  case ENOTDIR:
    if (!QFileInfo(target.absolutePath()).isDir())
      return QStringLiteral("the folder does not exist");
    break;
  }
  return QStringLiteral("the system refused it (") + QString::fromLocal8Bit(std::strerror(error)) + u')';
}

[[noreturn]] void RaiseUnableToWrite(const QString& path, const QString& why) {
  RaiseMessage(QStringLiteral("Unable to write to ") + path + QStringLiteral(": ") + why);
}

// The steps below, each raising with its cause; the temporary file is
// removed on every way out but the rename.
class TReplacement {
public:
  explicit TReplacement(const QString& path) : target_(path), name_(QFile::encodeName(path)) {}
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;
  ~TReplacement() {
    if (fd_ >= 0)
      ::close(fd_);
    if (!temporary_.isEmpty())
      ::unlink(temporary_.constData());
  }

  // A name no other file has, beside the target, so that the rename stays
  // on one file system; made with the permissions a new file gets.
  void Create() {
    const QByteArray base = name_ + '.';
    for (int attempt = 0; fd_ < 0; ++attempt) {
      QByteArray name = base;
      for (int i = 0; i < 6; ++i)
        name += char('a' + QRandomGenerator::global()->bounded(26));
      fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0)
        temporary_ = name;
      else if (errno != EEXIST || attempt == 100)
        Fail(errno);
    }
  }

  void Write(const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        Fail(n < 0 ? errno : ENOSPC);
      done += n;
    }
  }

  // An existing file keeps its permissions.
  void KeepMode() {
    struct stat old {};
    if (::stat(name_.constData(), &old) == 0 &&
        ::fchmod(fd_, old.st_mode & 07777) != 0)
      Fail(errno);
  }

  // The bytes are on the disk before the name points at them: a file system
  // that fills up or fails late says so here, not after the rename. A file
  // system that cannot sync at all (EINVAL) has nothing to lose by it.
  void SyncAndClose() {
    if (::fsync(fd_) != 0 && errno != EINVAL)
      Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
      Fail(errno);
  }

  void Rename() {
    if (::rename(temporary_.constData(), name_.constData()) != 0)
      Fail(errno);
    temporary_.clear();
    // Makes the rename itself last. The new file is in place by now, so a
    // folder that cannot be synced is no reason to report a failure.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }

private:
  [[noreturn]] void Fail(int error) const {
    RaiseUnableToWrite(target_, Cause(error, target_));
  }

  QString target_;
  QByteArray name_;
  QByteArray temporary_;
  int fd_ = -1;
};

// A link is followed, so that the file it names is replaced, not the link.
QString ResolvedTarget(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink() && info.exists())
    return info.canonicalFilePath();
  return path;
}

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  Guard(ContextName("WriteFileAtomically"), Mode::Propagate, [&] {
    if (QFileInfo(path).isDir())
      RaiseUnableToWrite(path, QStringLiteral("it is a folder"));
    const QString target = ResolvedTarget(path);
    // The rename would replace a read-only file too; a user who made it
    // read-only expects it kept.
    const QFileInfo info(target);
    if (info.exists() && !info.isWritable())
      RaiseUnableToWrite(path, QStringLiteral("the file is read-only"));
    TReplacement replacement(target);
    replacement.Create();
    replacement.Write(bytes);
    replacement.KeepMode();
    replacement.SyncAndClose();
    replacement.Rename();
  });
}
