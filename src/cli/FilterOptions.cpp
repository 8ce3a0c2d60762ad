/*
 * Turns the command-line arguments into TFilterOptions. A QCommandLineParser set up with fixed
 * flags and valued options splits the arguments; ReadValues checks each valued option against its
 * range or word list; the flags are then read, and CheckCombinations refuses pairs of options that
 * cannot work together. A bad option or value is recorded in options.error rather than raised, and
 * only the first such message is kept, so the caller sees the earliest fault. FilterUsage holds
 * the help text for the same options.
 */
#include "FilterOptions.h"

#include "ExceptionUnit.h"
#include "IndentUnit.h"

#include <QCommandLineParser>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("FilterOptions.", name); }

// Flag builds an option that takes no value; Valued builds one that needs a value, with an empty
// description and "value" as the value's name.
QCommandLineOption Flag(const char* name) { return QCommandLineOption(QString::fromLatin1(name)); }
QCommandLineOption Valued(const char* name) {
  return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
}

// A whole number within [min, max], or none.
std::optional<int> NumberIn(const QString& text, int min, int max) {
  // toInt fails on text that is not a whole number or does not fit an int; with min 20, "19" gives
  // none and "20" gives 20.
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < min || value > max)
    return std::nullopt;
  return value;
}

// One character as the user sees it (an emoji of several code points
// included) that prints: no control character, no line or paragraph break.
bool IsOnePrintableCharacter(const QString& text) {
  if (text.isEmpty())
    return false;
  // The first grapheme boundary after the start must be the text's end: "ab" stops at 1 and fails,
  // while "e" followed by a combining accent is two UTF-16 units and one grapheme, so it passes.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  if (graphemes.toNextBoundary() != text.size())
    return false;
  // toUcs4 joins surrogate pairs into one code point, so an emoji outside the BMP is checked as a
  // single code.
  const QList<uint> codes = text.toUcs4();
  if (!QChar::isPrint(codes.first()))
    return false;
  // Every code point of the grapheme is checked, not only the first, so a printable base with a
  // control or separator attached is still refused.
  return std::none_of(codes.begin(), codes.end(), [](uint code) {
    const QChar::Category category = QChar::category(code);
    return category == QChar::Other_Control || category == QChar::Other_Surrogate ||
           category == QChar::Other_NotAssigned || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
  });
}

// Sets the box of one stripping code; false for an unknown code.
bool Check(TStripSelection& selection, const QString& code) {
  // A pointer to the member picks which box to set; it stays null when no code matches.
  bool TStripSelection::*box = nullptr;
  if (code == u"gt")
    box = &TStripSelection::leadingGTs;
  else if (code == u"dbl")
    box = &TStripSelection::doubleBlankLines;
  else if (code == u"bl")
    box = &TStripSelection::blankLines;
  else if (code == u"ls")
    box = &TStripSelection::leadingSpaces;
  else if (code == u"ts")
    box = &TStripSelection::trailingSpaces;
  else if (code == u"ds")
    box = &TStripSelection::doubleSpaces;
  else if (code == u"cr")
    box = &TStripSelection::carriageReturns;
  if (box)
    selection.*box = true;
  // An empty code also fails: "gt," splits into "gt" and "", and the empty piece matches nothing.
  return box != nullptr;
}

// The value as the message shows it: control characters and line breaks
// by their code, so that the message stays one line.
QString Shown(const QString& value) {
  QString shown;
  // Each UTF-16 unit is checked on its own; a tab comes out as "U+0009" and an escape as "U+001B",
  // because arg gives four lowercase hex digits padded with zeros and toUpper raises them.
  for (QChar c : value) {
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    else
      shown += c;
  }
  return shown;
}

QString BadValue(const QString& option, const QString& value, const QString& expected) {
  // Gives, for instance, "bad value '10' for --wrap: a width from 20 to 100".
  return QStringLiteral("bad value '%1' for --%2: %3").arg(Shown(value), option, expected);
}

