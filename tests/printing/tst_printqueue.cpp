#include "Controls.h"
#include "IniFile.h"
#include "PaintSurface.h"
#include "PdfProbe.h"
#include "PrintPreviewUnit.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

// Printing through a real print queue: a private CUPS daemon with a queue of
// the cups-pdf driver, started here and stopped at the end. The driver's
// backend must run as root, so the daemon does too; elsewhere the test is
// skipped and the PDF-file path (tst_printpreview) covers the same QPrinter
// code.
class TestPrintQueue : public QObject {
  Q_OBJECT

  static constexpr const char* Queue = "QuillsweepTestPdf";
  std::unique_ptr<QTemporaryDir> cupsDir;
  QString cupsdPath;
  QProcess cupsd;
  QString outDir;

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<TIniFile> ini;
  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<TPrintPreviewDialog> dialog;
  QStringList lines;
  QFont font;
  QString title;  // the name of the document the source gives
  QStringList reports;

  QString CupsPath(const QString& name) const { return cupsDir->filePath(name); }

  // Where cups-pdf writes a job of this user: "Out" of its configuration.
  static QString CupsPdfOutDir() {
    QString out = QStringLiteral("${HOME}/PDF");
    for (const QString& line : QString::fromUtf8(Contents(QStringLiteral("/etc/cups/cups-pdf.conf"))).split('\n'))
      if (line.startsWith(QStringLiteral("Out ")))
        out = line.mid(4).trimmed();
    const passwd* user = getpwuid(geteuid());
    return out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user ? user->pw_dir : "/root"))
        .replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user ? user->pw_name : "root"));
  }

  bool Run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (output)
      *output = QString::fromLocal8Bit(process.readAll());
    return ok;
  }

  void StartCupsd() {
    cupsd.start(cupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), CupsPath(QStringLiteral("etc/cupsd.conf")),
                            QStringLiteral("-s"), CupsPath(QStringLiteral("etc/cups-files.conf"))});
    QVERIFY(cupsd.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(CupsPath(QStringLiteral("run/cups.sock"))), 10000);
  }
  void StopCupsd() {
    if (cupsd.state() == QProcess::NotRunning)
      return;
    cupsd.terminate();
    if (!cupsd.waitForFinished(10000))
      cupsd.kill();
  }
  void AddQueue() {
    QString output;
    QVERIFY2(Run(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), QString::fromLatin1(Queue), QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                  QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                  // The driver takes PostScript; made by poppler's cairo renderer it keeps
                  // the text readable for pdftotext, which the default renderer's does not.
                  QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")},
                 &output),
             qPrintable(output));
  }
  void Admin(const QString& program, const QStringList& args) {
    QString output;
    QVERIFY2(Run(program, args, &output), qPrintable(program + QLatin1Char(' ') + args.join(' ') + ": " + output));
  }
  // The PDF cups-pdf writes for a job titled `name`, once it is complete;
  // empty when none comes. A name other runs may have used counts only when
  // written since `since`.
  QString PrintedPdf(const QString& name, const QDateTime& since = {}) {
    QString pdfPath;
    const auto printed = [&] {
      pdfPath.clear();
      for (const QFileInfo& file : QDir(outDir).entryInfoList({name + QStringLiteral("*.pdf")}, QDir::Files))
        if (!since.isValid() || file.lastModified() >= since)
          pdfPath = file.filePath();
      return !pdfPath.isEmpty() && ProbePdf(pdfPath).pages > 0;
    };
    if (!QTest::qWaitFor(printed, 60000))
      return {};
    return pdfPath;
  }
  static QString UniqueTitle() {
    return QStringLiteral("qstest") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }

private Q_SLOTS:
  void initTestCase() {
    cupsdPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/bin"});
    if (geteuid() != 0)
      QSKIP("The cups-pdf backend runs only under a CUPS daemon started as root");
    if (cupsdPath.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
      QSKIP("CUPS or the cups-pdf driver is not installed (build.sh installs them)");
    cupsDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qscups-XXXXXX"));
    QVERIFY(cupsDir->isValid());
    // The filters run as lp: they must reach the spool and temporary folders.
    QFile::setPermissions(cupsDir->path(), QFileDevice::Permissions(0x7755));
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "run", "log", "tmp"})
      QVERIFY(QDir().mkpath(CupsPath(QString::fromLatin1(sub))));
    for (const char* sub : {"spool", "spool/tmp", "tmp"})
      QFile::setPermissions(CupsPath(QString::fromLatin1(sub)), QFileDevice::Permissions(0x7777));
    const QString socket = CupsPath(QStringLiteral("run/cups.sock"));
    SetContents(CupsPath(QStringLiteral("etc/cupsd.conf")),
                ("Listen " + socket + "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                    .toUtf8());
    SetContents(CupsPath(QStringLiteral("etc/cups-files.conf")),
                QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                               "StateDir %1/run\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nPrintcap %1/run/printcap\nServerBin /usr/lib/cups\n"
                               "DataDir /usr/share/cups\nUser lp\nGroup lp\nSystemGroup root\n")
                    .arg(cupsDir->path())
                    .toUtf8());
    StartCupsd();
    // Qt's CUPS support asks the server this names; nothing printed before here.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    AddQueue();
    outDir = CupsPdfOutDir();
  }

  void init() {
    home = std::make_unique<QTemporaryDir>();
    ini = std::make_unique<TIniFile>(home->filePath(QStringLiteral("Quillsweep.ini")));
    lines = QStringList{QStringLiteral("A short job")};
    font = QFont(QStringLiteral("Courier New"));
    font.setPointSize(10);
    title = UniqueTitle();
    reports.clear();
    SetFinalReporter([this](const QString& r) { reports << r; });
    SetDefaultErrorDisplay([this](const QString& r) { reports << r; });
    mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    dialog = std::make_unique<TPrintPreviewDialog>(
        mainWindow.get(), TPrintSource{[this] { return lines; }, [this] { return font; },
                                       [this]() -> TIniFile& { return *ini; }, [this] { return title; }});
    dialog->Printer().setPrinterName(QString::fromLatin1(Queue));
    QVERIFY(dialog->Printer().isValid());
    QCOMPARE(dialog->Printer().outputFormat(), QPrinter::NativeFormat);
  }
  void cleanup() {
    dialog.reset();
    mainWindow.reset();
    SetFinalReporter(nullptr);
    SetDefaultErrorDisplay(nullptr);
  }

  void cleanupTestCase() { StopCupsd(); }

  // Two pages through the queue: the PDF the driver writes has them both,
  // at the queue's page size, and the first line of each page stands at the
  // block origin of the layout, within a point.
  void printsTwoPagesThroughTheQueue() {
    ini->WriteInteger(QStringLiteral("Print"), QStringLiteral("HorzAlign"), 0);
    lines.clear();
    for (int i = 1; i <= 90; ++i)
      lines << QStringLiteral("Line%1 printed through the queue").arg(i);
    dialog->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(Control<QLabel>(dialog.get(), "PageLabel")->text(), QStringLiteral("Page 1 of 2"));
    QTest::mouseClick(Control<QPushButton>(dialog.get(), "PrintButton"), Qt::LeftButton);
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));

    const QString pdfPath = PrintedPdf(title);
    QVERIFY(!pdfPath.isEmpty());
    const TPdfFacts pdf = ProbePdf(pdfPath);
    const QImage firstPage = RenderPdfPage(pdfPath, 1, 144);
    QFile::remove(pdfPath);
    QCOMPARE(pdf.pages, 2);
    const QSizeF paper = dialog->Printer().pageLayout().fullRect(QPageLayout::Point).size();
    QVERIFY(qAbs(pdf.pageSize.width() - paper.width()) < 1 && qAbs(pdf.pageSize.height() - paper.height()) < 1);

    QPrinter& printer = dialog->Printer();
    const int ppi = printer.logicalDpiY();
    TPaintSurface surface(printer, dialog->PrintFont(), QSize(printer.width(), printer.height()), ppi);
    const TPageLayout layout(surface, dialog->PageSettings(), lines);
    QCOMPARE(pdf.firstWordTexts,
             QStringList({QStringLiteral("Line1"), QStringLiteral("Line%1").arg(layout.LinesPerPage() + 1)}));
    const QPointF area = printer.pageLayout().paintRectPixels(ppi).topLeft();
    const QPointF origin = (area + QPointF(layout.BlockOrigin())) * (72.0 / ppi);
    for (const QRectF& word : pdf.firstWords)
      QVERIFY2(qAbs(word.left() - origin.x()) <= 1.0,
               qPrintable(QStringLiteral("%1 against %2").arg(word.left()).arg(origin.x())));
    // The driver's PostScript round trip embeds the font anew, with other
    // ascent figures, so a word box's top says little about where the line
    // stands. The ink does: on the printed page as in the preview's page
    // bitmap of page 1, at the printer's resolution.
    QVERIFY(!firstPage.isNull());
    const QPointF printedInk = QPointF(FirstInk(firstPage)) / 2.0;  // 144 dpi to points
    const QPointF previewInk = (area + QPointF(FirstInk(dialog->PageBitmap()))) * (72.0 / ppi);
    QVERIFY2(qAbs(printedInk.x() - previewInk.x()) <= 1.0 && qAbs(printedInk.y() - previewInk.y()) <= 1.0,
             qPrintable(QStringLiteral("ink at %1,%2 against %3,%4")
                            .arg(printedInk.x()).arg(printedInk.y()).arg(previewInk.x()).arg(previewInk.y())));
  }

  // The job carries the document's name, which cups-pdf names its file
  // after; an untitled text prints as "Quillsweep".
  void jobTitle_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("the file's name") << true;
    QTest::newRow("untitled") << false;
  }
  void jobTitle() {
    QFETCH(bool, named);
    if (!named)
      title.clear();
    const QString expected = named ? title : QStringLiteral("Quillsweep");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    dialog->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(Control<QPushButton>(dialog.get(), "PrintButton"), Qt::LeftButton);
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
    const QString pdfPath = PrintedPdf(expected, start);
    QVERIFY2(!pdfPath.isEmpty(), qPrintable(QDir(outDir).entryList(QDir::Files).join(' ')));
    QFile::remove(pdfPath);
  }

  // A job the print server refuses is reported with the server's reason,
  // and the next one prints once the queue takes jobs again.
  void refusedJobIsReported_data() {
    QTest::addColumn<QString>("refusal");
    QTest::newRow("queue rejects jobs") << QStringLiteral("reject");
    QTest::newRow("queue deleted after it was chosen") << QStringLiteral("delete");
    QTest::newRow("print server stopped") << QStringLiteral("stop");
  }
  void refusedJobIsReported() {
    QFETCH(QString, refusal);
    const QString queue = QString::fromLatin1(Queue);
    dialog->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    if (refusal == QStringLiteral("reject"))
      Admin(QStringLiteral("cupsreject"), {queue});
    else if (refusal == QStringLiteral("delete"))
      Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    else
      StopCupsd();
    QTest::mouseClick(Control<QPushButton>(dialog.get(), "PrintButton"), Qt::LeftButton);
    // The server takes jobs again before anything is checked.
    if (refusal == QStringLiteral("reject"))
      Admin(QStringLiteral("cupsaccept"), {queue});
    else if (refusal == QStringLiteral("delete"))
      AddQueue();
    else
      StartCupsd();
    QCOMPARE(reports.size(), 1);
    const QStringList report = reports.first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(report.value(0), QStringLiteral("PrintPreviewDialog.PrintButtonClick"));
    const QString prefix =
        QStringLiteral("Unable to start a print job on ") + queue + QStringLiteral(". The print server says: ");
    QVERIFY2(report.value(1).startsWith(prefix) && report.value(1).size() > prefix.size() + 3,
             qPrintable(reports.first()));
    QTest::mouseClick(Control<QPushButton>(dialog.get(), "PrintButton"), Qt::LeftButton);
    QCOMPARE(reports.size(), 1);
    const QString pdfPath = PrintedPdf(title);
    QVERIFY(!pdfPath.isEmpty());
    QFile::remove(pdfPath);
  }

  // A stopped queue holds the job, which is no refusal: nothing is
  // reported, and the job prints when the queue starts again.
  void disabledQueueHoldsTheJob() {
    const QString queue = QString::fromLatin1(Queue);
    dialog->ShowPreview();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    Admin(QStringLiteral("cupsdisable"), {queue});
    QTest::mouseClick(Control<QPushButton>(dialog.get(), "PrintButton"), Qt::LeftButton);
    QTest::qWait(500);
    const bool printedWhileStopped = !QDir(outDir).entryList({title + QStringLiteral("*.pdf")}).isEmpty();
    Admin(QStringLiteral("cupsenable"), {queue});
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
    QVERIFY(!printedWhileStopped);
    const QString pdfPath = PrintedPdf(title);
    QVERIFY(!pdfPath.isEmpty());
    QFile::remove(pdfPath);
  }
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
