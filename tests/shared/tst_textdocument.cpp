#include "TextDocument.h"
#include "TextFile.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Line breaks as the document keeps them: every CR, LF and CR LF a CR LF.
QString Normalised(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

struct TRecorder : TTextDocumentListener {
  QList<TTextEdit> edits;
  int selections = 0;
  void TextReplaced(const TTextEdit& edit) override { edits.append(edit); }
  void SelectionChanged() override { ++selections; }
};

}  // namespace

class TestTextDocument : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Edits anywhere, in any order, against a plain string; every query of
  // the text and its lines must agree with one worked out from that string.
  void followsAPlainString() {
    QRandomGenerator random(1);
    const QString alphabet = QString("ab \r\n") + QChar(0x2029) + QChar(0xFDD0);
    const auto randomText = [&](int maxLength) {
      QString s;
      for (int i = random.bounded(maxLength + 1); i > 0; --i)
        s += alphabet[random.bounded(int(alphabet.size()))];
      return s;
    };
    TTextDocument document;
    QString reference;
    for (int step = 0; step < 3000; ++step) {
      if (step % 500 == 0) {
        reference = Normalised(randomText(200));
        document.SetText(reference);
      }
      int start = random.bounded(int(reference.size()) + 1);
      int length = random.bounded(int(reference.size()) - start + 1) % 6;
      // Offsets inside a CR LF stand before its CR.
      if (start > 0 && reference[start - 1] == u'\r')
        --start;
      if (start + length > 0 && start + length < reference.size() && reference[start + length - 1] == u'\r')
        --length;
      const QString inserted = randomText(5);
      document.Replace(start, length, inserted);
      reference.replace(start, length, Normalised(inserted));
      QCOMPARE(document.Text(), reference);
      QCOMPARE(document.Length(), int(reference.size()));
      QCOMPARE(document.SelStart(), start + int(Normalised(inserted).size()));

      const int at = random.bounded(int(reference.size()) + 1);
      const int lines = int(reference.left(at).count(QStringLiteral("\r\n")));
      const bool insideBreak = at > 0 && reference[at - 1] == u'\r';
      QCOMPARE(document.LineOfOffset(at), lines);
      QCOMPARE(document.BreakCount(), int(reference.count(QStringLiteral("\r\n"))));
      const int line = document.LineOfOffset(at);
      const int lineStart = line == 0 ? 0 : int(reference.left(at).lastIndexOf(QStringLiteral("\r\n"))) + 2;
      QCOMPARE(document.LineStart(line), insideBreak ? document.LineStart(line) : lineStart);
      const int single = document.ToSingleBreakPos(at);
      QCOMPARE(single, (insideBreak ? at - 1 : at) - lines);
      QCOMPARE(document.FromSingleBreakPos(single), insideBreak ? at - 1 : at);
      const int from = random.bounded(int(reference.size()) + 1);
      QCOMPARE(document.View(from, 7).toString(), reference.mid(from, 7));
      QCOMPARE(document.Mid(from, 7), reference.mid(from, 7));
      if (from < reference.size())
        QCOMPARE(document.At(from), reference[from]);
    }
  }

  void breaksBecomeCrLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("lone LF") << "a\nb" << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb" << "a\r\nb";
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a\r\n\r\nb";
    QTest::newRow("CR LF stays") << "a\r\nb\r\n" << "a\r\nb\r\n";
    QTest::newRow("structure characters stay characters")
        << QString("a") + QChar(0x2029) + QChar(0x2028) + QChar(0xFDD0) + QChar(0xFDD1) + QChar(0xFFFC) + "b"
        << QString("a") + QChar(0x2029) + QChar(0x2028) + QChar(0xFDD0) + QChar(0xFDD1) + QChar(0xFFFC) + "b";
    QTest::newRow("NUL and no-break space") << QString("a") + QChar(0) + QChar(0xA0)
                                            << QString("a") + QChar(0) + QChar(0xA0);
  }
  void breaksBecomeCrLf() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    TTextDocument document;
    document.SetText(text);
    QCOMPARE(document.Text(), kept);
    QCOMPARE(document.BreakCount(), int(kept.count(QStringLiteral("\r\n"))));
  }

  void offsetsCountCrLfAsTwo() {
    TTextDocument document;
    document.SetText("ab\r\ncd\r\nef");
    QCOMPARE(document.Length(), 10);
    document.Select(4, 5);
    QCOMPARE(document.SelText(), QStringLiteral("cd\r\ne"));
    document.Select(3, 1);  // inside a line break: the caret stands at the line's end
    QCOMPARE(document.SelStart(), 2);
    document.Select(8, 100);  // clamped to the end
    QCOMPARE(document.SelText(), QStringLiteral("ef"));
    document.Replace(3, 0, "x");  // inside a break: before its CR
    QCOMPARE(document.Text(), QStringLiteral("abx\r\ncd\r\nef"));
  }

  // The same text changes nothing; another one is told as the one span
  // where the two differ, and the caret goes to the start.
  void setTextReplacesOnlyWhatDiffers() {
    TTextDocument document;
    document.SetText("one\r\ntwo\r\nthree\r\n");
    TRecorder recorder;
    document.AddListener(&recorder);
    document.Select(1, 2);
    recorder.selections = 0;
    document.SetText("one\ntwo\r\nthree\r\n");
    QVERIFY(recorder.edits.isEmpty());
    QCOMPARE(recorder.selections, 0);
    QCOMPARE(document.SelStart(), 1);
    document.SetText("one\r\nTWO\r\nthree\r\n");
    QCOMPARE(recorder.edits.size(), 1);
    QCOMPARE(recorder.edits[0].Start, 5);
    QCOMPARE(recorder.edits[0].Removed, QStringLiteral("two"));
    QCOMPARE(recorder.edits[0].InsertedLength, 3);
    QCOMPARE(document.SelStart(), 0);
    QCOMPARE(document.SelLength(), 0);
    document.SetText("one\r\nTWO\r\n\r\nthree\r\n");  // a span that begins with a line break
    QCOMPARE(document.Text(), QStringLiteral("one\r\nTWO\r\n\r\nthree\r\n"));
    document.RemoveListener(&recorder);
  }

  // The document takes the storage of the text it is given; the caller's
  // string, and a decoded file's, stay as they were through its edits.
  void setTextTakesTheStorageNotTheString() {
    QString text = QString("one\ntwo") + QString("\r\n");
    const QString original = text;
    TTextDocument document;
    document.SetText(text);
    document.Replace(0, 3, "ONE");
    QCOMPARE(text, original);
    QCOMPARE(document.Text(), QStringLiteral("ONE\r\ntwo\r\n"));

    TTextFile file = DecodeText("a\nb\r\nc");
    document.SetText(std::move(file.text), std::move(file.breaks));
    QCOMPARE(document.BreakCount(), 2);
    QCOMPARE(document.LineStart(2), 6);
    document.Replace(1, 0, "\n");
    QCOMPARE(document.Text(), QStringLiteral("a\r\n\r\nb\r\nc"));
    QCOMPARE(document.LineOfOffset(9), 3);
  }

  // A document that never held text has no buffer at all: reading and
  // editing it must touch no memory (the sanitizer this test is built with
  // stops at a copy from a null pointer, even of nothing).
  void emptyDocument() {
    TTextDocument document;
    QCOMPARE(document.Text(), QString());
    QCOMPARE(document.Mid(0, 3), QString());
    QVERIFY(document.View(0, 3).isEmpty());
    document.SetText(QString());
    document.Replace(0, 0, QString());
    QCOMPARE(document.Length(), 0);
    document.Replace(0, 0, QStringLiteral("a\n"));
    QCOMPARE(document.Text(), QStringLiteral("a\r\n"));
  }

  void spanOutsideTheTextRaises() {
    TTextDocument document;
    document.SetText("abc");
    QVERIFY_THROWS_EXCEPTION(std::exception, document.Replace(2, 2, "x"));
    QVERIFY_THROWS_EXCEPTION(std::exception, document.Replace(-1, 1, "x"));
    QCOMPARE(document.Text(), QStringLiteral("abc"));
  }
};

QTEST_GUILESS_MAIN(TestTextDocument)
#include "tst_textdocument.moc"
