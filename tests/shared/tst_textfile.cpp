/*
 * Checks the text file layer by what it must produce. DecodeText turns bytes into CR LF text, an
 * encoding and the offsets of the breaks. ReadTextFile and WriteTextFile round-trip files on disk,
 * and failed reads and writes raise messages that name the file. Failures are caught through
 * RaisedMessage, which keeps only the last line of a TError's message. Tests of refused
 * permissions run through AsUnprivilegedUser, and the full-disk test needs a mounted TFullDisk or
 * skips. Files go into the shared folder `dir` unless a test makes its own.
 */
#include "ExceptionUnit.h"
#include "FullDisk.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


namespace {

// Where the text's line breaks stand, as the document expects them.
std::vector<int> CrOffsets(const QString& text) {
  std::vector<int> offsets;
  // Each search starts one place past the last CR found, so "a\r\nb\r\n" gives 1 and 4; decode
  // expects `breaks` to hold exactly these offsets.
  for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1))
    offsets.push_back(int(at));
  return offsets;
}

// The raised message without the context names above it.
QString RaisedMessage(const std::function<void()>& body) {
  const QStringList lines = RaisedLines(body);
  // RaisedLines splits on CR LF and drops empty parts, so the last line is the error itself; a
  // body that raises nothing gives an empty string.
  return lines.isEmpty() ? QString() : lines.last();
}

}  // namespace

class TestTextFile : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

