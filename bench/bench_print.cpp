// Times printing in the editor's own main window (offscreen) on a text of
// 10,000 lines by default, the pane wrapping long lines: taking the pane's
// screen lines, one preview update (the page rendered at the printer's full
// resolution while the wait window shows), and printing every page to a PDF
// file. Prints one row per step; exits with 1 when the PDF does not hold
// the pages the layout counted.
#include "BenchUsage.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "MainUnit.h"
#include "PrintPreviewUnit.h"
#include "StrFcns.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// %1 is the line number and %2 is a run of "x"s whose length is the line number modulo 97, so line
// lengths vary from line to line.
const QString Line = QStringLiteral("Line %1 of a long message, long enough to be wrapped by the pane now and then: %2");

// Returns the fastest of the runs in milliseconds. The starting value of 1e12 makes sure the first
// run always replaces it.
double Milliseconds(const std::function<void()>& step, int runs = 3) {
  double best = 1e12;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    step();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

const char* const Usage = R"(usage: bench_print [LINES]    (default 10000)
Times printing in the editor's main window (offscreen) on a text of LINES
lines, the pane wrapping long lines: taking the pane's screen lines, one
preview update, and printing every page to a PDF file. Ends with 1 when the
PDF does not hold the pages the layout counted (pdfinfo, from poppler-utils,
counts them).
)";

}  // namespace

int main(int argc, char* argv[]) {
  // With no argument the text has 10000 lines. An argument that is not a whole number from 1 to
  // 100 million gives 0, which sends the usage to standard error and ends with 2.
  const int count = argc > 1 ? PositiveCount(argv[1]) : 10000;
  if (const int exit = UsageExit(argc, argv, Usage, argc <= 2 && count > 0); exit >= 0)
    return exit;
  // Set before QApplication is constructed, because the platform is chosen during that
  // construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  SetHomeDir(home.path());
  bool failed = false;
  const auto fail = [&](const QString& report) {
    std::fprintf(stderr, "%s\n", qPrintable(report));
    failed = true;
  };
  // Errors reported from any step go to fail, which prints them to standard error and makes the
  // run end with 1.
  SetFinalReporter(fail);
  SetDefaultErrorDisplay(fail);

  TMainWindow window;
  TPrintPreviewDialog& preview = *window.findChild<TPrintPreviewDialog*>();
  window.resize(800, 600);
  window.show();
  QStringList lines;
  for (int i = 1; i <= count; ++i)
    lines << Line.arg(i).arg(QStringLiteral("x").repeated(i % 97));
  window.Model().Document.SetText(lines.join(QStringLiteral("\r\n")));
  window.findChild<QCheckBox*>(QStringLiteral("HorzScrollCheckBox"))->click();  // wrap: every screen line prints

  const QString pdf = home.filePath(QStringLiteral("bench.pdf"));
  preview.Printer().setOutputFormat(QPrinter::PdfFormat);
  preview.Printer().setOutputFileName(pdf);

  int screenLines = 0;
  // Counts the screen lines after wrapping, so this is usually more than count.
  const double linesMs = Milliseconds([&] { screenLines = int(window.PrintLines().size()); });
  const double showMs = Milliseconds([&] { preview.ShowPreview(); }, 1);
  const double updateMs = Milliseconds([&] { preview.UpdatePreviewImage(); });
  // Takes the label's text from its fourth space-separated field to the end. This is then compared
  // as a string with the page count that pdfinfo gives.
  const QString pages = preview.findChild<QLabel*>(QStringLiteral("PageLabel"))->text().section(QLatin1Char(' '), 3);
  // Timed once, since each run writes the whole PDF file again.
  const double printMs = Milliseconds([&] { preview.PrintButtonClick(); }, 1);
  // An ordinary message: one page.
  window.Model().Document.SetText(lines.mid(0, 60).join(QStringLiteral("\r\n")));
  const double pageMs = Milliseconds([&] { preview.UpdatePreviewImage(); });

  QProcess info;
  // If pdfinfo cannot run, its output is empty and no page count is captured, which is reported as
  // a failure below.
  info.start(QStringLiteral("pdfinfo"), {pdf});
  info.waitForFinished();
  const QString printedPages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll())).captured(1);

  std::printf("%-34s %10s\n", "step", "ms");
  std::printf("%-34s %10.1f   (%d text lines, %d screen lines)\n", "screen lines of the pane", linesMs, count,
              screenLines);
  std::printf("%-34s %10.1f   (page %d x %d pixels at %d dpi)\n", "showing the preview", showMs,
              preview.PageBitmap().width(), preview.PageBitmap().height(), preview.Printer().logicalDpiY());
  std::printf("%-34s %10.1f\n", "one preview update", updateMs);
  std::printf("%-34s %10.1f   (%s pages, %.1f MB)\n", "printing every page to PDF", printMs, qPrintable(pages),
              QFileInfo(pdf).size() / 1e6);
  std::printf("%-34s %10.1f   (60 lines)\n", "one preview update, one page", pageMs);
  // The two counts are compared as strings, so they must match digit for digit.
  if (printedPages.isEmpty())
    fail(QStringLiteral("pdfinfo (Debian package poppler-utils) could not count the PDF's pages"));
  else if (printedPages != pages)
    fail(QStringLiteral("the PDF holds %1 pages, the layout counted %2").arg(printedPages, pages));
  return failed ? 1 : 0;
}
