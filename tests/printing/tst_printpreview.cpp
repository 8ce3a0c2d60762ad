#include "Controls.h"
#include "IniFile.h"
#include "PaintSurface.h"
#include "PdfProbe.h"
#include "PictureLabel.h"
#include "PleaseWaitUnit.h"
#include "PrintPreviewUnit.h"
#include "TestFiles.h"

#include <QApplication>

#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The Print Preview dialog on its own, printing to a PDF file, over a
// document, an editor font and settings the test controls.
class TestPrintPreview : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TIniFile> ini;
  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<TPleaseWaitDialog> wait;
  std::unique_ptr<TPrintPreviewDialog> dialog;
  QStringList lines;
  QFont font;
  QStringList reports;
  QStringList waitSeen;  // the wait window's text whenever the document was read while it showed

  QString PdfPath() const { return dir->filePath(QStringLiteral("out.pdf")); }
  QString IniValue(const QString& key) { return ini->ReadString(QStringLiteral("Print"), key, QStringLiteral("-")); }
  void SetIni(const QString& key, int value) { ini->WriteInteger(QStringLiteral("Print"), key, value); }
  void Open() {
    dialog->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // The main window, then the preview again. Each activation arrives through
  // the event loop (the main window's QWindow counts as active while the
  // preview it owns is, so the application's active window is watched).
  // Offscreen, the wait window takes the activation while it shows, so the
  // preview need not keep it.
  void Activate() {
    mainWindow->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), mainWindow.get());
    dialog->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() != mainWindow.get());
  }
  QImage Preview() const { return Find<QLabel>("PreviewImage")->pixmap().toImage(); }
  static int BlackPixels(const QImage& mono) {
    int black = 0;
    for (int y = 0; y < mono.height(); ++y)
      for (int x = 0; x < mono.width(); ++x)
        black += qGray(mono.pixel(x, y)) < 128;
    return black;
  }
  static QStringList Numbered(int count) {
    QStringList result;
    for (int i = 1; i <= count; ++i)
      result << QStringLiteral("Line%1 of the printed document").arg(i);
    return result;
  }
  template <class T>
  T* Find(const char* name) const {
    return Control<T>(dialog.get(), name);
  }
  QToolButton* Button(const QByteArray& name) const { return Find<QToolButton>(name.constData()); }

