/*
 * Checks the line-stripping operations against fixed rows and against the step-by-step reference
 * functions from NaiveStripping.h. ApplyStripOp is tried one operation at a time. StripCRLFs and
 * StripDoubleSpaces are tried at their edges, and TBreakStripper is fed the same text in random
 * pieces. Random input comes from two fixed seeds, so every run sees the same cases. The last
 * slots check the order SelectedStripOps returns and run whole selections over the sample message
 * and a short quoted text.
 */
#include "NaiveStripping.h"
#include "SampleMessage.h"
#include "StrFcns.h"
#include "StripRules.h"
#include "Stripping.h"
#include "TextModel.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Returns 0 to maxLength characters, since bounded(maxLength + 1) includes maxLength itself. The
// characters are drawn from space, '>', 'a', tab, CR and LF, so CR LF pairs, lone breaks, quote
// marks and space runs turn up often.
QString RandomText(QRandomGenerator& random, int maxLength) {
  static const QString alphabet = QStringLiteral(" >a\t\r\n");
  QString text;
  for (int n = random.bounded(maxLength + 1); n > 0; --n)
    text += alphabet[random.bounded(int(alphabet.size()))];
  return text;
}

// Returns 0 to 8 lines, since bounded(9) excludes 9. Lines come from empty, one- and two-space,
// letter, tab-only and quoted pieces, so runs of blank lines with mixed spacing are common.
QStringList RandomLines(QRandomGenerator& random) {
  static const QStringList pieces = {"", " ", "  ", "a", "\t", "> a"};
  QStringList lines;
  for (int n = random.bounded(9); n > 0; --n)
    lines << pieces[random.bounded(int(pieces.size()))];
  return lines;
}

}  // namespace

