#include "Controls.h"
#include "EditPane.h"
#include "MainUnit.h"
#include "StrFcns.h"
#include "TestFiles.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

// The pane over the text document: what the user types becomes an edit of
// the document, what the document does shows on screen, and neither loses a
// character.
class TestEditPane : public QObject {
  Q_OBJECT

  QTemporaryDir home;

private Q_SLOTS:
  void initTestCase() { SetHomeDir(home.path()); }

  // Keys typed anywhere, edits by operations, snapshots and undos, against
  // a plain string and a stack of whole texts kept beside them.
  void typingOperationsAndUndoFollowAReference() {
    TMainModel model;
    TTextDocument& doc = model.Document;
    TEditPane pane(doc);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QRandomGenerator random(3);
    const QString alphabet = QString("ab \n") + QChar(0x2029) + QChar(0xFDD0);
    QString start;
    for (int i = 0; i < 60; ++i)
      start += alphabet[random.bounded(int(alphabet.size()))];
    doc.SetText(start);
    QString reference = doc.Text();
    struct TShot {
      QString text;
      int selStart, selLength;
    };
    QList<TShot> shots;

    for (int step = 0; step < 400; ++step) {
      const int at = random.bounded(doc.Length() + 1);
      const int length = random.bounded(3);
      doc.Select(at, length);
      const int s = doc.SelStart(), n = doc.SelLength();
      const auto removeSelection = [&] { reference.remove(s, n); };
      switch (random.bounded(7)) {
        case 0:
          QTest::keyClicks(&pane, "xy");
          removeSelection();
          reference.insert(s, "xy");
          break;
        case 1:
          QTest::keyClick(&pane, Qt::Key_Return);
          removeSelection();
          reference.insert(s, "\r\n");
          break;
        case 2:
          QTest::keyClick(&pane, Qt::Key_Backspace);
          if (n > 0)
            removeSelection();
          else if (s >= 2 && reference.mid(s - 2, 2) == "\r\n")
            reference.remove(s - 2, 2);
          else if (s > 0)
            reference.remove(s - 1, 1);
          break;
        case 3:
          QTest::keyClick(&pane, Qt::Key_Delete);
          if (n > 0)
            removeSelection();
          else if (reference.mid(s, 2) == "\r\n")
            reference.remove(s, 2);
          else
            reference.remove(s, 1);
          break;
        case 4: {  // an operation
          const QString inserted = random.bounded(2) ? QStringLiteral("OP\r\n") : QString(QChar(0x2029));
          doc.Replace(s, n, inserted);
          reference.replace(s, n, inserted);
          break;
        }
        case 5:
          model.Push();
          shots.append({reference, s, n});
          break;
        case 6:
          if (shots.isEmpty())
            break;
          model.Pop();
          reference = shots.last().text;
          QCOMPARE(doc.SelStart(), shots.last().selStart);
          QCOMPARE(doc.SelLength(), shots.last().selLength);
          shots.removeLast();
          break;
      }
      QCOMPARE(doc.Text(), reference);
    }
  }

  // A third click selects one line, with its line break.
  void tripleClickSelectsOneLine() {
    TMainModel model;
    TEditPane pane(model.Document);
    pane.resize(400, 300);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QString text;
    for (int i = 0; i < 5000; ++i)
      text += QStringLiteral("line %1\r\n").arg(i);
    model.Document.SetText(text);
    const QPoint at = pane.OffsetRect(0).center() + QPoint(8, 0);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(model.Document.SelText(), QStringLiteral("line 0\r\n"));
  }

  // A UTF-8 file with the characters a text layout takes as structure
  // comes back byte for byte.
  void structureCharactersRoundTrip() {
    TMainWindow window;
    const QByteArray bytes = QString("one\u2029two\uFDD0\uFDD1\u2028\uFFFC three\r\n").toUtf8();
    const QString path = home.filePath("special.txt");
    SetContents(path, bytes);
    window.OpenFile(path);
    QTest::keyClick(Control<TEditPane>(&window, "EditPane"), Qt::Key_End);  // the pane may be used between
    window.SaveFile(path);
    QCOMPARE(Contents(path), bytes);
  }

