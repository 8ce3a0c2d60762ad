/*
 * Tests the quote-aware re-flow. They cover the parsing of quote prefixes, the re-flow of each
 * quote depth on its own, and the soft-break flags and prefixes recorded for every output line.
 * They also cover the list question inside a quoted block, measurement with a variable pitch, the
 * writer and joiner for flowed text, and the line-at-a-time re-flow. Data-driven slots pair a
 * `_data` table with a body that fetches its columns. Every re-flow is measured with `Chars`, and
 * a re-flowed text must come back unchanged from a second run.
 */
#include "ByteLines.h"
#include "FlowedText.h"
#include "QuoteReflowUnit.h"

#include <QTest>

namespace {

// Counts UTF-16 code units, so a width here is a count of QChars; "Grüße" measures 5 because all
// its letters lie in the BMP.
int Chars(const QString& s) { return int(s.size()); }

// Only these three fields are set; every other field keeps what a default-constructed
// TReflowSettings holds, which variablePitch changes for FixedPitch.
TReflowSettings Settings(int width, bool preserveBlankLines, bool indentParagraphs = false) {
  TReflowSettings settings;
  settings.WrapWidth = width;
  settings.PreserveBlankLines = preserveBlankLines;
  settings.IndentParagraphs = indentParagraphs;
  return settings;
}

// "1" for a soft break after a line, "0" for a hard one.
QString SoftFlags(const TReflowedText& text) {
  // One character per entry of Soft, so the string is as long as the line list; Soft {true, true,
  // false} gives "110".
  QString flags;
  for (bool soft : text.Soft)
    flags += soft ? u'1' : u'0';
  return flags;
}

// A sink that keeps each line it is handed, decoded from UTF-8, and counts Finish calls so a test
// can check that Finish reached it exactly once.
class TCollect final : public TLineSink {
public:
  void Line(QByteArrayView line) override { Lines << QString::fromUtf8(line); }
  void Finish() override { ++Finished; }
  QStringList Lines;
  int Finished = 0;
};

}  // namespace

