/*
 * Tests, each on a fresh home directory and a new main window, how the edit pane gets its font
 * from the settings file and the Font dialog, and when the Indentation panel's "Other" box gives
 * the focus back to the pane. init makes the home and hands it the reports list; Start may write a
 * settings file before it builds and activates the window; cleanup destroys the window and then
 * fails the test if anything was reported. RunFontDialog triggers the menu's Font action and
 * answers the dialog from a zero-delay timer.
 */
#include "Controls.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "IniFile.h"
#include "MainUnit.h"
#include "StrFcns.h"
#include "TestHome.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The pane font as the Font dialog and the settings file give it, and the
// Indentation panel's "Other" box, which must not hand the focus back while
// the user is typing into it.
class TestFontAndFocus : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  // Held by pointer so Start can build each window only after its settings file is written, and
  // cleanup can destroy it before checking reports.
  std::unique_ptr<TMainWindow> window;
  // Handed to FreshHome in init; cleanup fails the test if it holds any text.
  QStringList reports;

  QString IniPath() const { return home->filePath("Quillsweep.ini"); }
  // The "<missing>" default tells a key that was never written apart from one saved empty.
  QString ReadIni(const QString& key) { return TIniFile(IniPath()).ReadString("Font", key, "<missing>"); }
  void Start(const QByteArray& ini = {}) {
    // An empty argument leaves the home without a settings file, so the window starts on its
    // defaults.
    if (!ini.isEmpty()) {
      QFile f(IniPath());
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ini) == ini.size());
    }
    // The file is already in place here, so the window finds the given settings when it is made.
    window = std::make_unique<TMainWindow>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }
  // Opens the Font dialog from the menu; `answer` sees the open dialog and
  // closes it.
  void RunFontDialog(const std::function<void(QFontDialog*)>& answer) {
    QAction* font = nullptr;
    for (QAction* action : window->menuBar()->actions())
      if (action->text() == QStringLiteral("F&ont"))
        font = action;
    QVERIFY(font);
    bool answered = false;
    // The timer fires only once an event loop runs, which is the dialog's loop inside trigger(),
    // so the lambda sees the dialog as the active modal widget and the captured locals are still
    // alive.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (dialog)
        answer(dialog);
      // Holds whether a font dialog was found; answer itself may accept or leave it open.
      answered = dialog;
      // Rejects a dialog that answer left open, so trigger() always returns.
      if (dialog && dialog->isVisible())
        dialog->reject();
    });
    font->trigger();
    // Fails when the timer found no modal font dialog to answer.
    QVERIFY(answered);
  }

