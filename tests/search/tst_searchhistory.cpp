/*
 * Tests loading, saving and updating the search history against files in one temporary directory.
 * Data-driven slots supply raw bytes or lists. Each test writes its bytes with WriteFile, then
 * runs LoadHistory, SaveHistory or UpdateHistory. It compares the result, or the file bytes read
 * back, with the expected value. The load rows pin down line-break handling and the entry limit,
 * and the save rows require that malformed text survives a load and save unchanged.
 */
#include "SearchHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSearchHistory : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // Every call writes the same history.txt, so each data row replaces the previous row's fixture;
  // a failed or short write aborts the whole run rather than failing one row.
  QString WriteFile(const QByteArray& bytes) {
    const QString name = dir.filePath("history.txt");
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      qFatal("cannot write the fixture");
    return name;
  }

private Q_SLOTS:
  void load_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CR LF after every line") << QByteArray("foo\r\nbar\r\n") << QStringList{"foo", "bar"};
    QTest::newRow("no break after the last line") << QByteArray("foo\r\nbar") << QStringList{"foo", "bar"};
    QTest::newRow("lone CR and lone LF") << QByteArray("a\rb\nc\n") << QStringList{"a", "b", "c"};
    // Empty lines between entries come back as empty entries, whereas an empty file gives no
    // entries at all.
    QTest::newRow("an empty line in the middle") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n") << QStringList{QString("caf\u00E9")};
    // The byte order mark is not stripped: it loads as U+FEFF at the start of the first entry.
    QTest::newRow("a leading U+FEFF is part of the entry")
        << QByteArray("\xef\xbb\xbfx\r\ny\r\n") << QStringList{QStringLiteral(u"\uFEFFx"), "y"};
    QByteArray many;
    QStringList first25;
    for (int i = 0; i < 100000; ++i) {
      many += QByteArray::number(i) + "\r\n";
      // Of the 100,000 lines, only the first MaxHistoryEntries, in file order, are expected back.
      if (i < MaxHistoryEntries)
        first25 << QString::number(i);
    }
    QTest::newRow("100,000 entries are cut to 25") << many << first25;
  }
  void load() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(LoadHistory(WriteFile(bytes)), expected);
  }

  // A save after a load writes back the bytes that were read, whatever they are.
  void saveKeepsTheBytesItLoaded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("U+FEFF first") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx\r\n");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9\r\nna\xefve\r\n");
    QTest::newRow("bytes never valid in UTF-8") << QByteArray("\xff\xfe\xc0\xaf\r\n");
    QTest::newRow("cut-off sequence") << QByteArray("\xe2\x82\r\n\xf0\x9f\x98\r\n");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80\xed\xb2\x80\r\n");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80\r\n");
    QTest::newRow("valid text among them") << QByteArray("\xe2\x82\xac \x80 \xf0\x9f\x98\x80\r\n");
    // The explicit length 20 is needed because the literal holds NUL bytes; without it the array
    // would end at the first one, right after "with".
    QTest::newRow("NUL bytes") << QByteArray("with\0nul\r\n\0\r\nafter\r\n", 20);
  }
  void saveKeepsTheBytesItLoaded() {
    QFETCH(QByteArray, bytes);
    const QString name = WriteFile(bytes);
    // Two load-and-save rounds, so the bytes kept by the first save must also survive being loaded
    // and saved again.
    for (int save = 0; save < 2; ++save)
      SaveHistory(name, LoadHistory(name));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
  }

  void missingFileIsEmpty() { QCOMPARE(LoadHistory(dir.filePath("none.txt")), QStringList()); }

  void saveWritesCrLfAfterEveryEntry() {
    const QString name = dir.filePath("saved.txt");
    SaveHistory(name, {"one", "", QString("t\u00E9")});
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The empty middle entry becomes a bare CR LF, and é is written as its two UTF-8 bytes.
    QCOMPARE(f.readAll(), QByteArray("one\r\n\r\nt\xc3\xa9\r\n"));
    QCOMPARE(LoadHistory(name), QStringList({"one", "", QString("t\u00E9")}));
    SaveHistory(name, {});
    // Saving an empty list leaves a zero-byte file with no line break.
    QCOMPARE(QFile(name).size(), 0);
  }

  void unwritableFileRaises() {
    try {
      SaveHistory(dir.path(), {"x"});  // a directory
      QFAIL("no error raised");
    } catch (const std::exception& e) {
      QVERIFY(QString::fromUtf8(e.what()).contains("Unable to write to " + dir.path()));
    }
  }

  void update_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("goes first") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
    QTest::newRow("moves to the front") << QStringList{"a", "b"} << "b" << QStringList{"b", "a"};
    // Matching ignores case: "Foo" removes "foo" and goes first in its new spelling.
    QTest::newRow("Foo replaces foo") << QStringList{"x", "foo"} << "Foo" << QStringList{"Foo", "x"};
    QTest::newRow("empty text changes nothing") << QStringList{"a"} << "" << QStringList{"a"};
    QStringList full;
    for (int i = 25; i >= 1; --i)
      full << QString::number(i);
    QStringList expected = QStringList{"26"} + full.mid(0, 24);
    // Starting from 25 entries with "25" newest, adding "26" gives "26" followed by "25" down to
    // "2"; full.mid(0, 24) is exactly those 24, so "1" is dropped.
    QTest::newRow("the 26th drops the oldest") << full << "26" << expected;
  }
  void update() {
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(UpdateHistory(before, text), expected);
  }
};

QTEST_GUILESS_MAIN(TestSearchHistory)
#include "tst_searchhistory.moc"