class TestQuoteReflow : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A prefix starts only at column 0; spaces between marks belong to it, and so does exactly one
  // space after the last mark, which is why ">    code" keeps three leading spaces in its content.
  void prefix_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("content");
    QTest::newRow("unquoted") << "text > not a quote" << 0 << "text > not a quote";
    QTest::newRow("indented quote mark is not a quote") << " > text" << 0 << " > text";
    QTest::newRow("one level") << "> text" << 1 << "text";
    QTest::newRow("no space after the marks") << ">>text" << 2 << "text";
    QTest::newRow("spaces between marks") << "> > text" << 2 << "text";
    QTest::newRow("trailing space of the run") << "> > " << 2 << "";
    QTest::newRow("only one space is the prefix's") << ">    code" << 1 << "   code";
    QTest::newRow("bare marks") << ">>>" << 3 << "";
  }
  void prefix() {
    QFETCH(QString, line);
    QFETCH(int, depth);
    QFETCH(QString, content);
    // The same line is parsed as a QString and as UTF-8 bytes; every row is ASCII up to its
    // content, so both offsets must be equal.
    const TQuotePrefix prefix = ParseQuotePrefix(line);
    QCOMPARE(prefix.Depth, depth);
    QCOMPARE(line.mid(prefix.ContentStart), content);
    const TQuotePrefix bytes = ParseQuotePrefix(QByteArrayView(line.toUtf8()));
    QCOMPARE(bytes.Depth, depth);
    QCOMPARE(bytes.ContentStart, prefix.ContentStart);
  }

  void reflow_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<QStringList>("expected");
    // A paragraph ends wherever the depth changes, so "top one" and "top three" never join across
    // the deeper lines between them.
    QTest::newRow("three levels interleaved")
        << QStringList{"> top one", "> top two", ">> mid one", ">>> deep one", ">>> deep two", ">> mid two",
                       "> top three"}
        << 30 << false
        << QStringList{"> top one top two", ">> mid one", ">>> deep one deep two", ">> mid two", "> top three"};
    QTest::newRow("a level appears, disappears and comes back")
        << QStringList{"> quoted a", ">> inner b", "> quoted c", "> quoted d"} << 30 << false
        << QStringList{"> quoted a", ">> inner b", "> quoted c quoted d"};
    // The prefix counts against the width: ">>> one two three four five" is 27 characters, and "
    // six" would make it 31, over 30; "> first level words go here" is 27 as well.
    QTest::newRow("each level to the width less its prefix")
        << QStringList{">>> one two three four five six seven eight", "> first level words go here and wrap"}
        << 30 << false
        << QStringList{">>> one two three four five", ">>> six seven eight", "> first level words go here",
                       "> and wrap"};
    // Marks with or without spaces between them give the same depth, so all four lines are one
    // depth-2 paragraph written behind the joined prefix ">>".
    QTest::newRow("mixed > > and >> prefixes")
        << QStringList{"> > one two", ">> three", "> >four", ">  > five"} << 30 << false
        << QStringList{">> one two three four five"};
    QTest::newRow("quoted blank line between paragraphs, preserved")
        << QStringList{"> para one", ">", "> para two", "> > x", "> > ", "> > y"} << 30 << true
        << QStringList{"> para one", ">", "> para two", ">> x", ">>", ">> y"};
    QTest::newRow("quoted blank line between paragraphs, merged")
        << QStringList{"> para one", ">", "> para two"} << 30 << false << QStringList{"> para one para two"};
    // The empty line and the line of spaces become one "", and the quoted line of spaces becomes
    // the bare ">" where the depth changes back to 1.
    QTest::newRow("blank lines at a change of depth stay, one of a run")
        << QStringList{"> quoted", "", "     ", "reply one", "reply two", ">     ", "> after"} << 30 << false
        << QStringList{"> quoted", "", "reply one reply two", ">", "> after"};
    // From the "-- " line on, every line is copied unchanged, double spaces, a quote mark and
    // leading spaces included.
    QTest::newRow("signature kept to the end")
        << QStringList{"Thanks for", "the help.", "", "-- ", "Ann  Example", "> not re-flowed", "  www.example.org"}
        << 30 << false
        << QStringList{"Thanks for the help.", "", "-- ", "Ann  Example", "> not re-flowed", "  www.example.org"};
    // A quoted signature runs only to the end of its quoted block, so the unquoted lines after it
    // are re-flowed again into "reply text".
    QTest::newRow("quoted signature kept to the end of its block")
        << QStringList{"> quoted text", "> more", "> -- ", "> Bob   Sig", "> his  motto", "reply", "text"} << 30
        << false << QStringList{"> quoted text more", "> -- ", "> Bob   Sig", "> his  motto", "reply text"};
    // A token longer than the width gets a line of its own, and the words before and after it do
    // not join across it.
    QTest::newRow("long URL kept, paragraph broken around it")
        << QStringList{"> see the page", "> https://example.org/a/very/long/path/to/a/page", "> for details"}
        << 30 << false
        << QStringList{"> see the page", "> https://example.org/a/very/long/path/to/a/page", "> for details"};
    QTest::newRow("a short word alone is prose") << QStringList{"> see", "> x.org", "> now"} << 30 << false
                                                 << QStringList{"> see x.org now"};
    QTest::newRow("indented and tabbed lines kept")
        << QStringList{"> try this:", ">     make  install", "> and see", "\tcode", "    more code", "text"} << 30
        << false << QStringList{"> try this:", ">     make  install", "> and see", "\tcode", "    more code", "text"};
    QTest::newRow("kept lines behind the normalised prefix")
        << QStringList{"> > see", "> > https://example.org/a/very/long/path/to/a/page", "> >     code  ", "> > -- ",
                       "> >  Bob", "> > "}
        << 30 << false
        << QStringList{">> see", ">> https://example.org/a/very/long/path/to/a/page", ">>     code  ", ">> -- ",
                       ">>  Bob", ">>"};
    QTest::newRow("blank line before a kept line stays")
        << QStringList{"> words", ">", ">     code", ">", "> words"} << 30 << false
        << QStringList{"> words", ">", ">     code", ">", "> words"};
    // Width is counted in characters, not UTF-8 bytes: "> Grüße aus Köln und" would be 20
    // characters, and these rows fit a line only while it plus one following space stays within
    // the width.
    QTest::newRow("UTF-8 counted in characters")
        << QStringList{"> Grüße aus Köln und schöne Grüße"} << 20 << false
        << QStringList{"> Grüße aus Köln", "> und schöne Grüße"};
    // The 15 marks and their space take 16 of the 20 columns, yet the content still gets 10: "aaaa
    // bbbb" with its space is 10, and adding "cccc" would pass that.
    QTest::newRow("a deep quote keeps 10 characters")
        << QStringList{QString(15, u'>') + " aaaa bbbb cccc"} << 20 << false
        << QStringList{QString(15, u'>') + " aaaa bbbb", QString(15, u'>') + " cccc"};
    QTest::newRow("prefix without a space normalised") << QStringList{">text", ">more"} << 30 << false
                                                       << QStringList{"> text more"};
    QTest::newRow("empty scope") << QStringList() << 30 << false << QStringList();
    // No word changes and no line moves to another level.
    QTest::newRow("a > word stays at the end of the line before")
        << QStringList{"> internationalisation > internationalisation"} << 24 << false
        << QStringList{"> internationalisation >", "> internationalisation"};
    // ">b" at the start of an unquoted line would read as a quote, so it stays behind the
    // 20-letter word, giving a 23-character line over the width of 22.
    QTest::newRow("a >b word never starts an unquoted line")
        << QStringList{"internationalisation >b internationalisation"} << 22 << false
        << QStringList{"internationalisation >b", "internationalisation"};
    QTest::newRow("a line that starts with > after spaces is kept")
        << QStringList{"text", "  > not a quote", "more"} << 30 << false
        << QStringList{"text", "  > not a quote", "more"};
    // Trailing spaces are dropped when lines join, so the words are separated by one space each.
    QTest::newRow("trailing spaces are not words")
        << QStringList{"> one ", "> two  ", "> three"} << 30 << false << QStringList{"> one two three"};
    QTest::newRow("trailing spaces make no blank line")
        << QStringList{"abcd abcd abcd abcd ", "> a a a a a a a a a "} << 20 << false
        << QStringList{"abcd abcd abcd abcd", "> a a a a a a a a a"};
    QTest::newRow("trailing spaces move nothing to the next line")
        << QStringList{"abcdefghi abcdefghi ", "next"} << 20 << false << QStringList{"abcdefghi abcdefghi", "next"};
    // With no confirm callback, "1." is part of its word; each 16-character token behind "> " fits
    // alone, and no two fit together in 20.
    QTest::newRow("a rejected bullet stays with its word")
        << QStringList{"> 1.aaaaaaaaaaaaaa", "> 2.bbbbbbbbbbbbbb", "> 3.cccccccccccccc"} << 20 << false
        << QStringList{"> 1.aaaaaaaaaaaaaa", "> 2.bbbbbbbbbbbbbb", "> 3.cccccccccccccc"};
    // "--" is never left alone on a line, where it could pass for a signature separator; it stays
    // after the long word. The second input line is not "-- " itself, so it re-flows like prose.
    QTest::newRow("-- never stands alone on a line")
        << QStringList{"internationalisation -- internationalisation", "-- internationalisation x"} << 21 << false
        << QStringList{"internationalisation --", "internationalisation --", "internationalisation", "x"};
  }
  void reflow() {
    QFETCH(QStringList, lines);
    QFETCH(int, width);
    QFETCH(bool, preserve);
    QFETCH(QStringList, expected);
    // An empty confirm callback asks no list question; Soft must run parallel to Lines, and
    // re-flowing the result must give it back unchanged.
    const TReflowedText text = QuoteReflow(lines, Settings(width, preserve), Chars, {});
    QCOMPARE(text.Lines, expected);
    QCOMPARE(text.Soft.size(), text.Lines.size());
    // A second run changes nothing.
    QCOMPARE(QuoteReflow(text.Lines, Settings(width, preserve), Chars, {}).Lines, expected);
  }

  // The soft breaks are the ones inside a re-flowed paragraph.
  void softBreaks_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QString>("flags");
    QTest::newRow("wrapped paragraph") << QStringList{"> one two three four five six seven eight nine"} << false
                                       << "110";
    // "> one two three four" with a following space is 21, over 20, so the first paragraph takes
    // two lines with one soft break; the quoted blank line, "> x" and the change of depth all end
    // in hard breaks.
    QTest::newRow("paragraphs and levels")
        << QStringList{"> one two three four five six", ">", "> x", ">> y z"} << false << "10000";
    QTest::newRow("URL in a paragraph") << QStringList{"> see", "> https://example.org/a/long/path", "> more words"}
                                        << false << "000";
    // The indented first line wraps into two lines with one soft break; the break before the blank
    // line, the blank line itself and "eight" are hard.
    QTest::newRow("indented first line") << QStringList{"one two three four five six seven", "", "eight"} << true
                                         << "1000";
    QTest::newRow("signature") << QStringList{"a b", "-- ", "c d"} << false << "000";
  }
  void softBreaks() {
    QFETCH(QStringList, lines);
    QFETCH(bool, indent);
    QFETCH(QString, flags);
    QCOMPARE(SoftFlags(QuoteReflow(lines, Settings(20, true, indent), Chars, {})), flags);
  }

  // The depth a line was written at, and where its content starts.
  void prefixesOfTheLines() {
    // PreserveBlankLines is on, so the quoted blank line survives; ">dd" stays at the end of its
    // line, and "> > sig" comes after the signature separator, so it keeps its written prefix.
    const TReflowedText text =
        QuoteReflow({"> aaaa bbbb cccc >dd eeee", ">", "-- ", "> > sig"}, Settings(20, true), Chars, {});
    QCOMPARE(text.Lines, (QStringList{"> aaaa bbbb cccc >dd", "> eeee", ">", "-- ", "> > sig"}));
    QList<int> depths, starts;
    for (const TQuotePrefix& prefix : text.Prefixes) {
      depths << prefix.Depth;
      starts << int(prefix.ContentStart);
    }
    // Depth and ContentStart describe each output line as written: "> eeee" starts at 2, the bare
    // ">" at 1, the separator at 0 with no depth, and "> > sig" at 4.
    QCOMPARE(depths, (QList<int>{1, 1, 1, 0, 2}));
    QCOMPARE(starts, (QList<int>{2, 2, 1, 0, 4}));
  }

  // A list in a quoted block: asked once, items on their own lines behind
  // the prefix, every break hard.
  void listInAQuotedBlock() {
    int calls = 0;
    // The answer accepts the list, asks for a blank line between items and an indent of 3. The
    // counter shows that the block is asked about once, not once per item.
    const TListConfirm yes = [&](TTokens& stream, const TListDetection&) {
      ++calls;
      PadBullets(stream, Chars);
      return TListAnswer{true, true, 3};
    };
    const QStringList lines{"> Steps:", "> 1. unpack the archive into a folder", "> 2. run the installer",
                            "> 3. restart", "", "Done."};
    const TReflowedText text = QuoteReflow(lines, Settings(30, false), Chars, yes);
    QCOMPARE(calls, 1);
    // Each continuation line is the prefix "> " plus the 3-space indent, and each item is set
    // apart by a bare ">" line; the unquoted "Done." is outside the block.
    QCOMPARE(text.Lines, (QStringList{"> Steps:", ">", "> 1. unpack the archive into", ">    a folder", ">",
                                      "> 2. run the installer", ">", "> 3. restart", "", "Done."}));
    QVERIFY(!text.Soft.contains(true));
    // Answered No, the items flow together.
    const TListConfirm no = [](TTokens&, const TListDetection&) { return TListAnswer(); };
    QCOMPARE(QuoteReflow(lines, Settings(30, false), Chars, no).Lines.first(), "> Steps: 1. unpack the");
  }

  // With a variable pitch the prefix is measured with the text.
  void variablePitch() {
    // Every character counts 2, the prefix included; the limit is 20 widths of "x", which is 40
    // here. ">> one two three" with its space is 34, and adding " four" would make 44.
    const TTextWidth doubleWidth = [](const QString& s) { return int(2 * s.size()); };
    TReflowSettings settings = Settings(20, false);
    settings.FixedPitch = false;
    const TReflowedText text = QuoteReflow({">> one two three four five six"}, settings, doubleWidth, {});
    QCOMPARE(text.Lines, (QStringList{">> one two three", ">> four five six"}));
    // With FixedPitch off, an empty width function makes QuoteReflow throw instead of measuring.
    QVERIFY_THROWS_EXCEPTION(std::exception, QuoteReflow({"a"}, settings, TTextWidth(), {}));
  }

  // Soft lines end in exactly one space and hard lines lose their trailing spaces. A line starting
  // with "From" or a space, once any prefix is removed, gets one space stuffed in front, and quote
  // marks are joined without spaces.
  void flowedWriter_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hard line loses trailing spaces") << "text  " << false << "text";
    QTest::newRow("soft line ends in one space") << "text  " << true << "text ";
    QTest::newRow("From stuffed") << "From here" << false << " From here";
    QTest::newRow("leading space stuffed") << " indented" << false << "  indented";
    QTest::newRow("quote marks joined") << "> > text" << true << ">> text ";
    QTest::newRow("empty quoted line") << "> > " << false << ">>";
    QTest::newRow("quoted From not stuffed") << "> From me" << false << "> From me";
    QTest::newRow("signature separator") << "-- " << false << "-- ";
    QTest::newRow("quoted signature separator") << "> -- " << false << "> -- ";
    QTest::newRow("UTF-8 passes") << "Grüße " << true << "Grüße ";
    // "> --" with a space added would become a quoted signature separator, so this line stays hard
    // even when asked to be soft.
    QTest::newRow("soft -- stays hard") << "> --" << true << "> --";
    QTest::newRow("soft From stuffed") << "From" << true << " From ";
  }
  void flowedWriter() {
    QFETCH(QString, line);
    QFETCH(bool, soft);
    QFETCH(QString, expected);
    TCollect collect;
    TFlowedWriter writer(collect);
    const QByteArray bytes = line.toUtf8();
    // A soft line goes through Write with its parsed prefix and a soft flag; a hard line goes
    // through the sink interface's Line.
    soft ? writer.Write(bytes, ParseQuotePrefix(QByteArrayView(bytes)), true) : writer.Line(bytes);
    writer.Finish();
    QCOMPARE(collect.Lines, QStringList{expected});
    QCOMPARE(collect.Finished, 1);
  }

  // Joining reverses the writer: a line ending in a space joins the next line at the same depth,
  // and one stuffed leading space is removed.
  void flowedJoin_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("soft breaks joined") << QStringList{"one ", "two ", "three", "four"}
                                        << QStringList{"one two three", "four"};
    QTest::newRow("stuffing removed") << QStringList{" From here", "  indented"}
                                      << QStringList{"From here", " indented"};
    QTest::newRow("each depth on its own") << QStringList{">> a ", ">> b", "> c ", ">d"}
                                           << QStringList{">> a b", "> c d"};
    // The soft line stays as written, trailing space and all, because the next line is at another
    // depth.
    QTest::newRow("soft break before another depth is hard") << QStringList{"> a ", ">> b"}
                                                             << QStringList{"> a ", ">> b"};
    QTest::newRow("signature separator is never soft") << QStringList{"bye ", "-- ", "Ann"}
                                                       << QStringList{"bye ", "-- ", "Ann"};
    QTest::newRow("empty quoted line") << QStringList{">", "> x"} << QStringList{">", "> x"};
    QTest::newRow("soft break at the end") << QStringList{"a "} << QStringList{"a "};
    // The trailing space is kept as the separator between the joined words instead of being
    // deleted.
    QTest::newRow("DelSp=no keeps the space") << QStringList{"Grüße, ", "Ann"} << QStringList{"Grüße, Ann"};
  }
  void flowedJoin() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    TCollect collect;
    TFlowedJoin join(collect);
    for (const QString& line : lines)
      join.Line(line.toUtf8());
    join.Finish();
    QCOMPARE(collect.Lines, expected);
    QCOMPARE(collect.Finished, 1);
  }

  // Fed a line at a time, as the filter feeds it, each block goes out once
  // the next begins, and the signature line by line: only the run of prose
  // being gathered is held. The lines are the whole-text call's.
  void linesGoOutAsTheyAreDone() {
    // Width 20 lets ">> aaaa bbbb cccc" fit one line. The counts in done trace the flushes: a line
    // goes out when the next line's depth ends its block, while the signature and the lines after
    // it pass straight through.
    const QStringList lines{"> > aaaa bbbb", "> > cccc", "> dddd", "eeee ffff", "-- ", "Ann", "> quoted"};
    QStringList out;
    TQuoteReflowLines reflow(Settings(20, true), Chars, {},
                             [&](const QString& line, bool, const TQuotePrefix&) { out << line; });
    QList<qsizetype> done;
    for (const QString& line : lines) {
      reflow.Line(line);
      done << out.size();
    }
    reflow.Finish();
    // "> dddd" releases the depth-2 block (1), "eeee ffff" releases "> dddd" (2), and "-- "
    // releases the reply and itself (4). Finish adds nothing, since "> quoted" already went out
    // after the signature.
    QCOMPARE(done, (QList<qsizetype>{0, 0, 1, 2, 4, 5, 6}));
    QCOMPARE(out, QuoteReflow(lines, Settings(20, true), Chars, {}).Lines);
  }
};

QTEST_APPLESS_MAIN(TestQuoteReflow)
#include "tst_quotereflow.moc"
