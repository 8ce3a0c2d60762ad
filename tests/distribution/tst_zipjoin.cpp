/*
 * Tests JoinStubAndArchive, which puts a stub program ahead of a zip archive and shifts the
 * archive's stored offsets by the stub's length. It also tests JoinStubAndArchiveFiles, which does
 * the same on files. layout checks the joined bytes with Read32 against fields of the end of
 * central directory record. It then reads the result back through ArchiveDirectory, both from a
 * file and from bytes, and extracts it with TZipReader. refused checks the raised messages for bad
 * stubs and archives, and the last two tests cover the file variant's output on failure and its
 * permissions.
 */
#include "TestFiles.h"
#include "ZipFixtures.h"

#include <QTemporaryDir>

// The stub+archive join: the binding byte layout and its refusals.
class TestZipJoin : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // Reads a little-endian 32-bit value at `at`, starting from the highest byte; for example, the
  // bytes 10 27 00 00 give 0x2710, which is 10000.
  static quint32 Read32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
      v = v << 8 | quint8(b[at + i]);
    return v;
  }
  // The last signature is taken, since the end record sits at the archive's tail; the archives
  // searched here have no comment.
  static qsizetype EndRecord(const QByteArray& b) { return b.lastIndexOf(QByteArray("PK\x05\x06", 4)); }