  // Copy and Cut give the text's own line ends, CR LF, as Copy All does.
  void copyAndCutKeepCrLf() {
    TMainWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TTextDocument& doc = window.Model().Document;
    doc.SetText("one\r\ntwo\r\n");
    window.Model().SelectText(1, 5);
    QTest::keyClick(Control<TEditPane>(&window, "EditPane"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ne\r\nt"));
    QTest::keyClick(Control<TEditPane>(&window, "EditPane"), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ne\r\nt"));
    QCOMPARE(doc.Text(), QStringLiteral("owo\r\n"));
  }

  // A long line draws in pieces, only those in view, and that exactly as
  // Qt draws the whole line: the same pixels as a plain QPlainTextEdit
  // showing the same text, selection and scroll position.
  void longLineDrawsAsQtDoes_data() {
    QTest::addColumn<int>("firstColumn");  // in view
    QTest::addColumn<int>("selColumn");    // where the selection starts on the long line; -1: all
    QTest::addColumn<int>("selLength");
    QTest::newRow("start, selection in view") << 0 << 5 << 20;
    QTest::newRow("middle, selection across the left edge") << 40000 << 39990 << 30;
    QTest::newRow("middle, selection across the right edge") << 40000 << 40040 << 300;
    QTest::newRow("middle, nothing selected") << 60000 << 0 << 0;
    QTest::newRow("end, all selected") << 149900 << -1 << -1;
  }

  void longLineDrawsAsQtDoes() {
    QFETCH(int, firstColumn);
    QFETCH(int, selColumn);
    QFETCH(int, selLength);
    QString line;
    while (line.size() <= 150000)
      line += QStringLiteral("Zo\u00eb's fjord-quiz: vex \u201cnymphs\u201d, 12 words\u00a0long; ");
    TMainModel model;
    TEditPane pane(model.Document);
    QPlainTextEdit plain;
    const QFont font(QStringLiteral("Liberation Mono"), 10);
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (QAbstractScrollArea* edit : {static_cast<QAbstractScrollArea*>(&pane), static_cast<QAbstractScrollArea*>(&plain)}) {
      edit->setFont(font);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      edit->resize(420, 160);
      edit->show();
    }
    // The line starts at 7 in the document ("above" and CR LF), at 6 on
    // the plain screen.
    model.Document.SetText("above\r\n" + line + "\r\nbelow");
    plain.setPlainText("above\n" + line + "\nbelow");
    if (selColumn < 0) {
      model.Document.Select(0, model.Document.Length());
      plain.selectAll();
    } else {
      model.Document.Select(7 + selColumn, selLength);
      QTextCursor cursor(plain.document());
      cursor.setPosition(6 + selColumn);
      cursor.setPosition(6 + selColumn + selLength, QTextCursor::KeepAnchor);
      plain.setTextCursor(cursor);
    }
    QCoreApplication::processEvents();  // the pane lays out after the edits
    const int scroll = int(plain.document()->findBlockByNumber(1).layout()->lineAt(0).cursorToX(firstColumn));
    for (QAbstractScrollArea* edit : {static_cast<QAbstractScrollArea*>(&pane), static_cast<QAbstractScrollArea*>(&plain)})
      edit->horizontalScrollBar()->setValue(scroll);
    QCOMPARE(pane.horizontalScrollBar()->value(), scroll);
    QCOMPARE(pane.viewport()->grab().toImage(), plain.viewport()->grab().toImage());
  }

  // The platform's keys move the caret over the document, a line break as
  // one step, and the caret comes into view, also at the end of a line of
  // megabytes.
  void keysMoveTheCaretIntoView_data() {
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("caret");  // -1: the end of the text
    QTest::addColumn<int>("anchor");
    // "ab cd\r\n" + a long line of "word " + "\r\nlast"
    QTest::newRow("right over a line break") << false << QKeySequence("End, Right") << 7 << 7;
    QTest::newRow("left over a line break") << false << QKeySequence("Down, Home, Left") << 5 << 5;
    QTest::newRow("word right") << false << QKeySequence("Ctrl+Right") << 3 << 3;
    QTest::newRow("shift selects from the anchor") << false << QKeySequence("Right, Shift+End") << 5 << 1;
    QTest::newRow("down keeps the column") << false << QKeySequence("Right, Right, Down, Down") << 7 + 500002 + 2 << 7 + 500002 + 2;
    QTest::newRow("end of the text") << false << QKeySequence("Ctrl+End") << -1 << -1;
    QTest::newRow("end of the long line") << false << QKeySequence("Down, End") << 7 + 500000 << 7 + 500000;
    QTest::newRow("page down stops at the last row") << false << QKeySequence("Right, PgDown") << 7 + 500002 + 1
                                                     << 7 + 500002 + 1;
    QTest::newRow("down from the last row stays") << false << QKeySequence("Ctrl+End, Down") << -1 << -1;
    QTest::newRow("wrapped: end of a row stays on it") << true << QKeySequence("Down, End") << 7 + 49 << 7 + 49;
    QTest::newRow("wrapped: down a row") << true << QKeySequence("Down, Down") << 7 + 50 << 7 + 50;
    QTest::newRow("wrapped: end of the text") << true << QKeySequence("Ctrl+End") << -1 << -1;
  }
  void keysMoveTheCaretIntoView() {
    QFETCH(bool, wrapped);
    QFETCH(QKeySequence, keys);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    TMainModel model;
    TEditPane pane(model.Document);
    pane.setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    pane.setLineWrapMode(wrapped ? TEditPane::WidgetWidth : TEditPane::NoWrap);
    // Fifty columns to a row.
    const int columns = int(std::ceil(50 * QFontMetricsF(pane.font()).horizontalAdvance(u'x')));
    pane.resize(columns + 2 * 4 + 1 + 2 * pane.frameWidth() + pane.verticalScrollBar()->sizeHint().width(), 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    model.Document.SetText("ab cd\r\n" + QStringLiteral("word ").repeated(100000) + "\r\nlast");
    model.Document.Select(0, 0);
    for (int i = 0; i < keys.count(); ++i)
      QTest::keySequence(&pane, QKeySequence(keys[i]));
    const int end = model.Document.Length();
    QCOMPARE(pane.Caret(), caret < 0 ? end : caret);
    QCOMPARE(pane.Anchor(), anchor < 0 ? end : anchor);
    QCoreApplication::processEvents();
    QVERIFY(pane.viewport()->rect().contains(pane.CaretRect()));
  }

  // Which keys the pane keeps from the window's shortcuts: typing and
  // moving, not menu mnemonics, function keys or the editing commands the
  // window's menus carry.
  void keepsTypingFromShortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a letter") << int(Qt::Key_C) << int(Qt::NoModifier) << "c" << true;
    QTest::newRow("a capital") << int(Qt::Key_C) << int(Qt::ShiftModifier) << "C" << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << "" << true;
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << "" << true;
    QTest::newRow("Alt+C, a mnemonic") << int(Qt::Key_C) << int(Qt::AltModifier) << "c" << false;
    QTest::newRow("Ctrl+V, the window's Paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << false;
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "" << false;
  }
  void keepsTypingFromShortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, kept);
    TMainModel model;
    TEditPane pane(model.Document);
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers), text);
    override.ignore();
    QApplication::sendEvent(&pane, &override);
    QCOMPARE(override.isAccepted(), kept);
  }

