// The byte stages the filter streams through agree with the whole-text
// engine the editor uses, on many generated messages: stripping, list
// detection, the List Detected answers and the re-flow.

#include "SortedTokens.h"
#include "StreamPaths.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using namespace StreamPaths;

namespace {

// Messages made of what trips the engine: quotes, bullets of every kind,
// numbers with leading zeros, words that differ only in case, runs of
// spaces and blank lines, tabs, accented and four-byte characters.
class TMessages {
public:
  explicit TMessages(quint32 seed) : random_(seed) {}

  QStringList Next() {
    static const QStringList pieces = {
        "the", "The", "THE", "and", "And", "a", "b", "C", "1", "2", "10", "007", "0000000001", "99999999999",
        "1.", "2)", "(a)", "-", "*", "--", ">", ">>", "> >", "word", "words", "don't", "e.g.", "x.y", "\t",
        "caf\u00e9", "\u00fcber", "\U0001F600", "\u20ac", "\u00a0", "http://example.com/a-b", "Re:", ":", ";",
        "supercalifragilisticexpialidocious"};
    QStringList lines;
    const int count = Below(40);
    const int listShare = Below(4);  // how often a line starts like a list item
    for (int i = 0; i < count; ++i) {
      if (Below(6) == 0) {
        lines << QString(Below(3), u' ');
        continue;
      }
      QString line(Below(3) == 0 ? Below(4) : 0, u' ');
      if (Below(4) < listShare)
        line += QStringList{"1. ", "2. ", "10. ", "a) ", "b) ", "- ", "* ", "> ", "The "}.at(Below(9));
      const int words = Below(14);
      for (int w = 0; w < words; ++w) {
        line += pieces.at(Below(int(pieces.size())));
        line += QString(Below(5) == 0 ? 2 + Below(2) : (Below(8) == 0 ? 0 : 1), u' ');
      }
      lines << line;
    }
    return lines;
  }

  int Below(int n) { return n <= 0 ? 0 : int(random_.bounded(quint32(n))); }

private:
  QRandomGenerator random_;
};

TCase RandomCase(TMessages& random) {
  static const QList<TStripOp> all = {TStripOp::LeadingGTs,    TStripOp::DoubleBlankLines, TStripOp::BlankLines,
                                      TStripOp::LeadingSpaces, TStripOp::TrailingSpaces,   TStripOp::DoubleSpaces,
                                      TStripOp::CarriageReturns};
  TCase c;
  for (TStripOp op : all)
    if (random.Below(op == TStripOp::CarriageReturns ? 8 : 3) == 0)
      c.ops << op;
  c.reflow = random.Below(6) != 0;
  c.settings.WrapWidth = 20 + random.Below(81);
  c.settings.PreserveBlankLines = random.Below(2);
  c.settings.IndentParagraphs = random.Below(3) == 0;
  if (random.Below(3) == 0) {
    const QChar ch = QStringLiteral(" >|#\u00bb").at(random.Below(5));
    c.settings.IndentPrefix = QString(random.Below(5), ch) + QString(random.Below(2), u' ');
    c.settings.LeadingBlankLine = random.Below(2);
  }
  c.listYes = random.Below(2);
  if (random.Below(3) == 0)
    c.listIndent = random.Below(21);
  c.listBlankLine = random.Below(2);
  return c;
}

QByteArray Describe(const QStringList& lines, const TCase& c) {
  QByteArray text = "ops";
  for (TStripOp op : c.ops)
    text += " " + QByteArray::number(int(op));
  text += QByteArray(" reflow ") + (c.reflow ? "1" : "0") + " width " + QByteArray::number(c.settings.WrapWidth) +
          " pbl " + QByteArray::number(c.settings.PreserveBlankLines) + " ip " +
          QByteArray::number(c.settings.IndentParagraphs) + " prefix '" + c.settings.IndentPrefix.toUtf8() +
          "' yes " + QByteArray::number(c.listYes) + "\n";
  for (const QString& line : lines)
    text += "|" + line.toUtf8() + "|\n";
  return text;
}

}  // namespace