private Q_SLOTS:
  void layout_data() {
    QTest::addColumn<QByteArray>("stub");
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("entrySize");
    QTest::newRow("ELF stub, one entry") << FakeProgram(5000) << QByteArray() << 1 << 1000;
    QTest::newRow("MZ stub, three entries") << QByteArray("MZ").append(3000, 'x') << QByteArray() << 3 << 1000;
    // The comment must come through byte for byte, fake signature included.
    QTest::newRow("comment kept, even one that looks like an end record")
        << FakeProgram(777) << QByteArray("xxPK\x05\x06 and some text after the fake signature") << 2 << 1000;
    // Read from the file, a long comment puts the directory before the
    // 64 KiB in which the end record is looked for.
    QTest::newRow("directory before the end record's reach") << FakeProgram(5000) << QByteArray(0xFFFF, 'c') << 2 << 1000;
  }
  void layout() {
    QFETCH(QByteArray, stub);
    QFETCH(QByteArray, comment);
    QFETCH(int, entries);
    QFETCH(int, entrySize);
    QList<TFixtureEntry> files;
    for (int i = 0; i < entries; ++i)
      files.append({"./file" + QByteArray::number(i), FakeProgram(entrySize + i * 3000)});
    const QString archivePath = dir.filePath("layout.zip");
    WriteArchive(archivePath, files, comment);
    const QByteArray archive = Contents(archivePath);

    const QByteArray joined = JoinStubAndArchive(stub, archive);
    const qsizetype s = stub.size();
    QCOMPARE(joined.size(), s + archive.size());
    QCOMPARE(joined.left(s), stub);
    // The end record is 22 bytes, followed only by the comment.
    const qsizetype end = archive.size() - 22 - comment.size();
    // Offset 16 of the end record holds the central directory's start.
    const quint32 directory = Read32(archive, end + 16);
    // Local headers and data unchanged; the end record moved by S, comment kept.
    QCOMPARE(joined.mid(s, directory), archive.left(directory));
    // The directory's start moves by exactly the stub's length.
    QCOMPARE(Read32(joined, s + end + 16), directory + quint32(s));
    QCOMPARE(joined.mid(s + end + 22), comment);
    // Offset 12, the directory's size, is left unchanged.
    QCOMPARE(Read32(joined, s + end + 12), Read32(archive, end + 12));
    // The first local header follows the stub directly.
    QCOMPARE(Read32(joined, s + directory + 42), quint32(s));

    const QString joinedPath = dir.filePath("layout.bin");
    SetContents(joinedPath, joined);
    // Reading from the file and reading from bytes must list the same names and DOS times.
    const QList<TDirectoryEntry> fromFile = ArchiveDirectory(joinedPath);
    const QList<TDirectoryEntry> fromBytes = ArchiveDirectory(joined);
    QCOMPARE(fromFile.size(), entries);
    QCOMPARE(fromBytes.size(), entries);
    for (int i = 0; i < entries; ++i) {
      QCOMPARE(fromFile[i].name, QString("./file%1").arg(i));
      QCOMPARE(fromFile[i].name, fromBytes[i].name);
      QCOMPARE(fromFile[i].dosDateTime, fromBytes[i].dosDateTime);
    }
    TZipReader reader(joinedPath);
    QCOMPARE(reader.Names().size(), entries);
    const QString out = dir.filePath("layout-out");
    QDir().mkpath(out);
    // Extracting the joined file must reproduce every entry's data.
    reader.ExtractAll(out, {}, {});
    for (const TFixtureEntry& file : files)
      QCOMPARE(Contents(QDir(out).filePath(QString::fromUtf8(file.name))), file.data);
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("stub");
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("message");
    const QString path = dir.filePath("refused.zip");
    WriteArchive(path, {{"./a", "alpha"}});
    const QByteArray good = Contents(path);
    const qsizetype end = EndRecord(good);
    QByteArray badOffset = good;
    // Sets the top byte of the directory offset, putting the directory far past the archive's end.
    badOffset[end + 19] = char(0x7f);
    QByteArray badRecord = good;
    // Overwrites the first byte of the first central record's signature.
    badRecord[Read32(good, end + 16)] = 'X';
    QTest::newRow("shell script as stub") << QByteArray("#!/bin/sh\n") << good << "Stub must be an executable";
    QTest::newRow("empty stub") << QByteArray() << good << "Stub must be an executable";
    QTest::newRow("not an archive") << FakeProgram(100) << QByteArray("hello world, no zip here")
                                    << "Invalid file - not a PKZip file";
    QTest::newRow("truncated archive") << FakeProgram(100) << good.left(good.size() - 5)
                                       << "Invalid file - no end of central directory record";
    QTest::newRow("directory offset past the end")
        << FakeProgram(100) << badOffset << "Invalid file - the central directory lies outside the archive";
    QTest::newRow("damaged directory record")
        << FakeProgram(100) << badRecord << "Invalid file - central directory record 1 is damaged";
  }
  void refused() {
    QFETCH(QByteArray, stub);
    QFETCH(QByteArray, archive);
    QFETCH(QString, message);
    const QStringList lines = RaisedLines([&] { JoinStubAndArchive(stub, archive); });
    // The first raised line names the function, and the last gives the reason.
    QCOMPARE(lines.value(0), QString("ZipJoin.JoinStubAndArchive"));
    QCOMPARE(lines.value(lines.size() - 1), message);
  }

  // A failed join names the missing file and leaves the old output alone.
  void missingStubLeavesOutput() {
    const QString archive = dir.filePath("m.zip");
    WriteArchive(archive, {{"./a", "alpha"}});
    const QString out = dir.filePath("m.out");
    // Earlier output that a failed join must leave untouched.
    SetContents(out, "earlier");
    // This stub is never created, so opening it fails.
    const QString stub = dir.filePath("Kettlewain.exe");
    const QStringList lines = RaisedLines([&] { JoinStubAndArchiveFiles(stub, archive, out); });
    QVERIFY2(lines.join('\n').contains("Cannot open file " + stub), qPrintable(lines.join('\n')));
    QCOMPARE(Contents(out), QByteArray("earlier"));
  }

  void joinedFileTakesStubPermissions() {
    const QString archive = dir.filePath("p.zip");
    WriteArchive(archive, {{"./a", "alpha"}});
    const QString stub = dir.filePath("p.stub");
    SetContents(stub, FakeProgram(100));
    // Owner and group may execute; the output must come out executable too.
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup);
    const QString out = dir.filePath("p.out");
    JoinStubAndArchiveFiles(stub, archive, out);
    QVERIFY(QFileInfo(out).isExecutable());
    // The file variant must write exactly the bytes of the in-memory join.
    QCOMPARE(Contents(out), JoinStubAndArchive(Contents(stub), Contents(archive)));
  }
};

QTEST_GUILESS_MAIN(TestZipJoin)
#include "tst_zipjoin.moc"
