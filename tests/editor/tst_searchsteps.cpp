#include "MainModel.h"

#include <QTest>

namespace {

// The Replace Text dialog as a script: its values, and the answers its
// confirmation gives, "&All" setting the flags as the real one does.
class TScriptedDialog : public TReplaceAnswers {
public:
  TSearchOptions options;
  QString replaceStr;
  bool prompt = false;
  QStringList answers;  // "yes", "no", "all", "cancel"
  QList<int> prompted;  // the selection start at each prompt
  const TTextDocument* document = nullptr;

  TSearchOptions GetSearchOptions() const override { return options; }
  QString GetReplaceStr() const override { return replaceStr; }
  bool GetPromptOnReplace() const override { return prompt; }
  // Records the selection start at each prompt, then maps the next scripted answer to a
  // TPromptAnswer.
  TPromptAnswer ReplacePrompt() override {
    prompted.append(document->SelStart());
    // When the script runs out of answers, the prompt cancels.
    const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
    if (answer == "all") {
      (ReplaceAll ? AllConfirmed : ReplaceAll) = true;
      return TPromptAnswer::Yes;
    }
    if (answer == "cancel") {
      ClearFlags();
      return TPromptAnswer::Cancel;
    }
    return answer == "yes" ? TPromptAnswer::Yes : TPromptAnswer::No;
  }
};

}  // namespace

// Find and replace on the main window's model: every step pushes one
// snapshot before it searches, and the chain reads the dialog afresh.
class TestSearchSteps : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void replace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("replaceAll");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("snapshots");
    QTest::addColumn<QList<int>>("prompted");
    QTest::addColumn<int>("replaced");
    QTest::newRow("replace all, N + 1 snapshots")
        << "one two one" << "one" << "1" << true << false << true << QStringList() << "1 two 1" << 7 << 3
        << QList<int>() << 2;
    QTest::newRow("no at every prompt") << "one two one" << "one" << "1" << true << false << true
                                        << QStringList{"no", "no"} << "one two one" << 11 << 3 << QList<int>{0, 8} << 0;
    // OK starts with ReplaceAll false. "all" at 0 and "all" at 2 set both flags, so the last two
    // instances go unasked. That gives four replacements and five snapshots.
    QTest::newRow("all at the first and second prompt")
        << "a a a a" << "a" << "b" << true << false << false << QStringList{"all", "all"} << "b b b b" << 7 << 5
        << QList<int>{0, 2} << 4;
    // "yes" replaces the instance at 0. Cancel at the prompt for 2 leaves that instance selected,
    // so the caret stays at 2 after two snapshots.
    QTest::newRow("cancel ends the chain, the instance stays selected")
        << "a a a" << "a" << "b" << true << false << true << QStringList{"yes", "cancel"} << "b a a" << 2 << 2
        << QList<int>{0, 2} << 1;
    // Three instances, each replaced going up, give 3 + 1 = 4 snapshots, and the caret ends at 0.
    QTest::newRow("upward") << ">>>" << ">" << "-" << false << false << true << QStringList() << "---" << 0 << 4
                            << QList<int>() << 3;
    // The caret at 23 is the end of the result, so the search never re-enters an inserted
    // "concatenate".
    QTest::newRow("a replacement holding the search text ends")
        << "cat cat" << "cat" << "concatenate" << true << false << true << QStringList()
        << "concatenate concatenate" << 23 << 3 << QList<int>() << 2;
    QTest::newRow("whole words") << "cat concat" << "cat" << "dog" << true << true << true << QStringList()
                                 << "dog concat" << 10 << 2 << QList<int>() << 1;
    // The one snapshot is pushed before the search finds nothing.
    QTest::newRow("found nowhere: nothing changes") << "abc" << "z" << "y" << true << false << true
                                                    << QStringList() << "abc" << 0 << 1 << QList<int>() << 0;
  }
  void replace() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, down);
    QFETCH(bool, wholeWords);
    QFETCH(bool, replaceAll);
    QFETCH(QStringList, answers);
    TMainModel model;
    model.Document.SetText(text);
    TScriptedDialog dialog;
    dialog.document = &model.Document;
    dialog.options = {search, false, wholeWords, down, false};
    QFETCH(QString, replacement);
    dialog.replaceStr = replacement;
    // The script prompts only in rows that supply answers.
    dialog.prompt = !answers.isEmpty();
    dialog.answers = answers;
    dialog.ReplaceAll = replaceAll;
    int progress = 0;
    // Only the last count Progress reports is kept and compared with "replaced".
    model.Search.Progress = [&](int replaced) { progress = replaced; };
    model.Search.Replace(dialog);
    QTEST(model.Document.Text(), "result");
    QTEST(model.Document.SelStart(), "caret");
    QTEST(model.UndoStack.Count(), "snapshots");
    QTEST(dialog.prompted, "prompted");
    // Whatever answers were given, the chain must end with both flags cleared.
    QVERIFY(!dialog.ReplaceAll && !dialog.AllConfirmed);
    QVERIFY(model.Search.LastSearchWasReplace);
    QTEST(progress, "replaced");
    // Each Pop undoes one snapshot, so popping until the stack is empty must restore the starting
    // text.
    while (!model.UndoStack.IsEmpty())
      model.Pop();
    QCOMPARE(model.Document.Text(), text);
  }

  // After a cancel, F3 makes one step from after the highlighted instance,
  // with the values the dialog holds then.
  void cancelThenF3UsesTheDialogsValues() {
    TMainModel model;
    model.Document.SetText("a a a a");
    TScriptedDialog dialog;
    dialog.document = &model.Document;
    dialog.options = {"a", false, false, true, false};
    dialog.replaceStr = "b";
    dialog.prompt = true;
    dialog.answers = {"cancel"};
    model.Search.Replace(dialog);
    QCOMPARE(model.Document.SelText(), QStringLiteral("a"));
    QCOMPARE(model.Document.SelStart(), 0);
    // With the prompt off and a new replacement string, the next step shows that ReplaceNext reads
    // the dialog afresh.
    dialog.prompt = false;
    dialog.replaceStr = "c";
    model.Search.ReplaceNext(dialog);
    QCOMPARE(model.Document.Text(), QStringLiteral("a c a a"));
  }

  void findThenNext() {
    TMainModel model;
    model.Document.SetText("one two one two");
    const TSearchOptions options{"two", false, false, true, true};
    model.Search.Find(options);
    QCOMPARE(model.Document.SelStart(), 4);
    QCOMPARE(model.Document.SelLength(), 3);
    // A successful find leaves the scope on the found selection.
    QVERIFY(model.Scope().SelectionOnly);
    model.Search.FindNextInstance(options);
    QCOMPARE(model.Document.SelStart(), 12);
    model.Search.FindNextInstance(options);  // none: the caret goes to the end
    QCOMPARE(model.Document.SelStart(), 15);
    // One snapshot each for the find and the two next-instance steps, including the one that found
    // nothing.
    QCOMPARE(model.UndoStack.Count(), 3);
    QVERIFY(!model.Search.LastSearchWasReplace);
  }
};

QTEST_GUILESS_MAIN(TestSearchSteps)
#include "tst_searchsteps.moc"
