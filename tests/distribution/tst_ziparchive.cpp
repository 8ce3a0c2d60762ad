/*
 * Tests packing one program file into a zip with ZipSingleFile and reading stub-prefixed archives
 * with TZipReader. Each test gets a fresh temporary directory from init, with an empty
 * outside/base beneath it as the extraction target. Joined writes a zip there and puts a 3000-byte
 * fake program in front of it to make the file TZipReader opens. Refusals are caught with
 * RaisedLines, which runs a call and returns the lines it raised. Most refusal tests then use Tree
 * to check that nothing but base exists under outside. Data-driven slots pair each _data table
 * with the slot of the same name.
 */
#include "TestFiles.h"
#include "ZipFixtures.h"

#include <QDateTime>
#include <QTemporaryDir>

// Packing the program file and extracting archives, hostile ones included.
class TestZipArchive : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  // Created once with the test object rather than in init, so files written while a data table is
  // built outlive every row that uses them.
  QTemporaryDir fixtures;  // files the data tables make

  // Resolves a name inside the current test's directory; dir is only set once init has run, so
  // this belongs in init and the test slots.
  QString Path(const QString& name) const { return dir->filePath(name); }

  // The joined file of a stub and an archive of `entries`.
  QString Joined(const QList<TFixtureEntry>& entries) {
    // The zip is written first so WriteJoined can read it back; the names are fixed, so each call
    // overwrites the previous fixture and returns the same path.
    WriteArchive(Path("fixture.zip"), entries);
    WriteJoined(Path("fixture.exe"), FakeProgram(3000), Path("fixture.zip"));
    return Path("fixture.exe");
  }