class TestStream : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The filter's results stay the editor's, in UTF-8 and in Latin-1, with
  // list detection deciding at once or through its frequent-text passes.
  void streamedAgreesWithWholeText_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("maxGroups");
    QTest::newRow("UTF-8, every text followed") << int(TByteEncoding::Utf8) << (1 << 14);
    QTest::newRow("UTF-8, frequent texts only") << int(TByteEncoding::Utf8) << 0;
    QTest::newRow("UTF-8, overflowing a small table") << int(TByteEncoding::Utf8) << 3;
    QTest::newRow("Latin-1") << int(TByteEncoding::Latin1) << (1 << 14);
  }
  void streamedAgreesWithWholeText() {
    QFETCH(int, encoding);
    QFETCH(int, maxGroups);
    const auto byteEncoding = TByteEncoding(encoding);
    TMessages random(20261212u + quint32(maxGroups) + quint32(encoding));
    for (int round = 0; round < 3000; ++round) {
      QStringList lines = random.Next();
      if (byteEncoding == TByteEncoding::Latin1)
        lines = Decode(Encode(lines, byteEncoding), byteEncoding);  // what Latin-1 can hold
      const TCase c = RandomCase(random);
      const QList<QByteArray> expected = Encode(WholeText(lines, c), byteEncoding);
      const QList<QByteArray> actual = Streamed(Encode(lines, byteEncoding), c, byteEncoding, maxGroups);
      if (actual != expected) {
        qWarning("%s", Describe(lines, c).constData());
        QCOMPARE(Decode(actual, byteEncoding), Decode(expected, byteEncoding));
      }
    }
  }

  // The detector's answer is the sorted statistics', however many passes it
  // takes.
  void detectionAgreesWithSortedStatistics() {
    TMessages random(7u);
    for (int round = 0; round < 3000; ++round) {
      const QStringList lines = random.Next();
      const TListDetection expected = SortedDetectList(lines);
      for (qsizetype maxGroups : {qsizetype(0), qsizetype(2), qsizetype(1 << 14)}) {
        TStreamListDetector detector(maxGroups);
        int passes = 0;
        while (detector.NeedsPass()) {
          Feed(Encode(lines, TByteEncoding::Utf8), detector);
          detector.EndPass(TByteEncoding::Utf8);
          QVERIFY(++passes <= 11);
        }
        const TByteListDetection actual = detector.Result();
        QCOMPARE(actual.Detected, expected.Detected);
        QCOMPARE(actual.Dominant, expected.Dominant);
        for (size_t p = 0; p < 5; ++p) {
          QCOMPARE(actual.Pattern[p].ListType, expected.Pattern[p].ListType);
          if (expected.Pattern[p].ListType == ltBulleted)
            QCOMPARE(QString::fromUtf8(actual.Pattern[p].Text), expected.Pattern[p].Text);
        }
      }
    }
  }

  // The byte re-flow puts the words that fit on a line a run at a time:
  // at every width its lines are the editor's, where a run meets a double
  // space, the end of its line, spaces there, a character beyond ASCII or
  // the 64 bytes it looks at.
  void runsOfWordsAsWordByWord_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("double spaces") << QStringList{"aa bb  cc dd", "ee  ff gg hh ii", "jj kk"};
    QTest::newRow("spaces at a line's end") << QStringList{"aa bb cc  ", "dd ee ", "ff"};
    QTest::newRow("characters beyond ASCII") << QStringList{"aa b\u00e9b cc", "\u00e9 dd ee ff", "gg hh\u00fc"};
    QTest::newRow("a line longer than 64 bytes")
        << QStringList{"x", QStringLiteral("ab cd ").repeated(30) + "end", "yy zz"};
    QTest::newRow("a quoted reply") << QStringList{"> aa bb cc", "> dd  ee ff gg", "> hh", "", "ii jj"};
  }
  void runsOfWordsAsWordByWord() {
    QFETCH(QStringList, lines);
    for (const auto encoding : {TByteEncoding::Utf8, TByteEncoding::Latin1})
      for (int width = 2; width <= 80; ++width) {
        TCase c;
        c.settings.WrapWidth = width;
        const QList<QByteArray> expected = Encode(WholeText(lines, c), encoding);
        QCOMPARE(Decode(Streamed(Encode(lines, encoding), c, encoding, 1 << 14), encoding),
                 Decode(expected, encoding));
      }
  }

  // Ties between equally long runs and texts that differ only in case: the
  // bullet is the sorted statistics', from the first group in sorted order.
  void bulletTies_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("case variants interleaved") << QStringList{"The a", "the b", "The c", "the d", "THE e", "x"};
    QTest::newRow("two bullets of equal runs") << QStringList{"- a", "- b", "- c", "* d", "* e", "* f"};
    QTest::newRow("later run of the same length")
        << QStringList{"b x", "b y", "B z", "b w", "b v", "B u", "- 1", "- 2"};
  }
  void bulletTies() {
    QFETCH(QStringList, lines);
    const TListDetection expected = SortedDetectList(lines);
    TStreamListDetector detector(0);
    while (detector.NeedsPass()) {
      Feed(Encode(lines, TByteEncoding::Utf8), detector);
      detector.EndPass(TByteEncoding::Utf8);
    }
    const TByteListDetection actual = detector.Result();
    QCOMPARE(actual.Pattern[0].ListType, expected.Pattern[0].ListType);
    QCOMPARE(QString::fromUtf8(actual.Pattern[0].Text), expected.Pattern[0].Text);
  }

  // A first pass that decides its position also tells, from its vote on
  // the next position, when that one can have no type: quoted prose costs
  // one pass. The answer stays the sorted statistics', also where a bullet's
  // case variant is followed by other texts than the bullet itself.
  void passesSavedByTheVote_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("passes");
    QTest::newRow("quoted prose") << QStringList{"> one", "> two", "> three", "plain"} << 1;
    QTest::newRow("nested quotes") << QStringList{"> > one", "> > two", "> > three"} << 2;
    QTest::newRow("numbers with a text after them") << QStringList{"1. one", "2. two", "3. three"} << 2;
    QTest::newRow("a word, without a vote, and a case variant")
        << QStringList{"Note: a", "Note: b", "Note: c", "note x", "Note: d", "Note: e", "Note: f"} << 3;
    QTest::newRow("numbers, then letters") << QStringList{"1 a", "1 b", "1 c", "2 x", "2 y", "2 z"} << 2;
  }
  void passesSavedByTheVote() {
    QFETCH(QStringList, lines);
    QFETCH(int, passes);
    TStreamListDetector detector;
    int passesTaken = 0;
    while (detector.NeedsPass()) {
      Feed(Encode(lines, TByteEncoding::Utf8), detector);
      detector.EndPass(TByteEncoding::Utf8);
      ++passesTaken;
    }
    const TByteListDetection actual = detector.Result();
    const TListDetection expected = SortedDetectList(lines);
    for (size_t p = 0; p < 5; ++p) {
      QCOMPARE(actual.Pattern[p].ListType, expected.Pattern[p].ListType);
      if (expected.Pattern[p].ListType == ltBulleted)
        QCOMPARE(QString::fromUtf8(actual.Pattern[p].Text), expected.Pattern[p].Text);
    }
    QCOMPARE(passesTaken, passes);
  }

  // The UTF-8 test decides between UTF-8 and Latin-1 as the editor's decoder.
  void utf8AsTheDecoderJudges() {
    QRandomGenerator random(99u);
    static const QByteArray interesting("\x00\x7f\x80\xbf\xc0\xc1\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\xff\xa0\x9f\x8f\x90",
                                        19);
    for (int round = 0; round < 20000; ++round) {
      QByteArray bytes;
      const int size = int(random.bounded(8u));
      for (int i = 0; i < size; ++i)
        bytes += random.bounded(2u) ? char(random.bounded(256u)) : interesting[int(random.bounded(19u))];
      QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString text = decoder.decode(bytes);
      QVERIFY2(IsUtf8(bytes) == !decoder.hasError(), bytes.toHex().constData());
      if (IsUtf8(bytes))
        QCOMPARE(Utf16Width(bytes, TByteEncoding::Utf8), text.size());
    }
  }

  // Stages that join or hold back lines hand them on at Finish, once: the
  // last blank line of a run stays, and its spaces join the words.
  void finishReachesTheEnd() {
    const QList<TStripOp> ops = {TStripOp::DoubleBlankLines, TStripOp::CarriageReturns};
    TCollect out;
    TStripChain chain(ops, out);
    Feed({"one", "", "  ", "two"}, chain);
    QCOMPARE(out.lines, QList<QByteArray>({"one  two"}));
    QCOMPARE(Decode(out.lines, TByteEncoding::Utf8), ApplyStripOps(ops, {"one", "", "  ", "two"}));
    QCOMPARE(out.finished, 1);
  }
};

QTEST_GUILESS_MAIN(TestStream)
#include "tst_stream.moc"
