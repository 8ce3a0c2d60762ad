#include "HelpFiles.h"
#include "TestFiles.h"
#include "ZipArchive.h"
#include "ZipFixtures.h"
#include "ZipJoin.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The archive of help pages appended to a program file, extracted into its
// directory and rebuilt, and the script that swaps a rebuilt program in.
class TestHelpFiles : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString Path(const QString& name) const { return dir->filePath(name); }

  static void SetTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
  }

  static QStringList Names(const QString& path) {
    QStringList names;
    for (const TDirectoryEntry& entry : ArchiveDirectory(Contents(path)))
      names.append(entry.name);
    return names;
  }

  // A source directory with the stub, two pages and a picture, and a
  // program file carrying their archive, built as the build step does.
  QString MakeProgram() {
    const QString source = Path("source");
    QDir().mkpath(source);
    SetContents(source + "/Kettlewain.exe", FakeProgram(5000));
    SetContents(source + "/Help.htm", "<html>help</html>");
    SetContents(source + "/Wrap.htm", "<html>wrap</html>");
    SetContents(source + "/Panel.gif", "GIF89a...");
    SetContents(Path("Quillsweep.exe"), FakeProgram(30000));
    InsertHelpFiles(Path("Quillsweep.exe"), source, Path("Quillsweep.exe"));
    return Path("Quillsweep.exe");
  }