private Q_SLOTS:
  // Each row gives input bytes, the text DecodeText must produce and the encoding it must report.
  // Every kind of break comes out as CR LF: in "a\r\r\nb\n\r" the lone CR, the CR LF, the LF and
  // the final lone CR each become one CR LF. Bytes that are not valid UTF-8, whether a cut-off or
  // an overlong sequence, make the whole input Latin-1, one character per byte.
  void decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TTextEncoding>("encoding");
    const auto utf8 = TTextEncoding::Utf8, latin1 = TTextEncoding::Latin1;
    QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n" << utf8;
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\r\nb\r\n" << utf8;
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\r\nb" << utf8;
    QTest::newRow("CR, CR LF, LF, CR") << QByteArray("a\r\r\nb\n\r") << "a\r\n\r\nb\r\n\r\n" << utf8;
    QTest::newRow("no break added") << QByteArray("abc") << "abc" << utf8;
    // The length 5 keeps the NUL inside the array; decoding stops there, so the 0xFF after it does
    // not turn the encoding to Latin-1.
    QTest::newRow("ends at NUL") << QByteArray("ab\0c\xFF", 5) << "ab" << utf8;
    QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB") << "Zoë" << utf8;
    QTest::newRow("byte-order mark kept out of the text")
        << QByteArray("\xEF\xBB\xBF>hi") << QStringLiteral(">hi") << TTextEncoding::Utf8Bom;
    QTest::newRow("Latin-1") << QByteArray("Zo\xEB") << "Zoë" << latin1;
    QTest::newRow("cut-off UTF-8 sequence") << QByteArray("ab\xC3") << "ab\u00C3" << latin1;
    QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << "\u00C0\u00AF" << latin1;
  }
  void decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TTextEncoding, encoding);
    const TTextFile file = DecodeText(bytes);
    QCOMPARE(file.text, text);
    QCOMPARE(file.encoding, encoding);
    // endedAtNul must be set exactly when the input holds a NUL anywhere.
    QCOMPARE(file.endedAtNul, bytes.contains('\0'));
    QVERIFY(file.breaks == CrOffsets(file.text));
  }

  // The bytes are decoded a piece at a time: whatever stands across the
  // end of a piece comes out as it would from one piece.
  void decodeAcrossPieces_data() {
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TTextEncoding>("encoding");
    const auto utf8 = TTextEncoding::Utf8;
    QTest::newRow("CR LF") << QByteArray("\r\n") << "\r\n" << utf8;
    QTest::newRow("lone CR") << QByteArray("\r") << "\r\n" << utf8;
    QTest::newRow("LF, LF") << QByteArray("\n\n") << "\r\n\r\n" << utf8;
    QTest::newRow("two-byte sequence") << QByteArray("\xC3\xAB") << "\u00EB" << utf8;
    QTest::newRow("three-byte sequence") << QByteArray("\xE2\x82\xAC") << "\u20AC" << utf8;
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x98\x80") << "\U0001F600" << utf8;
    // A byte-order mark that does not open the input is not taken as one: it stays in the text as
    // U+FEFF and the encoding stays plain UTF-8.
    QTest::newRow("byte-order mark inside the text") << QByteArray("\xEF\xBB\xBF") << QString(QChar(0xFEFF)) << utf8;
    // A lone 0xEB is not valid UTF-8, so the whole input, the run of a's before it included, is
    // read as Latin-1.
    QTest::newRow("not UTF-8") << QByteArray("\xEB") << "\u00EB" << TTextEncoding::Latin1;
  }
  void decodeAcrossPieces() {
    QFETCH(QByteArray, middle);
    QFETCH(QString, text);
    QFETCH(TTextEncoding, encoding);
    // At one piece and at two pieces in, the middle bytes start anywhere from four before the
    // boundary to one after it, so each CR, multi-byte sequence or mark is split at every place
    // against it. The runs without a trailing "b" also cover the middle ending the whole input,
    // where a lone CR must still become CR LF.
    for (const qsizetype piece : {DecodePiece, 2 * DecodePiece})
      for (qsizetype at = piece - 4; at <= piece + 1; ++at)
        for (const QByteArray& after : {QByteArray("b"), QByteArray()}) {
          const TTextFile file = DecodeText(QByteArray(at, 'a') + middle + after);
          QCOMPARE(file.text, QString(at, u'a') + text + QString::fromLatin1(after));
          QCOMPARE(file.encoding, encoding);
          QVERIFY(file.breaks == CrOffsets(file.text));
        }
  }

  // A byte that is not UTF-8 in a later piece makes the whole text
  // Latin-1: the byte-order mark, a UTF-8 sequence and a CR waiting at the
  // end of a piece for its LF come back as Latin-1 has them.
  void latin1FoundLate() {
    QByteArray bytes = "\xEF\xBB\xBF\xC3\xAB\n";
    // Padding brings the bytes to DecodePiece - 1, so the CR is the last byte of the first piece,
    // its LF opens the second, and 0xEB turns up only in the second.
    bytes += QByteArray(DecodePiece - 1 - bytes.size(), 'a') + "\r";
    bytes += "\nbb\xEB\n";
    const TTextFile file = DecodeText(bytes);
    QCOMPARE(file.encoding, TTextEncoding::Latin1);
    // Every byte is expected as its Latin-1 character, the mark included, and only the breaks
    // change. Folding CR LF to LF first makes the second replace give one CR LF per break instead
    // of CR CR LF.
    QCOMPARE(file.text, QString::fromLatin1(bytes).replace("\r\n", "\n").replace("\n", "\r\n"));
    QVERIFY(file.breaks == CrOffsets(file.text));
  }

  // Each row is a file's bytes before and after ReadTextFile followed by WriteTextFile with the
  // decoded text and encoding. CR LF files come back byte for byte, Latin-1 bytes 0x80 to 0xFF
  // included, and the UTF-8 byte-order mark is written again. Other breaks are rewritten as CR LF,
  // and everything from a NUL on is lost.
  void saveAfterOpen_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray latin1 = "caf\xE9 \x80\x9F\xFF\r\n\xA0\r\n";
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("no final break") << QByteArray("one\r\ntwo") << QByteArray("one\r\ntwo");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("Latin-1 byte for byte") << latin1 << latin1;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFZo\xC3\xAB\r\n")
                                                << QByteArray("\xEF\xBB\xBFZo\xC3\xAB\r\n");
    QTest::newRow("LF only becomes CR LF") << QByteArray("one\ntwo\n") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("lone CR becomes CR LF") << QByteArray("one\rtwo") << QByteArray("one\r\ntwo");
    QTest::newRow("NUL ends the text") << QByteArray("one\r\n\0two", 9) << QByteArray("one\r\n");
  }
  void saveAfterOpen() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("message.txt");
    SetContents(path, original);
    const TTextFile file = ReadTextFile(path);
    WriteTextFile(path, file.text, file.encoding);
    QCOMPARE(Contents(path), saved);
  }

  // EncodeText gives plain Latin-1 bytes while every character fits. Once one does not, as the
  // euro sign here, the whole text is written as UTF-8, é included, and no character is lost.
  void latin1FileKeepsWhatLatin1CannotHold() {
    QCOMPARE(EncodeText("caf\u00e9", TTextEncoding::Latin1), QByteArray("caf\xE9"));
    QCOMPARE(EncodeText("caf\u00e9 \u20ac", TTextEncoding::Latin1), QByteArray("caf\xC3\xA9 \xE2\x82\xAC"));
  }

  void readFailuresNameTheFile() {
    const QString missing = dir.filePath("missing.txt");
    QCOMPARE(RaisedMessage([&] { ReadTextFile(missing); }), "File not found: " + missing);
    QCOMPARE(RaisedMessage([&] { ReadTextFile(dir.path()); }), dir.path() + " is a directory, not a file");

    const QString large = dir.filePath("large.txt");
    QFile file(large);
    // One byte past MaxTextFileSize is the smallest size that must be refused; the message gives
    // the limit in MiB with one decimal.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(MaxTextFileSize + 1));  // sparse, costs no disk
    file.close();
    QCOMPARE(RaisedMessage([&] { ReadTextFile(large); }), large + " is too large to edit (more than 64.0 MiB)");
    QFile::remove(large);
  }

  void unreadableFile() {
    const QString path = dir.filePath("locked.txt");
    SetContents(path, "secret");
    // With no permission bits even the owner cannot read the file, but root still can, so the read
    // runs through AsUnprivilegedUser.
    QVERIFY(QFile::setPermissions(path, {}));
    const QStringList seen = AsUnprivilegedUser(dir.path(), [&] {
      return QStringList{RaisedMessage([&] { ReadTextFile(path); })};
    });
    // Restored before any check, since a failing QCOMPARE returns from the test at once.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(seen.size(), 1);
    // The wording after "Unable to " depends on the cause, so only its start and the path are
    // checked; the message is printed on failure.
    QVERIFY2(seen[0].startsWith("Unable to ") && seen[0].contains(path), qPrintable(seen[0]));
  }

  void writeFailuresNameTheFile() {
    const QString nowhere = dir.filePath("no/such/dir/out.txt");
    QVERIFY(RaisedMessage([&] { WriteTextFile(nowhere, "x", TTextEncoding::Utf8); })
                .startsWith("Unable to write to " + nowhere + ": "));
    QCOMPARE(RaisedMessage([&] { WriteTextFile(dir.path(), "x", TTextEncoding::Utf8); }),
             dir.path() + " is a directory, not a file");
    // A folder that takes no new files is not a full disk.
    const QString proc = "/proc/quillsweep-test.txt";
    // A new file under /proc is expected to be refused, for root too, with the cause in
    // parentheses; the call is repeated only to print the actual message when the check fails.
    QVERIFY2(RaisedMessage([&] { WriteTextFile(proc, "x", TTextEncoding::Utf8); })
                 .startsWith("Unable to write to " + proc + ": the system refused it ("),
             qPrintable(RaisedMessage([&] { WriteTextFile(proc, "x", TTextEncoding::Utf8); })));
  }

  // A save on a full disk is refused with its cause, and the file keeps
  // every byte: a text small enough to sit in a write buffer as much as one
  // that is not. Nothing is left behind.
  void fullDiskRefusesTheSave_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("a short message") << 2800;
    QTest::newRow("a long message") << 200 * 1000;
  }
  void fullDiskRefusesTheSave() {
    QFETCH(int, size);
    TFullDisk disk;
    if (!disk.Mounted())
      QSKIP("mounting a small file system needs root");
    const QString path = disk.FilePath("message.txt");
    const QByteArray old(size, 'o');
    SetContents(path, old);
    // The old file is written before Fill, so it keeps its room and only the new text has none.
    QVERIFY(disk.Fill());
    QCOMPARE(RaisedMessage([&] { WriteTextFile(path, QString(size, u'n'), TTextEncoding::Utf8); }),
             "Unable to write to " + path + ": the disk is full");
    QCOMPARE(Contents(path), old);
    // Hidden entries are listed too, so any temporary file the save made must be gone.
    QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "message.txt"}));
  }

  // The file cannot be replaced in one rename: the save is refused with the
  // reason, and the file keeps every byte.
  void readOnlyFolderRefusesTheSave() {
    QTemporaryDir locked;
    const QString path = locked.filePath("message.txt");
    SetContents(path, "old\r\n");
    // Read and search only: the file inside stays writable, but nothing can be created or renamed
    // in the folder.
    QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QStringList seen = AsUnprivilegedUser(locked.path(), [&] {
      return QStringList{RaisedMessage([&] { WriteTextFile(path, "new\r\n", TTextEncoding::Utf8); })};
    });
    // Write permission comes back before any check, so QTemporaryDir can remove the folder's
    // contents even when a comparison fails.
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(seen, QStringList{"Unable to write to " + path + ": the folder is not writable"});
    QCOMPARE(Contents(path), QByteArray("old\r\n"));
  }

  // A file that cannot be read fails the test instead of reading as empty.
  void contentsFailsOnAReadError() {
    // Contents calls QTest::qFail on a folder. With an empty data tag, QEXPECT_FAIL marks that
    // failure as expected, and Continue lets the function go on.
    QEXPECT_FAIL("", "a folder cannot be read as a file", Continue);
    Contents(dir.path());
  }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
