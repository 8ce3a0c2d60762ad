#include "QuoteReflowUnit.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

// What a re-flow that keeps quote levels must keep, checked over generated
// reply chains: nested levels and levels that come back, paragraphs with
// trailing spaces, words that start with ">" or are "--", long URLs,
// combining marks, indented code, blank lines and a signature.
namespace {

int Chars(const QString& s) { return int(s.size()); }

const QStringList Vocabulary{
    "a", "I", "the", "quote", "internationalisation", "reply", "wrote:", ">b", ">", "--", "From", "e\u0301t\u00E9",
    "na\u0308ive", "x", "1.", "2)", "-", "*", "https://example.org/a/rather/long/path/to/somewhere/else?q=1",
    "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"};

QString Word(QRandomGenerator& random) { return Vocabulary[random.bounded(int(Vocabulary.size()))]; }

QString Prefix(QRandomGenerator& random, int depth) {
  static const QStringList styles{">", "> ", ">"};
  QString prefix;
  for (int i = 0; i < depth; ++i)
    prefix += styles[random.bounded(int(styles.size()))];
  return depth > 0 && random.bounded(2) ? prefix + u' ' : prefix;
}

QStringList ReplyChain(QRandomGenerator& random) {
  QStringList lines;
  for (int block = random.bounded(1, 7); block > 0; --block) {
    const int depth = random.bounded(4);
    for (int line = random.bounded(1, 6); line > 0; --line) {
      QString content;
      switch (random.bounded(8)) {
        case 0:
          break;  // a blank line
        case 1:
          content = "    code(" + Word(random) + ");";
          break;
        default:
          for (int words = random.bounded(1, 12); words > 0; --words)
            content += (content.isEmpty() ? QString() : QStringLiteral(" ")) + Word(random);
          // A quote run would take a leading ">" as one level more.
          while (content.startsWith(u'>'))
            content.remove(0, 1);
          content += QString(random.bounded(3), u' ');
      }
      lines << Prefix(random, depth) + content;
    }
  }
  if (random.bounded(3) == 0)
    lines << "-- " << "Ann  " << "> not a quote";
  return lines;
}

// Each word of the text with the depth of its line, in order; and the
// signature, which must come out byte for byte.
struct TWords {
  QList<std::pair<int, QString>> Words;
  QStringList Signature;
};

TWords WordsOf(const QStringList& lines) {
  TWords words;
  const qsizetype signature = lines.indexOf(QStringLiteral("-- "));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (signature >= 0 && i >= signature) {
      words.Signature << lines[i];
      continue;
    }
    const TQuotePrefix prefix = ParseQuotePrefix(lines[i]);
    for (const QString& word : lines[i].mid(prefix.ContentStart).split(u' ', Qt::SkipEmptyParts))
      words.Words.append({prefix.Depth, word});
  }
  return words;
}

// A line longer than the width holds one word that cannot be broken, or
// was kept as it was, or is a line that fits followed by the words that
// must not start the next one (">" words, "--").
bool FitsOrCannotBreak(const QString& line, int width, const QSet<QString>& kept) {
  const TQuotePrefix prefix = ParseQuotePrefix(line);
  const QString content = line.mid(prefix.ContentStart);
  if (kept.contains(content))
    return true;
  QStringList words = content.split(u' ', Qt::SkipEmptyParts);
  while (words.size() > 1 && (words.last().startsWith(u'>') || words.last() == u"--"))
    words.removeLast();
  if (words.size() == 1 || (words.size() == 2 && words[0] == u"--"))
    return true;
  const qsizetype length = prefix.ContentStart + words.join(u' ').size();
  return length <= std::max<qsizetype>(width, prefix.ContentStart + 10);
}

}  // namespace

class TestQuoteProperties : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void generatedReplyChains_data() {
    QTest::addColumn<bool>("preserveBlankLines");
    QTest::newRow("blank lines merged") << false;
    QTest::newRow("blank lines preserved") << true;
  }
  void generatedReplyChains() {
    QFETCH(bool, preserveBlankLines);
    QRandomGenerator random(20261213);
    for (int chain = 0; chain < 300; ++chain) {
      const QStringList input = ReplyChain(random);
      TReflowSettings settings;
      settings.WrapWidth = random.bounded(20, 80);
      settings.PreserveBlankLines = preserveBlankLines;
      const QStringList output = QuoteReflow(input, settings, Chars, {}).Lines;
      const QString shown = QString("width %1:\n%2\n=>\n%3")
                                .arg(settings.WrapWidth)
                                .arg(input.join(u'\n'), output.join(u'\n'));
      const TWords before = WordsOf(input), after = WordsOf(output);
      QVERIFY2(before.Words == after.Words, qPrintable(shown));
      QVERIFY2(before.Signature == after.Signature, qPrintable(shown));
      QSet<QString> kept;
      for (const QString& line : input)
        kept << line.mid(ParseQuotePrefix(line).ContentStart);
      for (const QString& line : output)
        QVERIFY2(FitsOrCannotBreak(line, settings.WrapWidth, kept), qPrintable(line + "\nin " + shown));
      QVERIFY2(QuoteReflow(output, settings, Chars, {}).Lines == output, qPrintable(shown));
    }
  }
};

QTEST_APPLESS_MAIN(TestQuoteProperties)
#include "tst_quoteproperties.moc"
