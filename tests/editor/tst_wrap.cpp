/*
 * Tests word wrap, the numbered-list dialog, quote-keeping re-flow and indentation through the
 * main window's buttons, keys and menu actions. init makes a fresh home, then builds and shows a
 * window and finds the list dialog among its children. A test answers that dialog by queuing a
 * click before triggering the command that opens it. cleanup deletes the window and fails the test
 * if any error report was collected. NumberedList builds the thirteen-line list several tests
 * wrap.
 */
#include "Controls.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "IniFile.h"
#include "ListWrapDialog.h"
#include "MainUnit.h"
#include "StrFcns.h"
#include "TestHome.h"
#include "TextModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Word wrap, the List Detected dialog and indentation in the running editor.
class TestWrap : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  // Made in init for each test; cleanup deletes it, and the next init overwrites the pointer.
  TMainWindow* window = nullptr;
  // The dialog is a child of the window, so it is deleted with it.
  TListWrapDialog* dialog = nullptr;
  TEditPane* pane = nullptr;
  TTextDocument* doc = nullptr;
  QStringList reports;

  // The first item is long enough to wrap at 20 columns, and twelve items give the two-digit last
  // bullet "12. " that the dialog shows.
  QString NumberedList() {
    static const char* const items[] = {"apples and pears from the market", "bread", "milk", "eggs",
                                        "cheese", "tea", "rice", "salt", "soap", "jam", "oil", "figs"};
    QStringList lines{"My list:"};
    int number = 0;
    for (const char* item : items)
      lines << QString("%1. %2").arg(++number).arg(item);
    return JoinLines(lines);
  }

  // Answers the dialog once it is on screen, after `look` has seen it.
  void AnswerDialog(bool yes, std::function<void()> look = {}) {
    // The zero timer runs this once the command's modal dialog has started its loop; QTRY_VERIFY
    // keeps processing events until the dialog is visible.
    QTimer::singleShot(0, this, [this, yes, look] {
      QTRY_VERIFY(dialog->isVisible());
      if (look)
        look();
      Control<QPushButton>(dialog, yes ? "YesButton" : "NoButton")->click();
    });
  }

