#include "Controls.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "MainUnit.h"
#include "PrintPreviewUnit.h"
#include "StrFcns.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// File > Print in the running editor: the document is the pane's lines as
// the pane shows them, the print dialog comes first, the preview follows
// the text.
class TestPrint : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  TMainWindow* window = nullptr;
  TPrintPreviewDialog* preview = nullptr;
  QStringList reports;
  int printDialogs = 0;

  void Start(const QString& text) {
    window = new TMainWindow;
    preview = window->findChild<TPrintPreviewDialog*>();
    // The offscreen platform hands the activation back to the main window
    // when the Please Wait window hides; these tests watch the activation.
    preview->SetPleaseWaitDialog(nullptr);
    preview->Printer().setOutputFormat(QPrinter::PdfFormat);
    preview->Printer().setOutputFileName(home->filePath(QStringLiteral("out.pdf")));
    preview->Printer().setResolution(300);
    preview->Printer().setPageSize(QPageSize(QPageSize::A4));
    window->resize(700, 500);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->Model().Document.SetText(text);
  }
  // Answers the next print dialog with `accept`, counting it.
  void AnswerPrintDialog(bool accept) {
    QTimer::singleShot(0, this, [this, accept] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      ++printDialogs;
      accept ? dialog->accept() : dialog->reject();
    });
  }
  QAction* PrintAction() const {
    for (QAction* action : window->actions())
      if (action->text() == QStringLiteral("&Print"))
        return action;
    return nullptr;
  }

private Q_SLOTS:
  void init() {
    home = FreshHome(reports);
    printDialogs = 0;
    SetDefaultErrorDisplay([this](const QString& r) { reports << r; });
  }
  void cleanup() {
    delete window;
    window = nullptr;
    SetFinalReporter(nullptr);
    SetDefaultErrorDisplay(nullptr);
  }

  // A line longer than the pane is wide counts as the pieces the pane shows
  // once "Horizontal Scroll" is off; a final line break adds no line.
  void documentIsTheScreenLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("horzScroll");
    QTest::addColumn<int>("count");
    const QString longLine = QStringLiteral("word ").repeated(80);
    QTest::newRow("empty text") << QString() << true << 0;
    QTest::newRow("final line break adds no line") << QStringLiteral("a\r\nb\r\n") << true << 2;
    QTest::newRow("blank last line kept") << QStringLiteral("a\r\n\r\n") << true << 2;
    QTest::newRow("long line with scrolling: one line") << QStringLiteral("top\r\n") + longLine << true << 2;
    QTest::newRow("long line wrapped: its screen lines") << QStringLiteral("top\r\n") + longLine << false << -1;
    // A long text reaches the screen several lines to a block.
    QTest::newRow("long text, lines grouped on screen") << QStringLiteral("line\r\n").repeated(5000) << true << 5000;
    QTest::newRow("long text wrapped, no final break") << QStringLiteral("line\r\n").repeated(4999) + "end" << false
                                                       << 5000;
  }
  void documentIsTheScreenLines() {
    QFETCH(QString, text);
    QFETCH(bool, horzScroll);
    QFETCH(int, count);
    Start(text);
    if (Control<QCheckBox>(window, "HorzScrollCheckBox")->isChecked() != horzScroll)
      QTest::mouseClick(Control<QCheckBox>(window, "HorzScrollCheckBox"), Qt::LeftButton);
    const QStringList lines = window->PrintLines();
    if (count >= 0) {
      QCOMPARE(lines.size(), count);
      QVERIFY(!lines.join(QString()).contains(QChar::LineSeparator));
      return;
    }
    // The wrapped line as several screen lines, their text the whole line again.
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.mid(1).join(QString()), text.mid(5));
    for (const QString& line : lines.mid(1))
      QVERIFY(Control<TEditPane>(window, "EditPane")->fontMetrics().horizontalAdvance(line.trimmed()) <=
              Control<TEditPane>(window, "EditPane")->viewport()->width());
  }

  // Cancelling the print dialog shows no preview; accepting shows it; while
  // it is open, Print only brings it forward, without the print dialog.
  void printDialogFirstThenThePreview() {
    Start(QStringLiteral("Some text to print"));
    QAction* print = PrintAction();
    QVERIFY(print && print->isEnabled());
    QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    AnswerPrintDialog(false);
    print->trigger();
    QCOMPARE(printDialogs, 1);
    QVERIFY(!preview->isVisible());
    AnswerPrintDialog(true);
    print->trigger();
    QCOMPARE(printDialogs, 2);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QCOMPARE(Control<QLabel>(preview, "PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    AnswerPrintDialog(true);
    print->trigger();
    QTRY_VERIFY(preview->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(printDialogs, 2);
    QVERIFY(reports.isEmpty());
  }

  // A print job is titled with the file's name, without its folder, or
  // "Quillsweep" while the text has none.
  void jobTitle_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("untitled") << QString() << QStringLiteral("Quillsweep");
    QTest::newRow("opened file") << QStringLiteral("message.txt") << QStringLiteral("message.txt");
  }
  void jobTitle() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    Start(QStringLiteral("Some text to print"));
    if (!file.isEmpty()) {
      const QString path = home->filePath(file);
      SetContents(path, "Some text to print\r\n");
      window->OpenFile(path);
    }
    preview->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTest::mouseClick(Control<QPushButton>(preview, "PrintButton"), Qt::LeftButton);
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo::exists(home->filePath(QStringLiteral("out.pdf"))));
    QCOMPARE(preview->Printer().docName(), title);
  }

  // An edit made in the main window shows when the preview is active again.
  void editShownOnActivation() {
    Start(QStringLiteral("one line"));
    preview->ShowPreview();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QCOMPARE(Control<QLabel>(preview, "PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    QTest::mouseClick(Control<QPushButton>(preview, "ReadjustButton"), Qt::LeftButton);
    QTRY_VERIFY(window->isActiveWindow());
    window->Model().Document.SetText(QStringLiteral("many\r\n").repeated(300));
    preview->activateWindow();
    QTRY_COMPARE(Control<QLabel>(preview, "PageLabel")->text(), QStringLiteral("Page 1 of 5"));
    QVERIFY(reports.isEmpty());
  }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