// The checks of each valued option; fills options.error at the first fault.
void ReadValues(const QCommandLineParser& parser, TFilterOptions& options) {
  // Only the first fault's message is kept; later checks still run but cannot replace it.
  const auto fail = [&](const QString& message) {
    if (options.error.isEmpty())
      options.error = message;
  };
  if (parser.isSet(QStringLiteral("strip"))) {
    // The selection starts cleared, so only the codes named in the list are set.
    TStripSelection selection{false, false, false, false, false, false, false, false};
    const QString list = parser.value(QStringLiteral("strip"));
    for (const QString& code : list.split(u','))
      if (!Check(selection, code))
        fail(BadValue(QStringLiteral("strip"), list, QStringLiteral("codes are gt, dbl, bl, ls, ts, ds and cr")));
    // The selection is stored even when a code was unknown; the error already stops the run.
    options.strip = selection;
  }
  if (parser.isSet(QStringLiteral("wrap"))) {
    const QString value = parser.value(QStringLiteral("wrap"));
    const auto width = NumberIn(value, 20, 100);
    if (!width)
      fail(BadValue(QStringLiteral("wrap"), value, QStringLiteral("a width from 20 to 100")));
    // wrap is switched on even for a bad value; the width then keeps its earlier value.
    options.wrap = true;
    options.width = width.value_or(options.width);
  }
  if (parser.isSet(QStringLiteral("indent"))) {
    const QString value = parser.value(QStringLiteral("indent"));
    // "space" and "gt" are words for the indent characters IndentChar gives; any other value must
    // be one printable character, so "-" is taken and "ab" fails.
    if (value == u"space")
      options.indentChar = QString(IndentChar(iwSpaces, QString()));
    else if (value == u"gt")
      options.indentChar = QString(IndentChar(iwGTs, QString()));
    else if (IsOnePrintableCharacter(value))
      options.indentChar = value;
    else
      fail(BadValue(QStringLiteral("indent"), value, QStringLiteral("space, gt or a single printable character")));
  }
  if (parser.isSet(QStringLiteral("depth"))) {
    const QString value = parser.value(QStringLiteral("depth"));
    const auto depth = NumberIn(value, 0, 20);
    if (!depth)
      fail(BadValue(QStringLiteral("depth"), value, QStringLiteral("a depth from 0 to 20")));
    options.depth = depth.value_or(options.depth);
  }
  if (parser.isSet(QStringLiteral("list"))) {
    const QString value = parser.value(QStringLiteral("list"));
    if (value != u"yes" && value != u"no")
      fail(BadValue(QStringLiteral("list"), value, QStringLiteral("yes or no")));
    // Any value but "yes" leaves listYes false, the bad ones included.
    options.listYes = value == u"yes";
  }
  if (parser.isSet(QStringLiteral("list-indent"))) {
    const QString value = parser.value(QStringLiteral("list-indent"));
    // On a bad value listIndent stays empty, so the indent is later taken from the widest bullet.
    options.listIndent = NumberIn(value, 0, 20);
    if (!options.listIndent)
      fail(BadValue(QStringLiteral("list-indent"), value, QStringLiteral("an indent from 0 to 20")));
  }
}

// Options that cannot work together, named in the message.
void CheckCombinations(TFilterOptions& options) {
  // An earlier fault keeps its message.
  if (!options.error.isEmpty())
    return;
  // The pair --quotes and --indent is checked first, so with --flowed also set its message is the
  // one shown.
  if (options.quotes && options.indentChar)
    options.error = QStringLiteral("--quotes and --indent exclude each other: --quotes keeps each line's own quote level");
  else if (options.flowed && !options.quotes && (options.wrap || options.indentChar))
    options.error = QStringLiteral("--flowed re-flows only with --quotes (use --quotes --wrap=N)");
}

}  // namespace

TFilterOptions ParseFilterOptions(const QStringList& arguments) {
  return Guard(ContextName("ParseFilterOptions"), Mode::Propagate, [&] {
    QCommandLineParser parser;
    // A single dash still names a whole word, so "-wrap=70" reads as "--wrap=70".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({Flag("help"), Flag("version"), Valued("strip"), Valued("wrap"), Valued("indent"),
                       Valued("depth"), Flag("no-pad"), Flag("no-blank-line"), Flag("preserve-blank-lines"),
                       Flag("indent-paragraphs"), Valued("list"), Valued("list-indent"), Flag("no-list-blank-line"),
                       Flag("crlf"), Flag("lf"), Flag("stop-at-nul"), Flag("quotes"), Flag("flowed"),
                       Flag("from-flowed")});
    TFilterOptions options;
    // parse fails on an unknown option or a missing value; the parser's own message becomes the
    // error and every other field keeps its default.
    if (!parser.parse(arguments)) {
      options.error = parser.errorText();
      return options;
    }
    options.help = parser.isSet(QStringLiteral("help"));
    options.version = parser.isSet(QStringLiteral("version"));
    ReadValues(parser, options);
    options.pad = !parser.isSet(QStringLiteral("no-pad"));
    options.leadingBlankLine = !parser.isSet(QStringLiteral("no-blank-line"));
    options.preserveBlankLines = parser.isSet(QStringLiteral("preserve-blank-lines"));
    options.indentParagraphs = parser.isSet(QStringLiteral("indent-paragraphs"));
    options.listBlankLine = !parser.isSet(QStringLiteral("no-list-blank-line"));
    options.stopAtNul = parser.isSet(QStringLiteral("stop-at-nul"));
    options.quotes = parser.isSet(QStringLiteral("quotes"));
    options.flowed = parser.isSet(QStringLiteral("flowed"));
    options.fromFlowed = parser.isSet(QStringLiteral("from-flowed"));
    // Must come after quotes, flowed and fromFlowed are read, since CheckCombinations tests them.
    CheckCombinations(options);
    // --preserve-blank-lines also tells the stripping to keep blank lines.
    if (options.strip)
      options.strip->preserveBlankLines = options.preserveBlankLines;
    const bool crlf = parser.isSet(QStringLiteral("crlf")), lf = parser.isSet(QStringLiteral("lf"));
    if (crlf && lf && options.error.isEmpty())
      options.error = QStringLiteral("--crlf and --lf exclude each other");
    // With both flags set the error is already recorded; CrLf is what the field then holds.
    options.lineEnd = crlf ? TLineEnd::CrLf : lf ? TLineEnd::Lf : TLineEnd::AsInput;
    const QStringList files = parser.positionalArguments();
    // The message names the second file; any files after it are not mentioned.
    if (files.size() > 1 && options.error.isEmpty())
      options.error = QStringLiteral("more than one file named: '%1'").arg(files[1]);
    // value(0) gives an empty name when no file was given, which stands for standard input.
    options.fileName = files.value(0);
    return options;
  });
}