private Q_SLOTS:
  // The window is shown but not activated here; tests that send shortcut keys activate it
  // themselves.
  void init() {
    home = FreshHome(reports);
    window = new TMainWindow;
    dialog = window->findChild<TListWrapDialog*>();
    window->show();
    pane = Control<TEditPane>(window, "EditPane");
    doc = &window->Model().Document;
  }
  void cleanup() {
    delete window;
    // Reports are checked after the window is gone, so errors raised while closing count too.
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join("\n")));
  }

  // At the default 65 columns the quote marks go as part of the wrap, each line ends in a space,
  // and the whole re-flow is one undo step.
  void sampleMessageReflowsInOneUndoStep() {
    const QString original = doc->Text();
    Control<QPushButton>(window, "ApplyWordWrapButton")->click();
    const QStringList lines = SplitLines(doc->Text());
    QCOMPARE(lines.first(), QStringLiteral("Quillsweep is a utility designed to facilitate the cleaning of "));
    for (const QString& line : lines)
      QVERIFY2(line.size() <= 65, qPrintable(line));
    QVERIFY(!doc->Text().contains('>'));
    QCOMPARE(window->Model().UndoStack.Count(), 1);
    Control<QAction>(window, "UndoMenuItem")->trigger();
    QCOMPARE(doc->Text(), original);
  }

  void confirmedListIsPaddedAndHangs() {
    doc->SetText(NumberedList());
    // At 20 columns the first item cannot stay on one line, so its hanging indent shows.
    Control<QScrollBar>(window, "WrapScroll")->setValue(20);
    AnswerDialog(true, [this] {
      QCOMPARE(Control<QLabel>(dialog, "Label1")->text(),
               QStringLiteral("The text that you want to wrap seems to contain a numbered list. "));
      QCOMPARE(Control<QLabel>(dialog, "ListBulletLabel")->text(), QStringLiteral("12. "));
      auto* indent = Control<QScrollBar>(dialog, "ScrollBar1");
      const QLabel* indentLabel = Control<QLabel>(dialog, "ListIndentLabel");
      QCOMPARE(indent->value(), 4);
      QCOMPARE(indentLabel->text(), QStringLiteral("4 spaces"));
      QVERIFY(Control<QCheckBox>(dialog, "BlankLineBetweenListItemsCheckBox")->isChecked());
      // Moving the bar relabels it, in the singular for 1; it is set back to 4 before Yes is
      // clicked.
      indent->setValue(1);
      QCOMPARE(indentLabel->text(), QStringLiteral("1 space"));
      indent->setValue(0);
      QCOMPARE(indentLabel->text(), QStringLiteral("0 spaces"));
      indent->setValue(4);
    });
    Control<QPushButton>(window, "ApplyWordWrapButton")->click();
    const QStringList lines = SplitLines(doc->Text());
    // Continuation lines hang four spaces under the item text, a blank line separates the items,
    // and every line keeps a trailing space.
    QCOMPARE(lines.mid(0, 7),
             QStringList({"My list: ", "", "1.  apples and ", "    pears from the ", "    market ", "", "2.  bread "}));
    QCOMPARE(lines.last(), QStringLiteral("12. figs "));
  }

  // With No, the items are wrapped as ordinary text that runs on after "My list:".
  void listAnsweredNoRunsTogether() {
    doc->SetText(NumberedList());
    AnswerDialog(false);
    Control<QPushButton>(window, "ApplyWordWrapButton")->click();
    QVERIFY(SplitLines(doc->Text()).first().startsWith("My list: 1. apples and pears from the market 2. bread"));
  }

  // Unticking the blank-line box and then answering No still stores the choice under ListFormat.
  void blankLineChoiceIsKept() {
    doc->SetText(NumberedList());
    AnswerDialog(false, [this] { Control<QCheckBox>(dialog, "BlankLineBetweenListItemsCheckBox")->click(); });
    Control<QPushButton>(window, "ApplyWordWrapButton")->click();
    QCOMPARE(TIniFile(home->filePath("Quillsweep.ini")).ReadString("ListFormat", "BlankLine", "?"), QStringLiteral("0"));
  }

  void indentationAddsPrefixAndBlankLine() {
    // The GT indent at depth 3 replaces the quote marks with ">>>" plus padding, joins the lines
    // and puts a blank line first.
    doc->SetText("> > one two three\r\n> four\r\n");
    Control<QRadioButton>(window, "GTIndentButton")->setChecked(true);
    Control<QScrollBar>(window, "IndentScroll")->setValue(3);
    Control<QPushButton>(window, "ApplyIndentButton")->click();
    QCOMPARE(doc->Text(), QStringLiteral("\r\n>>> one two three four \r\n"));
    Control<QRadioButton>(window, "OtherIndentButton")->setChecked(true);
    Control<QLineEdit>(window, "OtherCharEdit")->setText("");  // an empty "Other" indents with spaces
    Control<QCheckBox>(window, "PadIndentCheckBox")->setChecked(false);
    Control<QCheckBox>(window, "InsertBlankLineCheckBox")->setChecked(false);
    Control<QScrollBar>(window, "IndentScroll")->setValue(2);
    Control<QPushButton>(window, "ApplyIndentButton")->click();
    // With padding and the blank line off, depth 2 gives two spaces and no leading break.
    QCOMPARE(doc->Text(), QStringLiteral("  one two three four \r\n"));
  }

  void mouseSelectionSetsIndentDepth() {
    // Offsets 0 to 13 span the first two lines; the right-button release reads their quote
    // prefixes and sets the depth to 4.
    doc->SetText("> > a\r\n>>>> b\r\nc\r\n");
    window->Model().SelectText(0, 14);
    QTest::mouseRelease(pane->viewport(), Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(Control<QScrollBar>(window, "IndentScroll")->value(), 4);
    QCOMPARE(Control<QLabel>(window, "IndentDepthLabel")->text(), QStringLiteral("Indent depth : 4 chars"));
    window->Model().SelectText(7, 3);  // within one line: the depth stays
    QTest::mouseRelease(pane->viewport(), Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(Control<QScrollBar>(window, "IndentScroll")->value(), 4);
  }

  void insertParagraphSplitsAtTheWord() {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    doc->SetText("hello world");
    window->Model().SelectText(8, 0);
    // Ctrl+G at offset 8, inside "world", breaks before the whole word, adds a blank line and a
    // four-space indent, and leaves the caret at 6.
    QTest::keyClick(pane, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(doc->Text(), QStringLiteral("hello \r\n\r\n    world"));
    QCOMPARE(doc->SelStart(), 6);
    QCOMPARE(window->Model().UndoStack.Count(), 1);
  }

  // Re-flow Keeping Quote Levels from its key: the selected lines only, each
  // level on its own at the panel's width, undone in one step.
  void quoteReflowKeepsLevelsInOneUndoStep() {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QString original = "Above\r\n> one two three four five six seven\r\n> > eight nine\r\nBelow\r\n";
    doc->SetText(original);
    Control<QScrollBar>(window, "WrapScroll")->setValue(20);
    // Offsets 7 to 59 take just the two quoted lines, 37 and 16 characters long, and leave "Above"
    // and "Below" out.
    window->Model().SelectText(7, 53);
    QTest::keyClick(pane, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(doc->Text(), QStringLiteral("Above\r\n> one two three\r\n> four five six\r\n> seven\r\n>> eight nine\r\n"
                                         "Below\r\n"));
    QCOMPARE(window->Model().UndoStack.Count(), 1);
    Control<QAction>(window, "UndoMenuItem")->trigger();
    QCOMPARE(doc->Text(), original);
    // Undo empties the stack, so the re-flow took exactly one step.
    QCOMPARE(window->Model().UndoStack.Count(), 0);
  }

  // From the pop-up menu, a list in a quote is put to the List Detected
  // dialog as Apply puts it.
  void quoteReflowAsksAboutAList() {
    // The command is found by its caption among the window's actions.
    QAction* command = nullptr;
    for (QAction* action : window->actions())
      if (action->text() == QStringLiteral("Re-flow &Keeping Quote Levels"))
        command = action;
    QVERIFY(command);
    doc->SetText("> Bring:\r\n> 1. a laptop\r\n> 2. a charger\r\n> 3. a ticket\r\n");
    Control<QCheckBox>(window, "PBLCheckBox")->setChecked(false);
    AnswerDialog(true,
                 [this] { Control<QCheckBox>(dialog, "BlankLineBetweenListItemsCheckBox")->setChecked(false); });
    command->trigger();
    // With the list confirmed and no blank lines between items, the quoted list comes back
    // unchanged.
    QCOMPARE(doc->Text(), QStringLiteral("> Bring:\r\n> 1. a laptop\r\n> 2. a charger\r\n> 3. a ticket\r\n"));
    QCOMPARE(window->Model().UndoStack.Count(), 1);
  }

  void pitchFollowsTheFont() {
    QCOMPARE(Control<QLabel>(window, "FontPitchLabel")->text(), QStringLiteral("Font pitch : Fixed"));
    // Setting a proportional font and refreshing the label by hand switches the pitch to Variable
    // and the wrap width to a count of "x"s.
    QFont variable("DejaVu Sans");
    variable.setPointSize(9);
    pane->setFont(variable);
    window->UpdateFontPitchLabel();
    QCOMPARE(Control<QLabel>(window, "FontPitchLabel")->text(), QStringLiteral("Font pitch : Variable"));
    QCOMPARE(Control<QLabel>(window, "WrapAtLabel")->text(), QStringLiteral("Wrap @ 65 'x's"));
    // Paragraphs now indent by 8 spaces.
    doc->SetText("first\r\n\r\nsecond\r\n");
    Control<QCheckBox>(window, "PBLCheckBox")->setChecked(true);
    Control<QCheckBox>(window, "IndentParagraphsCheckBox")->setChecked(true);
    Control<QPushButton>(window, "ApplyWordWrapButton")->click();
    // Each paragraph, the blank line included, starts with eight spaces, and each wrapped line
    // ends in a space.
    QCOMPARE(doc->Text(), QStringLiteral("        first \r\n        \r\n        second \r\n"));
  }
};

QTEST_MAIN(TestWrap)
#include "tst_wrap.moc"
