// Times the editor's operations on its model alone, without a window:
// "Carriage returns", the Word Wrap panel's Apply (its default options: the
// checked stripping first, 65 characters of a fixed pitch, a List Detected
// question answered No) and "All selected items", each five rounds with
// Undo between, on one file. Prints for each round the seconds and the
// processor seconds of the operation, the edits it made and the characters
// they removed (what its undo step holds), the memory of the process before
// the operation, at its peak, after it and after Undo, and the part of the
// last that the allocator has handed out. Ends with 1 when an Undo does not bring the text back.
#include "BenchUsage.h"
#include "ExceptionUnit.h"
#include "LargeBlocks.h"
#include "MainModel.h"
#include "StripStages.h"
#include "TextFile.h"
#include "WrapStages.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

const char* const Usage = R"(usage: bench_model FILE [carriage-returns | word-wrap | all-selected]
Times "Carriage returns", the Word Wrap panel's Apply and "All selected
items" (or the one named, for a profiler) on FILE in the editor's model,
without a window: five rounds each, with Undo between. Prints per round
seconds, processor seconds, the edits made and the characters they
removed, the memory (resident MB) before the operation, at its peak, after
it and after Undo, and the part of the last that the allocator has handed
out (MB in use).
)";

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A field of /proc/self/status in MB.
double StatusMegabytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// The peak (VmHWM) starts again from the memory in use now.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly))
    clear.write("5");
}

double AllocatedMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / 1e6;
}

// What the document reports while an operation runs.
class TEditCount final : public TTextDocumentListener {
public:
  qsizetype edits = 0;
  qsizetype removed = 0;
  void TextReplaced(const TTextEdit& edit) override {
    ++edits;
    removed += edit.Removed.size();
  }
};

struct TOperation {
  const char* name;
  const char* option;
  QList<TLineStage> stages;
};

}  // namespace

int main(int argc, char** argv) {
  const QByteArray only = argc == 3 ? QByteArray(argv[2]) : QByteArray();
  const bool fit =
      argc == 2 || (argc == 3 && (only == "carriage-returns" || only == "word-wrap" || only == "all-selected"));
  if (const int exit = UsageExit(argc, argv, Usage, fit); exit >= 0)
    return exit;
  ReturnLargeBlocksToSystem();  // as the editor does
  // A file that cannot be read is reported on standard error.
  QString text;
  if (!Guard(TContextName("bench_model.", "main"), Mode::Final, [&] {
        text = ReadTextFile(QString::fromLocal8Bit(argv[1])).text;
        return true;
      }))
    return 1;
  const QList<TOperation> operations = {
      {"Carriage returns", "carriage-returns", {StripStage(TStripOp::CarriageReturns)}},
      {"Word Wrap Apply", "word-wrap",
       WordWrapStages(TStripSelection(), [] { return TReflowSettings(); }, {},
                      [](TTokens&, const TListDetection&) { return TListAnswer(); })},
      {"All selected items", "all-selected", StripStages(TStripSelection())},
  };
  std::printf("%.1f MB; memory with the file read: %.0f MB\n", double(text.size()) / 1e6, StatusMegabytes("VmRSS:"));
  std::printf("%-20s %5s %8s %8s %8s %10s %10s %8s %8s %8s %10s\n", "operation", "round", "seconds", "cpu s", "edits",
              "removed", "before MB", "peak MB", "after MB", "undone MB", "in use MB");
  int failed = 0;
  for (const TOperation& operation : operations) {
    if (!only.isEmpty() && only != operation.option)
      continue;
    TMainModel model;
    model.Document.SetText(text);
    if (model.Document.View(0, model.Document.Length()) != text)
      text = model.Document.Text();  // its lone line breaks made CR LF
    TEditCount count;
    for (int round = 1; round <= 5; ++round) {
      count = TEditCount();
      const double before = StatusMegabytes("VmRSS:");
      ResetPeak();
      model.Document.AddListener(&count);
      QElapsedTimer timer;
      timer.start();
      const double cpu = CpuSeconds();
      model.ApplyToScope(operation.stages);
      const double seconds = double(timer.nsecsElapsed()) / 1e9;
      const double cpuSeconds = CpuSeconds() - cpu;
      model.Document.RemoveListener(&count);
      const double peak = StatusMegabytes("VmHWM:");
      const double after = StatusMegabytes("VmRSS:");
      model.Pop();
      if (model.Document.View(0, model.Document.Length()) != text) {
        std::fprintf(stderr, "%s: Undo did not bring the text back\n", operation.name);
        failed = 1;
      }
      std::printf("%-20s %5d %8.3f %8.3f %8lld %10lld %10.0f %8.0f %8.0f %8.0f %10.0f\n", operation.name, round,
                  seconds, cpuSeconds, static_cast<long long>(count.edits), static_cast<long long>(count.removed),
                  before, peak, after, StatusMegabytes("VmRSS:"), AllocatedMegabytes());
    }
  }
  return failed;
}
