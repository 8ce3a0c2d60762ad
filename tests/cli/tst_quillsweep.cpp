// The filter end to end: the built program on standard input and on files.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// One finished run. status is the exit code, or -1 when the process did not exit normally; out and
// err hold everything it wrote.
struct TRun {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

// How the input reaches the filter: through a pipe (read once, kept in
// memory), as a file named on the command line, or as a file on standard
// input (both read again for each pass).
enum class TInputWay { Pipe, FileArgument, FileOnStandardInput };

// Waits at most 60 seconds, then collects whatever the process wrote to each stream.
TRun Finished(QProcess& process) {
  process.waitForFinished(60000);
  TRun run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

// The temporary directory lives until Run returns, which is after the process has finished, so the
// input file outlasts the run. QS_QUILLSWEEP must expand to a string literal, since QStringLiteral
// needs one. A failed write of the input file aborts the whole test program.
TRun Run(const QStringList& arguments, const QByteArray& input = {}, TInputWay way = TInputWay::Pipe) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("input.txt"));
  QStringList all = arguments;
  QProcess process;
  if (way != TInputWay::Pipe) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
      qFatal("cannot write the input file");
    if (way == TInputWay::FileArgument)
      all << path;
    else
      process.setStandardInputFile(path);
  }
  process.start(QStringLiteral(QS_QUILLSWEEP), all);
  if (!process.waitForStarted())
    qFatal("quillsweep did not start");
  // Piped input is written only after the start, and the channel is then closed so the filter sees
  // end of input. Without the close, the run would wait out the 60 seconds.
  if (way == TInputWay::Pipe) {
    process.write(input);
    process.closeWriteChannel();
  }
  return Finished(process);
}

// A command line the shell runs, for what QProcess cannot pass: file names
// that are not UTF-8, output to a full device.
TRun Shell(const QString& script) {
  QProcess process;
  // The argument after the script becomes $0 inside it, so scripts start the built program as
  // "$0".
  process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(QS_QUILLSWEEP)});
  if (!process.waitForStarted())
    qFatal("sh did not start");
  // Closing standard input makes a program that reads it see end of input at once instead of
  // waiting.
  process.closeWriteChannel();
  return Finished(process);
}

QByteArray Fixture(const char* name) {
  // QS_FIXTURES is joined with "/" at compile time, so it too must be a string literal; a missing
  // fixture aborts.
  QFile file(QStringLiteral(QS_FIXTURES "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", name);
  return file.readAll();
}

// The item "10." is one character wider than "1." and "2.", so list rows show how bullets are
// padded: "1.  passport" against "10. maps".
const QByteArray List = "Take along:\n1. passport and the printed tickets\n2. charger\n10. maps\n";

}  // namespace

