// Times "All selected items" with the default check boxes on one file (or
// "Carriage returns" alone, with --carriage-returns; or, with --reflow and
// --quotes, the Word Wrap panel's re-flow and the one that keeps quote
// levels, at 65 with blank lines preserved, so the two compare):
// decoding the file's bytes, splitting, the operation and joining. Prints one
// row: megabytes, seconds, megabytes per second, and the processor seconds,
// which other work on a busy machine disturbs less than the clock's.
#include "BenchUsage.h"
#include "ExceptionUnit.h"
#include "QuoteReflowUnit.h"
#include "Stripping.h"
#include "TextFile.h"
#include "TextModel.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace {

const char* const Usage = R"(usage: bench_clean FILE [--carriage-returns | --reflow | --quotes]
Times "All selected items" with the default check boxes on FILE (or
"Carriage returns" alone; or the Word Wrap panel's re-flow, --reflow, or the
one that keeps quote levels, --quotes, at 65 with blank lines preserved):
decoding, splitting, the operation and joining. Prints megabytes, seconds,
megabytes per second and processor seconds.
)";

}  // namespace

int main(int argc, char** argv) {
  const QByteArray mode = argc == 3 ? QByteArray(argv[2]) : QByteArray();
  const bool fit =
      argc == 2 || (argc == 3 && (mode == "--carriage-returns" || mode == "--reflow" || mode == "--quotes"));
  if (const int exit = UsageExit(argc, argv, Usage, fit); exit >= 0)
    return exit;
  return Guard(TContextName("bench_clean.", "main"), Mode::Final, [&] {
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage("Unable to open " + file.fileName() + ": " + file.errorString());
    const QByteArray bytes = file.readAll();

    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    const TTextFile text = DecodeText(bytes);
    TReflowSettings settings;
    settings.PreserveBlankLines = true;
    QString cleaned;
    if (mode == "--reflow")
      cleaned = JoinLines(Reflow(SplitLines(text.text), settings, {}, {}));
    else if (mode == "--quotes")
      cleaned = JoinLines(QuoteReflow(SplitLines(text.text), settings, {}, {}).Lines);
    else
      cleaned = JoinLines(ApplyStripOps(mode.isEmpty() ? SelectedStripOps({}) : QList<TStripOp>{TStripOp::CarriageReturns},
                                        SplitLines(text.text)));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    const double megabytes = double(bytes.size()) / 1e6;
    std::printf("%8.1f %10.3f %10.1f %10.3f %12lld\n", megabytes, seconds, megabytes / seconds, cpuSeconds,
                static_cast<long long>(cleaned.size()));
    return true;
  }) ? 0 : 1;  // a failure is reported where it stops and returns false
}