class TestStripping : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each row pairs an operation with its input lines and the lines it must return. For LeadingGTs,
  // ">> > facilitate" loses the spaces before the quote, the '>' marks and the spaces between
  // them, but keeps the one space after the last mark. A tab before the quote, or a letter before
  // a '>', stops it.
  void operation_data() {
    QTest::addColumn<TStripOp>("op");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    using L = QStringList;
    const auto gt = TStripOp::LeadingGTs;
    QTest::newRow("quote run keeps spaces after it") << gt << L{">> > facilitate"} << L{" facilitate"};
    QTest::newRow("single quote mark") << gt << L{">that"} << L{"that"};
    QTest::newRow("quote marks only") << gt << L{">> >"} << L{""};
    QTest::newRow("spaces before the quote") << gt << L{"  >x"} << L{"x"};
    QTest::newRow("spaces only") << gt << L{"   "} << L{"   "};
    QTest::newRow("tab before the quote") << gt << L{"\t>x"} << L{"\t>x"};
    QTest::newRow("quote after a letter") << gt << L{"a > b"} << L{"a > b"};

    // BlankLines drops lines made only of spaces, empty ones included; a tab-only line counts as
    // content.
    const auto bl = TStripOp::BlankLines;
    QTest::newRow("blank lines with spaces") << bl << L{"a", "  ", "", "b", " "} << L{"a", "b"};
    QTest::newRow("tab line is not blank") << bl << L{"\t"} << L{"\t"};

    // A run of two or more blank lines shrinks to its last line, spaces and all: "", " ", "  "
    // between a and b leaves "  ". A single blank line between other lines is kept.
    const auto dbl = TStripOp::DoubleBlankLines;
    QTest::newRow("run shrinks to its last line") << dbl << L{"", "  ", ""} << L{""};
    QTest::newRow("last line keeps its spaces") << dbl << L{"a", "", " ", "  ", "b"} << L{"a", "  ", "b"};
    QTest::newRow("single blank lines stay") << dbl << L{"", "a", " ", "b", ""} << L{"", "a", " ", "b", ""};

    // LeadingSpaces stops at the first tab and empties a spaces-only line, while TrailingSpaces
    // removes tabs as well as spaces.
    QTest::newRow("leading spaces, not tabs") << TStripOp::LeadingSpaces << L{"  \tx ", "   "} << L{"\tx ", ""};
    QTest::newRow("trailing spaces and tabs") << TStripOp::TrailingSpaces << L{" x \t \t", " \t"} << L{" x", ""};

    // Every run of two or more spaces becomes one, wherever it sits; eight indent spaces become
    // one, and tabs are neither collapsed nor merged with a neighbouring space.
    const auto ds = TStripOp::DoubleSpaces;
    QTest::newRow("eight-space indent") << ds << L{"        indented"} << L{" indented"};
    QTest::newRow("runs inside, tabs untouched") << ds << L{"a  b   c\t\t d  "} << L{"a b c\t\t d "};

    // CarriageReturns folds the scope into one line. A trailing space is not doubled at the join,
    // and "one", "  two" gives two spaces between the words. Input of only blank lines, or no
    // lines at all, yields an empty list.
    const auto cr = TStripOp::CarriageReturns;
    QTest::newRow("blank line between words") << cr << L{"one", "", "two"} << L{"one two"};
    QTest::newRow("space before the break") << cr << L{"one ", "two"} << L{"one two"};
    QTest::newRow("indent after the break") << cr << L{"one", "  two"} << L{"one  two"};
    QTest::newRow("blank lines only") << cr << L{"", ""} << L{};
    QTest::newRow("empty scope") << cr << L{} << L{};
  }
  void operation() {
    QFETCH(TStripOp, op);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // QCOMPARE on QStringList tells an empty list from a list holding one empty string, which the
    // "quote marks only" and "blank lines only" rows depend on.
    QCOMPARE(ApplyStripOp(op, lines), expected);
  }

  void textFunctionsAtTheirEdges() {
    // The final break of a text never gets a space, nor a break with a
    // single character after it.
    QCOMPARE(StripCRLFs("a\r\nb"), QStringLiteral("ab"));
    QCOMPARE(StripCRLFs("a\r\nbc"), QStringLiteral("a bc"));
    // A break at the very start vanishes like the final one, leaving "ab" with no space.
    QCOMPARE(StripCRLFs("\r\nab\r\n"), QStringLiteral("ab"));
    // Lone breaks are not line breaks here, but deleting a CR LF can join
    // a CR and an LF into one, unless a space goes between them.
    QCOMPARE(StripCRLFs("a\rb\nc"), QStringLiteral("a\rb\nc"));
    // Deleting the middle CR LF of "\r\r\n\n" leaves a CR next to an LF; the empty result shows
    // that new pair is removed too.
    QCOMPARE(StripCRLFs("\r\r\n\n"), QString());
    // Here a space goes between the leftover CR and LF, so they stay as two lone breaks: "a\r
    // \nbc".
    QCOMPARE(StripCRLFs("a\r\r\n\nbc"), QStringLiteral("a\r \nbc"));
    // Space runs on both sides of the CR LF collapse to one space each, and the break itself is
    // kept.
    QCOMPARE(StripDoubleSpaces("  a  \r\n  b"), QStringLiteral(" a \r\n b"));
  }

  void agreesWithTheStepByStepRules() {
    // The fixed seed makes each of the 20000 rounds repeat exactly, so a failing case can be
    // rerun.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20000; ++round) {
      const QString text = RandomText(random, 14);
      QCOMPARE(StripCRLFs(text), NaiveCRLFs(text));
      QCOMPARE(StripDoubleSpaces(text), NaiveDoubleSpaces(text));
      const QStringList lines = RandomLines(random);
      // Random lines go through DoubleBlankLines, and each line of the random text is checked
      // alone with LeadingGTs against the reference.
      QCOMPARE(ApplyStripOp(TStripOp::DoubleBlankLines, lines), NaiveDoubleBlankLines(lines));
      for (const QString& line : SplitLines(text))
        QCOMPARE(ApplyStripOp(TStripOp::LeadingGTs, {line}), QStringList{NaiveLeadingGTs(line)});
    }
  }

  // The pass that deletes line breaks takes a text in pieces, as the line
  // stages hand it on, however the pieces cut it: a CR LF split between
  // two, or a piece too short to tell whether a space goes in.
  void breaksStrippedInPieces() {
    QRandomGenerator random(20250101);
    for (int round = 0; round < 20000; ++round) {
      const QString text = RandomText(random, 14);
      // The stripper keeps state between Put calls, so a CR at the end of one piece can pair with
      // an LF at the start of the next; Finish returns the whole result.
      StripRules::TBreakStripper<char16_t> stripper;
      for (qsizetype at = 0; at < text.size();) {
        // The length can be 0, so empty pieces are fed too; the loop still ends, because any
        // non-zero length moves at forward. An empty text feeds nothing, and Finish alone must
        // match NaiveCRLFs("").
        const qsizetype length = random.bounded(int(text.size() - at) + 1);
        stripper.Put(StripRules::Units(QStringView(text).mid(at, length)));
        at += length;
      }
      QCOMPARE(stripper.Finish(), NaiveCRLFs(text));
    }
  }

  // With an empty selection, five operations come back in a fixed order; BlankLines and
  // CarriageReturns are absent.
  void selectionOrder() {
    using enum TStripOp;
    QCOMPARE(SelectedStripOps({}),
             QList<TStripOp>({LeadingGTs, DoubleBlankLines, LeadingSpaces, TrailingSpaces, DoubleSpaces}));
    // The first seven fields set and the eighth clear add BlankLines after DoubleBlankLines and
    // CarriageReturns at the end. Setting preserveBlankLines then takes BlankLines out again.
    TStripSelection all{true, true, true, true, true, true, true, false};
    QCOMPARE(SelectedStripOps(all), QList<TStripOp>({LeadingGTs, DoubleBlankLines, BlankLines, LeadingSpaces,
                                                     TrailingSpaces, DoubleSpaces, CarriageReturns}));
    all.preserveBlankLines = true;
    QVERIFY(!SelectedStripOps(all).contains(BlankLines));
  }

  void sampleMessageWithDefaultSelection() {
    const QStringList expected = {
        "Quillsweep is a utility designed to", "facilitate the cleaning of messy email and",
        "newsgroup messages. If you've ever received", "email", "that has been forwarded from person to person",
        "numerous times, or if you've ever read a", "newsgroup message that has been chopped up by",
        "numerous responses, you're probably familiar", "with", "the unsightly (and nearly unreadable) mess",
        "that", "accumulates as words at the end of lines of", "text",
        "get pushed too far to the right and are word", "wrapped improperly.", "",
        "This program is designed to help you", "clean", "up", "the mess with just a few mouse clicks. To see",
        "how", "it works, click 'Word Wrap' (in the tool", "panel", "to",
        "the left) and then click the 'Apply' button.", "For", "detailed instructions, check out the",
        "tutorials", "in", "the online help.", ""};
    // The expected lines come from the sample message under the default selection. Short lines
    // such as "email" and "with" show that these operations do not rejoin lines.
    QCOMPARE(ApplyStripOps(SelectedStripOps({}), SplitLines(SampleMessage())), expected);
  }

  void preserveBlankLinesKeepsSingleBlankLines() {
    const QStringList lines = {"> a", ">", "> b", "", "  ", "c"};
    TStripSelection selection;
    selection.blankLines = true;
    selection.preserveBlankLines = true;
    // Kept blank lines: the bare ">" becomes an empty line, and the "", "  " run shrinks to "  ",
    // which the space operations then empty. Without preserveBlankLines, every blank line goes.
    QCOMPARE(ApplyStripOps(SelectedStripOps(selection), lines), QStringList({"a", "", "b", "", "c"}));
    selection.preserveBlankLines = false;
    QCOMPARE(ApplyStripOps(SelectedStripOps(selection), lines), QStringList({"a", "b", "c"}));
  }
};

// QTEST_GUILESS_MAIN starts a QCoreApplication and runs every private slot of the class.
QTEST_GUILESS_MAIN(TestStripping)
#include "tst_stripping.moc"
