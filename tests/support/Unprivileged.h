#pragma once
// Permissions do not stop root, and CI runs the tests as root. A test of what
// a refused permission does runs the code under test through
// AsUnprivilegedUser: as root, in a child process that has dropped to the user
// "nobody", after the test's folder has been handed to that user (its parents
// must let that user through, as /tmp does); as anyone else, in place. POSIX
// only, as permission bits are.

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body and returns the lines it returns. The body says what it saw in
// those lines and the caller compares them: QVERIFY in a child process
// would fail nothing. A body that raises returns "raised: " + the message.
inline QStringList AsUnprivilegedUser(const QString& folder, const std::function<QStringList()>& body) {
  const auto guarded = [&body]() -> QStringList {
    try {
      return body();
    } catch (const std::exception& e) {
      return {QStringLiteral("raised: ") + QString::fromUtf8(e.what())};
    }
  };
  if (geteuid() != 0)
    return guarded();

  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  // The folder and what it holds become the user's, so that only the
  // permission bits the test sets stand in its way.
  QStringList owned{folder};
  for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    owned << it.next();
  for (const QString& path : owned)
    if (chown(QFile::encodeName(path).constData(), uid, gid) != 0) {
      QTest::qFail(qPrintable("cannot hand " + path + " to nobody"), __FILE__, __LINE__);
      return {};
    }

  int pipeEnds[2];
  // A program the body starts must not hold the pipe open after the child.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    QTest::qFail("no pipe", __FILE__, __LINE__);
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    QByteArray out;
    // Each line ends with a NUL: an empty line is told from no line.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0) {
      out = "cannot drop to nobody";
    } else {
      out = "ok\n";
      for (const QString& line : guarded())
        out += line.toUtf8() + '\0';
    }
    for (qsizetype done = 0; done < out.size();) {
      const ssize_t n = write(pipeEnds[1], out.constData() + done, size_t(out.size() - done));
      if (n <= 0)
        break;
      done += n;
    }
    _exit(0);  // no destructors: the parent's objects are not the child's to clean up
  }
  close(pipeEnds[1]);
  QByteArray in;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    in.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || !in.startsWith("ok\n")) {
    QTest::qFail(qPrintable("the unprivileged run failed: " + QString::fromUtf8(in)), __FILE__, __LINE__);
    return {};
  }
  QStringList lines = QString::fromUtf8(in.mid(3)).split(QChar(u'\0'));
  lines.removeLast();
  return lines;
}
