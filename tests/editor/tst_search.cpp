#include "ConfirmTextReplaceUnit.h"
#include "Controls.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "FindTextUnit.h"
#include "MainUnit.h"
#include "ReplaceTextUnit.h"
#include "ScreenRect.h"
#include "StrFcns.h"
#include "TestHome.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QAction>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct TOptions {
  bool caseSensitive = false;
  bool wholeWords = false;
  bool down = true;
  bool fromCursor = true;
  bool prompt = false;
};

}  // namespace

// Find, F3 and replace in the running main window, the dialogs driven as a
// user would: options set, a button clicked, prompts answered.
class TestSearch : public QObject {
  Q_OBJECT

  struct TPrompt {
    int selStart;
    QString selText;
    QRect instance;  // on the screen
    QPoint pos;
  };

  std::unique_ptr<QTemporaryDir> home;
  TMainWindow* window = nullptr;
  TEditPane* pane = nullptr;
  TTextDocument* doc = nullptr;
  TFindTextDialog* find = nullptr;
  TReplaceTextDialog* replace = nullptr;
  TConfirmTextReplaceDialog* confirm = nullptr;
  QStringList reports;
  QStringList answers;  // object names of the buttons that answer the coming prompts
  QList<TPrompt> prompts;
  QTimer* answering = nullptr;

  void Start(const QString& text) {
    window = new TMainWindow;
    find = window->findChild<TFindTextDialog*>();
    replace = window->findChild<TReplaceTextDialog*>();
    confirm = window->findChild<TConfirmTextReplaceDialog*>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    pane = Control<TEditPane>(window, "EditPane");
    doc = &window->Model().Document;
    doc->SetText(text);
    answering = new QTimer(window);
    answering->setInterval(0);
    connect(answering, &QTimer::timeout, this, &TestSearch::AnswerPrompt);
    answering->start();
  }

  // Notes what the prompt shows, where it stands and where it should, and
  // clicks the next answer.
  void AnswerPrompt() {
    if (!confirm->isVisible())
      return;
    prompts.append({doc->SelStart(), doc->SelText(), window->SelTextBoundsRect(), confirm->pos()});
    if (answers.isEmpty()) {
      QWARN("unexpected prompt");
      confirm->close();
      return;
    }
    QTest::mouseClick(confirm->findChild<QPushButton*>(answers.takeFirst()), Qt::LeftButton);
  }

  static void SetOptions(TSearchDialog* dialog, const QString& search, const TOptions& o) {
    dialog->SetSearchStr(search);
    dialog->SetCaseSensitive(o.caseSensitive);
    dialog->SetWholeWordsOnly(o.wholeWords);
    dialog->SetSearchDown(o.down);
    dialog->SetSearchFromCursor(o.fromCursor);
  }

  void Find(const QString& search, const TOptions& o = {}) {
    QTimer::singleShot(0, find, [=, this] {
      SetOptions(find, search, o);
      QTest::mouseClick(Control<QPushButton>(find, "OkButton"), Qt::LeftButton);
    });
    Trigger("&Find Text");
  }

  void Replace(const QString& search, const QString& replacement, const TOptions& o, bool all) {
    QTimer::singleShot(0, replace, [=, this] {
      SetOptions(replace, search, o);
      replace->SetReplaceStr(replacement);
      replace->SetPromptOnReplace(o.prompt);
      QTest::mouseClick(Control<QPushButton>(replace, all ? "ReplaceAllButton" : "OkButton"), Qt::LeftButton);
    });
    Trigger("&Replace Text");
  }

  void Trigger(const char* caption) {
    for (QAction* action : window->actions())
      if (action->text() == QLatin1String(caption))
        return action->trigger();
    QFAIL(caption);
  }

  void F3() { Trigger("Find/Replace &next instance"); }

  QPair<int, int> Selection() const { return {doc->SelStart(), doc->SelLength()}; }

