/*
 * Checks what screen readers get from the edit pane through QAccessible: the text, in which CR LF,
 * a lone CR and a lone LF each read as one "\n", and the caret, selection, item lookups, edits,
 * events and screen places, all in those offsets. Each test fills a TMainModel's document and
 * shows it in a TEditPane, then works through the interface Qt hands out for the pane. Event tests
 * attach a TListening, which writes one line per event into the shared list `told`. Tests clear
 * that list after setting up, so it holds only what their own keys or edits caused.
 */
#include "EditPane.h"
#include "EditPaneAccessible.h"
#include "MainModel.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

// The pane as screen readers read it: the text with one "\n" per line
// break, the caret and the selection, items around an offset, edits made
// through it, and the events that tell of changes, all in offsets that
// count a line break as one character.

namespace {

// Both go through Qt's interface factory for the pane; Text dereferences the result unchecked, so
// the pane must have an accessible interface.
QAccessibleInterface* Accessible(TEditPane& pane) { return QAccessible::queryAccessibleInterface(&pane); }
QAccessibleTextInterface* Text(TEditPane& pane) { return Accessible(pane)->textInterface(); }

// The events of the pane's text, one line each.
QStringList told;

// Quoting keeps an empty text visible in a recorded line, as in the "update 3 \"\" \"\"" that a
// large edit gives.
QString Quoted(const QString& text) { return '"' + text + '"'; }

// Turns each of the five text event types into one line of `told`; any other event type leaves it
// unchanged.
void Record(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      told << QStringLiteral("insert %1 %2").arg(e->changePosition()).arg(Quoted(e->textInserted()));
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      told << QStringLiteral("remove %1 %2").arg(e->changePosition()).arg(Quoted(e->textRemoved()));
      break;
    }
    case QAccessible::TextUpdated: {
      auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
      // Removed text comes before inserted text; typing "x" over "e\r\nt" in "one\r\ntwo" gives
      // update 2 "e\nt" "x".
      told << QStringLiteral("update %1 %2 %3")
                  .arg(e->changePosition())
                  .arg(Quoted(e->textRemoved()), Quoted(e->textInserted()));
      break;
    }
    case QAccessible::TextSelectionChanged: {
      auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
      // A selection that was just cleared reads as "selection -1 -1 caret 3".
      told << QStringLiteral("selection %1 %2 caret %3")
                  .arg(e->selectionStart())
                  .arg(e->selectionEnd())
                  .arg(e->cursorPosition());
      break;
    }
    case QAccessible::TextCaretMoved:
      told << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
      break;
    default:
      break;
  }
}

// A tool listening: it records what the pane's hooks tell while
// QAccessible::isActive(), which the offscreen platform never is (and
// without which Qt hands no event on).
class TListening : private TTextDocumentListener {
public:
  // Registration lasts as long as the object, so a TListening must not outlive the pane or its
  // document.
  explicit TListening(TEditPane& pane) : pane_(pane) { pane.Document().AddListener(this); }
  ~TListening() override { pane_.Document().RemoveListener(this); }

private:
  // EditEvent can come back empty, and then nothing is recorded; Record only reads the event, and
  // the returned pointer still owns it.
  void TextReplaced(const TTextEdit& edit) override {
    if (const auto event = TEditPaneAccessible::EditEvent(&pane_, edit))
      Record(event.get());
  }
  // The events keep their order, so a selection event comes before the caret event that follows
  // it.
  void SelectionChanged() override {
    for (const auto& event : TEditPaneAccessible::SelectionEvents(&pane_))
      Record(event.get());
  }
  TEditPane& pane_;
};

// Each string is parsed as a key sequence, so "x" types a letter and "Shift+Left" extends the
// selection; an empty list sends nothing.
void PressKeys(TEditPane& pane, const QStringList& keys) {
  for (const QString& key : keys)
    QTest::keySequence(&pane, QKeySequence(key));
}

}  // namespace

