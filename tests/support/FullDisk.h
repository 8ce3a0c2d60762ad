#pragma once
// A real full disk for tests of what a save does when the disk fills up: a
// small tmpfs of the test's own, mounted over a fresh folder and, on Fill(),
// filled to its last byte. Mounting needs root (CI runs the tests as root);
// elsewhere Mounted() is false and the test skips. Linux only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TFullDisk {
public:
  TFullDisk() {
    mounted_ = dir_.isValid() && geteuid() == 0 &&
               ::mount("tmpfs", Name().constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=1777") == 0;
  }
  ~TFullDisk() {
    if (mounted_)
      ::umount2(Name().constData(), MNT_DETACH);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  bool Mounted() const { return mounted_; }
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }

  // Writes a filler file until not one more byte fits; true when the disk
  // is then full.
  bool Fill() const {
    const int fd = ::open((Name() + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
      return false;
    const QByteArray block(64 * 1024, 'f');
    for (qsizetype size = block.size(); size > 0;) {
      if (::write(fd, block.constData(), size_t(size)) < 0) {
        if (errno != ENOSPC)
          break;
        size /= 2;
      }
    }
    ::close(fd);
    struct statvfs fs {};
    return ::statvfs(Name().constData(), &fs) == 0 && fs.f_bavail == 0;
  }

private:
  QByteArray Name() const { return QFile::encodeName(dir_.path()); }

  QTemporaryDir dir_;
  bool mounted_ = false;
};

