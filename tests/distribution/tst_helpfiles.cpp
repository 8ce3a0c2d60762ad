#include "HelpFiles.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "ZipArchive.h"
#include "ZipFixtures.h"
#include "ZipJoin.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The archive of help pages appended to a program file, extracted into its
// directory and rebuilt, and the script that swaps a rebuilt program in.
class TestHelpFiles : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  const bool zoneWasSet = qEnvironmentVariableIsSet("TZ");
  const QByteArray savedZone = qgetenv("TZ");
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

  // The zone a test runs in, as the C library and Qt read it.
  static void SetZone(const QByteArray& zone) {
    qputenv("TZ", zone);
    tzset();
  }

  // The program's archive as an older build wrote it: no entry carries an
  // extended timestamp.
  void DropExtendedTimes(const QString& program) {
    const TProgramAndArchive parts = SplitProgramAndArchive(Contents(program));
    SetContents(Path("plain.zip"), parts.archive);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(Path("plain.zip")).constData(), 0, &code);
    QVERIFY(archive);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
      zip_file_extra_field_delete_by_id(archive, zip_uint64_t(i), 0x5455, ZIP_EXTRA_FIELD_ALL,
                                        ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
    QCOMPARE(zip_close(archive), 0);
    SetContents(program, JoinStubAndArchive(parts.program, Contents(Path("plain.zip"))));
  }

  static qint64 Seconds(const QString& path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }

private Q_SLOTS:
  void init() { dir = std::make_unique<QTemporaryDir>(); }
  void cleanup() {
    if (zoneWasSet)
      SetZone(savedZone);
    else {
      qunsetenv("TZ");
      tzset();
    }
  }

  // The stub first, then the pages, then the pictures; the program image is
  // kept in front, and independent readers see the same archive, each entry
  // with its file's UTC time.
  void builtArchiveOrderAndImage() {
    const QString program = MakeProgram();
    QCOMPARE(Names(program), QStringList({"Kettlewain.exe", "Help.htm", "Wrap.htm", "Panel.gif"}));
    QVERIFY(Contents(program).startsWith(FakeProgram(30000)));
    QProcess unzip;
    unzip.start("unzip", {"-tq", program});
    QVERIFY(unzip.waitForFinished());
    QVERIFY2(unzip.exitCode() == 0, unzip.readAll().constData());
    unzip.start("unzip", {"-Z", "-v", program, "Help.htm"});
    QVERIFY(unzip.waitForFinished());
    const QString listing = QString::fromUtf8(unzip.readAll());
    const QDateTime pageTime = QFileInfo(Path("source/Help.htm")).lastModified().toUTC();
    QVERIFY2(listing.contains("(UT extra field modtime): " + QLocale::c().toString(pageTime, "yyyy MMM d hh:mm:ss") +
                              " UTC"),
             qPrintable(listing));
    QVERIFY(QFileInfo(Path("source/Temp.zip")).isFile());  // kept, as documented
  }

  // Ten hours east and ten hours west of Greenwich: a page built in one and
  // edited in the other is twenty hours off by its local MS-DOS time.
  void updateDateRules_data() {
    QTest::addColumn<int>("diskAgeSeconds");  // age of the file on disk against the entry; 0: missing
    QTest::addColumn<QByteArray>("buildZone");
    QTest::addColumn<QByteArray>("userZone");
    QTest::addColumn<bool>("extendedTimes");  // whether the archive carries UTC times
    QTest::addColumn<bool>("extracted");
    const QByteArray east("EAST-10"), west("WEST10");
    QTest::newRow("missing comes back") << 0 << east << east << true << true;
    QTest::newRow("older on disk is replaced") << 3600 << east << east << true << true;
    QTest::newRow("newer on disk is kept") << -3600 << east << east << true << false;
    QTest::newRow("newer on disk is kept west of the build") << -3600 << east << west << true << false;
    QTest::newRow("older on disk is replaced east of the build") << 3600 << west << east << true << true;
    QTest::newRow("older on disk is replaced, archive without UTC times") << 3600 << east << east << false << true;
    QTest::newRow("newer on disk is kept, archive without UTC times") << -3600 << east << east << false << false;
  }
  void updateDateRules() {
    QFETCH(int, diskAgeSeconds);
    QFETCH(QByteArray, buildZone);
    QFETCH(QByteArray, userZone);
    QFETCH(bool, extendedTimes);
    QFETCH(bool, extracted);
    SetZone(buildZone);
    const QString program = MakeProgram();
    if (!extendedTimes)
      DropExtendedTimes(program);
    SetZone(userZone);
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
    if (extendedTimes)
      QCOMPARE(Seconds(home + "/Kettlewain.exe"), Seconds(Path("source/Kettlewain.exe")));
    else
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
  // the stub and the program image stay, and the copy is still executable;
  // the pages were built in another time zone than the rebuild's.
  void rebuildAppendsAndFreshens() {
    SetZone("EAST-10");
    const QString program = MakeProgram();
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    SetZone("WEST10");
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
             QStringList({"#!/bin/sh", "echo \"This utility will rename Quillsweep.new to Quillsweep.exe\"",
                          "echo \"Make sure that Quillsweep has been closed before continuing.\"",
                          "while kill -0 4242 2>/dev/null; do sleep 1; done",
                          "cd \"/opt/my \\\"q\\\" \\$dir\" || exit 1",
                          "why=$(mv -f Quillsweep.new Quillsweep.exe 2>&1) || exec ./Quillsweep.exe RENAMEFAILED \"$why\"",
                          "exec ./Quillsweep.exe", ""}));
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
    // The user may run it by hand as well.
    QVERIFY(QFileInfo(home + "/RenameAndRestart.sh").isExecutable());
  }

  // Whether the script will be able to rename Quillsweep.new over the
  // program file, asked before the editor builds it and closes. "User" is the
  // one the check runs as: "nobody" when the test runs as root.
  void replacementRefusal_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderIsUsers");
    QTest::addColumn<bool>("programIsUsers");
    QTest::addColumn<bool>("keepsFilesBeside");  // a portable copy; else an installed one
    QTest::addColumn<QString>("refusal");  // %1 the program's folder, %2 where it keeps its files
    const QString sticky = "Quillsweep.exe cannot be replaced in %1: the folder is sticky, and neither it nor "
                           "Quillsweep.exe is yours. Quillsweep.new has not been made.";
    QTest::newRow("own folder") << 0755 << true << true << true << QString();
    QTest::newRow("folder not writable")
        << 0555 << true << true << true
        << "Quillsweep.exe cannot be replaced in %1: you may not write to that folder. Quillsweep.new has not been "
           "made.";
    QTest::newRow("sticky, neither is the user's") << 01777 << false << false << true << sticky;
    QTest::newRow("sticky, the program file is the user's") << 01777 << false << true << true << QString();
    QTest::newRow("sticky, the folder is the user's") << 01777 << true << false << true << QString();
    QTest::newRow("installed")
        << 0755 << true << true << false
        << "An installed copy of Quillsweep cannot replace itself: this one is in %1 and keeps its files in %2.\n\n"
           "Put edited help pages and pictures in %2: Help shows them from there, and Quillsweep keeps each one as "
           "long as it is newer than its own copy. To build a program file that carries them, copy Quillsweep.exe "
           "into a folder of your own, put the pages beside it and start it there with UPDATEHTML.";
  }
  void replacementRefusal() {
    QFETCH(int, folderMode);
    QFETCH(bool, folderIsUsers);
    QFETCH(bool, programIsUsers);
    QFETCH(bool, keepsFilesBeside);
    QFETCH(QString, refusal);
    const bool root = geteuid() == 0;
    if (!root && !(folderIsUsers && programIsUsers))
      QSKIP("only root can make a folder or a file of another user's");
    const passwd* nobody = getpwnam("nobody");
    const uid_t user = root ? (nobody ? nobody->pw_uid : 65534) : geteuid();
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    const QString bin = Path("bin"), data = Path("data");
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
    SetContents(bin + "/Quillsweep.exe", FakeProgram(100));
    if (root) {
      QCOMPARE(chown(QFile::encodeName(bin).constData(), folderIsUsers ? user : 0, 0), 0);
      QCOMPARE(chown(QFile::encodeName(bin + "/Quillsweep.exe").constData(), programIsUsers ? user : 0, 0), 0);
    }
    QCOMPARE(chmod(QFile::encodeName(bin).constData(), mode_t(folderMode)), 0);
    const QString home = keepsFilesBeside ? bin : data;
    const QStringList seen =
        AsUnprivilegedUser(data, [&] { return QStringList{SelfReplacementRefusal(bin + "/Quillsweep.exe", home)}; });
    QCOMPARE(seen, QStringList{refusal.replace("%1", bin).replace("%2", home)});
    QCOMPARE(chmod(QFile::encodeName(bin).constData(), 0755), 0);  // for the clean-up
  }

  // A shared sticky folder (as /tmp is) where neither the folder nor the
  // program file is the user's: the rename fails, so the script starts the
  // old program, telling it why.
  void scriptStartsOldProgramWhenRenameFails() {
    if (geteuid() != 0)
      QSKIP("only root can make a folder and a file of another user's");
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    const QString shared = Path("shared");
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    SetContents(shared + "/Quillsweep.exe", "#!/bin/sh\necho \"old $*\" > ran\n");
    QVERIFY(QFile::setPermissions(shared + "/Quillsweep.exe", QFile::ReadOwner | QFile::WriteOwner |
                                                                  QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The user's own folder is another one: the shared one stays root's.
    QDir().mkdir(Path("own"));
    const QStringList seen = AsUnprivilegedUser(Path("own"), [&] {
      QFile rebuilt(shared + "/Quillsweep.new");
      if (!rebuilt.open(QIODevice::WriteOnly) || rebuilt.write("#!/bin/sh\necho new > ran\n") < 0)
        return QStringList{"cannot write Quillsweep.new"};
      rebuilt.close();
      rebuilt.setPermissions(rebuilt.permissions() | QFile::ExeOwner);
      // This process plays the editor, which ends once the script runs.
      CreateAndRunRenameAndRestartScript(shared, getpid());
      return QStringList();
    });
    QCOMPARE(seen, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(shared + "/ran").size() > 0, 5000);
    // mv's own message, in the user's language, naming the files.
    const QByteArray ran = Contents(shared + "/ran");
    QVERIFY2(ran.startsWith("old RENAMEFAILED mv: ") && ran.contains("Quillsweep.new"), ran.constData());
    QVERIFY(QFileInfo::exists(shared + "/Quillsweep.new"));
  }
};

QTEST_GUILESS_MAIN(TestHelpFiles)
#include "tst_helpfiles.moc"
