#include "MainModel.h"

#include <QTest>

#include <stdexcept>

// The scope protocol on the main window's model, as every text operation
// goes through it.
class TestScope : public QObject {
  Q_OBJECT

  std::unique_ptr<TMainModel> model;
  TTextDocument* doc = nullptr;

  // An operation that leaves the lines as they are.
  void RunIdentity() {
    model->ApplyToScope({[](QStringList lines) { return lines; }}, TUndoStep::None);
  }
  // An operation that sees `loaded` and leaves `result`.
  void Run(QStringList& loaded, const QStringList& result, TUndoStep undo = TUndoStep::None) {
    model->ApplyToScope({[&](QStringList lines) {
                          loaded = lines;
                          return result;
                        }},
                        undo);
  }
  bool SelTextChecked() const { return model->Scope().SelectionOnly; }
  bool SelTextEnabled() const { return model->Scope().SelectionAvailable; }

private Q_SLOTS:
  void init() {
    model = std::make_unique<TMainModel>();
    doc = &model->Document;
  }

  // Where a selection of the given text ends up after an operation that
  // changes nothing in it.
  void identityOperation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("resultStart");
    QTest::addColumn<int>("resultLength");
    QTest::addColumn<bool>("selTextChecked");
    QTest::newRow("inside a line: gains a break") << "abcdef\r\n" << 2 << 2 << "abcd\r\nef\r\n" << 2 << 4 << true;
    QTest::newRow("whole lines keep their lines") << "a\r\nb\r\nc\r\n" << 3 << 3 << "a\r\nb\r\nc\r\n" << 3 << 3 << true;
    QTest::newRow("reaching the end, no final break") << "ab\r\ncd" << 4 << 100 << "ab\r\ncd\r\n" << 4 << 4 << true;
    QTest::newRow("all text gains a final break, caret home")
        << "one\r\ntwo" << 5 << 0 << "one\r\ntwo\r\n" << 0 << 0 << false;
  }
  void identityOperation() {
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    doc->SetText(text);
    model->SelectText(selStart, selLength);
    QCOMPARE(SelTextChecked(), selLength > 0);
    QCOMPARE(SelTextEnabled(), selLength > 0);
    RunIdentity();
    QTEST(doc->Text(), "result");
    QTEST(doc->SelStart(), "resultStart");
    QTEST(doc->SelLength(), "resultLength");
    QTEST(SelTextChecked(), "selTextChecked");
  }

  void allTextUnchangedLeavesSelection() {
    doc->SetText("one\r\ntwo\r\n");
    model->SelectText(1, 2);
    model->UseSelection(false);  // the user picks "All Text" over a selection
    QVERIFY(!SelTextChecked());
    RunIdentity();
    QCOMPARE(doc->SelStart(), 1);
    QCOMPARE(doc->SelLength(), 2);
    QVERIFY(SelTextChecked());  // the buttons follow the selection again
  }

  void allTextChosenOverSelectionProcessesEverything() {
    doc->SetText("one\r\ntwo\r\n");
    model->SelectText(0, 3);
    model->UseSelection(false);
    QStringList loaded;
    Run(loaded, {"ONE", "TWO"});
    QCOMPARE(loaded, QStringList({"one", "two"}));
    QCOMPARE(doc->Text(), QStringLiteral("ONE\r\nTWO\r\n"));
    QCOMPARE(doc->SelStart(), 0);
    QVERIFY(!SelTextChecked());
  }

  void emptyResultFallsBackToAllText() {
    doc->SetText("a\r\n  \r\n\r\nb\r\n");
    model->SelectText(3, 6);
    QStringList loaded;
    Run(loaded, {});
    QCOMPARE(loaded, QStringList({"  ", ""}));
    QCOMPARE(doc->Text(), QStringLiteral("a\r\nb\r\n"));
    QVERIFY(!SelTextChecked());
    QVERIFY(!SelTextEnabled());
  }

  // A stage that empties a selection deletes it; the stages after it work on
  // the whole text, and one undo step covers them all.
  void emptiedSelectionLeavesLaterStagesTheWholeText() {
    const QString before = "a\r\n  \r\nb\r\n";
    doc->SetText(before);
    model->SelectText(3, 4);
    QStringList second;
    model->ApplyToScope({[](QStringList) { return QStringList(); },
                         [&](QStringList lines) {
                           second = lines;
                           return QStringList({lines.join(QString()).toUpper()});
                         }});
    QCOMPARE(second, QStringList({"a", "b"}));
    QCOMPARE(doc->Text(), QStringLiteral("AB\r\n"));
    QVERIFY(!SelTextChecked());
    QCOMPARE(model->UndoStack.Count(), 1);
    model->Pop();
    QCOMPARE(doc->Text(), before);
  }

  // A stage that fails leaves the text as it was.
  void failingStageChangesNothing() {
    doc->SetText("one\r\ntwo\r\n");
    model->SelectText(0, 5);
    QVERIFY_THROWS_EXCEPTION(std::exception, model->ApplyToScope({[](QStringList lines) { return lines; },
                                                                 [](QStringList) -> QStringList {
                                                                   throw std::runtime_error("stage failed");
                                                                 }}));
    QCOMPARE(doc->Text(), QStringLiteral("one\r\ntwo\r\n"));
    QCOMPARE(doc->SelLength(), 5);
  }

  // Every change of the text sets the buttons by the selection; a selection
  // made alone is noticed only at the next such event.
  void buttonsFollowTextChangesNotBareSelections() {
    int shown = 0;
    model->ScopeChanged = [&] { ++shown; };
    doc->SetText("abc\r\n");
    doc->Select(0, 2);
    QVERIFY(!SelTextChecked());
    doc->ReplaceSelection("xy");
    QVERIFY(!SelTextChecked());  // the caret stands after the insertion
    model->SelectText(0, 2);
    QVERIFY(SelTextChecked());
    QVERIFY(shown > 0);
  }

  void undoRestoresTextAndSelectionAndScope() {
    int undoShown = 0;
    model->UndoChanged = [&] { ++undoShown; };
    doc->SetText("one two\r\n");
    model->SelectText(4, 3);
    QStringList loaded;
    Run(loaded, {"TWO"}, TUndoStep::Snapshot);
    model->SelectText(0, 0);
    QVERIFY(!SelTextChecked());
    model->Pop();
    QCOMPARE(doc->Text(), QStringLiteral("one two\r\n"));
    QCOMPARE(doc->SelStart(), 4);
    QCOMPARE(doc->SelLength(), 3);
    QVERIFY(SelTextChecked());
    QVERIFY(model->UndoStack.IsEmpty());
    QCOMPARE(undoShown, 2);
  }
};

QTEST_GUILESS_MAIN(TestScope)
#include "tst_scope.moc"