  // An input method's composition shows without touching the text; what it
  // commits replaces the selection. Text dropped from elsewhere goes in
  // where it was dropped, selected.
  void inputMethodsAndDropsEditTheDocument() {
    TMainModel model;
    TEditPane pane(model.Document);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    model.Document.SetText("one two\r\nthree");
    model.Document.Select(4, 3);
    QInputMethodEvent compose(QStringLiteral("zw"), {});
    QApplication::sendEvent(&pane, &compose);
    QCOMPARE(model.Document.Text(), QStringLiteral("one two\r\nthree"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("zwei"));
    QApplication::sendEvent(&pane, &commit);
    QCOMPARE(model.Document.Text(), QStringLiteral("one zwei\r\nthree"));
    QCOMPARE(pane.Caret(), 8);

    QMimeData dropped;
    dropped.setText(QStringLiteral("big\n"));
    const QPoint at = pane.OffsetRect(10).center();  // "three"'s start
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(pane.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(pane.viewport(), &drop);
    QCOMPARE(model.Document.Text(), QStringLiteral("one zwei\r\nbig\r\nthree"));
    QCOMPARE(model.Document.SelText(), QStringLiteral("big\r\n"));
  }

  void boundsRectLiesLeftOfCaret() {
    TMainWindow window;
    window.show();
    window.Model().Document.SetText("hello world\r\n");
    window.Model().SelectText(6, 5);
    TEditPane* pane = Control<TEditPane>(&window, "EditPane");
    const QRect r = window.SelTextBoundsRect();
    const QFontMetrics metrics(pane->font());
    QCOMPARE(r.right() - r.left(), metrics.horizontalAdvance("world"));
    QCOMPARE(r.bottom() - r.top(), metrics.height());
    QCOMPARE(r.bottomRight(), pane->viewport()->mapToGlobal(pane->CaretPos() + QPoint(0, metrics.height())));
  }
};

QTEST_MAIN(TestEditPane)
#include "tst_editpane.moc"
