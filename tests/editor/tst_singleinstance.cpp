#include "SingleInstance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <unistd.h>

namespace {

// Whether some process holds the lock on path, asked as flock(1) asks. Only
// flock's own conflict code counts: a lock directory the program has not
// made yet is no lock.
bool Locked(const QString& path) {
  QProcess probe;
  probe.start("flock", {"--nonblock", "--conflict-exit-code", "75", path, "true"});
  probe.waitForFinished();
  return probe.exitCode() == 75;
}

}  // namespace

// Another process holds the lock through flock(1), the same kernel lock,
// for as long as its standard input stays open. The tests wait on the
// lock's state, never on the clock.
class TestSingleInstance : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString LockPath() const { return dir.filePath("QuillsweepSemaphore"); }

  void Hold(QProcess& holder, const QString& path) {
    holder.start("flock", {"-o", path, "cat"});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Locked(path), 30000);
  }
  static void Let(QProcess& holder) {
    holder.closeWriteChannel();
    holder.waitForFinished();
  }

private Q_SLOTS:
  void firstCopyGetsTheLock() {
    TSingleInstanceLock lock;
    QVERIFY(lock.Acquire(LockPath()));
    QVERIFY(Locked(LockPath()));
  }

  void refusedWhileAnotherCopyRuns() {
    QProcess holder;
    Hold(holder, LockPath());
    QElapsedTimer waited;
    waited.start();
    TSingleInstanceLock lock;
    QVERIFY(!lock.Acquire(LockPath()));
    QVERIFY2(waited.elapsed() >= 1000, "a running copy must be given one second to close");
    Let(holder);
  }

  // The other copy closes while this one is still trying.
  void copyClosingWithinOneSecondDoesNotBlock() {
    QProcess holder;
    Hold(holder, LockPath());
    TSingleInstanceLock lock;
    bool acquired = false;
    std::thread trying([&] { acquired = lock.Acquire(LockPath(), 30000); });
    Let(holder);
    trying.join();
    QVERIFY(acquired);
  }

  void lockIsReleasedWithItsOwner() {
    {
      TSingleInstanceLock lock;
      QVERIFY(lock.Acquire(LockPath()));
    }
    QVERIFY(!Locked(LockPath()));
  }

  void lockLiesInTheUsersRuntimeDirectory() {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    QCOMPARE(SingleInstanceLockPath(), LockPath());
    qputenv("XDG_RUNTIME_DIR", saved);
  }

#ifdef QS_EDITOR
  // The real program: a second copy of the same user says so and creates
  // no window; a copy of another user starts beside it. (The lock once lay
  // in the shared temp directory, where the first user's file kept every
  // other user out for good.)
  void secondCopyOfTheSameUserIsRefusedAnotherUsersStarts() {
    if (geteuid() != 0)
      QSKIP("starting a copy as another user needs root");
    QTemporaryDir home;
    QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    QVERIFY(QFile::copy(QS_EDITOR, home.filePath("Quillsweep.exe")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", home.path());  // one temp directory for both users
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");  // each user's own default
    QProcess first, second, other;
    for (QProcess* p : {&first, &second, &other}) {
      p->setProcessEnvironment(env);
      p->setWorkingDirectory(home.path());
    }
    first.start(home.filePath("Quillsweep.exe"));
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Locked(home.filePath("runtime-root/QuillsweepSemaphore")), 30000);

    second.start(home.filePath("Quillsweep.exe"));
    QVERIFY(second.waitForStarted());
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += second.readAllStandardError()).contains("Quillsweep is already running"),
                              said.constData(), 30000);

    other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", home.filePath("Quillsweep.exe")});
    QVERIFY(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Locked(home.filePath("runtime-nobody/QuillsweepSemaphore")), 30000);
    QCOMPARE(other.state(), QProcess::Running);
    QCOMPARE(first.state(), QProcess::Running);
    for (QProcess* p : {&second, &other, &first}) {
      p->kill();
      p->waitForFinished();
    }
  }
#endif
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