private Q_SLOTS:
  void init() {
    // Assigning a new QTemporaryDir destroys the previous one, so no file from one test is seen by
    // the next.
    dir = std::make_unique<QTemporaryDir>();
    // Tests compare the whole outside tree, so anything written beside base rather than in it
    // would show up.
    QVERIFY(QDir().mkpath(Path("outside/base")));
  }

  void packsOneDeflatedEntryWithTimeAndMode() {
    const QString program = Path("Quillsweep.exe");
    SetContents(program, FakeProgram());
    // Mode 0755, so the entry's external attributes can be checked against S_IFREG | 0755 below.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Three days back, so a time taken from the clock at packing instead of from the file fails
    // the comparison.
    const QDateTime mtime = QDateTime::currentDateTime().addDays(-3);
    {
      // The file is closed at the end of this scope, before zipping reads it.
      QFile f(program);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(mtime, QFileDevice::FileModificationTime));
    }
    QStringList progress;
    // Each progress report is recorded as name and percent; only the final one, 100 for the stored
    // name, is checked.
    ZipSingleFile(Path("Quillsweep.zip"), program, "./Quillsweep.exe",
                  [&](const QString& name, int percent) { progress.append(name + ' ' + QString::number(percent)); });
    QCOMPARE(progress.last(), QString("./Quillsweep.exe 100"));

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(Path("Quillsweep.zip")).constData(), ZIP_RDONLY, &code);
    QVERIFY(archive);
    QCOMPARE(zip_get_num_entries(archive, 0), zip_int64_t(1));
    zip_stat_t st;
    QCOMPARE(zip_stat_index(archive, 0, 0, &st), 0);
    QCOMPARE(QByteArray(st.name), QByteArray("./Quillsweep.exe"));
    QCOMPARE(int(st.comp_method), ZIP_CM_DEFLATE);
    // A compressed size below the original shows the data was actually deflated rather than
    // stored.
    QVERIFY(st.comp_size < st.size);
    QVERIFY(qAbs(qint64(st.mtime) - mtime.toSecsSinceEpoch()) <= 2);  // DOS times have 2-second steps
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, 0, 0, &system, &attributes);
    QCOMPARE(int(system), int(ZIP_OPSYS_UNIX));
    // With a Unix system byte, the mode sits in the top 16 bits of the external attributes.
    QCOMPARE(attributes >> 16, zip_uint32_t(S_IFREG | 0755));
    int commentLength = -1;
    // The length starts at -1, so reading back 0 proves the archive comment was asked for and is
    // empty.
    zip_get_archive_comment(archive, &commentLength, 0);
    QCOMPARE(commentLength, 0);
    zip_discard(archive);
  }

  void missingSourceIsNamed() {
    const QStringList lines =
        RaisedLines([&] { ZipSingleFile(Path("x.zip"), Path("Quillsweep.exe"), "./Quillsweep.exe", {}); });
    QCOMPARE(lines.value(lines.size() - 1), "Cannot open file " + Path("Quillsweep.exe") + ": No such file");
  }

  // Files land under the base, replace what is there, keep their modes, and
  // leave no temporary files behind.
  void extractsOverExistingFiles() {
    const QByteArray program = FakeProgram();
    // A directory entry sits between the two files so the help file's parent comes from the
    // archive.
    const QString joined = Joined({{"./Quillsweep.exe", program, S_IFREG | 0755},
                                   {"help/", {}, S_IFDIR | 0755},
                                   {"help/Help.htm", "<p>help</p>", S_IFREG | 0644}});
    const QString base = Path("outside/base");
    // Old content at the program's place, to show extraction replaces it.
    SetContents(base + "/Quillsweep.exe", "old version");
    QStringList items, archives;
    TZipReader reader(joined);
    // ExtractAll takes the base, then an archive-level progress callback and an item-level one, in
    // that order.
    reader.ExtractAll(
        base, [&](const QString& name, int p) { archives.append(name + ' ' + QString::number(p)); },
        [&](const QString& name, int p) { items.append(name + ' ' + QString::number(p)); });
    QCOMPARE(Contents(base + "/Quillsweep.exe"), program);
    QCOMPARE(FileMode(base + "/Quillsweep.exe"), mode_t(S_IFREG | 0755));
    QCOMPARE(FileMode(base + "/help/Help.htm"), mode_t(S_IFREG | 0644));
    QCOMPARE(Contents(base + "/help/Help.htm"), QByteArray("<p>help</p>"));
    // The exact listing shows that no temporary file was left and that nothing landed beside base.
    QCOMPARE(Tree(Path("outside")), QStringList({"base", "base/Quillsweep.exe", "base/help", "base/help/Help.htm"}));
    QCOMPARE(items.first(), QString("./Quillsweep.exe 0"));
    QVERIFY(items.contains("./Quillsweep.exe 100"));
    QCOMPARE(archives.last(), joined + " 100");
  }

  // What the installer asks before it extracts: whether the archive holds the
  // program as a file, and whether that entry stores a Unix mode.
  void findFile_data() {
    QTest::addColumn<QList<TFixtureEntry>>("entries");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("unixMode");
    QTest::newRow("stored with a Unix mode") << QList<TFixtureEntry>{{"./Quillsweep.exe", "p", S_IFREG | 0755}}
                                             << true << true;
    // A mode of 0 gives an entry without a Unix mode: it is still found, but unixMode is false.
    QTest::newRow("written on Windows") << QList<TFixtureEntry>{{"Quillsweep.exe", "p", 0}} << true << false;
    // The name matches once the leading ./ and trailing slash are set aside, but a directory does
    // not count.
    QTest::newRow("a directory of that name")
        << QList<TFixtureEntry>{{"./Quillsweep.exe/", {}, S_IFDIR | 0755}} << false << false;
    // A match only under bin/ does not count; the file must be at the top level.
    QTest::newRow("only in a subdirectory") << QList<TFixtureEntry>{{"bin/Quillsweep.exe", "p"}} << false << false;
    QTest::newRow("empty archive") << QList<TFixtureEntry>{} << false << false;
  }
  void findFile() {
    QFETCH(QList<TFixtureEntry>, entries);
    QFETCH(bool, found);
    QFETCH(bool, unixMode);
    // FindFile is given the bare name; the first two rows show that a leading ./ on the stored
    // name still matches.
    const TZipReader::TFileEntry entry = TZipReader(Joined(entries)).FindFile("Quillsweep.exe");
    QCOMPARE(entry.found, found);
    QCOMPARE(entry.unixMode, unixMode);
  }

  // Each hostile archive is refused before anything is written, inside the
  // base directory or beside it.
  void hostile_data() {
    QTest::addColumn<QList<TFixtureEntry>>("entries");
    QTest::addColumn<QString>("message");
    const TFixtureEntry good{"./Quillsweep.exe", "program", S_IFREG | 0755};
    // Every row puts a good entry before the bad one, so the whole archive must be refused before
    // even the good entry is written.
    const auto with = [&](TFixtureEntry bad) { return QList<TFixtureEntry>{good, bad}; };
    QTest::newRow("absolute name") << with({"/tmp/evil", "x"}) << "\"/tmp/evil\": its name is an absolute path";
    QTest::newRow("parent directory") << with({"../evil", "x"})
                                      << "\"../evil\": its name leads outside the installation directory";
    QTest::newRow("parent hidden in the middle")
        << with({"help/../../evil", "x"}) << "\"help/../../evil\": its name leads outside the installation directory";
    // A backslash counts as a separator, so this is a parent step too.
    QTest::newRow("backslash parent") << with({"..\\evil", "x"})
                                      << "\"..\\evil\": its name leads outside the installation directory";
    QTest::newRow("drive") << with({"C:/evil", "x"}) << "\"C:/evil\": its name starts with a drive";
    // Once the leading dot segment is dropped, nothing of the name remains.
    QTest::newRow("only dots") << with({"./", ""}) << "\"./\": its name is empty";
    // A link entry's data is its target.
    QTest::newRow("symbolic link") << with({"link", "/etc/passwd", S_IFLNK | 0777})
                                   << "\"link\": it is a symbolic link";
    QTest::newRow("named pipe") << with({"pipe", "", S_IFIFO | 0644}) << "\"pipe\": it is not a regular file";
  }
  void hostile() {
    QFETCH(QList<TFixtureEntry>, entries);
    QFETCH(QString, message);
    TZipReader reader(Joined(entries));
    const QStringList lines = RaisedLines([&] { reader.ExtractAll(Path("outside/base"), {}, {}); });
    QVERIFY2(lines.join('\n').contains("Refused to extract " + message), qPrintable(lines.join('\n')));
    // Only base under outside: the good entry was not written either.
    QCOMPARE(Tree(Path("outside")), QStringList({"base"}));
  }

  void tooLargeIsRefused() {
    TZipReader reader(Joined({{"./Quillsweep.exe", FakeProgram(5000)}}));
    // The fourth argument caps the inflated size at 4096 bytes, and the single entry holds 5000.
    const QStringList lines = RaisedLines([&] { reader.ExtractAll(Path("outside/base"), {}, {}, 4096); });
    QVERIFY2(lines.join('\n').contains("\"./Quillsweep.exe\": it would inflate to 5000 bytes, more than the 4096 allowed"),
             qPrintable(lines.join('\n')));
    QCOMPARE(Tree(Path("outside")), QStringList({"base"}));
  }

  // A directory or file on the way that is a symbolic link could lead the
  // write anywhere.
  void symbolicLinksInTheBaseAreNotFollowed_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("directory") << "help" << QByteArray("help/Help.htm");
    QTest::newRow("file") << "Help.htm" << QByteArray("Help.htm");
  }
  void symbolicLinksInTheBaseAreNotFollowed() {
    QFETCH(QString, link);
    QFETCH(QByteArray, entry);
    QVERIFY(QDir().mkpath(Path("elsewhere")));
    SetContents(Path("elsewhere/Help.htm"), "mine");
    // In the directory row, base/help points at elsewhere, so help/Help.htm would land on
    // elsewhere/Help.htm. In the file row, base/Help.htm points straight at that file.
    QVERIFY(QFile::link(link == "help" ? Path("elsewhere") : Path("elsewhere/Help.htm"), Path("outside/base/") + link));
    TZipReader reader(Joined({{entry, "overwritten"}}));
    const QStringList lines = RaisedLines([&] { reader.ExtractAll(Path("outside/base"), {}, {}); });
    QVERIFY2(lines.join('\n').contains("is a symbolic link"), qPrintable(lines.join('\n')));
    // The target keeps its content, and elsewhere gains no file.
    QCOMPARE(Contents(Path("elsewhere/Help.htm")), QByteArray("mine"));
    QCOMPARE(Tree(Path("elsewhere")), QStringList({"Help.htm"}));
  }

  void damaged_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("deflated data garbled") << "garble" << "is damaged: \"./Quillsweep.exe\"";
    QTest::newRow("stated size smaller than the data")
        << "understate" << "\"./Quillsweep.exe\": it inflates past its stated size of 1000 bytes";
  }
  void damaged() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // Large enough that bytes 200 to 259 fall inside the deflated data, past the local header.
    const QByteArray program = FakeProgram(50000);
    WriteArchive(Path("d.zip"), {{"./Quillsweep.exe", program}});
    QByteArray archive = Contents(Path("d.zip"));
    // Offset of the first central directory record, found by its signature.
    const qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
    if (fault == "garble") {
      // Flips bits in bytes 200 to 259 so that inflating them fails.
      for (int i = 200; i < 260; ++i)
        archive[i] = char(archive[i] ^ 0x5a);
    } else {
      // Uncompressed size in the local header (offset 22) and the central
      // record (offset 24): 1000, little-endian.
      for (qsizetype at : {qsizetype(22), central + 24}) {
        // 1000 is 0x03E8: low byte E8, then 03, then two zero bytes.
        archive[at] = char(1000 & 0xff);
        archive[at + 1] = char(1000 >> 8);
        archive[at + 2] = 0;
        archive[at + 3] = 0;
      }
    }
    // The altered bytes are joined in memory, since Joined would write a fresh, undamaged archive.
    SetContents(Path("d.exe"), JoinStubAndArchive(FakeProgram(100), archive));
    TZipReader reader(Path("d.exe"));
    const QStringList lines = RaisedLines([&] { reader.ExtractAll(Path("outside/base"), {}, {}); });
    QVERIFY2(lines.join('\n').contains(message), qPrintable(lines.join('\n')));
    QCOMPARE(Tree(Path("outside")), QStringList({"base"}));
  }

  void unreadableArchives_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray stub = FakeProgram(3000);
    QTest::newRow("a stub alone") << stub;
    // An empty row writes no file at all; see the slot.
    QTest::newRow("missing") << QByteArray();
    // Built in fixtures, since this runs while the table is made rather than inside a test.
    const QString archive = fixtures.filePath("t.zip");
    WriteArchive(archive, {{"./Quillsweep.exe", FakeProgram()}});
    const QByteArray joined = JoinStubAndArchive(stub, Contents(archive));
    // Dropping the last 30 bytes cuts into the archive's tail, where the end record lies.
    QTest::newRow("truncated") << joined.left(joined.size() - 30);
    // Plain concatenation leaves every offset counted from the archive's own start, short by the
    // stub's length.
    QTest::newRow("appended without rebasing") << stub + Contents(archive);
  }
  void unreadableArchives() {
    QFETCH(QByteArray, bytes);
    const QString path = Path("u.exe");
    if (!bytes.isEmpty())
      SetContents(path, bytes);
    // Constructing the reader alone must raise.
    const QStringList lines = RaisedLines([&] { TZipReader reader(path); });
    // The second raised line carries the message with the archive's path.
    QVERIFY2(lines.value(1).startsWith("Cannot open archive " + path + ": "), qPrintable(lines.join('\n')));
  }

  void safeEntryPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("dot slash") << "./Quillsweep.exe" << "Quillsweep.exe";
    // Backslashes become forward slashes, and the leading dot segment is dropped.
    QTest::newRow("backslashes") << ".\\help\\a.htm" << "help/a.htm";
    QTest::newRow("doubled separators") << "help//./a.htm" << "help/a.htm";
    // Two dots inside a name are not a parent step and stay as they are.
    QTest::newRow("dots inside a name") << "a..b" << "a..b";
  }
  void safeEntryPath() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(SafeEntryPath(name), path);
  }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
