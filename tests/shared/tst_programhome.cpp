#include "AtomicFile.h"
#include "ProgramHome.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Where the program keeps its own files: beside itself where it may write,
// in the user's data folder where it may not or under /usr.
class TestProgramHome : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString Path(const QString& name) const { return dir->filePath(name); }

private Q_SLOTS:
  void init() { dir = std::make_unique<QTemporaryDir>(); }

  // A portable copy keeps everything beside itself and makes no data folder.
  void writableProgramFolderKeepsTheFiles() {
    QVERIFY(QDir().mkpath(Path("portable")));
    QCOMPARE(ProgramHomeDir(Path("portable"), Path("data")), Path("portable"));
    QVERIFY(!QFileInfo::exists(Path("data")));
  }

  // Root may write to /usr/bin, but the package manager owns it.
  void underUsrGoesToTheDataFolder_data() {
    QTest::addColumn<QString>("programDir");
    QTest::newRow("/usr/bin") << "/usr/bin";
    QTest::newRow("/usr/local/bin") << "/usr/local/bin";
    QTest::newRow("/usr itself") << "/usr";
    QTest::newRow("not clean") << "/usr/lib/../bin/";
  }
  void underUsrGoesToTheDataFolder() {
    QFETCH(QString, programDir);
    QCOMPARE(ProgramHomeDir(programDir, Path("data")), Path("data/Quillsweep"));
    QVERIFY(QFileInfo(Path("data/Quillsweep")).isDir());
  }

  // A user's copy in a folder they may not write to: the data folder is made
  // and takes the settings.
  void unwritableProgramFolderGoesToTheDataFolder() {
    QVERIFY(QDir().mkpath(Path("bin")));
    QVERIFY(QFile::setPermissions(Path("bin"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther));
    const QStringList seen = AsUnprivilegedUser(dir->path(), [&] {
      const QString home = ProgramHomeDir(Path("bin"), Path("data/deeper"));
      WriteFileAtomically(QDir(home).filePath("Quillsweep.ini"), "[Options]\r\n");
      return QStringList{home};
    });
    QFile::setPermissions(Path("bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(seen, QStringList{Path("data/deeper/Quillsweep")});
    QCOMPARE(Contents(Path("data/deeper/Quillsweep/Quillsweep.ini")), QByteArray("[Options]\r\n"));
    QVERIFY(QDir(Path("bin")).isEmpty());
  }

  // A data folder that cannot be made is still named, so that the first
  // write fails with a message that names it; nothing raises at start.
  void dataFolderThatCannotBeMadeIsStillNamed() {
    SetContents(Path("file"), "x");
    QCOMPARE(ProgramHomeDir("/usr/bin", Path("file")), Path("file/Quillsweep"));
    QVERIFY(!RaisedLines([&] { WriteFileAtomically(Path("file/Quillsweep/Quillsweep.ini"), "x"); }).isEmpty());
  }

  void userDataHomeFollowsXdg() {
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME"), savedHome = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", Path("xdg").toUtf8());
    const QString fromXdg = UserDataHome();
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", dir->path().toUtf8());
    const QString fromHome = UserDataHome();
    qputenv("XDG_DATA_HOME", savedXdg);
    qputenv("HOME", savedHome);
    QCOMPARE(fromXdg, Path("xdg"));
    QCOMPARE(fromHome, Path(".local/share"));
  }
};

QTEST_GUILESS_MAIN(TestProgramHome)
#include "tst_programhome.moc"