  void UndoAll() {
    while (!window->Model().UndoStack.IsEmpty())
      window->Model().Pop();
  }

private Q_SLOTS:
  void init() {
    home = FreshHome(reports);
    answers.clear();
    prompts.clear();
  }
  void cleanup() {
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join("\n")));
    QVERIFY(answers.isEmpty());
    delete window;
    window = nullptr;
  }

  // A find and the F3 steps after it: the selection after each, from the
  // caret or from the end the search starts at. At the end the caret goes
  // to the end the search ran to. A search always covers the whole text,
  // whatever the scope, and CR LF counts as two. Each step pushes one
  // snapshot of the selection before it; the text never changes.
  void findThenF3_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("selection");  // start, length before the find
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("fromCursor");
    QTest::addColumn<QList<QPoint>>("steps");  // start, length after the find and each F3
    QTest::newRow("from the cursor, an instance at the caret counts")
        << "cat dog cat dog cat" << QPoint(8, 0) << "CAT" << true << true
        << QList<QPoint>{{8, 3}, {16, 3}, {19, 0}};
    QTest::newRow("upward over the entire scope")
        << "cat dog cat dog cat" << QPoint(5, 0) << "cat" << false << false
        << QList<QPoint>{{16, 3}, {8, 3}, {0, 3}, {0, 0}};
    QTest::newRow("the whole text whatever the scope")
        << "one two\r\nthree two\r\n" << QPoint(0, 3) << "two" << true << false
        << QList<QPoint>{{4, 3}, {15, 3}};
  }
  void findThenF3() {
    QFETCH(QString, text);
    QFETCH(QPoint, selection);
    QFETCH(QString, search);
    QFETCH(QList<QPoint>, steps);
    Start(text);
    window->Model().SelectText(selection.x(), selection.y());
    TOptions options;
    QFETCH(bool, down);
    QFETCH(bool, fromCursor);
    options.down = down;
    options.fromCursor = fromCursor;
    Find(search, options);
    for (int i = 0; i < steps.size(); ++i) {
      if (i > 0)
        F3();
      QCOMPARE(Selection(), qMakePair(steps[i].x(), steps[i].y()));
      if (steps[i].y() > 0)
        QCOMPARE(doc->SelText().compare(search, Qt::CaseInsensitive), 0);
    }
    QCOMPARE(window->Model().UndoStack.Count(), int(steps.size()));
    window->Model().Pop();  // back to the selection before the last step
    const QPoint before = steps.size() > 1 ? steps[steps.size() - 2] : selection;
    QCOMPARE(Selection(), qMakePair(before.x(), before.y()));
    QCOMPARE(doc->Text(), text);
    QVERIFY(!window->Model().Search.LastSearchWasReplace);
  }

  // Confirming an empty box does nothing at all; F3 keeps repeating the
  // replacement.
  void emptyFindBoxChangesNothing() {
    Start("a b a");
    Replace("a", "c", {.fromCursor = false}, false);
    QCOMPARE(doc->Text(), QStringLiteral("c b a"));
    const int snapshots = window->Model().UndoStack.Count();
    Find("");
    QCOMPARE(window->Model().UndoStack.Count(), snapshots);
    QVERIFY(window->Model().Search.LastSearchWasReplace);
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("c b c"));
  }

  void f3FollowsTheLastConfirmedDialog() {
    Start("x y x y x");
    Find("y");
    QCOMPARE(Selection(), qMakePair(2, 1));
    Replace("x", "z", {}, false);
    QCOMPARE(doc->Text(), QStringLiteral("x y z y x"));
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("x y z y z"));
    window->Model().SelectText(0, 0);
    Find("y");
    F3();
    QCOMPARE(Selection(), qMakePair(6, 1));
    QCOMPARE(doc->Text(), QStringLiteral("x y z y z"));
  }

  // Replace All: the result, where the caret ends, one snapshot per step
  // (N + 1 for N replacements), and undoing them all gives the text back.
  void replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("fromCursor");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("snapshots");
    QTest::newRow("downward over the entire scope")
        << "one two one" << 5 << "one" << "1" << true << false << false << "1 two 1" << 7 << 3;
    QTest::newRow("from the cursor") << "one two one" << 1 << "one" << "1" << true << true << false << "one two 1"
                                     << 9 << 2;
    QTest::newRow("upward") << ">>>" << 0 << ">" << "-" << false << false << false << "---" << 0 << 4;
    QTest::newRow("whole words") << "cat concat" << 0 << "cat" << "dog" << true << false << true << "dog concat"
                                 << 10 << 2;
    QTest::newRow("lines end with CR LF") << "one\r\ntwo one\r\n" << 0 << "one" << "1" << true << false << false
                                          << "1\r\ntwo 1\r\n" << 10 << 3;
    QTest::newRow("replacement holds the search text: a to aa")
        << "aaa" << 0 << "a" << "aa" << true << false << false << "aaaaaa" << 6 << 4;
    QTest::newRow("replacement holds the search text later: cat to concatenate")
        << "cat cat" << 0 << "cat" << "concatenate" << true << false << false << "concatenate concatenate" << 23 << 3;
    QTest::newRow("upward, replacement holds the search text")
        << "aaa" << 0 << "a" << "aa" << false << false << false << "aaaaaa" << 0 << 4;
    QTest::newRow("empty replacement takes the instance at the caret")
        << "xxxx" << 0 << "x" << "" << true << false << false << "" << 0 << 5;
    QTest::newRow("empty replacement between others") << "axxb x" << 0 << "x" << "" << true << false << false
                                                      << "ab " << 3 << 4;
    QTest::newRow("a paragraph separator in the replacement stays a character")
        << "x x" << 0 << "x" << QString("a\u2029b") << true << false << false << QString("a\u2029b a\u2029b") << 7
        << 3;
    QTest::newRow("search text found nowhere") << "abc" << 1 << "z" << "y" << true << true << false << "abc" << 1
                                               << 1;
  }
  void replaceAll() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, down);
    QFETCH(bool, fromCursor);
    QFETCH(bool, wholeWords);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(int, snapshots);
    Start(text);
    window->Model().SelectText(caret, 0);
    Replace(search, replacement, {.wholeWords = wholeWords, .down = down, .fromCursor = fromCursor}, true);
    QCOMPARE(doc->Text(), expected);
    QCOMPARE(Selection(), qMakePair(expectedCaret, 0));
    QCOMPARE(window->Model().UndoStack.Count(), snapshots);
    QVERIFY(!replace->ReplaceAll && !replace->AllConfirmed);
    UndoAll();
    QCOMPARE(doc->Text(), text);
    QCOMPARE(Selection(), qMakePair(caret, 0));
  }

  void promptedNoAtEveryInstance() {
    Start("one two one");
    answers = {"NoButton", "NoButton"};
    Replace("one", "1", {.fromCursor = false, .prompt = true}, true);
    QCOMPARE(doc->Text(), QStringLiteral("one two one"));
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[0].selStart, 0);
    QCOMPARE(prompts[1].selStart, 8);
    for (const TPrompt& p : prompts)
      QCOMPARE(p.selText, QStringLiteral("one"));  // highlighted under the prompt
    QCOMPARE(Selection(), qMakePair(11, 0));
    QCOMPARE(window->Model().UndoStack.Count(), 3);
  }

  // OK makes one step; "All" at its prompt turns it into a chain that still
  // asks; "All" at the next prompt replaces the rest without asking.
  void allAtTheFirstAndSecondPrompt() {
    Start("a a a a");
    answers = {"AllButton", "AllButton"};
    Replace("a", "b", {.fromCursor = false, .prompt = true}, false);
    QCOMPARE(doc->Text(), QStringLiteral("b b b b"));
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[1].selStart, 2);
    QVERIFY(!replace->ReplaceAll && !replace->AllConfirmed);
  }

  // Cancel leaves the instance highlighted and ends the chain; F3 then makes
  // one step, after the highlighted instance.
  void cancelThenF3() {
    Start("one one one");
    answers = {"YesButton", "CancelButton"};
    Replace("one", "1", {.fromCursor = false, .prompt = true}, true);
    QCOMPARE(doc->Text(), QStringLiteral("1 one one"));
    QCOMPARE(Selection(), qMakePair(2, 3));
    QVERIFY(!replace->ReplaceAll && !replace->AllConfirmed);
    answers = {"YesButton"};
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("1 one 1"));
    QCOMPARE(prompts.size(), 3);
    QCOMPARE(prompts[2].selStart, 6);
  }

  // Steps started one by one with F3 never take text the step before
  // inserted either.
  void f3PassesOverInsertedText() {
    Start("cat cat");
    Replace("cat", "concatenate", {.fromCursor = false}, false);
    QCOMPARE(doc->Text(), QStringLiteral("concatenate cat"));
    QCOMPARE(Selection(), qMakePair(0, 0));
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("concatenate concatenate"));
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("concatenate concatenate"));
    QCOMPARE(Selection(), qMakePair(23, 0));
    // Once the user moved the caret, F3 goes on from the caret.
    window->Model().SelectText(2, 0);
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("conconcatenateenate concatenate"));
  }

  // The dialog keeps its state in its controls and saves it on every close:
  // F3 after it was opened, changed and cancelled uses what it now holds.
  void f3UsesWhatTheCancelledDialogHolds() {
    Start("one two one two");
    Replace("one", "1", {.fromCursor = false}, false);
    QCOMPARE(doc->Text(), QStringLiteral("1 two one two"));
    QTimer::singleShot(0, replace, [this] {
      replace->SetSearchStr("two");
      replace->SetReplaceStr("2");
      QTest::mouseClick(Control<QPushButton>(replace, "Cancel"), Qt::LeftButton);
    });
    Trigger("&Replace Text");
    QCOMPARE(doc->Text(), QStringLiteral("1 two one two"));
    F3();
    QCOMPARE(doc->Text(), QStringLiteral("1 2 one two"));
  }

  void emptyReplaceBoxDropsReplaceAll() {
    Start("a a a");
    Replace("", "b", {.fromCursor = false}, true);
    QCOMPARE(window->Model().UndoStack.Count(), 0);
    QVERIFY(!replace->ReplaceAll);
    Replace("a", "b", {.fromCursor = false}, false);
    QCOMPARE(doc->Text(), QStringLiteral("b a a"));
  }

  void replaceCaseFollowsItsOwnDialog() {
    Start("Aa aa");
    Find("x", {.caseSensitive = false});
    Replace("aa", "bb", {.caseSensitive = true, .fromCursor = false}, true);
    QCOMPARE(doc->Text(), QStringLiteral("Aa bb"));
  }

  // The prompt opens at the lower right end of the instance, or left of it
  // when it would leave the screen there.
  void promptPlacement() {
    Start("word" + QString(55, u'-') + "word");
    const QRect screen = ScreenRect();
    window->move(screen.topLeft());
    answers = {"NoButton"};
    Replace("word", "w", {.fromCursor = false, .prompt = true}, false);
    window->move(screen.right() + 1 - window->frameGeometry().width(), screen.top());
    window->Model().SelectText(5, 0);
    answers = {"NoButton"};
    Replace("word", "w", {.prompt = true}, false);
    QCOMPARE(prompts.size(), 2);
    const int width = confirm->frameGeometry().width();
    const TPrompt& left = prompts[0];
    QCOMPARE(left.selStart, 0);
    QVERIFY(left.instance.right() + width < screen.right());
    QCOMPARE(left.pos, left.instance.bottomRight());
    const TPrompt& right = prompts[1];
    QCOMPARE(right.selStart, 59);
    QVERIFY(right.instance.right() + width > screen.right());
    QCOMPARE(right.pos, QPoint(right.instance.left() - width, right.instance.bottom()));
  }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
