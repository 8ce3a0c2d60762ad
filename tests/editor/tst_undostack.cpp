#include "UndoStack.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

struct TState {
  QString Text;
  int SelStart = 0;
  int SelLength = 0;
};

TState StateOf(const TTextDocument& document) {
  return {document.Text(), document.SelStart(), document.SelLength()};
}

}  // namespace

class TestUndoStack : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void popsReturnEveryPushInReverse() {
    // Edits of every shape between snapshots: insertions, deletions,
    // replacements at the ends and in the middle, none at all, several,
    // total replacement; the selection moved each time.
    QRandomGenerator random(7);
    TTextDocument document;
    document.SetText(QStringLiteral("The quick brown fox\r\njumps over the lazy dog\r\n"));
    TUndoStack stack(document);
    QList<TState> pushed;
    for (int i = 0; i < 300; ++i) {
      for (int edits = random.bounded(3); edits > 0; --edits) {
        const int at = random.bounded(document.Length() + 1);
        switch (random.bounded(5)) {
          case 0: document.Replace(at, 0, QStringLiteral("ab\r\n")); break;
          case 1: document.Replace(at, std::min(random.bounded(4), document.Length() - at), QString()); break;
          case 2: document.Replace(at, std::min(1, document.Length() - at), QStringLiteral("xyz")); break;
          case 3: break;
          case 4: document.SetText(QString::number(i)); break;
        }
      }
      document.Select(random.bounded(document.Length() + 1), i % 3);
      pushed.append(StateOf(document));
      stack.Push();
      QCOMPARE(stack.TopText(), pushed.last().Text);
    }
    document.SetText(QStringLiteral("after the last snapshot"));
    QCOMPARE(stack.Count(), 300);
    while (!pushed.isEmpty()) {
      const TState expected = pushed.takeLast();
      QCOMPARE(stack.TopText(), expected.Text);
      stack.Pop();
      QCOMPARE(document.Text(), expected.Text);
      QCOMPARE(document.SelStart(), expected.SelStart);
      QCOMPARE(document.SelLength(), expected.SelLength);
    }
    QVERIFY(stack.IsEmpty());
  }

  // A snapshot kept at one byte a character once another was taken on top
  // (Latin-1 text), or kept as it is (beyond Latin-1), takes new edits again
  // after an Undo made it the top, and gives back all of them.
  void aSnapshotKeptSmallTakesEditsAgain_data() {
    QTest::addColumn<QString>("removed");
    QTest::newRow("Latin-1") << QStringLiteral("caf\u00e9 one");
    QTest::newRow("beyond Latin-1") << QStringLiteral("\u2029 one");
  }
  void aSnapshotKeptSmallTakesEditsAgain() {
    QFETCH(QString, removed);
    TTextDocument document;
    document.SetText(removed + " two");
    TUndoStack stack(document);
    stack.Push();
    document.Replace(0, int(removed.size()), "x");
    stack.Push();
    document.Replace(0, 1, "y");
    stack.Pop();
    document.Replace(1, 4, "z");
    stack.Pop();
    QCOMPARE(document.Text(), removed + " two");
  }

  // Two snapshots without a change between them: the text stays, only the
  // selection goes back; a pop of an empty stack does nothing.
  void snapshotsWithoutChangeRestoreTheSelection() {
    TTextDocument document;
    document.SetText("one two");
    TUndoStack stack(document);
    document.Select(1, 2);
    stack.Push();
    document.Select(4, 0);
    stack.Push();
    document.Select(0, 7);
    stack.Pop();
    QCOMPARE(document.SelStart(), 4);
    stack.Pop();
    QCOMPARE(document.SelStart(), 1);
    QCOMPARE(document.SelLength(), 2);
    QCOMPARE(document.Text(), QStringLiteral("one two"));
    stack.Pop();
    QVERIFY(stack.IsEmpty());
  }

  void clearEmptiesAndKeepsTheText() {
    TTextDocument document;
    document.SetText("a");
    TUndoStack stack(document);
    stack.Push();
    document.SetText("b");
    stack.Push();
    stack.Clear();
    QVERIFY(stack.IsEmpty());
    QCOMPARE(document.Text(), QStringLiteral("b"));
    stack.Push();
    document.SetText("c");
    stack.Pop();
    QCOMPARE(document.Text(), QStringLiteral("b"));
  }
};

QTEST_GUILESS_MAIN(TestUndoStack)
#include "tst_undostack.moc"
