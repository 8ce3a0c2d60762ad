#include "PaneGeometry.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Tells the geometry of each edit, as the pane does.
class TForward : public TTextDocumentListener {
public:
  explicit TForward(TPaneGeometry& geometry) : geometry_(geometry) {}
  void TextReplaced(const TTextEdit& edit) override { geometry_.Edited(edit); }

private:
  TPaneGeometry& geometry_;
};

const QFont Mono(QStringLiteral("Liberation Mono"), 10);

// A row's text in a fixed-pitch font's columns.
QStringList Rows(const QString& line, int columns) {
  const TPaneMetrics metrics(Mono);
  QStringList rows;
  for (const TSegment& row : metrics.Segments(line, columns * QFontMetricsF(Mono).horizontalAdvance(u'x')))
    rows << line.mid(row.Start, row.Length);
  return rows;
}

}  // namespace

// Where the pane wraps a line, and that the rows it keeps per line follow
// every edit as a fresh measure of the whole text would give them.
class TestPaneGeometry : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void wrapsAtSpacesHyphensOrTheEdge_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("empty line, one row") << QString() << 10 << QStringList{QString()};
    QTest::newRow("fits") << "one two" << 10 << QStringList{"one two"};
    QTest::newRow("after the spaces") << "one two three" << 10 << QStringList{"one two ", "three"};
    QTest::newRow("spaces run past the edge") << "one two      three" << 7 << QStringList{"one two      ", "three"};
    QTest::newRow("a long word at the edge") << "abcdefghijkl mn" << 5 << QStringList{"abcde", "fghij", "kl mn"};
    QTest::newRow("after a hyphen in a word") << "fjord-quiz vex" << 8 << QStringList{"fjord-", "quiz vex"};
    QTest::newRow("a mark stays with its letter") << QString("abcd") + QChar(0x301) + "e" << 4
                                                  << QStringList{QString("abcd") + QChar(0x301), "e"};
    QTest::newRow("a surrogate pair stays whole") << QString("abc") + QChar(0xD83D) + QChar(0xDE00) + "d" << 4
                                                  << QStringList{"abc", QString(QChar(0xD83D)) + QChar(0xDE00) + "d"};
  }
  void wrapsAtSpacesHyphensOrTheEdge() {
    QFETCH(QString, line);
    QFETCH(int, columns);
    QFETCH(QStringList, rows);
    QCOMPARE(Rows(line, columns), rows);
  }

  // An unwrapped line is as wide as its characters' advances, tabs to the
  // next stop, whether printable ASCII comes in runs of eight or not, in a
  // fixed-pitch font and in a variable-pitch one.
  void widthSumsTheAdvances_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("line");
    const QFont sans(QStringLiteral("Liberation Sans"), 10);
    const QString mixed = QString("abcdefg") + QChar(0xEB) + "hijklmnopq\tr" + QChar(0x7F) + "stuvwxyz0123" + QChar(0x4E2D) +
                          "~ \x01" + QChar(0xD83D) + QChar(0xDE00) + "!";
    for (const QFont& font : {Mono, sans}) {
      const QString name = font.family();
      QTest::newRow(qPrintable(name + ", printable ASCII")) << font << "The quick brown fox jumps over 13 lazy dogs.";
      QTest::newRow(qPrintable(name + ", mixed")) << font << mixed;
      QTest::newRow(qPrintable(name + ", tab after eight")) << font << "abcdefgh\tij";
    }
  }
  void widthSumsTheAdvances() {
    QFETCH(QFont, font);
    QFETCH(QString, line);
    const QFontMetricsF metrics(font);
    qreal x = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] == u'\t') {
        x = (std::floor(x / 80) + 1) * 80;
      } else if (line[i].isHighSurrogate()) {
        x += metrics.horizontalAdvance(line.mid(i++, 2));
      } else {
        // Advances come in whole 64ths of a pixel.
        x += std::round(metrics.horizontalAdvance(line[i]) * 64) / 64;
      }
    }
    QCOMPARE(TPaneMetrics(font).Width(line), x);
  }

  // Random edits, some alone and some in bursts longer than the pane mends
  // one by one, against a geometry made afresh, wrapped and not.
  void followsEdits_data() {
    QTest::addColumn<qreal>("wrapWidth");
    QTest::newRow("unwrapped") << qreal(0);
    QTest::newRow("wrapped") << qreal(60);
  }
  void followsEdits() {
    QFETCH(qreal, wrapWidth);
    TTextDocument document;
    TPaneGeometry geometry(document, Mono);
    geometry.SetWrapWidth(wrapWidth);
    TForward forward(geometry);
    document.AddListener(&forward);
    QRandomGenerator random(7);
    const QString alphabet = QStringLiteral("ab -\t\n\u2029xyz ");
    for (int round = 0; round < 60; ++round) {
      const int edits = random.bounded(3) == 0 ? 100 : 1 + random.bounded(3);
      for (int i = 0; i < edits; ++i) {
        const int at = random.bounded(document.Length() + 1);
        QString inserted;
        for (int n = random.bounded(30); n > 0; --n)
          inserted += alphabet[random.bounded(int(alphabet.size()))];
        document.Replace(at, std::min(random.bounded(12), document.Length() - at), inserted);
      }
      TPaneGeometry fresh(document, Mono);
      fresh.SetWrapWidth(wrapWidth);
      QCOMPARE(geometry.RowCount(), fresh.RowCount());
      QCOMPARE(geometry.Width(), fresh.Width());
      for (int line = 0; line <= document.BreakCount(); ++line)
        QCOMPARE(geometry.FirstRow(line), fresh.FirstRow(line));
      for (int row = 0; row < fresh.RowCount(); ++row)
        QCOMPARE(geometry.LineOfRow(row), fresh.LineOfRow(row));
    }
    document.RemoveListener(&forward);
  }
};

QTEST_MAIN(TestPaneGeometry)
#include "tst_panegeometry.moc"
