/*
 * Drives the whole editor window through its named controls, menu actions and keys, and checks the
 * text model, the undo stack, the clipboard and the settings file the window reads and writes. For
 * each test, init makes a fresh home directory and hands it the report list. Start then builds the
 * window, waits until it is active and keeps the edit pane and the model's document, and cleanup
 * deletes the window. Settings are seeded by writing the ini file before Start and checked
 * afterwards through the program's own ini reader. Error reports raised during a test end up in
 * reports, so an empty list means none were raised.
 */
#include "Controls.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "Footer.h"
#include "IndentationPanel.h"
#include "IniFile.h"
#include "MainUnit.h"
#include "SampleMessage.h"
#include "StrFcns.h"
#include "TestHome.h"
#include "TextModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

// The editor's shell in the running main window: undo, clipboard, settings,
// files and stripping.
class TestShell : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  // Created by Start and deleted in cleanup, or earlier by a test that then sets it to null, so
  // cleanup's delete of a null pointer does nothing.
  TMainWindow* window = nullptr;
  // Borrowed from the window by Start; they dangle once the window is deleted, so a test that
  // deletes it early calls Start again before using them.
  TEditPane* pane = nullptr;
  TTextDocument* doc = nullptr;
  // Filled through FreshHome in init; tests that expect no error check that it is empty, and a
  // failed settings write shows up here as one entry.
  QStringList reports;

  // The settings file lives in the fresh home directory, so every test starts without one unless
  // it writes one.
  QString IniPath() const { return home->filePath("Quillsweep.ini"); }
  // Writes the bytes exactly as given, line breaks and letter case included, so the program's own
  // parsing is what gets tested; a failed QVERIFY returns only from this helper.
  void WriteIni(const QByteArray& content) {
    QFile f(IniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // The sentinel default tells an absent key apart from a key stored empty, which
  // closeWritesOptionsBack and unreadableFileKeepsPaneText both rely on.
  QString ReadIni(const QString& section, const QString& key) {
    TIniFile ini(IniPath());
    return ini.ReadString(section, key, "<missing>");
  }
  // Takes the startup by value and moves it on, since it may carry a shared future read; waiting
  // for activation matters for the shortcut keys that tests send later.
  void Start(TEditorStartup startup = {}) {
    window = new TMainWindow(std::move(startup));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    pane = Control<TEditPane>(window, "EditPane");
    doc = &window->Model().Document;
  }
  // Moves the caret to the offset first and then clicks at the caret's centre, so the click lands
  // on that character whatever the font and layout; undoFollowsClicksAndTyping counts each such
  // click as an undoable step.
  void ClickPaneAt(int offset) {
    window->Model().SelectText(offset, 0);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->CaretRect().center());
  }

private Q_SLOTS:
  // The window is not built here, because some tests must write settings or prepare a startup file
  // before the window reads them.
  void init() {
    home = FreshHome(reports);
  }
  void cleanup() {
    delete window;
    window = nullptr;
  }

  // With no settings file, checks every default the window shows: the open panel, the ticked strip
  // boxes, wrap column 65, indent depth 1 with "|" as the other character, the font, and a 31-line
  // sample.
  void firstStartDefaults() {
    Start();
    QVERIFY(Control<QWidget>(window, "CharStrippingPanel")->isVisible());
    QVERIFY(!Control<QWidget>(window, "WordWrapPanel")->isVisible());
    QVERIFY(!Control<QWidget>(window, "IndentationPanel")->isVisible());
    QVERIFY(Control<QCheckBox>(window, "RGTCheckBox")->isChecked() && Control<QCheckBox>(window, "RDBLCheckBox")->isChecked() && Control<QCheckBox>(window, "RLSCheckBox")->isChecked() &&
            Control<QCheckBox>(window, "RTSCheckBox")->isChecked() && Control<QCheckBox>(window, "RDSCheckBox")->isChecked());
    QVERIFY(!Control<QCheckBox>(window, "RBLCheckBox")->isChecked() && !Control<QCheckBox>(window, "RCRCheckBox")->isChecked());
    QCOMPARE(Control<QScrollBar>(window, "WrapScroll")->value(), 65);
    QCOMPARE(Control<TIndentationPanel>(window, "IndentationPanel")->Settings().IndentWith, 0);
    QCOMPARE(Control<QScrollBar>(window, "IndentScroll")->value(), 1);
    QCOMPARE(Control<QLineEdit>(window, "OtherCharEdit")->text(), QStringLiteral("|"));
    QVERIFY(Control<QCheckBox>(window, "PadIndentCheckBox")->isChecked() && Control<QCheckBox>(window, "InsertBlankLineCheckBox")->isChecked());
    QVERIFY(Control<QCheckBox>(window, "HorzScrollCheckBox")->isChecked());
    // Both scroll bars always show with horizontal scrolling; without it the
    // vertical one still does.
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // One click turns horizontal scrolling off and wrapping at the widget width on; the second
    // click restores the default for the checks that follow.
    Control<QCheckBox>(window, "HorzScrollCheckBox")->click();
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(pane->lineWrapMode(), TEditPane::WidgetWidth);
    Control<QCheckBox>(window, "HorzScrollCheckBox")->click();
    QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(pane->font().pointSize(), 8);
    QCOMPARE(Control<QLabel>(window, "FontPitchLabel")->text(), QStringLiteral("Font pitch : Fixed"));
    QCOMPARE(Control<QLabel>(window, "WrapAtLabel")->text(), QStringLiteral("Wrap @ 65 chars"));
    QCOMPARE(SplitLines(doc->Text()).size(), 31);
    // Reading the wrap column wrote it back: the file exists before any close.
    QCOMPARE(ReadIni("Options", "WrapColumn"), QStringLiteral("65"));
    QVERIFY(reports.isEmpty());
  }

  // 500 lies above the range and comes back as 100; 0x20 under a lower-case section and key reads
  // as 32; text that is not a number gives the default 65.
  void storedOptionsAreReadAndNormalised_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("wrap");
    QTest::newRow("out of range clamps and is written back") << QByteArray("[Options]\r\nWrapColumn=500\r\n") << 100;
    QTest::newRow("hexadecimal") << QByteArray("[options]\r\nwrapcolumn=0x20\r\n") << 32;
    QTest::newRow("letters give the default") << QByteArray("[Options]\r\nWrapColumn=abc\r\n") << 65;
  }
  // The value written back must equal the one shown, so a clamped or defaulted column replaces the
  // file's value before any close.
  void storedOptionsAreReadAndNormalised() {
    QFETCH(QByteArray, ini);
    QFETCH(int, wrap);
    WriteIni(ini);
    Start();
    QCOMPARE(Control<QScrollBar>(window, "WrapScroll")->value(), wrap);
    QCOMPARE(ReadIni("Options", "WrapColumn"), QString::number(wrap));
  }

  // The window's size comes from a file anyone may have edited: whatever it
  // says, the window opens on the screen, no larger than it, its title bar
  // in reach.
  void storedGeometryIsKeptOnScreen_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QSize>("expected");  // invalid: only "on the screen" is checked
    QTest::newRow("fits: kept as it is")
        << QByteArray("[Options]\r\nLeft=10\r\nTop=20\r\nWidth=600\r\nHeight=500\r\n") << QSize(600, 500);
    // Every field at the int maximum; no size is expected, only that the window lands on the
    // screen and is no larger than it.
    QTest::newRow("largest integers") << QByteArray("[Options]\r\nLeft=2147483647\r\nTop=2147483647\r\n"
                                                     "Width=2147483647\r\nHeight=2147483647\r\n")
                                       << QSize();
    // Top is at the int minimum; the stored size fits, so it must be kept while the position is
    // moved onto the screen.
    QTest::newRow("left of and above the screen")
        << QByteArray("[Options]\r\nLeft=-5000\r\nTop=-2147483648\r\nWidth=600\r\nHeight=500\r\n")
        << QSize(600, 500);
    // A zero width and a negative height are not used, and the window takes the size 606 by 458.
    QTest::newRow("no size") << QByteArray("[Options]\r\nWidth=0\r\nHeight=-3\r\n") << QSize(606, 458);
  }
  void storedGeometryIsKeptOnScreen() {
    QFETCH(QByteArray, ini);
    QFETCH(QSize, expected);
    WriteIni(ini);
    Start();
    // availableGeometry leaves out task bars and docks, so the frame's top-left corner, where the
    // title bar starts, must lie inside it.
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(screen.contains(window->frameGeometry().topLeft()));
    QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
    if (expected.isValid())
      QCOMPARE(window->size(), expected);
  }

  // IndentWith 7 shows the spaces button and is written back as 0; an OtherIndentChar of a single
  // space is shown as an empty field and written back empty.
  void closeWritesOptionsBack() {
    WriteIni("[Options]\r\nIndentWith=7\r\nOtherIndentChar= \r\nWordWrapMode=1\r\nCharStrippingMode=0\r\n"
             "[Font]\r\nBold=1\r\nSize=10\r\n");
    Start();
    QVERIFY(Control<QRadioButton>(window, "SPIndentButton")->isChecked());
    QCOMPARE(Control<QLineEdit>(window, "OtherCharEdit")->text(), QString());
    QVERIFY(Control<QWidget>(window, "WordWrapPanel")->isVisible() && !Control<QWidget>(window, "CharStrippingPanel")->isVisible());
    QVERIFY(pane->font().bold());
    QCOMPARE(pane->font().pointSize(), 10);
    Control<QCheckBox>(window, "RCRCheckBox")->setChecked(true);
    // Closing writes the options; the window object itself is still deleted in cleanup.
    window->close();
    QCOMPARE(ReadIni("Options", "IndentWith"), QStringLiteral("0"));
    QCOMPARE(ReadIni("Options", "RCRCheckBox"), QStringLiteral("1"));
    QCOMPARE(ReadIni("Options", "WordWrapMode"), QStringLiteral("1"));
    QCOMPARE(ReadIni("Options", "CharStrippingMode"), QStringLiteral("0"));
    QCOMPARE(ReadIni("Options", "OtherIndentChar"), QString());
  }

  void unwritableSettingsAreReported() {
    // The settings file's place is taken by a directory: no write can succeed.
    QVERIFY(QDir(home->path()).mkdir("Quillsweep.ini"));
    Start();
    // Exactly one report is expected, from the wrap-scroll handler that writes the column during
    // start, and it names the file that could not be written.
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0].startsWith("TMainWindow.WrapScrollChange\r\n"));
    QVERIFY(reports[0].contains("Unable to write to " + IniPath()));
  }

  // Two clicks and the typing make two steps: the first undo removes XY and returns the caret to
  // 10, the second returns to the click at 3, and then both undo items are disabled.
  void undoFollowsClicksAndTyping() {
    Start();
    QVERIFY(!Control<QAction>(window, "UndoMenuItem")->isEnabled() && !Control<QAction>(window, "UndoPopUpMenuItem")->isEnabled());
    const QString original = doc->Text();
    ClickPaneAt(3);
    QVERIFY(Control<QAction>(window, "UndoMenuItem")->isEnabled() && Control<QAction>(window, "UndoPopUpMenuItem")->isEnabled());
    ClickPaneAt(10);
    QTest::keyClicks(pane, "XY");
    QCOMPARE(doc->Text(), original.left(10) + "XY" + original.mid(10));
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);  // by habit
    QCOMPARE(doc->Text(), original);
    QCOMPARE(doc->SelStart(), 10);
    Control<QAction>(window, "UndoMenuItem")->trigger();
    QCOMPARE(doc->Text(), original);
    QCOMPARE(doc->SelStart(), 3);
    QVERIFY(!Control<QAction>(window, "UndoMenuItem")->isEnabled() && !Control<QAction>(window, "UndoPopUpMenuItem")->isEnabled());
  }

  // F5 copies the whole text plus a footer without touching the pane's text or selection.
  void copyAllAppendsFooterAndKeepsSelection() {
    Start();
    doc->SetText("one line");
    window->Model().SelectText(2, 3);
    QTest::keyClick(pane, Qt::Key_F5);
    const QString line2 = "This message has been cleaned by Quillsweep.exe v2.06";
    // The dash rows are as long as the 53-character second line, and the check on FooterURL keeps
    // that line the longest.
    QCOMPARE(line2.size(), 53);
    QVERIFY(FooterURL().size() < 53);
    const QString dashes(53, u'-');
    QCOMPARE(QApplication::clipboard()->text(),
             "one line\r\n" + dashes + "\r\n" + line2 + "\r\n" + FooterURL() + "\r\n" + dashes + "\r\n");
    QCOMPARE(doc->Text(), QStringLiteral("one line"));
    QCOMPARE(doc->SelStart(), 2);
    QCOMPARE(doc->SelLength(), 3);
    // With empty text the clipboard holds a line break followed by FooterStr, so the footer is
    // added even when there is nothing to clean.
    doc->SetText("");
    QTest::keyClick(pane, Qt::Key_F5);
    QCOMPARE(QApplication::clipboard()->text(), "\r\n" + FooterStr());
  }

  // The pasted tab and the tab already in the pane both become spaces, so the whole text is
  // converted and not only the pasted part; the caret ends at 0.
  void pasteReplacesEveryTab() {
    Start();
    doc->SetText("a\tb\r\n");
    // Offset 5 is the end of the five characters a, tab, b, CR and LF.
    window->Model().SelectText(5, 0);
    QApplication::clipboard()->setText("c\td");
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(doc->Text(), QStringLiteral("a b\r\nc d"));
    QCOMPARE(doc->SelStart(), 0);
  }

  // F4 replaces all text with the clipboard, turns LF into CR LF, and empties the undo stack even
  // though the click had put a step on it.
  void pasteAllClearsHistory() {
    Start();
    ClickPaneAt(1);
    QApplication::clipboard()->setText("line one\nline two");
    QTest::keyClick(pane, Qt::Key_F4);
    QCOMPARE(doc->Text(), QStringLiteral("line one\r\nline two"));
    QVERIFY(!Control<QAction>(window, "UndoMenuItem")->isEnabled());
    QVERIFY(window->Model().UndoStack.IsEmpty());
  }

  // Cut and Copy need a selection; Paste and Paste All need text on the clipboard, and data
  // holding only an image is not enough.
  void clipboardItemsFollowSelectionAndClipboard() {
    Start();
    window->Model().SelectText(0, 0);
    QVERIFY(!Control<QAction>(window, "CutMenuItem")->isEnabled() && !Control<QAction>(window, "CopyMenuItem")->isEnabled());
    window->Model().SelectText(0, 4);
    QVERIFY(Control<QAction>(window, "CutMenuItem")->isEnabled() && Control<QAction>(window, "CopyMenuItem")->isEnabled());
    // setMimeData takes ownership of the object, so it is not deleted here.
    auto* image = new QMimeData;
    image->setData("image/png", "\x89PNG");
    QApplication::clipboard()->setMimeData(image);
    QVERIFY(!Control<QAction>(window, "PasteMenuItem")->isEnabled() && !Control<QAction>(window, "PasteAllMenuItem")->isEnabled());
    QApplication::clipboard()->setText("x");
    QVERIFY(Control<QAction>(window, "PasteMenuItem")->isEnabled() && Control<QAction>(window, "PasteAllMenuItem")->isEnabled());
  }

  // Alt and a letter reaches one item: no two items of one menu, the menu
  // bar and the pop-up included, share a mnemonic.
  void eachMenuHasDistinctMnemonics() {
    Start();
    // The bar and the pop-up are checked as menus in their own right, followed by each drop-down
    // reached from the bar.
    QList<QWidget*> menus{window->menuBar(), window->findChild<QMenu*>(QStringLiteral("PopupMenu1"))};
    for (const QAction* item : window->menuBar()->actions())
      if (item->menu())
        menus << item->menu();
    QCOMPARE(menus.size(), 6);  // the bar, the pop-up, File, Search, Clipboard, Program
    for (const QWidget* menu : menus) {
      QHash<QString, QString> captions;
      for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
          continue;
        // QKeySequence::mnemonic gives the Alt key for the letter after an ampersand, or an empty
        // sequence when the caption has none.
        const QString key = QKeySequence::mnemonic(action->text()).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(action->text() + " has no mnemonic"));
        // captions maps each key to the caption that used it first, so a failure can name both
        // items.
        QVERIFY2(!captions.contains(key), qPrintable(captions[key] + " and " + action->text() + " share " + key));
        captions.insert(key, action->text());
      }
    }
  }

  // The button runs every ticked strip step on the sample as a single undo step, so one Undo
  // restores the sample exactly.
  void allSelectedItemsCleansSampleInOneUndoStep() {
    Start();
    const QString original = doc->Text();
    Control<QPushButton>(window, "AllSelectedItemsButton")->click();
    const QStringList lines = SplitLines(doc->Text());
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines[0], QStringLiteral("Quillsweep is a utility designed to"));
    QCOMPARE(lines[10], QStringLiteral("that"));
    QCOMPARE(lines[15], QString());
    QCOMPARE(window->Model().UndoStack.Count(), 1);
    Control<QAction>(window, "UndoMenuItem")->trigger();
    QCOMPARE(doc->Text(), original);
  }

  void emptiedSelectionFallsBackToAllText() {
    Start();
    const QString before = ">a  \r\n\r\n   \r\n>b  \r\n";
    doc->SetText(before);
    Control<QCheckBox>(window, "RBLCheckBox")->setChecked(true);
    // Offsets 6 to 12 cover the empty line and the spaces-only line with their breaks, since ">a"
    // with two spaces and CR LF takes six characters.
    window->Model().SelectText(6, 7);  // the two blank lines
    Control<QPushButton>(window, "AllSelectedItemsButton")->click();
    // The blank lines went, then the later steps cleaned the whole text.
    QCOMPARE(doc->Text(), QStringLiteral(">a\r\n>b\r\n"));
    // Once the selection is emptied the mode switches to All Text; Undo brings back the Selected
    // Text choice along with the text.
    QVERIFY(Control<QRadioButton>(window, "AllTextButton")->isChecked());
    Control<QAction>(window, "UndoMenuItem")->trigger();
    QCOMPARE(doc->Text(), before);
    QVERIFY(Control<QRadioButton>(window, "SelTextButton")->isChecked());
  }

  // With both remove and preserve blank lines ticked, the full sequence leaves blank lines in
  // place, and the preserve choice is saved at once.
  void preserveBlankLinesKeepsThemInTheSequence() {
    Start();
    doc->SetText("a\r\n\r\nb\r\n");
    Control<QCheckBox>(window, "RBLCheckBox")->setChecked(true);
    Control<QCheckBox>(window, "PBLCheckBox")->setChecked(true);
    QCOMPARE(ReadIni("Options", "PreserveBlankLines"), QStringLiteral("1"));
    Control<QPushButton>(window, "AllSelectedItemsButton")->click();
    QCOMPARE(doc->Text(), QStringLiteral("a\r\n\r\nb\r\n"));
    Control<QPushButton>(window, "RBLButton")->click();  // the single button does not look at it
    QCOMPARE(doc->Text(), QStringLiteral("a\r\nb\r\n"));
  }

  // Line ends are shown as CR LF whatever the file held, but a missing final break stays missing;
  // Latin-1 and UTF-8 files are each saved back in their own encoding.
  void fileRoundTrips_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb") << "a\r\nb" << QByteArray("a\r\nb");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\r\nb\r\n" << QByteArray("a\r\nb\r\n");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\n") << QString("caf") + QChar(0xE9) + "\r\n"
                             << QByteArray("caf\xe9\r\n");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString("caf") + QChar(0xE9) << QByteArray("caf\xc3\xa9");
  }
  void fileRoundTrips() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    Start();
    // The file sits in a subdirectory so that the stored FileDir can be told apart from the home
    // directory.
    QDir(home->path()).mkdir("docs");
    const QString in = home->filePath("docs/in.txt"), out = home->filePath("docs/out.txt");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    window->OpenFile(in);
    QCOMPARE(doc->Text(), shown);
    QCOMPARE(window->CurrentFileName(), in);
    QCOMPARE(ReadIni("Options", "FileDir"), home->filePath("docs"));
    window->SaveFile(out);
    QFile g(out);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), saved);
  }

  // The text stops at the first NUL, and a modal warning naming NUL must be answered before
  // OpenFile returns.
  void fileEndingAtNulIsShownWithAWarning() {
    Start();
    const QString in = home->filePath("nul.txt");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("ab\0cd", 5));
    f.close();
    bool warned = false;
    // The modal box blocks OpenFile, so the answer is queued beforehand and runs inside the box's
    // own event loop.
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // A failed QVERIFY here returns only from the lambda; warned then stays false and the check
      // after OpenFile fails instead.
      warned = box->text().contains("NUL");
      box->accept();
    });
    window->OpenFile(in);
    QVERIFY(warned);
    QCOMPARE(doc->Text(), QStringLiteral("ab"));
  }

  // A file named at start is read on another core while the window is
  // made: it shows when the window does, not as the file to save to, and a
  // failure to read it is reported as one to read it then would be.
  void fileNamedAtStartIsReadMeanwhile() {
    const QString in = home->filePath("start.txt");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("one\ntwo\n");
    f.close();
    TEditorStartup startup;
    startup.File = in;
    // The read starts on its own thread before the window exists; the window takes the result from
    // the shared future.
    startup.FileText =
        std::make_shared<std::future<TTextFile>>(std::async(std::launch::async, [in] { return ReadTextFile(in); }));
    Start(std::move(startup));
    QCOMPARE(doc->Text(), QStringLiteral("one\r\ntwo\r\n"));
    // The two LF breaks are counted as two CR LF breaks.
    QCOMPARE(doc->BreakCount(), 2);
    QCOMPARE(window->CurrentFileName(), QString());
    QVERIFY(reports.isEmpty());
    // Deleted and set to null here so that cleanup's delete does nothing and the next Start builds
    // a fresh window.
    delete window;
    window = nullptr;

    // FormShow reports in the error box, here collected.
    QStringList shown;
    // Replaced before Start because the report is raised while the window shows, and set back to
    // writing to stderr right after, so later reports do not reach shown, which goes out of scope.
    SetDefaultErrorDisplay([&shown](const QString& report) { shown << report; });
    const QString missing = home->filePath("gone.txt");
    startup = {};
    startup.File = missing;
    startup.FileText = std::make_shared<std::future<TTextFile>>(
        std::async(std::launch::async, [missing] { return ReadTextFile(missing); }));
    Start(std::move(startup));
    SetDefaultErrorDisplay([](const QString& report) { std::fputs(qPrintable(report), stderr); });
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith("TMainWindow.FormShow\r\n"));
    QVERIFY(shown[0].contains("File not found: " + missing));
    // After the failed read, the window keeps the sample message.
    QCOMPARE(doc->Text(), SampleMessage());
  }

  // OpenFile throws TError for a path whose directory does not exist; the pane text stays, the
  // name is still taken, and FileDir is not written.
  void unreadableFileKeepsPaneText() {
    Start();
    const QString before = doc->Text();
    const QString missing = home->filePath("nowhere/missing.txt");
    QVERIFY_THROWS_EXCEPTION(TError, window->OpenFile(missing));
    QCOMPARE(doc->Text(), before);
    QCOMPARE(window->CurrentFileName(), missing);  // a later Save proposes it
    // The sentinel shows that no FileDir key was written at all.
    QCOMPARE(ReadIni("Options", "FileDir"), QStringLiteral("<missing>"));
  }
};

// QTEST_MAIN creates the QApplication that the window and the clipboard need.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
