/*
 * Tests TIniFile against real files in a temporary directory. Reads cover integer parsing,
 * booleans, trimmed strings and case-insensitive section and key lookup. Writes must change only
 * the affected line, add missing keys and sections, keep comments, odd lines and a byte order
 * mark, and follow edits made to the file behind the object's back. Failure tests make a write
 * fail through a read-only folder, a file in the folder's place, a full disk, an unreadable file
 * or a value with a line break. They compare the raised context lines from RaisedLines and check
 * that the file is left as it was.
 */
#include "ExceptionUnit.h"
#include "FullDisk.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>


namespace {


}  // namespace

class TestIniFile : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Reset by init before each test; the directory itself is shared by all tests.
  QString path;

  // A settings file holding the one entry "Key=<value>" under [Options].
  void StoreValue(const QString& value) {
    // The value is stored as UTF-8 after "Key=", with CR LF line breaks.
    SetContents(path, "[Options]\r\nKey=" + value.toUtf8() + "\r\n");
  }

private Q_SLOTS:
  void init() {
    path = dir.filePath(QStringLiteral("Quillsweep.ini"));
    // Each test starts with no settings file, so earlier tests cannot leak entries into later
    // ones.
    QFile::remove(path);
  }

  void readInteger_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "123" << 123;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("surrounding spaces") << "  42  " << 42;
    QTest::newRow("0x hexadecimal") << "0x20" << 32;
    QTest::newRow("0X hexadecimal") << "0X1f" << 31;
    QTest::newRow("dollar hexadecimal") << "$1F" << 31;
    // Hex is read as a 32-bit pattern, so $FFFFFFFF gives -1, while the decimal 2147483648 below
    // is out of range and yields the default.
    QTest::newRow("hexadecimal bit pattern") << "$FFFFFFFF" << -1;
    // A hex prefix with no digits, a bad digit or trailing letters makes the whole value invalid
    // and returns the default 65.
    QTest::newRow("0x alone") << "0x" << 65;
    QTest::newRow("dollar alone") << "$" << 65;
    QTest::newRow("bad hex digit") << "0x1G" << 65;
    QTest::newRow("letters") << "abc" << 65;
    QTest::newRow("number then letters") << "12abc" << 65;
    QTest::newRow("empty") << "" << 65;
    QTest::newRow("smallest int") << "-2147483648" << std::numeric_limits<int>::min();
    QTest::newRow("beyond an int") << "2147483648" << 65;
  }
  void readInteger() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    StoreValue(stored);
    QCOMPARE(TIniFile(path).ReadInteger("Options", "Key", 65), expected);
  }

  void readBool_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::newRow("one") << "1" << false << true;
    QTest::newRow("zero") << "0" << true << false;
    // Any nonzero integer reads as true; non-numeric words are not recognised and return the given
    // default.
    QTest::newRow("any other number") << "-3" << false << true;
    QTest::newRow("hexadecimal zero") << "0x0" << true << false;
    QTest::newRow("word gives the default") << "true" << false << false;
    QTest::newRow("word gives the default too") << "no" << true << true;
  }
  void readBool() {
    QFETCH(QString, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    StoreValue(stored);
    QCOMPARE(TIniFile(path).ReadBool("Options", "Key", defaultValue), expected);
  }

  void readString_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaces around removed") << "  a b  " << "a b";
    QTest::newRow("a space comes back empty") << " " << "";
    // Only spaces are trimmed: the leading tab stays, while the trailing space goes.
    QTest::newRow("tabs are not spaces") << "\ta " << "\ta";
    QTest::newRow("equals sign in the value") << "a=b" << "a=b";
    QTest::newRow("UTF-8") << "Zoë" << "Zoë";
    // A 3000-character value comes back cut to its first 2047 characters.
    QTest::newRow("read up to 2047 characters") << QString(3000, u'x') << QString(2047, u'x');
  }
  void readString() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    StoreValue(stored);
    QCOMPARE(TIniFile(path).ReadString("Options", "Key", "default"), expected);
  }

  void lookupRules() {
    SetContents(path,
                "Stray=1\r\n"
                "[OPTIONS]\r\n"
                "  wrapcolumn = 80\r\n"
                "WrapColumn=90\r\n"
                "[Font]\r\n"
                "Size=12\r\n"
                "[options]\r\n"
                "Size=99\r\n");
    TIniFile ini(path);
    // "  wrapcolumn = 80" matches despite its case and spaces, and wins over the later
    // WrapColumn=90.
    QCOMPARE(ini.ReadInteger("Options", "WrapColumn", 65), 80);  // any case; the first one counts
    // The second [options] section is never searched, so its Size=99 is not found and the default
    // 8 is returned.
    QCOMPARE(ini.ReadInteger("Options", "Size", 8), 8);          // only the first such section
    QCOMPARE(ini.ReadInteger("Options", "Stray", 0), 0);         // entries before any section
    QCOMPARE(ini.ReadInteger("Print", "Size", 7), 7);
    QCOMPARE(ini.ReadString("Font", "Name", "Courier New"), QStringLiteral("Courier New"));
  }

  void readsOfAMissingFileCreateNothing() {
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger("Options", "WrapColumn", 65), 65);
    QVERIFY(!QFile::exists(path));
    // FileName returns the path exactly as given, even though the file was never created.
    QCOMPARE(ini.FileName(), path);
  }

  void firstWriteCreatesTheFile() {
    TIniFile ini(path);
    ini.WriteInteger("Options", "WrapColumn", 72);
    ini.WriteBool("Options", "HorzScroll", false);
    // A new file gets the section header and each key on CR LF lines, in write order.
    QCOMPARE(Contents(path), QByteArray("[Options]\r\nWrapColumn=72\r\nHorzScroll=0\r\n"));
    QCOMPARE(ini.ReadInteger("Options", "WrapColumn", 65), 72);
    QCOMPARE(ini.ReadBool("Options", "HorzScroll", true), false);
  }

  void writesKeepEveryOtherLine() {
    SetContents(path,
                "; my settings\n"
                "[Options]\n"
                "Left = 10\n"
                "  odd line without equals\n"
                "Top=5\n"
                "\n"
                "[Font]\n"
                "name=Arial");
    TIniFile ini(path);
    ini.WriteInteger("options", "TOP", 7);
    ini.WriteString("Options", "FileDir", "/home/zoë/mail");
    ini.WriteBool("Font", "Bold", true);
    ini.WriteInteger("Print", "Left", 3);
    // Expected result: TOP replaces the Top line in place with the new spelling, FileDir goes at
    // the end of its section before the blank line, and Bold follows name=Arial, which gains a
    // line break. The new [Print] section is added after a blank line, and every new line uses the
    // file's own LF breaks.
    QCOMPARE(Contents(path), QByteArray("; my settings\n"
                                        "[Options]\n"
                                        "Left = 10\n"
                                        "  odd line without equals\n"
                                        "TOP=7\n"
                                        "FileDir=/home/zo\xC3\xAB/mail\n"
                                        "\n"
                                        "[Font]\n"
                                        "name=Arial\n"
                                        "Bold=1\n"
                                        "\n"
                                        "[Print]\n"
                                        "Left=3\n"));
    TIniFile fresh(path);
    QCOMPARE(fresh.ReadInteger("Options", "Top", 0), 7);
    QCOMPARE(fresh.ReadString("Options", "FileDir", ""), QStringLiteral("/home/zoë/mail"));
  }

  void byteOrderMarkStays() {
    SetContents(path, "\xEF\xBB\xBF[Options]\r\nA=1\r\n");
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger("Options", "A", 0), 1);
    ini.WriteInteger("Options", "B", 2);
    // The byte order mark does not hide the first section, and a write keeps it at the start of
    // the file.
    QCOMPARE(Contents(path), QByteArray("\xEF\xBB\xBF[Options]\r\nA=1\r\nB=2\r\n"));
  }

  void seesTheFileChangedBehindIt() {
    TIniFile ini(path);
    ini.WriteInteger("Options", "WrapColumn", 72);
    QCOMPARE(ini.ReadInteger("Options", "WrapColumn", 65), 72);
    SetContents(path, "[Options]\r\nWrapColumn=100\r\nIndentDepth=3\r\n");
    // Each call reads the file afresh, so an outside change is seen and the next write builds on
    // it rather than on the earlier value.
    QCOMPARE(ini.ReadInteger("Options", "WrapColumn", 65), 100);
    ini.WriteInteger("Options", "IndentDepth", 4);
    QCOMPARE(Contents(path), QByteArray("[Options]\r\nWrapColumn=100\r\nIndentDepth=4\r\n"));
  }

  // The message says why: no folder there, or one that cannot be written.
  void refusedWriteRaises_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("why");
    QTest::newRow("read-only folder") << true << "the folder is not writable";
    QTest::newRow("a file where the folder should be") << false << "the folder does not exist";
  }
  void refusedWriteRaises() {
    QFETCH(bool, readOnly);
    QFETCH(QString, why);
    QString target = path;
    if (readOnly) {
      SetContents(path, "[Options]\r\nA=1\r\n");
      // The folder loses write permission while the existing file stays readable.
      QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
      SetContents(dir.filePath("NotADir"), "x");
      // A plain file stands where the folder should be, so the target's parent cannot exist as a
      // directory.
      target = dir.filePath("NotADir/Quillsweep.ini");
    }
    const QStringList lines = AsUnprivilegedUser(dir.path(), [&] {
      TIniFile ini(target);
      return RaisedLines([&] { ini.WriteInteger("Options", "WrapColumn", 65); });
    });
    // Permissions are restored before any check, so a failed comparison cannot leave the folder
    // read-only for later tests or removal.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The error names both routines it passed through, WriteInteger and then WriteFileAtomically,
    // and ends with the reason.
    QCOMPARE(lines, QStringList({"TIniFile.WriteInteger", "AtomicFile.WriteFileAtomically",
                                 "Unable to write to " + target + ": " + why}));
    if (readOnly)
      QCOMPARE(Contents(path), QByteArray("[Options]\r\nA=1\r\n"));
  }

  // Closing the editor on a full disk writes its keys one by one: each is
  // refused, and the settings it had stay.
  void fullDiskKeepsTheSettings() {
    TFullDisk disk;
    if (!disk.Mounted())
      QSKIP("mounting a small file system needs root");
    const QString full = disk.FilePath("Quillsweep.ini");
    // The old contents include 2800 semicolons of padding and must come back byte for byte after
    // the refused write.
    const QByteArray old = "[Options]\r\nWrapColumn=80\r\n" + QByteArray(2800, ';') + "\r\n";
    SetContents(full, old);
    QVERIFY(disk.Fill());
    TIniFile ini(full);
    QCOMPARE(RaisedLines([&] { ini.WriteInteger("Options", "Left", 10); }),
             QStringList({"TIniFile.WriteInteger", "AtomicFile.WriteFileAtomically",
                          "Unable to write to " + full + ": the disk is full"}));
    QCOMPARE(Contents(full), old);
  }

  void unreadableFileIsNeitherReadNorReplaced() {
    SetContents(path, "[Options]\r\nWrapColumn=80\r\n");
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    const QStringList seen = AsUnprivilegedUser(dir.path(), [&] {
      TIniFile ini(path);
      const int read = ini.ReadInteger("Options", "WrapColumn", 65);
      // The read result is prepended to the raised lines, so one list records both what the
      // unreadable file gave and how the write failed.
      return QStringList{QString::number(read)} +
             RaisedLines([&] { ini.WriteInteger("Options", "IndentDepth", 2); });
    });
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The read gives the default 65, as for a missing file. The write is refused in WriteInteger
    // itself, with no AtomicFile line, so the file is never replaced by one built without the
    // unread WrapColumn=80.
    QCOMPARE(seen, QStringList({"65", "TIniFile.WriteInteger", "Unable to write to " + path}));
    QCOMPARE(Contents(path), QByteArray("[Options]\r\nWrapColumn=80\r\n"));
  }

  void lineBreakInAValueIsRefused() {
    SetContents(path, "[Options]\r\nA=1\r\n");
    TIniFile ini(path);
    // The CR LF would otherwise start a new [Evil] section, so the write must raise and leave the
    // file unchanged.
    QVERIFY(!RaisedLines([&] { ini.WriteString("Options", "OtherIndentChar", "|\r\n[Evil]"); }).isEmpty());
    QCOMPARE(Contents(path), QByteArray("[Options]\r\nA=1\r\n"));
  }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