QString FilterUsage() {
  // The text must follow the options registered in ParseFilterOptions and the ranges ReadValues
  // checks (20 to 100 for --wrap, 0 to 20 for --depth and --list-indent).
  return QStringLiteral(
      "Usage: quillsweep [OPTION]... [FILE]\n"
      "Clean an e-mail or newsgroup message: read FILE (or standard input when FILE\n"
      "is missing or \"-\"), write the result to standard output.\n"
      "\n"
      "  --strip=LIST           strip, in this order, what the comma-separated codes\n"
      "                         name: gt (leading \">\"s), dbl (double blank lines),\n"
      "                         bl (blank lines), ls (leading spaces), ts (trailing\n"
      "                         spaces), ds (double spaces), cr (carriage returns);\n"
      "                         with --wrap, --indent or --quotes this runs before\n"
      "                         the re-flow\n"
      "  --wrap=N               word wrap at N characters, 20 to 100; with --indent\n"
      "                         the width of the indented text (default 65)\n"
      "  --indent=C             indent and word wrap behind C: space, gt (\">\") or\n"
      "                         any single character\n"
      "  --depth=N              indent depth, 0 to 20 (default 1)\n"
      "  --no-pad               no space after the indent characters\n"
      "  --no-blank-line        no blank line before the indented text\n"
      "  --preserve-blank-lines keep paragraphs apart (and keep blank lines when\n"
      "                         stripping)\n"
      "  --indent-paragraphs    indent the first line of each paragraph\n"
      "  --list=yes|no          treat a detected list as a list (default no)\n"
      "  --list-indent=H        indent list item continuation lines by H spaces,\n"
      "                         0 to 20 (default: the width of the widest bullet)\n"
      "  --no-list-blank-line   no blank line between list items\n"
      "  --quotes               word wrap each quote level on its own, behind its\n"
      "                         own \">\" prefix (\">> text\"); keeps signatures, URLs\n"
      "                         and indented lines as they are; with --wrap=N\n"
      "                         (default 65), N counting the prefix\n"
      "  --flowed               write format=flowed text (RFC 3676): soft breaks\n"
      "                         where --quotes wrapped a paragraph, hard ones\n"
      "                         elsewhere; the mail program must send it with\n"
      "                         \"Content-Type: text/plain; format=flowed\"\n"
      "  --from-flowed          read format=flowed text (DelSp=no): join its soft\n"
      "                         breaks before anything else runs\n"
      "  --crlf, --lf           end lines with CR LF or LF (default: as the input's\n"
      "                         first line break)\n"
      "  --stop-at-nul          a NUL byte ends the text (by default it is an error)\n"
      "  --help                 show this help\n"
      "  --version              show the version\n"
      "\n"
      "Without --strip, --wrap, --indent or --quotes the text passes through\n"
      "unchanged apart from its line ends. A file streams, --quotes included;\n"
      "from a pipe one copy of the input is kept. The text is read as UTF-8\n"
      "when it is valid UTF-8, else as Latin-1, and written in the same\n"
      "encoding; UTF-16 and UTF-32 text is refused. Exit status: 0 done, 1 the\n"
      "input could not be read (or holds a NUL byte) or the output could not be\n"
      "written in full, 2 a bad option or value.\n");
}
