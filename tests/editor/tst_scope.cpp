#include "MainModel.h"
#include "StripStages.h"
#include "TextModel.h"
#include "WrapStages.h"

#include <QRandomGenerator>
#include <QTest>

#include <stdexcept>

namespace {

// A step of a random operation: a stripping operation, or one of a few
// functions of the list of lines.
struct TStep {
  std::optional<TStripOp> op;
  std::function<QStringList(QStringList)> list;
};

TStep RandomStep(QRandomGenerator& random) {
  switch (random.bounded(9)) {
    case 0: return {{}, [](QStringList lines) { return lines; }};
    case 1: return {{}, [](QStringList) { return QStringList(); }};
    case 2:  // every third line dropped, the others copied
      return {{}, [](QStringList lines) {
                QStringList kept;
                for (qsizetype i = 0; i < lines.size(); ++i)
                  if (i % 3 != 1)
                    kept << QString(lines[i].constData(), lines[i].size());
                return kept;
              }};
    case 3:  // the lines in reverse
      return {{}, [](QStringList lines) {
                std::reverse(lines.begin(), lines.end());
                return lines;
              }};
    default: return {TStripOp(random.bounded(int(TStripOp::CarriageReturns) + 1)), {}};
  }
}

QString RandomText(QRandomGenerator& random) {
  static const QStringList pieces = {"", "  ", "> a  b", ">> x ", "abc", "  lead", "trail  ", "a", "a\0b"};
  QString text;
  for (int n = random.bounded(8); n > 0; --n)
    text += pieces[random.bounded(int(pieces.size()) - (random.bounded(8) == 0 ? 0 : 1))] + CrLf;
  if (random.bounded(3) == 0)
    text += pieces[random.bounded(int(pieces.size()) - 1)];
  return text;
}

// The operation as it was first written, plainly right: the scope's lines
// as a list through each step, joined and written back whole. A selection
// that runs out of lines before the last step is deleted and the steps after
// work on the whole text.
void PlainApply(TTextDocument& doc, const QList<TStep>& steps) {
  bool selectionOnly = doc.SelLength() != 0;
  int selStart = 0;
  const auto load = [&] {
    selStart = doc.SelStart();
    return SplitLines(selectionOnly ? doc.SelText() : doc.Text());
  };
  const auto restore = [&](const QStringList& lines) {
    const QString joined = JoinLines(lines);
    if (selectionOnly) {
      doc.ReplaceSelection(joined);
      doc.Select(selStart, int(joined.size()));
    } else {
      doc.SetText(joined);
    }
    selectionOnly = doc.SelLength() != 0;
  };
  QStringList lines = load();
  for (qsizetype i = 0; i < steps.size(); ++i) {
    lines = steps[i].op ? ApplyStripOp(*steps[i].op, lines) : steps[i].list(lines);
    if (lines.isEmpty() && selectionOnly && i + 1 < steps.size()) {
      restore(lines);
      lines = load();
    }
  }
  restore(lines);
}

// The edits the document reports.
struct TEditLog final : TTextDocumentListener {
  QList<TTextEdit> edits;
  void TextReplaced(const TTextEdit& edit) override { edits << edit; }
};

}  // namespace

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

  // Operations of random steps on random texts, the whole text or a
  // selection: the text and selection they leave are those the plain
  // version leaves, and Undo brings back what stood before.
  void operationsMatchThePlainVersion() {
    QRandomGenerator random(20);
    for (int round = 0; round < 3000; ++round) {
      const QString text = RandomText(random);
      QList<TStep> steps;
      for (int n = 1 + random.bounded(4); n > 0; --n)
        steps << RandomStep(random);
      const int selStart = random.bounded(int(text.size()) + 1);
      const int selLength = random.bounded(2) == 0 ? 0 : random.bounded(int(text.size()) - selStart + 1);

      TTextDocument plain;
      plain.SetText(text);
      plain.Select(selStart, selLength);
      PlainApply(plain, steps);

      init();
      doc->SetText(text);
      model->SelectText(selStart, selLength);
      const int startBefore = doc->SelStart(), lengthBefore = doc->SelLength();
      QList<TLineStage> stages;
      for (const TStep& step : steps)
        stages << (step.op ? StripStage(*step.op) : TLineStage(step.list));
      model->ApplyToScope(stages);
      const QByteArray where = QStringLiteral("round %1: %2").arg(round).arg(text).toUtf8();
      QVERIFY2(doc->Text() == plain.Text(), where.constData());
      QVERIFY2(doc->SelStart() == plain.SelStart() && doc->SelLength() == plain.SelLength(), where.constData());
      model->Pop();
      QVERIFY2(doc->Text() == text && doc->SelStart() == startBefore && doc->SelLength() == lengthBefore,
               where.constData());
    }
  }

  // Lines that stay are not written again: each run of lines that changed
  // is one edit, which removes only that run, and the undo step holds what
  // the edits removed.
  void onlyTheRunsThatChangedAreWritten() {
    doc->SetText("> one\r\ntwo\r\n> three\r\n> four\r\nfive\r\n");
    TEditLog log;
    doc->AddListener(&log);
    model->ApplyToScope({StripStage(TStripOp::LeadingGTs)});
    doc->RemoveListener(&log);
    QCOMPARE(doc->Text(), QStringLiteral(" one\r\ntwo\r\n three\r\n four\r\nfive\r\n"));
    QCOMPARE(log.edits.size(), 2);
    QCOMPARE(log.edits[0].Removed, QStringLiteral("> one\r\n"));
    QCOMPARE(log.edits[1].Removed, QStringLiteral("> three\r\n> four\r\n"));
    QCOMPARE(model->UndoStack.TopText(), QStringLiteral("> one\r\ntwo\r\n> three\r\n> four\r\nfive\r\n"));
  }

  // The re-flow tells where its lines come from, also when it asks whether
  // the text is a list: the lines it leaves as they were are not written.
  void reflowRewritesOnlyTheParagraphsItChanges() {
    const QString text = "1. one\r\n2. two\r\n3. three\r\n\r\nA line that stays.\r\n";
    const TListConfirm no = [](TTokens&, const TListDetection&) { return TListAnswer(); };
    doc->SetText(text);
    TReflowSettings settings;
    settings.PreserveBlankLines = true;
    bool asked = false;
    TEditLog log;
    doc->AddListener(&log);
    model->ApplyToScope(WordWrapStages({}, [&] { return settings; }, {}, [&](TTokens& stream, const TListDetection& list) {
      asked = true;
      return no(stream, list);
    }));
    doc->RemoveListener(&log);
    QVERIFY(asked);
    QCOMPARE(doc->Text(),
             JoinLines(ApplyStripOp(TStripOp::DoubleBlankLines, Reflow(SplitLines(text), settings, {}, no))));
    // Re-flowed lines keep the space after their last word: only the blank
    // line stays.
    QCOMPARE(log.edits.size(), 2);
    QCOMPARE(log.edits[0].Removed, QStringLiteral("1. one\r\n2. two\r\n3. three\r\n"));
    QCOMPARE(log.edits[1].Removed, QStringLiteral("A line that stays.\r\n"));
  }

  // A stage that opens a dialog lets the pane read the text meanwhile;
  // the scope's lines, read before, stay what they were.
  void readingTheTextDuringAnOperationChangesNothing() {
    doc->SetText("> aaaa\r\nbbbb\r\n> cccc\r\ndddd\r\n");
    doc->Replace(10, 0, "x");  // the gap stands inside the selection
    model->SelectText(8, 23);
    model->ApplyToScope({[&](QStringList lines) {
                           for (int end : {10, 15, 29, 32})  // the gap moves past it
                             (void)doc->View(0, end);
                           return lines;
                         },
                         StripStage(TStripOp::LeadingGTs)});
    QCOMPARE(doc->Text(), QStringLiteral("> aaaa\r\nbbxbb\r\n cccc\r\ndddd\r\n"));
  }

  // The stripping operations of "All selected items" take each line through
  // all of them in one pass; the operation left to the end holds back its
  // lines (Carriage returns joins them) and a selection that runs out of
  // lines part way leaves the rest to the whole text.
  void strippingRunsInOnePass_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("result");
    QTest::newRow("all text") << "> a  b \r\n\r\n\r\n>> c\r\n" << 0 << 0 << "a b\r\nc\r\n";
    QTest::newRow("selection of blank lines, then the whole text")
        << "> a\r\n  \r\n \r\n>  b\r\n" << 5 << 7 << "> a\r\n> b\r\n";
  }
  void strippingRunsInOnePass() {
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    doc->SetText(text);
    model->SelectText(selStart, selLength);
    TStripSelection selection;
    selection.blankLines = true;
    model->ApplyToScope(StripStages(selection));
    QTEST(doc->Text(), "result");
    QCOMPARE(model->UndoStack.Count(), 1);
    model->Pop();
    QCOMPARE(doc->Text(), text);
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