class TestQuillsweep : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The filter's output for an input and options; nothing on standard error.
  void operations_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // A wrapped line ends with a space; "hello world, hello " is 19 characters, and the next word
    // does not fit in 20.
    QTest::newRow("wrap") << QStringList{"--wrap=20"} << QByteArray("hello world, hello\nworld again\n")
                          << QByteArray("hello world, hello \nworld again \n");
    QTest::newRow("wrap takes a separate value") << QStringList{"--wrap", "20"}
                                                 << QByteArray("hello world, hello\nworld again\n")
                                                 << QByteArray("hello world, hello \nworld again \n");
    // Stripping alone does not wrap: "gt" keeps the space after the last quote mark, "ts" removes
    // trailing spaces, and blank lines stay.
    QTest::newRow("strip alone") << QStringList{"--strip=gt,ts"} << QByteArray("> > a  b  \n\n\n>c\n")
                                 << QByteArray(" a  b\n\n\nc\n");
    QTest::newRow("strip runs in its own order") << QStringList{"--strip=bl,dbl"} << QByteArray("a\n \n\nb\n")
                                                 << QByteArray("a\nb\n");
    QTest::newRow("preserved blank lines survive blank-line stripping")
        << QStringList{"--strip=bl", "--preserve-blank-lines"} << QByteArray("a\n\nb\n") << QByteArray("a\n\nb\n");
    QTest::newRow("no stripping unless asked") << QStringList{"--wrap=20"} << QByteArray(">a  \n")
                                               << QByteArray(">a  \n");
    QTest::newRow("carriage returns") << QStringList{"--strip=cr"} << QByteArray("one\n\ntwo\n")
                                      << QByteArray("one two\n");
    // "gt" names '>' as the indent character. Depth 3 gives ">>>", followed by a pad space, and a
    // blank line comes before the text by default.
    QTest::newRow("indent with defaults") << QStringList{"--indent=gt", "--depth=3"} << QByteArray("hello world\n")
                                          << QByteArray("\n>>> hello world \n");
    QTest::newRow("indent without pad or blank line")
        << QStringList{"--indent=#", "--depth=2", "--no-pad", "--no-blank-line"} << QByteArray("hello world\n")
        << QByteArray("##hello world \n");
    // The indent counts against the width: "  aaaa bbbb cccc " is 17 characters, and adding "
    // dddd" would pass 20.
    QTest::newRow("indent width") << QStringList{"--indent=space", "--wrap=20", "--no-blank-line"}
                                  << QByteArray("aaaa bbbb cccc dddd eeee\n")
                                  << QByteArray("  aaaa bbbb cccc \n  dddd eeee \n");
    // Three blank lines shrink to one, which is indented with four spaces like the paragraphs.
    QTest::newRow("indent paragraphs") << QStringList{"--wrap=20", "--indent-paragraphs", "--preserve-blank-lines"}
                                       << QByteArray("one\n\n\n\ntwo\n") << QByteArray("    one \n    \n    two \n");
    // Without --list, "1." and "2." stay ordinary words and flow into the text.
    QTest::newRow("list answered no by default") << QStringList{"--wrap=20"} << List
                                                 << QByteArray("Take along: 1. \npassport and the \nprinted tickets 2. \n"
                                                               "charger 10. maps \n");
    // Each item becomes its own paragraph after a blank line. Bullets are padded to four columns,
    // and continuation lines hang under the item text.
    QTest::newRow("list answered yes")
        << QStringList{"--wrap=20", "--list=yes"} << List
        << QByteArray("Take along: \n\n1.  passport and \n    the printed \n    tickets \n\n2.  charger \n\n10. maps \n");
    // --list-indent=2 moves continuation lines to two columns, and --no-list-blank-line drops the
    // blank lines between items.
    QTest::newRow("list with its own indent and no blank lines")
        << QStringList{"--wrap=20", "--list=yes", "--list-indent=2", "--no-list-blank-line"} << List
        << QByteArray("Take along: \n1.  passport and \n  the printed \n  tickets \n2.  charger \n10. maps \n");
    // Each quote level is wrapped apart with its own prefix, and "> > x" comes out as ">> x".
    // Without --flowed no line ends with a space.
    QTest::newRow("quotes") << QStringList{"--quotes", "--wrap=20"}
                            << QByteArray("> one two three four five six seven\n> > x\n")
                            << QByteArray("> one two three\n> four five six\n> seven\n>> x\n");
    // With --flowed a soft break ends with a space, while the last line of a paragraph and the
    // lone line "x" do not.
    QTest::newRow("quotes written flowed") << QStringList{"--quotes", "--wrap=20", "--flowed"}
                                           << QByteArray("> one two three four five six seven\n> > x\n")
                                           << QByteArray("> one two three \n> four five six \n> seven\n>> x\n");
    QTest::newRow("a word starting with > stays on the line before when flowed")
        << QStringList{"--quotes", "--wrap=20", "--flowed"} << QByteArray("> aaaa bbbb cccc >dd eeee\n")
        << QByteArray("> aaaa bbbb cccc >dd \n> eeee\n");
    QTest::newRow("a word starting with > never starts an unquoted line")
        << QStringList{"--quotes", "--wrap=20", "--flowed"} << QByteArray("aaaa bbbb cccc dddd >ee\n")
        << QByteArray("aaaa bbbb cccc dddd >ee\n");
    // A re-flow changes no word and no quote level.
    QTest::newRow("a rejected bullet stays with its word")
        << QStringList{"--wrap=20", "--list=no"} << QByteArray("1.aaaaaaaaaaaaaa\n2.bbbbbbbbbbbbbb\n3.cccccccccccccc\n")
        << QByteArray("1.aaaaaaaaaaaaaa \n2.bbbbbbbbbbbbbb \n3.cccccccccccccc \n");
    QTest::newRow("a rejected bullet stays with its word in quotes")
        << QStringList{"--quotes", "--wrap=20", "--list=no"}
        << QByteArray("> 1.aaaaaaaaaaaaaa\n> 2.bbbbbbbbbbbbbb\n> 3.cccccccccccccc\n")
        << QByteArray("> 1.aaaaaaaaaaaaaa\n> 2.bbbbbbbbbbbbbb\n> 3.cccccccccccccc\n");
    QTest::newRow("a > word never starts a quoted line")
        << QStringList{"--quotes", "--wrap=24"} << QByteArray("> internationalisation > internationalisation\n")
        << QByteArray("> internationalisation >\n> internationalisation\n");
    QTest::newRow("a > word never starts an unquoted line")
        << QStringList{"--quotes", "--wrap=22"} << QByteArray("internationalisation >b internationalisation\n")
        << QByteArray("internationalisation >b\ninternationalisation\n");
    QTest::newRow("a line starting with > after spaces is kept")
        << QStringList{"--quotes", "--wrap=20"} << QByteArray("text\n  > not a quote\n")
        << QByteArray("text\n  > not a quote\n");
    QTest::newRow("trailing spaces are not words")
        << QStringList{"--quotes"} << QByteArray("> one \n> two  \n> three\n") << QByteArray("> one two three\n");
    QTest::newRow("trailing spaces make no blank line")
        << QStringList{"--quotes", "--wrap=20"} << QByteArray("abcd abcd abcd abcd \n> a a a a a a a a a \n")
        << QByteArray("abcd abcd abcd abcd\n> a a a a a a a a a\n");
    QTest::newRow("trailing spaces move nothing to the next line")
        << QStringList{"--quotes", "--wrap=20"} << QByteArray("abcdefghi abcdefghi \nnext\n")
        << QByteArray("abcdefghi abcdefghi\nnext\n");
    QTest::newRow("-- stays on a soft line when flowed")
        << QStringList{"--quotes", "--flowed", "--wrap=21"} << QByteArray("internationalisation -- internationalisation\n")
        << QByteArray("internationalisation -- \ninternationalisation\n");
    QTest::newRow("-- starting a paragraph takes the next word along when flowed")
        << QStringList{"--quotes", "--flowed", "--wrap=21"} << QByteArray("-- internationalisation x\n")
        << QByteArray("-- internationalisation \nx\n");
    // The space added before "From" counts toward the width, which pushes xxxxxxxx to the next
    // line; the first line is 70 characters including that space and the trailing one.
    QTest::newRow("the stuffing of a flowed line counts against the width")
        << QStringList{"--quotes", "--flowed", "--wrap=78"}
        << QByteArray("From abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg xxxxxxxx end\n")
        << QByteArray(" From abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg \nxxxxxxxx end\n");
    // Without a width nothing is re-flowed. Trailing spaces go, a line starting with "From" or a
    // space gets one extra leading space, and "-- " keeps its trailing space.
    QTest::newRow("flowed without a re-flow") << QStringList{"--flowed"}
                                              << QByteArray("From me  \n > > x\n-- \nline  \n")
                                              << QByteArray(" From me\n  > > x\n-- \nline\n");
    // A line ending in a space joins the next one at the same quote level, and the extra space
    // before "From" is removed.
    QTest::newRow("from flowed") << QStringList{"--from-flowed"} << QByteArray("one \ntwo\n> a \n> b\n From x\n")
                                 << QByteArray("one two\n> a b\nFrom x\n");
    QTest::newRow("from flowed before stripping") << QStringList{"--from-flowed", "--strip=gt"}
                                                  << QByteArray(">> a \n>> b\n") << QByteArray(" a b\n");
    QTest::newRow("from flowed before quotes") << QStringList{"--from-flowed", "--quotes", "--wrap=20"}
                                               << QByteArray("> one two \n> three four five six seven eight\n")
                                               << QByteArray("> one two three\n> four five six\n> seven eight\n");
    // With no options, lines pass through unchanged and a final break is added in the input's
    // line-end style.
    QTest::newRow("nothing to do but the line view") << QStringList() << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty input") << QStringList{"--wrap=65"} << QByteArray() << QByteArray();
    QTest::newRow("standard input named -")
        << QStringList{"--wrap=20", "-"} << QByteArray("a  b\n") << QByteArray("a b \n");
    // The output keeps the input's line ends and encoding.
    QTest::newRow("line ends: CR LF as the first break")
        << QStringList() << QByteArray("a\r\nb\nc") << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("line ends: LF as the first break")
        << QStringList() << QByteArray("a\nb\r\nc") << QByteArray("a\nb\nc\n");
    // After a lone CR first, the later CR LF still counts as one break and is written as CR.
    QTest::newRow("line ends: lone CR as the first break")
        << QStringList() << QByteArray("a\rb\r\n") << QByteArray("a\rb\r");
    QTest::newRow("line ends: no break at all") << QStringList() << QByteArray("a") << QByteArray("a\n");
    QTest::newRow("line ends: forced CR LF")
        << QStringList{"--crlf"} << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("line ends: forced LF") << QStringList{"--lf"} << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
    // Bytes that are not valid UTF-8 come back as the same bytes, in the lines joined by the wrap.
    QTest::newRow("encoding: Latin-1 stays Latin-1")
        << QStringList{"--wrap=20"} << QByteArray("caf\xe9  cr\xe8me\r\nbr\xfbl\xe9""e\r\n")
        << QByteArray("caf\xe9 cr\xe8me br\xfbl\xe9""e \r\n");
    QTest::newRow("encoding: UTF-8 stays UTF-8")
        << QStringList{"--wrap=20"} << QByteArray("caf\xc3\xa9  cr\xc3\xa8me\n")
        << QByteArray("caf\xc3\xa9 cr\xc3\xa8me \n");
    QTest::newRow("encoding: Latin-1 unchanged byte for byte")
        << QStringList() << QByteArray("\xa0\xff\xe9\r\n\xd7\r\n") << QByteArray("\xa0\xff\xe9\r\n\xd7\r\n");
    // An indent character outside the Basic Multilingual Plane is repeated whole, twice for depth
    // 2.
    QTest::newRow("encoding: an emoji as the indent character")
        << QStringList{"--indent=\U0001F600", "--depth=2", "--no-blank-line"} << QByteArray("hello\n")
        << QByteArray("\xf0\x9f\x98\x80\xf0\x9f\x98\x80 hello \n");
    // A character made of two code points counts as one indent character and is written whole.
    QTest::newRow("encoding: an emoji of two code points")
        << QStringList{"--indent=\U0001F44D\U0001F3FD", "--no-blank-line"} << QByteArray("hi\n")
        << QByteArray("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd hi \n");
    // An indent the input's 8-bit encoding cannot hold switches the whole output to UTF-8, so the
    // input's own non-ASCII byte comes out as two bytes.
    QTest::newRow("encoding: Latin-1 gaining a character it cannot hold")
        << QStringList{"--indent=\u20ac", "--no-blank-line"} << QByteArray("caf\xe9\n")
        << QByteArray("\xe2\x82\xac caf\xc3\xa9 \n");
  }
  void operations() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // Standard input named "-" comes through the pipe only.
    const QList<TInputWay> ways = arguments.contains(u"-")
                                      ? QList<TInputWay>{TInputWay::Pipe}
                                      : QList<TInputWay>{TInputWay::Pipe, TInputWay::FileArgument,
                                                         TInputWay::FileOnStandardInput};
    for (TInputWay way : ways) {
      const TRun run = Run(arguments, input, way);
      QCOMPARE(run.err, QByteArray());
      QCOMPARE(run.status, 0);
      QCOMPARE(run.out, expected);
    }
  }

  void quotedMessageFromAFile() {
    const TRun run = Run({"--strip=gt,dbl,ls,ts,ds", "--wrap=30", "--preserve-blank-lines",
                          QStringLiteral(QS_FIXTURES "/quoted.txt")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, Fixture("quoted.expected"));
  }

  // Realistic replies through the filter, against files checked by eye.
  void quotedGoldenFiles_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // Shared by the plain and flowed rows, so the two expected files differ only by --flowed.
    const QStringList chain{"--quotes", "--wrap=60", "--preserve-blank-lines"};
    QTest::newRow("reply chain") << "quotes-chain.txt" << chain << "quotes-chain.expected";
    QTest::newRow("reply chain, flowed") << "quotes-chain.txt" << chain + QStringList{"--flowed"}
                                         << "quotes-chain.flowed";
    QTest::newRow("reply with a numbered list")
        << "quotes-list.txt" << QStringList{"--quotes", "--wrap=50", "--preserve-blank-lines", "--list=yes"}
        << "quotes-list.expected";
  }
  void quotedGoldenFiles() {
    QFETCH(QString, input);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // Input is a fixture path on the command line, so these rows never use the pipe.
    const TRun run = Run(arguments + QStringList{QStringLiteral(QS_FIXTURES "/") + input});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, Fixture(qPrintable(expected)));
  }

  // format=flowed output read back joins each paragraph into one line, and
  // re-flowing that gives the same text as before.
  void flowedRoundTrip_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("arguments");
    for (const char* width : {"--wrap=40", "--wrap=72"}) {
      QTest::addRow("reply chain %s", width) << "quotes-chain.txt"
                                             << QStringList{"--quotes", width, "--preserve-blank-lines"};
      QTest::addRow("numbered list %s", width)
          << "quotes-list.txt" << QStringList{"--quotes", width, "--preserve-blank-lines", "--list=yes"};
    }
  }
  void flowedRoundTrip() {
    QFETCH(QString, input);
    QFETCH(QStringList, arguments);
    // Fixtures go in through the pipe; each row makes four runs: plain, flowed, flowed joined
    // back, and the joined text re-flowed.
    const QByteArray text = Fixture(qPrintable(input));
    const TRun plain = Run(arguments, text);
    const TRun flowed = Run(arguments + QStringList{"--flowed"}, text);
    const TRun joined = Run({"--from-flowed"}, flowed.out);
    QCOMPARE(joined.status, 0);
    const QList<QByteArray> flowedLines = flowed.out.split('\n');
    // A soft break is a flowed line ending in a space, except a "-- " line, whose space belongs to
    // the line itself.
    const qsizetype softBreaks = std::count_if(flowedLines.begin(), flowedLines.end(), [](const QByteArray& line) {
      return line.endsWith(' ') && !line.endsWith("-- ");
    });
    // At least one soft break is required; otherwise the next two checks would pass with nothing
    // joined.
    QVERIFY(softBreaks > 0);
    // Joining must remove exactly one line break per soft break, and re-flowing the joined text
    // must give the plain output again.
    QCOMPARE(joined.out.count('\n'), plain.out.count('\n') - softBreaks);
    QCOMPARE(Run(arguments, joined.out).out, plain.out);
  }

  // A NUL byte would cut the text: it is refused, naming where it is, and
  // nothing is written, unless the user asks for the text before it.
  void nulBytes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("refused") << QStringList{"--wrap=20"} << 1 << QByteArray() << QByteArray("NUL byte at offset 5");
    QTest::newRow("stripping refused too") << QStringList{"--strip=ts"} << 1 << QByteArray()
                                           << QByteArray("NUL byte at offset 5");
    QTest::newRow("text before it on request")
        << QStringList{"--wrap=20", "--stop-at-nul"} << 0 << QByteArray("a b c \n") << QByteArray();
  }
  void nulBytes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, message);
    for (TInputWay way : {TInputWay::Pipe, TInputWay::FileArgument, TInputWay::FileOnStandardInput}) {
      // The length 10 is given because the literal holds a NUL; without it QByteArray would stop
      // at the NUL. "a b\nc" fills offsets 0 to 4, so the NUL is at 5. With --stop-at-nul those
      // five bytes wrap to "a b c \n".
      const TRun run = Run(arguments, QByteArray("a b\nc\0d e\n", 10), way);
      QCOMPARE(run.status, status);
      QCOMPARE(run.out, expected);
      QVERIFY2(run.err.contains(message), run.err.constData());
    }
  }

  // An endless device: refused at its first byte, not read into memory.
  void endlessNulDevice() {
    // /dev/zero yields a NUL at offset 0 and never ends. The run finishes only if the filter stops
    // at that first byte; otherwise the 60-second wait in Finished runs out.
    const TRun refused = Run({"--wrap=65", "/dev/zero"});
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.out, QByteArray());
    QVERIFY(refused.err.contains("offset 0"));
    // With --stop-at-nul the text before the NUL is empty, so nothing is written and the status is
    // 0.
    const TRun stopped = Run({"--strip=dbl", "--stop-at-nul", "/dev/zero"});
    QCOMPARE(stopped.status, 0);
    QCOMPARE(stopped.out, QByteArray());
  }

  // UTF-16 and UTF-32 would be cut at their first NUL or split inside
  // characters: refused with a message that says what to do.
  void wideEncodingsRefused_data() {
    QTest::addColumn<QByteArray>("input");
    // Lengths are given because each array holds NUL bytes; each begins with that encoding's byte
    // order mark.
    QTest::newRow("UTF-16 little-endian") << QByteArray("\xff\xfeh\0i\0\n\0", 8);
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xfe\xff\0h\0i\0\n", 8);
    QTest::newRow("UTF-32 little-endian") << QByteArray("\xff\xfe\0\0h\0\0\0", 8);
    QTest::newRow("UTF-32 big-endian") << QByteArray("\0\0\xfe\xff\0\0\0h", 8);
  }
  void wideEncodingsRefused() {
    QFETCH(QByteArray, input);
    for (TInputWay way : {TInputWay::Pipe, TInputWay::FileArgument}) {
      // The message must name both wide encodings and iconv, with nothing written and status 1.
      const TRun run = Run({"--wrap=65"}, input, way);
      QCOMPARE(run.status, 1);
      QCOMPARE(run.out, QByteArray());
      QVERIFY2(run.err.contains("UTF-16 or UTF-32") && run.err.contains("iconv"), run.err.constData());
    }
  }

  // The mark is written once, before the text, however long the output.
  void byteOrderMarkOnce_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unchanged") << QStringList();
    QTest::newRow("stripped") << QStringList{"--strip=gt,ts"};
    QTest::newRow("wrapped") << QStringList{"--wrap=65"};
  }
  void byteOrderMarkOnce() {
    QFETCH(QStringList, arguments);
    // The three bytes of the UTF-8 byte order mark.
    const QByteArray mark("\xef\xbb\xbf");
    // 200000 lines of 14 bytes, plus the mark, come to 2800003 bytes, so the text spans several 1
    // MiB read buffers.
    const QByteArray input = mark + QByteArray("> hello world\n").repeated(200000);
    for (TInputWay way : {TInputWay::Pipe, TInputWay::FileArgument}) {
      const TRun run = Run(arguments, input, way);
      QCOMPARE(run.status, 0);
      QVERIFY(run.out.startsWith(mark));
      QCOMPARE(run.out.count(mark), 1);
      // More than 2000000 bytes out shows that the output covers the repeated lines and not just
      // the mark.
      QVERIFY(run.out.size() > 2000000);
    }
    // A mark with no text after it must come back as just the mark.
    QCOMPARE(Run({}, mark).out, mark);
  }

  // Line breaks that straddle the read buffer's end (1 MiB) split the same
  // lines as anywhere else.
  void breaksAcrossTheReadBuffer_data() {
    QTest::addColumn<QByteArray>("pair");
    QTest::newRow("CR LF split") << QByteArray("\r\n");
    QTest::newRow("lone CR at the end") << QByteArray("\rx");
    QTest::newRow("LF at the start") << QByteArray("x\n");
  }
  void breaksAcrossTheReadBuffer() {
    QFETCH(QByteArray, pair);
    // 1 << 20 is 1048576 bytes, the read buffer size named in the comment above.
    constexpr qsizetype Buffer = 1 << 20;
    // "word " is repeated 209716 times (1048580 bytes) and cut to Buffer - 1 bytes. The pair's
    // first byte is then the buffer's last byte, and its second byte falls in the next buffer.
    QByteArray input = QByteArray("word ").repeated(Buffer / 5 + 1).left(Buffer - 1) + pair + "tail\r\n";
    // Swapping the first six bytes for "lead\r\n" keeps the length, so the pair stays at the
    // boundary, and the text starts with a CR LF.
    input = QByteArray("lead\r\n") + input.mid(6);
    QByteArray expected = input;
    // Forced LF only rewrites breaks: each CR LF, then each remaining lone CR, becomes LF, and
    // every other byte must come out unchanged.
    expected.replace("\r\n", "\n").replace('\r', '\n');
    for (TInputWay way : {TInputWay::Pipe, TInputWay::FileArgument}) {
      const TRun run = Run({"--lf"}, input, way);
      QCOMPARE(run.status, 0);
      QVERIFY(run.out == expected);
    }
  }

  // A name that is not valid UTF-8 opens by its bytes.
  void fileNameOfAnyBytes() {
    QTemporaryDir dir;
    // printf builds the name from an octal escape, so its bytes are not valid UTF-8. The program
    // is then exec'd as "$0" on that name.
    const QString script = QStringLiteral(
        "cd '%1' && name=$(printf 'caf\\351.txt') && printf 'a  b\\n' > \"$name\" && exec \"$0\" --wrap=20 \"$name\"")
                               .arg(dir.path());
    const TRun run = Shell(script);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("a b \n"));
    // A missing file with such a name must be reported with the name's raw bytes inside quotes.
    const TRun missing = Shell(QStringLiteral("cd '%1' && exec \"$0\" \"$(printf 'gone\\351.txt')\"").arg(dir.path()));
    QCOMPARE(missing.status, 1);
    QVERIFY2(missing.err.contains("'gone\xe9.txt'"), missing.err.constData());
  }

  // Output that cannot be written in full fails.
  void fullDisk() {
    // Every write to /dev/full fails, so the filter must exit with status 1 and say it cannot
    // write standard output.
    const TRun run = Shell(QStringLiteral("printf 'hello world\\n' | exec \"$0\" --wrap=20 > /dev/full"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("cannot write standard output"), run.err.constData());
  }

  // The rows bound the width to 20..100, the depth and list indent to at most 20, and the indent
  // to a single character that is not a break, tab or line separator. --flowed with a width needs
  // --quotes, and with two files the second name is the one reported.
  void badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("width too small") << QStringList{"--wrap=19"} << "--wrap";
    QTest::newRow("width too large") << QStringList{"--wrap=101"} << "--wrap";
    QTest::newRow("width not a number") << QStringList{"--wrap=wide"} << "--wrap";
    QTest::newRow("width missing") << QStringList{"--wrap"} << "--wrap";
    QTest::newRow("unknown stripping code") << QStringList{"--strip=gt,tabs"} << "--strip";
    QTest::newRow("empty stripping list") << QStringList{"--strip="} << "--strip";
    QTest::newRow("two indent characters") << QStringList{"--indent=ab"} << "--indent";
    QTest::newRow("indent with a line break") << QStringList{"--indent=\n"} << "--indent";
    QTest::newRow("indent with a tab") << QStringList{"--indent=\t"} << "--indent";
    QTest::newRow("indent with a line separator") << QStringList{"--indent=\u2028"} << "--indent";
    QTest::newRow("indent with two emoji") << QStringList{"--indent=\U0001F600\U0001F600"} << "--indent";
    QTest::newRow("depth too large") << QStringList{"--indent=gt", "--depth=21"} << "--depth";
    QTest::newRow("list neither yes nor no") << QStringList{"--list=maybe"} << "--list";
    QTest::newRow("list indent too large") << QStringList{"--list=yes", "--list-indent=21"} << "--list-indent";
    QTest::newRow("both line ends") << QStringList{"--crlf", "--lf"} << "--lf";
    QTest::newRow("flag with a value") << QStringList{"--lf=yes"} << "--lf";
    QTest::newRow("quotes with indent") << QStringList{"--quotes", "--indent=gt"} << "--indent";
    QTest::newRow("flowed with a plain wrap") << QStringList{"--flowed", "--wrap=30"} << "--quotes";
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "b.txt";
  }
  void badArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    // Every bad command line must give status 2, no output and exactly one line of error that
    // names the offending option or file.
    const TRun run = Run(arguments, "text\n");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
  }

  void unreadableFiles() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    // A path that does not exist and a directory are both refused with status 1, and the message
    // names the path.
    for (const QString& path : {missing, dir.path()}) {
      const TRun run = Run({"--wrap=65", path});
      QCOMPARE(run.status, 1);
      QCOMPARE(run.out, QByteArray());
      QVERIFY2(run.err.contains(path.toUtf8()), run.err.constData());
    }
  }

  void helpAndVersion() {
    const TRun help = Run({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: quillsweep"));
    QVERIFY(help.out.contains("--list-indent=H"));
    QVERIFY(help.out.contains("--from-flowed"));
    const TRun version = Run({"--version"});
    QCOMPARE(version.status, 0);
    // Both requests write to standard output and exit with status 0.
    QCOMPARE(version.out, QByteArray("quillsweep 2.06\n"));
  }
};

// QTEST_GUILESS_MAIN starts a QCoreApplication and runs every private slot of the class.
QTEST_GUILESS_MAIN(TestQuillsweep)
#include "tst_quillsweep.moc"