private Q_SLOTS:
  void init() { dir = std::make_unique<QTemporaryDir>(); }

  // The stub first, then the pages, then the pictures; the program image is
  // kept in front, and independent readers see the same archive.
  void builtArchiveOrderAndImage() {
    const QString program = MakeProgram();
    QCOMPARE(Names(program), QStringList({"Kettlewain.exe", "Help.htm", "Wrap.htm", "Panel.gif"}));
    QVERIFY(Contents(program).startsWith(FakeProgram(30000)));
    QProcess unzip;
    unzip.start("unzip", {"-tq", program});
    QVERIFY(unzip.waitForFinished());
    QVERIFY2(unzip.exitCode() == 0, unzip.readAll().constData());
    QVERIFY(QFileInfo(Path("source/Temp.zip")).isFile());  // kept, as documented
  }

  void updateDateRules_data() {
    QTest::addColumn<int>("diskAgeSeconds");  // age of the file on disk against the entry; 0: missing
    QTest::addColumn<bool>("extracted");
    QTest::newRow("missing comes back") << 0 << true;
    QTest::newRow("older on disk is replaced") << 3600 << true;
    QTest::newRow("newer on disk is kept") << -3600 << false;
  }
  void updateDateRules() {
    QFETCH(int, diskAgeSeconds);
    QFETCH(bool, extracted);
    const QString program = MakeProgram();
    const QString home = Path("home");
    QDir().mkpath(home);
    const QDateTime entryTime = QFileInfo(Path("source/Help.htm")).lastModified();
    if (diskAgeSeconds != 0) {
      SetContents(home + "/Help.htm", "edited");
      SetTime(home + "/Help.htm", entryTime.addSecs(-diskAgeSeconds));
    }
    const QStringList done = UpdateHelpFiles(program, home);
    QCOMPARE(done.contains("Help.htm"), extracted);
    QCOMPARE(Contents(home + "/Help.htm"), extracted ? QByteArray("<html>help</html>") : QByteArray("edited"));
    // The rest was missing, so it is all there now, stub included.
    QCOMPARE(Contents(home + "/Kettlewain.exe"), FakeProgram(5000));
    // Extracted files carry the entry's time: the next start has nothing to do.
    QCOMPARE(FileDosDateTime(home + "/Kettlewain.exe"), ArchiveDirectory(Contents(program))[0].dosDateTime);
    QCOMPARE(UpdateHelpFiles(program, home), QStringList());
  }

  // An entry with a directory part would land outside the program's
  // directory: nothing is extracted.
  void refusesNamesWithDirectories() {
    WriteArchive(Path("evil.zip"), {{"Help.htm", "ok"}, {"../Help.htm", "evil"}});
    SetContents(Path("prog"), JoinStubAndArchive(FakeProgram(1000), Contents(Path("evil.zip"))));
    QDir().mkpath(Path("home"));
    const QStringList lines = RaisedLines([&] { UpdateHelpFiles(Path("prog"), Path("home")); });
    QVERIFY2(lines.value(lines.size() - 1).startsWith("Refused to extract \"../Help.htm\""), qPrintable(lines.join('\n')));
    QVERIFY(!QFileInfo::exists(Path("home/Help.htm")));
  }

  // A new page goes after the earlier entries, an edited page is replaced,
  // the stub and the program image stay, and the copy is still executable.
  void rebuildAppendsAndFreshens() {
    const QString program = MakeProgram();
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString home = Path("home");
    QDir().mkpath(home);
    UpdateHelpFiles(program, home);
    SetContents(home + "/New.htm", "<html>new</html>");
    SetContents(home + "/Wrap.htm", "<html>wrap, edited</html>");
    SetTime(home + "/Wrap.htm", QDateTime::currentDateTime().addSecs(3600));
    InsertNewHelpFiles(program, home, home + "/Quillsweep.new");
    const QString rebuilt = home + "/Quillsweep.new";
    QCOMPARE(Names(rebuilt), QStringList({"Kettlewain.exe", "Help.htm", "Wrap.htm", "Panel.gif", "New.htm"}));
    // Unchanged pages keep their entries.
    QCOMPARE(ArchiveDirectory(Contents(rebuilt))[1].dosDateTime, ArchiveDirectory(Contents(program))[1].dosDateTime);
    QVERIFY(Contents(rebuilt).startsWith(FakeProgram(30000)));
    QVERIFY(QFileInfo(rebuilt).isExecutable());
    const QString out = Path("out");
    QDir().mkpath(out);
    TZipReader(rebuilt).ExtractAll(out, {}, {});
    QCOMPARE(Contents(out + "/Wrap.htm"), QByteArray("<html>wrap, edited</html>"));
    QCOMPARE(Contents(out + "/New.htm"), QByteArray("<html>new</html>"));
    QCOMPARE(Contents(out + "/Kettlewain.exe"), FakeProgram(5000));
  }

  // A program file whose archive was cut off counts as one without.
  void cutArchiveIsNoArchive() {
    const QString program = MakeProgram();
    QVERIFY(HasHelpArchive(program));
    const QByteArray bytes = Contents(program);
    SetContents(Path("cut"), bytes.left(bytes.size() - 10));
    QVERIFY(!HasHelpArchive(Path("cut")));
    QVERIFY(!HasHelpArchive(Path("none")));
  }

  void updateHtmlArgument() {
    QVERIFY(IsUpdateHtmlArgument("UPDATEHTML"));
    QVERIFY(IsUpdateHtmlArgument("updatehtml"));
    QVERIFY(!IsUpdateHtmlArgument("UPDATEHTML.txt"));
    QVERIFY(!IsUpdateHtmlArgument(""));
  }

  // The script's lines, with a directory that needs quoting.
  void scriptLines() {
    QCOMPARE(RenameAndRestartScript("/opt/my \"q\" $dir/", 4242).split('\n'),
             QStringList({"echo \"This utility will rename Quillsweep.new to Quillsweep.exe\"",
                          "echo \"Make sure that Quillsweep has been closed before continuing.\"",
                          "while kill -0 4242 2>/dev/null; do sleep 1; done",
                          "cd \"/opt/my \\\"q\\\" \\$dir\" || exit 1",
                          "mv -f Quillsweep.new Quillsweep.exe || exit 1", "exec ./Quillsweep.exe", ""}));
  }

  // Run for real: it waits for the process, swaps the files, keeps the
  // executable bit and starts the new program.
  void scriptSwapsAndRestarts() {
    const QString home = Path("odd 'dir' $x");
    QDir().mkpath(home);
    SetContents(home + "/Quillsweep.exe", "#!/bin/sh\necho old > ran\n");
    SetContents(home + "/Quillsweep.new", "#!/bin/sh\necho new > ran\n");
    QFile::setPermissions(home + "/Quillsweep.new", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess sleeper;
    sleeper.start("sleep", {"1"});
    QVERIFY(sleeper.waitForStarted());
    CreateAndRunRenameAndRestartScript(home, sleeper.processId());
    QTest::qWait(300);
    QVERIFY(!QFileInfo::exists(home + "/ran"));  // still waiting for the process
    QVERIFY(sleeper.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(home + "/ran"), true, 5000);
    QTRY_COMPARE(Contents(home + "/ran"), QByteArray("new\n"));
    QVERIFY(!QFileInfo::exists(home + "/Quillsweep.new"));
    QVERIFY(QFileInfo(home + "/Quillsweep.exe").isExecutable());
  }
};

QTEST_GUILESS_MAIN(TestHelpFiles)
#include "tst_helpfiles.moc"