class TestPaneAccessible : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The start text and selection are in document form, with CR LF counted as two; the expected
  // values count it as one, so caret 4 in "ab\r\ncd" reads as 3.
  void readsTextCaretAndSelection_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selStart");  // document offsets
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::newRow("CR LF as one character") << "ab\r\ncd" << 4 << 0 << QStringList() << "ab\ncd" << 3 << -1 << -1;
    // A lone LF and a lone CR each read as "\n", just as CR LF does.
    QTest::newRow("lone breaks made one") << "a\nb\rc" << 0 << 0 << QStringList() << "a\nb\nc" << 0 << -1 << -1;
    QTest::newRow("final break") << "ab\r\n" << 4 << 0 << QStringList() << "ab\n" << 3 << -1 << -1;
    // U+2029 is not folded into "\n", so its offsets are the same on both sides.
    QTest::newRow("paragraph separator kept") << "a\u2029b" << 3 << 0 << QStringList() << "a\u2029b" << 3 << -1 << -1;
    QTest::newRow("typed after a break") << "ab\r\ncd" << 4 << 0 << QStringList{"x"} << "ab\nxcd" << 4 << -1 << -1;
    QTest::newRow("Return typed") << "ab" << 1 << 0 << QStringList{"Return"} << "a\nb" << 2 << -1 << -1;
    // Backspace at document offset 4 removes the whole CR LF, which leaves the caret at 2.
    QTest::newRow("Backspace joins lines") << "ab\r\ncd" << 4 << 0 << QStringList{"Backspace"} << "abcd" << 2 << -1 << -1;
    QTest::newRow("selection across a break") << "ab\r\ncd" << 1 << 4 << QStringList() << "ab\ncd" << 4 << 1 << 4;
    // The caret starts after "c" (document 5, read as 4); the second Shift+Left steps over the
    // break to 2, so the selection is 2..4 with the caret at its start.
    QTest::newRow("selected backwards over a break")
        << "ab\r\ncd" << 5 << 0 << QStringList{"Shift+Left", "Shift+Left"} << "ab\ncd" << 2 << 2 << 4;
    // Document span 2..6 is "e\r\nt"; the typed "x" replaces it, which leaves "onxwo" with the
    // caret at 3.
    QTest::newRow("typed over a selection") << "one\r\ntwo" << 2 << 4 << QStringList{"x"} << "onxwo" << 3 << -1 << -1;
  }

  // Every span of the text as well, against the expected text's own.
  void readsTextCaretAndSelection() {
    QFETCH(QString, start);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    TMainModel model;
    TEditPane pane(model.Document);
    model.Document.SetText(start);
    // The selection is set in document offsets, before any keys are sent.
    model.Document.Select(selStart, selLength);
    PressKeys(pane, keys);

    QCOMPARE(Accessible(pane)->role(), QAccessible::EditableText);
    QAccessibleTextInterface* accessible = Text(pane);
    QCOMPARE(accessible->characterCount(), text.size());
    // Every span is checked, the empty ones and the whole text included.
    for (int from = 0; from <= text.size(); ++from)
      for (int to = from; to <= text.size(); ++to)
        QCOMPARE(accessible->text(from, to), text.mid(from, to - from));
    QCOMPARE(accessible->cursorPosition(), caret);
    // With no selection, the test still expects selection(0, ...) to write -1 into both offsets.
    QCOMPARE(accessible->selectionCount(), selectionStart < 0 ? 0 : 1);
    int from = 0, to = 0;
    accessible->selection(0, &from, &to);
    QCOMPARE(from, selectionStart);
    QCOMPARE(to, selectionEnd);
  }

  void itemsAroundAnOffsetAnswerAsTheWholeTextWould_data() {
    QTest::addColumn<QString>("text");
    // Only every step-th offset is probed, which keeps the long-line case short.
    QTest::addColumn<int>("step");  // every step-th offset
    QTest::newRow("lines, sentences and a blank line")
        << "Hi there. Bye now!\r\nSecond line, with words;\r\n\r\n  indented e\u0301 end." << 1;
    QTest::newRow("final break") << "one two\r\nthree\r\n" << 1;
    QString longLine;
    // Words are added until the line reaches 30000 characters; "Stop. " after word 0 and every
    // 50th word gives the line sentence ends.
    for (int i = 0; longLine.size() < 30000; ++i)
      longLine += QStringLiteral("Word%1 ").arg(i) + (i % 50 == 0 ? QStringLiteral("Stop. ") : QString());
    QTest::newRow("a long line") << "before\r\n" + longLine + "\r\nafter" << 397;
  }

  // Qt's own text interface reads the whole text for each answer; the pane
  // reads a window around the offset and must answer the same.
  void itemsAroundAnOffsetAnswerAsTheWholeTextWould() {
    QFETCH(QString, text);
    QFETCH(int, step);
    TMainModel model;
    TEditPane pane(model.Document);
    model.Document.SetText(text);
    QAccessibleTextInterface* accessible = Text(pane);
    const int count = accessible->characterCount();
    for (const QAccessible::TextBoundaryType type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                        QAccessible::ParagraphBoundary}) {
      // The step applies only from 0, so -1 is always probed; count is probed only when the step
      // divides it, as with step 1.
      for (int offset = -1; offset <= count; offset += offset < 0 ? 1 : step) {
        for (int which = 0; which < 3; ++which) {
          // Qt's own search for the item at the end never ends.
          if (which == 1 && (offset == count || offset == -1) && type != QAccessible::LineBoundary &&
              type != QAccessible::ParagraphBoundary)
            continue;
          int start = 0, end = 0, wholeStart = 0, wholeEnd = 0;
          QString got, whole;
          if (which == 0) {
            got = accessible->textBeforeOffset(offset, type, &start, &end);
            // Calling the base-class function by its qualified name skips the pane's override and
            // gets Qt's answer worked out from the whole text.
            whole = accessible->QAccessibleTextInterface::textBeforeOffset(offset, type, &wholeStart, &wholeEnd);
          } else if (which == 1) {
            got = accessible->textAtOffset(offset, type, &start, &end);
            whole = accessible->QAccessibleTextInterface::textAtOffset(offset, type, &wholeStart, &wholeEnd);
          } else {
            got = accessible->textAfterOffset(offset, type, &start, &end);
            whole = accessible->QAccessibleTextInterface::textAfterOffset(offset, type, &wholeStart, &wholeEnd);
          }
          const QString where = QStringLiteral("boundary %1, %2 offset %3")
                                    .arg(int(type))
                                    .arg(QStringList{"before", "at", "after"}[which])
                                    .arg(offset);
          QVERIFY2(got == whole, qPrintable(where + ": " + got + " | " + whole));
          // Bounds are compared only when there is an item; for an empty answer only the text has
          // to match.
          if (!whole.isEmpty()) {
            QVERIFY2(start == wholeStart && end == wholeEnd, qPrintable(where));
            // The span given back must also read back as the same text through text().
            QCOMPARE(accessible->text(start, end), got);
          }
        }
      }
    }
  }

  // from and to are offsets in "ab\ncd", and result is the document text; a "\n" that goes in is
  // stored as CR LF, and a reversed span such as 4..1 names the same text as 1..4.
  void editsMadeThroughItAreEditsOfTheDocument_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");  // from "ab\r\ncd"
    QTest::newRow("insert with a line break") << "insert" << 2 << 2 << "x\ny" << "abx\r\ny\r\ncd";
    QTest::newRow("insert after a break") << "insert" << 3 << 3 << "z" << "ab\r\nzcd";
    QTest::newRow("delete across a break") << "delete" << 1 << 4 << "" << "ad";
    QTest::newRow("delete a break alone") << "delete" << 2 << 3 << "" << "abcd";
    // The end is held to the text's length, so 3..99 removes "cd" and leaves the break.
    QTest::newRow("delete past the end") << "delete" << 3 << 99 << "" << "ab\r\n";
    QTest::newRow("replace a span given backwards") << "replace" << 4 << 1 << "-" << "a-d";
  }

  // One edit each, which the undo history takes back as any other.
  void editsMadeThroughItAreEditsOfTheDocument() {
    QFETCH(QString, call);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // Counting TextReplaced calls shows that each call is exactly one document edit.
    struct TCounter : TTextDocumentListener {
      int edits = 0;
      void TextReplaced(const TTextEdit&) override { ++edits; }
    } counter;
    TMainModel model;
    TEditPane pane(model.Document);
    model.Document.SetText("ab\r\ncd");
    // Push comes after SetText, so the state Pop returns to, checked at the end, is the start
    // text.
    model.Push();
    // The listener is added after SetText and Push, so neither of them is counted.
    model.Document.AddListener(&counter);
    QAccessibleEditableTextInterface* editable = Accessible(pane)->editableTextInterface();
    if (call == "insert")
      editable->insertText(from, text);
    else if (call == "delete")
      editable->deleteText(from, to);
    else
      editable->replaceText(from, to, text);
    QCOMPARE(model.Document.Text(), result);
    QCOMPARE(counter.edits, 1);
    model.Document.RemoveListener(&counter);
    model.Pop();
    QCOMPARE(model.Document.Text(), QStringLiteral("ab\r\ncd"));
  }

  void eventsTellChangesAtTheirOffsets_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selStart");  // document offsets
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QStringList>("keys");
    // With -1 only keys act; otherwise Replace runs on document offsets after the keys, and its
    // events are told in the pane's offsets.
    QTest::addColumn<int>("editAt");  // a document edit when not -1
    QTest::addColumn<int>("editLength");
    QTest::addColumn<QString>("editText");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("typed after a break")
        << "ab\r\ncd" << 4 << 0 << QStringList{"x"} << -1 << 0 << "" << QStringList{"insert 3 \"x\"", "caret 4"};
    QTest::newRow("Return typed") << "ab" << 1 << 0 << QStringList{"Return"} << -1 << 0 << ""
                                  << QStringList{"insert 1 \"\n\"", "caret 2"};
    QTest::newRow("Backspace over a break") << "ab\r\ncd" << 4 << 0 << QStringList{"Backspace"} << -1 << 0 << ""
                                            << QStringList{"remove 2 \"\n\"", "caret 2"};
    QTest::newRow("typed over a selection")
        << "one\r\ntwo" << 2 << 4 << QStringList{"x"} << -1 << 0 << ""
        << QStringList{"update 2 \"e\nt\" \"x\"", "selection -1 -1 caret 3", "caret 3"};
    QTest::newRow("selected over a break") << "ab\r\ncd" << 2 << 0 << QStringList{"Shift+Right"} << -1 << 0 << ""
                                           << QStringList{"selection 2 3 caret 3", "caret 3"};
    // Both CR LFs read as "\n", so the inserted text counts 3, and 2 + 3 puts the caret at 5.
    QTest::newRow("document edit with CR LF") << "ab" << 2 << 0 << QStringList() << 2 << 0 << "\r\nc\r\n"
                                              << QStringList{"insert 2 \"\nc\n\"", "caret 5"};
    // Document offset 6 lies after two CR LFs, so it is told at 6 - 2 = 4.
    QTest::newRow("document edit after breaks") << "a\r\nb\r\nc" << 0 << 0 << QStringList() << 6 << 1 << "Z"
                                                << QStringList{"update 4 \"c\" \"Z\"", "caret 5"};
    // The texts are left out of the event, but the offsets are kept: "cd" at document 4 is at 3,
    // and 3 + 70000 gives caret 70003.
    QTest::newRow("large edit told without its texts")
        << "ab\r\ncd" << 0 << 0 << QStringList() << 4 << 2 << QString(70000, u'x')
        << QStringList{"update 3 \"\" \"\"", "caret 70003"};
  }

  void eventsTellChangesAtTheirOffsets() {
    QFETCH(QString, start);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QStringList, keys);
    QFETCH(int, editAt);
    QFETCH(int, editLength);
    QFETCH(QString, editText);
    QFETCH(QStringList, events);
    TMainModel model;
    TEditPane pane(model.Document);
    // The listener exists before SetText and Select, so `told` is cleared after them, before the
    // keys.
    TListening listening(pane);
    model.Document.SetText(start);
    model.Document.Select(selStart, selLength);
    told.clear();
    PressKeys(pane, keys);
    if (editAt >= 0)
      model.Document.Replace(editAt, editLength, editText);
    QCOMPARE(told, events);
  }

  void screenPlacesMeetTheirOffsets_data() {
    QTest::addColumn<bool>("wrap");
    QTest::newRow("long lines scroll") << false;
    QTest::newRow("long lines wrap") << true;
  }

  // A character's rectangle leads back to it, and scrolling to a far part
  // of the text brings it into view.
  void screenPlacesMeetTheirOffsets() {
    QFETCH(bool, wrap);
    TMainModel model;
    TEditPane pane(model.Document);
    pane.setLineWrapMode(wrap ? TEditPane::WidgetWidth : TEditPane::NoWrap);
    pane.resize(300, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The 100 extra lines put the end of the text far below the 300 by 200 viewport.
    QString text = QStringLiteral("short\r\n") + QString(60, u'w') + QStringLiteral("\r\n\r\nend");
    for (int i = 0; i < 100; ++i)
      text += QStringLiteral("\r\nline %1").arg(i);
    model.Document.SetText(text);
    QAccessibleTextInterface* accessible = Text(pane);
    // The viewport is mapped to global coordinates because character rectangles and points are
    // compared in those.
    const QRect view(pane.viewport()->mapToGlobal(QPoint(0, 0)), pane.viewport()->size());
    for (int offset = 0; offset < 80; ++offset) {
      const QRect rect = accessible->characterRect(offset);
      QVERIFY(rect.isValid());
      // Only rectangles whose centre is in view must lead back to their offset; the others only
      // have to be valid.
      if (view.contains(rect.center()))
        QCOMPARE(accessible->offsetAtPoint(rect.center()), offset);
    }
    // A point above and to the left of the viewport hits no character.
    QCOMPARE(accessible->offsetAtPoint(view.topLeft() - QPoint(5, 5)), -1);

    const int count = accessible->characterCount();
    // The scroll goes to the far end of the text and then back near the top, and each time the
    // characters asked for must be in view.
    accessible->scrollToSubstring(count - 4, count);
    QVERIFY(view.contains(accessible->characterRect(count - 4).center()));
    QVERIFY(view.contains(accessible->characterRect(count - 1).center()));
    accessible->scrollToSubstring(7, 9);
    QVERIFY(view.contains(accessible->characterRect(7).center()));
    QCOMPARE(accessible->cursorPosition(), 0);  // scrolling leaves the caret
  }

  // Tools move the caret and the selection as the user would.
  void caretAndSelectionSetThroughIt() {
    TMainModel model;
    TEditPane pane(model.Document);
    model.Document.SetText("ab\r\ncd\r\nef");
    QAccessibleTextInterface* accessible = Text(pane);
    // The span is given backwards (5 to 1), and it reads as "b\ncd", which is "b\r\ncd" in the
    // document; the caret ends at 5.
    accessible->setSelection(0, 5, 1);
    QCOMPARE(model.Document.SelText(), QStringLiteral("b\r\ncd"));
    QCOMPARE(accessible->cursorPosition(), 5);
    accessible->removeSelection(0);
    QCOMPARE(model.Document.SelLength(), 0);
    QCOMPARE(accessible->cursorPosition(), 5);
    // Offset 3 comes after the break, which is document offset 4.
    accessible->setCursorPosition(3);
    QCOMPARE(pane.Caret(), 4);
    // Shift+Right then selects only "c", so setting the caret left no earlier selection anchor.
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(model.Document.SelText(), QStringLiteral("c"));
  }
};

// This needs the full application rather than the GUI-less main, because the pane is a widget.
QTEST_MAIN(TestPaneAccessible)
#include "tst_paneaccessible.moc"