private Q_SLOTS:
  void init() {
    home = FreshHome(reports);
  }
  void cleanup() {
    // Destroying the window first means anything reported while it closes is counted too.
    window.reset();
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join("\n")));
  }

  void storedSize_data() {
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("12") << QByteArray("12") << 12;
    // Zero, negative and non-numeric sizes all fall back to 8 points.
    QTest::newRow("0 takes the default") << QByteArray("0") << 8;
    QTest::newRow("negative takes the default") << QByteArray("-5") << 8;
    QTest::newRow("letters take the default") << QByteArray("big") << 8;
  }
  void storedSize() {
    QFETCH(QByteArray, size);
    QFETCH(int, expected);
    Start("[Font]\r\nSize=" + size + "\r\n");
    QCOMPARE(Control<TEditPane>(window.get(), "EditPane")->font().pointSize(), expected);
  }

  // OK without a change keeps the face the pane shows, and its pitch.
  void fontDialogOpensOnTheFaceShown() {
    Start();
    const QFontInfo before(Control<TEditPane>(window.get(), "EditPane")->font());
    QString preset;
    RunFontDialog([&](QFontDialog* dialog) {
      preset = QFontInfo(dialog->currentFont()).family();
      dialog->accept();
    });
    QCOMPARE(preset, before.family());
    const QFontInfo after(Control<TEditPane>(window.get(), "EditPane")->font());
    QCOMPARE(after.family(), before.family());
    QCOMPARE(after.pointSize(), before.pointSize());
    QCOMPARE(Control<QLabel>(window.get(), "FontPitchLabel")->text(), QStringLiteral("Font pitch : Fixed"));
    QCOMPARE(ReadIni("Name"), before.family());
  }

  // Whatever style is chosen, the pane shows the face plain.
  void chosenFontIsUsedPlain_data() {
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<bool>("flags");
    QTest::newRow("style name Bold Italic") << "Bold Italic" << false;
    QTest::newRow("style name Bold") << "Bold" << false;
    QTest::newRow("bold, italic, underline, strike-out") << "" << true;
  }
  void chosenFontIsUsedPlain() {
    QFETCH(QString, styleName);
    QFETCH(bool, flags);
    Start();
    RunFontDialog([&](QFontDialog* dialog) {
      QFont chosen(QStringLiteral("Liberation Mono"), 12);
      if (!styleName.isEmpty())
        chosen.setStyleName(styleName);
      if (flags) {
        chosen.setBold(true);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);
      }
      dialog->setCurrentFont(chosen);
      dialog->accept();
    });
    const QFont font = Control<TEditPane>(window.get(), "EditPane")->font();
    const QFontInfo shown(font);
    QCOMPARE(shown.family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(shown.pointSize(), 12);
    QVERIFY(!shown.bold());
    QVERIFY(!shown.italic());
    // The face loaded, not only the flags: a style name would pick Bold Italic.
    QCOMPARE(shown.styleName(), QFontInfo(QFont(QStringLiteral("Liberation Mono"), 12)).styleName());
    QVERIFY(!font.underline() && !font.strikeOut());
    // Each style flag is saved as "0", whatever the dialog offered.
    for (const char* key : {"Bold", "Italic", "Underline", "Strikeout"})
      QCOMPARE(ReadIni(key), QStringLiteral("0"));
    QCOMPARE(ReadIni("Size"), QStringLiteral("12"));
  }

  // Replacing the character takes two keys; the focus stays in the box until
  // the edit is done, and no key reaches the message.
  void otherBoxKeepsFocusWhileTyping_data() {
    QTest::addColumn<int>("finish");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
  }
  void otherBoxKeepsFocusWhileTyping() {
    QFETCH(int, finish);
    // With these options the Other box shows, which the next check requires.
    Start("[Options]\r\nIndentationMode=1\r\nCharStrippingMode=0\r\n");
    QLineEdit* box = Control<QLineEdit>(window.get(), "OtherCharEdit");
    QVERIFY(box->isVisible());
    const QString text = window->Model().Document.Text();
    box->setFocus();
    QVERIFY(box->hasFocus());
    // End then Backspace empties the box, the first of the two keys.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QVERIFY(box->hasFocus());
    // Sent to whatever has the focus, so a box that had let go of it would not get the "#" and the
    // checks below would fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_NumberSign, Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("#"));
    QCOMPARE(window->Model().Document.Text(), text);
    QVERIFY(box->hasFocus());
    // Only the finishing key hands the focus to the pane, and the document stays unchanged.
    QTest::keyClick(box, Qt::Key(finish));
    QVERIFY(Control<TEditPane>(window.get(), "EditPane")->hasFocus());
    QCOMPARE(window->Model().Document.Text(), text);
  }

  void otherBoxGivesFocusBackOnAClickElsewhere() {
    Start("[Options]\r\nIndentationMode=1\r\nCharStrippingMode=0\r\n");
    QLineEdit* box = Control<QLineEdit>(window.get(), "OtherCharEdit");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "#");
    QVERIFY(box->hasFocus());
    // A label that takes a click's focus and does nothing else with it.
    Control<QLabel>(window.get(), "IndentDepthLabel")->setFocusPolicy(Qt::ClickFocus);
    // The click takes the focus off the box, which then goes to the pane rather than staying on
    // the label.
    QTest::mouseClick(Control<QLabel>(window.get(), "IndentDepthLabel"), Qt::LeftButton);
    QVERIFY(Control<TEditPane>(window.get(), "EditPane")->hasFocus());
    QCOMPARE(box->text(), QStringLiteral("#"));
  }
};

QTEST_MAIN(TestFontAndFocus)
#include "tst_fontandfocus.moc"
