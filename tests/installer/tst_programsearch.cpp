/*
 * Exercises the search for earlier copies of the program's executable, the choice of mounted file
 * systems to start that search from, and two file helpers. Plant builds a fixture tree file by
 * file. Walk runs Search over it with two callbacks, one for each directory entered and one for
 * each copy found, and returns each copy's path relative to the root. Tests that lock a directory
 * restore its permissions before any comparison, so a failed check still leaves the temporary
 * directory removable.
 */
#include "ExecUnit.h"
#include "Fileutil.h"
#include "ProgramSearch.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

// The search for earlier installations and the installer's file helpers.
class TestProgramSearch : public QObject {
  Q_OBJECT

  static void Plant(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    SetContents(path, "program");
  }

  static QStringList Walk(const QString& root, QStringList* entered = nullptr) {
    QStringList found;
    Search(root, {[&](const QString& dir) {
                    if (entered)
                      entered->append(dir);
                  },
                  [&](const QString& path, const QDateTime& date) {
                    // Each reported copy must come with a valid date.
                    QVERIFY(date.isValid());
                    found.append(QDir(root).relativeFilePath(path));
                  }});
    return found;
  }

private Q_SLOTS:
  // A directory's own copy comes before those of its subdirectories; hidden,
  // linked and read-only directories are not entered.
  void findsPlantedCopiesInOrder() {
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    Plant(root + "/Quillsweep.exe");
    Plant(root + "/apps/old/Quillsweep.exe");
    Plant(root + "/.hidden/Quillsweep.exe");
    Plant(dir.filePath("elsewhere/Quillsweep.exe"));
    // A symbolic link to a directory outside the root that holds its own copy; the walk must not
    // follow it.
    QVERIFY(QFile::link(dir.filePath("elsewhere"), root + "/linked"));
    Plant(root + "/readonly/Quillsweep.exe");
    // The owner may read and enter this directory but not write to it, and such a directory is
    // expected to be skipped too.
    QFile::setPermissions(root + "/readonly", QFile::ReadOwner | QFile::ExeOwner);
    // Only the exact file name counts, so a backup with an extra extension is not reported.
    Plant(root + "/apps/Quillsweep.exe.bak");
    QStringList entered;
    const QStringList found = Walk(root, &entered);
    // Write permission returns before the comparisons, which return early on failure, so
    // QTemporaryDir can still delete the tree.
    QFile::setPermissions(root + "/readonly", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(found, QStringList({"Quillsweep.exe", "apps/old/Quillsweep.exe"}));
    // Directories are announced in the order they are entered, and none of the skipped ones
    // appears.
    QCOMPARE(entered, QStringList({root, root + "/apps", root + "/apps/old"}));
  }

  void unreadableDirectoriesAreSkipped() {
    // A process running as root ignores permission bits, so the locked directory would be read.
    if (geteuid() == 0)
      QSKIP("root reads every directory");
    QTemporaryDir dir;
    Plant(dir.filePath("a/locked/Quillsweep.exe"));
    Plant(dir.filePath("b/Quillsweep.exe"));
    // With neither read nor execute permission the directory cannot be listed, so its copy cannot
    // be reached.
    QFile::setPermissions(dir.filePath("a/locked"), QFile::WriteOwner);
    const QStringList found = Walk(dir.path());
    QFile::setPermissions(dir.filePath("a/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(found, QStringList({"b/Quillsweep.exe"}));
  }

  void searchRoots_data() {
    QTest::addColumn<QByteArray>("mounts");
    QTest::addColumn<QStringList>("roots");
    // proc does not start with /dev/, so "/" is the only root left.
    QTest::newRow("root only") << QByteArray("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n") << QStringList{"/"};
    // /dev/sdb1 mounted twice yields /data once; overlay and tmpfs fail the device test, yet "/"
    // still comes first.
    QTest::newRow("block devices in mount order, each once")
        << QByteArray("overlay / overlay rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\ntmpfs /tmp tmpfs rw 0 0\n"
                      "/dev/sda2 /boot ext4 rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\n")
        << QStringList{"/", "/data", "/boot"};
    // The mount table writes a space as the octal escape \040, which must be decoded in the root's
    // path.
    QTest::newRow("escaped space in a mount point") << QByteArray("/dev/sdc1 /media/usb\\040stick vfat rw 0 0\n")
                                                    << QStringList{"/", "/media/usb stick"};
  }
  void searchRoots() {
    QFETCH(QByteArray, mounts);
    QFETCH(QStringList, roots);
    // Mount points must exist, so they are made under a temporary directory
    // and its prefix is taken off again ("/" itself stays the first root).
    QTemporaryDir dir;
    for (const QString& root : roots.mid(1))
      QVERIFY(QDir().mkpath(dir.path() + root));
    QByteArray local = mounts;
    // Rewriting " / " first keeps the real root out of the table; the next replace then moves
    // every mount point under the temporary directory, where only the created ones exist.
    local.replace(" / ", " /nonexistent-root ");
    local.replace(" /", " " + QFile::encodeName(dir.path()) + "/");
    QStringList found = SearchRootsIn(local, [](const QString& device) { return device.startsWith("/dev/"); });
    // Every root after the first loses the temporary prefix, so "<tmp>/data" becomes "/data".
    for (int i = 1; i < found.size(); ++i)
      found[i].remove(0, dir.path().size());
    QCOMPARE(found, roots);
  }

  void forceDirsIfNecessary() {
    QTemporaryDir dir;
    ForceDirsIfNecessary(dir.filePath("a/b/c"));
    QVERIFY(QFileInfo(dir.filePath("a/b/c")).isDir());
    ForceDirsIfNecessary(dir.filePath("a/b/c"));  // existing: nothing to do
    // An empty path is accepted without an error.
    ForceDirsIfNecessary({});
    SetContents(dir.filePath("file"), "x");
    // A directory cannot be made beneath a regular file, so the call raises; the captured lines
    // are the calling context followed by the message.
    const QStringList lines = RaisedLines([&] { ForceDirsIfNecessary(dir.filePath("file/sub")); });
    QCOMPARE(lines, QStringList({"FILEUTIL.ForceDirsIfNecessary(" + dir.filePath("file/sub") + ")",
                                 "Unable to create directory " + dir.filePath("file/sub")}));
  }

  // The started program runs on its own, in the root directory.
  void execStartsInTheRoot() {
    QTemporaryDir dir;
    const QString script = dir.filePath("started.sh");
    SetContents(script, "#!/bin/sh\npwd > \"$(dirname \"$0\")/where\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Exec(script);
    // Exec does not wait for the program, so the file is polled until it appears.
    QTRY_VERIFY(QFile::exists(dir.filePath("where")));
    QTRY_COMPARE(Contents(dir.filePath("where")), QByteArray("/\n"));
  }
};

QTEST_GUILESS_MAIN(TestProgramSearch)
#include "tst_programsearch.moc"