private Q_SLOTS:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    ini = std::make_unique<TIniFile>(dir->filePath(QStringLiteral("Quillsweep.ini")));
    mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    lines = {QStringLiteral("Hello printed world"), QStringLiteral("Second line")};
    font = QFont(QStringLiteral("Courier New"));
    font.setPointSize(8);
    reports.clear();
    waitSeen.clear();
    SetFinalReporter([this](const QString& r) { reports << r; });
    SetDefaultErrorDisplay([this](const QString& r) { reports << r; });
    dialog = std::make_unique<TPrintPreviewDialog>(
        mainWindow.get(), TPrintSource{[this] {
                                         if (wait && wait->isVisible())
                                           waitSeen << Control<QLabel>(wait.get(), "Label1")->text();
                                         return lines;
                                       },
                                       [this] { return font; },
                                       [this]() -> TIniFile& { return *ini; }, [] { return QString(); }});
    wait = std::make_unique<TPleaseWaitDialog>(mainWindow.get());
    dialog->SetPleaseWaitDialog(wait.get());
    dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog->Printer().setOutputFileName(PdfPath());
    dialog->Printer().setResolution(300);  // small pages keep the test fast
    dialog->Printer().setPageSize(QPageSize(QPageSize::A4));
  }
  void cleanup() {
    dialog.reset();
    wait.reset();
    mainWindow.reset();
    SetFinalReporter(nullptr);
    SetDefaultErrorDisplay(nullptr);
  }

  // The page bitmap has the printer's printable size and resolution, and the
  // text on it; the wait window is gone again.
  void showsThePageWithItsText() {
    Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Preview"));
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!Find<QScrollBar>("CurPageScroll")->isEnabled());
    const QImage& page = dialog->PageBitmap();
    QCOMPARE(page.format(), QImage::Format_Mono);
    QCOMPARE(page.size(), QSize(dialog->Printer().width(), dialog->Printer().height()));
    QVERIFY(BlackPixels(page) > 100);
    QCOMPARE(Preview().size(), QSize(173, 224));
    QCOMPARE(Find<TPictureLabel>("AlignmentImage")->size(), QSize(73, 97));
    QCOMPARE(Find<QToolButton>("LeftMarginLeft")->size(), QSize(16, 16));
    // The wait window shows while the page renders, and only then.
    QVERIFY(waitSeen.contains(QStringLiteral("Formatting Print Preview")));
    QCOMPARE(wait->windowTitle(), QStringLiteral("Please Wait..."));
    QVERIFY(!wait->isVisible());
    QVERIFY(reports.isEmpty());
    // Every margin key is written back on showing.
    for (const char* key : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
      QCOMPARE(IniValue(QString::fromLatin1(key)), QStringLiteral("8"));
  }

  // The dotted red frame marks the margins on an 11-inch page of the
  // picture's height: 224 / 11 pixels per inch.
  void marginGuide() {
    lines.clear();
    Open();
    const QImage preview = Preview();
    const int x1 = 20, y1 = 20, x2 = 173 - 20, y2 = 224 - 20;  // Round(20.36)
    int red = 0;
    for (int x = x1; x <= x2; ++x)
      red += preview.pixelColor(x, y1) == QColor(Qt::red);
    QVERIFY2(red > (x2 - x1) / 3 && red < x2 - x1, "a dotted top line");
    QVERIFY(preview.pixelColor(x1 - 1, y1 + 1) != QColor(Qt::red));
    int redLeft = 0, redRight = 0;
    for (int y = y1; y <= y2; ++y) {
      redLeft += preview.pixelColor(x1, y) == QColor(Qt::red);
      redRight += preview.pixelColor(x2, y) == QColor(Qt::red);
    }
    QVERIFY(redLeft > 0 && redRight > 0);
  }

  void marginButtons_data() {
    QTest::addColumn<int>("stored");  // eighths of an inch; -1: no key
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("1 inch, one step left: 0.88") << -1 << QByteArray("LeftMarginLeft") << "0.88\"" << "LeftMargin" << 7;
    QTest::newRow("left margin wider") << 8 << QByteArray("LeftMarginRight") << "1.13\"" << "LeftMargin" << 9;
    QTest::newRow("right margin wider") << 8 << QByteArray("RightMarginLeft") << "1.13\"" << "RightMargin" << 9;
    QTest::newRow("right margin narrower") << 8 << QByteArray("RightMarginRight") << "0.88\"" << "RightMargin" << 7;
    QTest::newRow("top margin narrower") << 8 << QByteArray("TopMarginUp") << "0.88\"" << "TopMargin" << 7;
    QTest::newRow("bottom margin wider") << 8 << QByteArray("BottomMarginUp") << "1.13\"" << "BottomMargin" << 9;
    QTest::newRow("stays at 2 inches") << 16 << QByteArray("LeftMarginRight") << "2.00\"" << "LeftMargin" << 16;
    QTest::newRow("stays at 0") << 0 << QByteArray("BottomMarginDown") << "0.00\"" << "BottomMargin" << 0;
    QTest::newRow("5 inches from the file: down clamps to 2") << 40 << QByteArray("TopMarginDown") << "2.00\""
                                                              << "TopMargin" << 16;
    QTest::newRow("5 inches from the file: up clamps to 2") << 40 << QByteArray("TopMarginUp") << "2.00\""
                                                            << "TopMargin" << 16;
    QTest::newRow("one eighth reads 0.13") << 2 << QByteArray("LeftMarginLeft") << "0.13\"" << "LeftMargin" << 1;
  }
  void marginButtons() {
    QFETCH(int, stored);
    QFETCH(QByteArray, button);
    QFETCH(QString, label);
    QFETCH(QString, key);
    QFETCH(int, expected);
    if (stored >= 0)
      SetIni(key, stored);
    Open();
    QCOMPARE(IniValue(key), QString::number(stored >= 0 ? stored : 8));
    const QHash<QString, QLabel*> labels{{"LeftMargin", Find<QLabel>("LeftMarginLabel")},
                                         {"RightMargin", Find<QLabel>("RightMarginLabel")},
                                         {"TopMargin", Find<QLabel>("TopMarginLabel")},
                                         {"BottomMargin", Find<QLabel>("BottomMarginLabel")}};
    if (stored == 40)
      QCOMPARE(labels[key]->text(), QStringLiteral("5.00\""));  // used as found until a click
    const QImage before = Preview();
    QTest::mouseClick(Button(button), Qt::LeftButton);
    QCOMPARE(labels[key]->text(), label);
    QCOMPARE(IniValue(key), QString::number(expected));
    QCOMPARE(Preview() != before, expected != (stored >= 0 ? stored : 8));
    QVERIFY(reports.isEmpty());
  }

  // The last pixel column and row lie in the third cell: right and bottom.
  void alignmentClickOnTheLastPixel() {
    SetIni(QStringLiteral("HorzAlign"), 0);
    SetIni(QStringLiteral("VertAlign"), 0);
    Open();
    const QColor green(0, 128, 0);
    QCOMPARE(Find<TPictureLabel>("AlignmentImage")->pixmap().toImage().pixelColor(5, 5), green);
    const QPoint last(72, 96);
    QTest::mouseMove(Find<TPictureLabel>("AlignmentImage"), last);
    QTest::mouseClick(Find<TPictureLabel>("AlignmentImage"), Qt::LeftButton, {}, last);
    QCOMPARE(IniValue(QStringLiteral("HorzAlign")), QStringLiteral("2"));
    QCOMPARE(IniValue(QStringLiteral("VertAlign")), QStringLiteral("2"));
    const QImage picture = Find<TPictureLabel>("AlignmentImage")->pixmap().toImage();
    QCOMPARE(picture.pixelColor(72, 96), green);
    QCOMPARE(picture.pixelColor(49, 65), green);
    QCOMPARE(picture.pixelColor(48, 96), QColor(128, 128, 128));  // the grid line
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
    // Alignment right, bottom: the text's ink ends at the page's lower right margin.
    const QImage& page = dialog->PageBitmap();
    const int ppi = dialog->Printer().logicalDpiY();
    int lowest = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); x += 1)
        if (qGray(page.pixel(x, y)) < 128) {
          lowest = y;
          break;
        }
    QVERIFY(lowest <= page.height() - ppi && lowest > page.height() - ppi - ppi / 4);
  }

  // The print font starts at the editor font's size, even beyond the scroll
  // bar's range; the scroll bar then sets it.
  void fontSizeFromTheEditorFont() {
    font.setPointSize(36);
    Open();
    QCOMPARE(Find<QLabel>("FontSizeLabel")->text(), QStringLiteral("Font Size = 36"));
    QCOMPARE(Find<QScrollBar>("FontSizeScroll")->value(), 30);
    QCOMPARE(dialog->PrintFont().pointSize(), 36);
    Find<QScrollBar>("FontSizeScroll")->setValue(29);
    QCOMPARE(dialog->PrintFont().pointSize(), 29);
    QCOMPARE(Find<QLabel>("FontSizeLabel")->text(), QStringLiteral("Font Size = 29"));
    QVERIFY(reports.isEmpty());
  }

  // Activation re-renders from the current text; a new editor font name
  // re-takes the metrics (and the size with them), a new size alone does not.
  void activationFollowsTheText() {
    Open();
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    lines = Numbered(200);
    font.setPointSize(12);
    Activate();
    QTRY_COMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 3"));
    QCOMPARE(Find<QLabel>("FontSizeLabel")->text(), QStringLiteral("Font Size = 8"));
    font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    Activate();
    QTRY_COMPARE(Find<QLabel>("FontSizeLabel")->text(), QStringLiteral("Font Size = 12"));
    QCOMPARE(dialog->MetricsFontName(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(reports.isEmpty());
  }

  void pageBrowser() {
    lines = Numbered(200);
    Open();
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 3"));
    QVERIFY(Find<QScrollBar>("CurPageScroll")->isEnabled());
    QCOMPARE(Find<QScrollBar>("CurPageScroll")->maximum(), 3);
    const QImage first = Preview();
    Find<QScrollBar>("CurPageScroll")->setValue(3);
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 3 of 3"));
    QVERIFY(Preview() != first);
    // Fewer pages bring the position into the range; one page disables it.
    Find<QScrollBar>("FontSizeScroll")->setValue(5);
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 2 of 2"));
    lines = Numbered(3);
    Find<QScrollBar>("FontSizeScroll")->setValue(6);
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!Find<QScrollBar>("CurPageScroll")->isEnabled());
    QVERIFY(reports.isEmpty());
  }

  // Empty text: a white page with the guide, and Print starts no job.
  void emptyText() {
    lines.clear();
    Open();
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 1"));
    QCOMPARE(BlackPixels(dialog->PageBitmap()), 0);
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(PdfPath()));
    QVERIFY(reports.isEmpty());
  }

  void closeAndOpenAgain() {
    Open();
    QTest::mouseClick(Find<QPushButton>("CloseButton"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->PageBitmap().isNull());
    lines = {QStringLiteral("After the reopening")};
    Open();
    QVERIFY(!dialog->PageBitmap().isNull());
    QVERIFY(BlackPixels(dialog->PageBitmap()) > 100);
    QVERIFY(reports.isEmpty());
  }

  // Not even one line per page: the error is reported, the picture stays,
  // the next update runs, and nothing is printed.
  void lessThanOneLinePerPage() {
    dialog->Printer().setPageSize(QPageSize(QSizeF(4, 3), QPageSize::Inch));
    dialog->Printer().setPageMargins(QMarginsF(0, 0, 0, 0));
    font.setPointSize(30);
    Open();
    QVERIFY(reports.isEmpty());
    QImage before = Preview();
    while (reports.isEmpty() && Find<QLabel>("TopMarginLabel")->text() != QStringLiteral("2.00\"")) {
      before = Preview();
      QTest::mouseClick(Find<QToolButton>("TopMarginDown"), Qt::LeftButton);
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().startsWith(QStringLiteral("PrintPreviewDialog.TopMarginDownClick")));
    QVERIFY(reports.first().contains(QStringLiteral("Not even one line fits on a page")));
    QCOMPARE(Preview(), before);
    QVERIFY(!wait->isVisible());
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QCOMPARE(reports.size(), 2);
    QVERIFY(reports.last().startsWith(QStringLiteral("PrintPreviewDialog.PrintButtonClick")));
    QVERIFY(!QFileInfo::exists(PdfPath()));
    QTest::mouseClick(Find<QToolButton>("TopMarginUp"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("TopMarginUp"), Qt::LeftButton);
    QCOMPARE(reports.size(), 2);
    QVERIFY(Preview() != before);
  }

  // Margins that leave no room for a line, kept from an earlier run: the
  // failure is reported once when the preview opens and not again at each
  // activation (a modal report re-activates the preview as it closes) until
  // the text, the font size or the margins change; one click on a margin
  // button mends it.
  void impossibleMarginsReportedOnce_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reported");  // after the change and two activations
    QTest::newRow("nothing changed") << QString() << 1;
    QTest::newRow("text edited") << QStringLiteral("text") << 2;
    QTest::newRow("editor font changed") << QStringLiteral("font") << 2;
    QTest::newRow("font size chosen") << QStringLiteral("size") << 2;
  }
  void impossibleMarginsReportedOnce() {
    QFETCH(QString, change);
    QFETCH(int, reported);
    SetIni(QStringLiteral("TopMargin"), 48);
    SetIni(QStringLiteral("BottomMargin"), 48);
    Open();
    Activate();
    Activate();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().startsWith(QStringLiteral("PrintPreviewDialog.FormShow")));
    QVERIFY(reports.first().contains(QStringLiteral("Not even one line fits on a page")));
    if (change == QStringLiteral("text"))
      lines << QStringLiteral("A line added in the main window");
    else if (change == QStringLiteral("font"))
      font = QFont(QStringLiteral("DejaVu Sans Mono"), 9);
    else if (change == QStringLiteral("size"))
      Find<QScrollBar>("FontSizeScroll")->setValue(12);  // reported by the scroll bar itself
    Activate();
    Activate();
    QCOMPARE(reports.size(), reported);
    QVERIFY(reports.last().contains(QStringLiteral("Not even one line fits on a page")));

    QTest::mouseClick(Find<QToolButton>("TopMarginUp"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>("TopMarginLabel")->text(), QStringLiteral("2.00\""));
    QCOMPARE(reports.size(), reported);
    QVERIFY(BlackPixels(dialog->PageBitmap()) > 100);
    Activate();
    QCOMPARE(reports.size(), reported);
  }

  // Two pages through the PDF printer: page count and size as chosen, the
  // first word of each page where the layout put the block, within a point.
  void printsEveryPageToPdf() {
    lines = Numbered(120);
    SetIni(QStringLiteral("HorzAlign"), 0);
    Open();
    QCOMPARE(Find<QLabel>("PageLabel")->text(), QStringLiteral("Page 1 of 2"));
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
    const TPdfFacts pdf = ProbePdf(PdfPath());
    QCOMPARE(pdf.pages, 2);
    QCOMPARE(pdf.pageSize.toSize(), QSize(595, 842));
    QCOMPARE(pdf.firstWordTexts.value(0), QStringLiteral("Line1"));

    QPrinter& printer = dialog->Printer();
    TPaintSurface surface(printer, dialog->PrintFont(), QSize(printer.width(), printer.height()),
                          printer.logicalDpiY());
    const TPageLayout layout(surface, dialog->PageSettings(), lines);
    QCOMPARE(pdf.firstWordTexts.value(1), QStringLiteral("Line%1").arg(layout.LinesPerPage() + 1));
    const QRect paper = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    const double toPoints = 72.0 / printer.logicalDpiY();
    const QPointF origin = (QPointF(paper.topLeft()) + QPointF(layout.BlockOrigin())) * toPoints;
    for (const QRectF& word : pdf.firstWords) {
      QVERIFY2(qAbs(word.left() - origin.x()) <= 1.0, qPrintable(QString::number(word.left())));
      QVERIFY2(qAbs(word.top() - origin.y()) <= 1.0, qPrintable(QString::number(word.top())));
    }
    // The dialog stays open, and a second job prints again.
    QVERIFY(dialog->isVisible());
    QFile::remove(PdfPath());
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QCOMPARE(ProbePdf(PdfPath()).pages, 2);
  }

  // A job that cannot start is reported; the next job prints.
  void aFailedJobLeavesTheNextOneFree() {
    Open();
    dialog->Printer().setOutputFileName(dir->filePath(QStringLiteral("missing/dir/out.pdf")));
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().contains(QStringLiteral("Unable to start a print job")));
    dialog->Printer().setOutputFileName(PdfPath());
    QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(ProbePdf(PdfPath()).pages, 1);
  }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
