// quillsweep: the cleaning engine as a command-line filter. It reads a file
// or standard input and writes the cleaned text to standard output, in the
// encoding it was read in, line by line as the lines are done.

#include "ExceptionUnit.h"
#include "Filter.h"
#include "FilterFailure.h"
#include "InputText.h"
#include "Version.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

TContextName ContextName(const char* name) { return TContextName("quillsweep.", name); }

void Print(FILE* stream, const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream); }

// The file argument as the command line gave it: a name that is not valid
// UTF-8 still opens. Qt's arguments are decoded copies; the last argument
// that decodes to the name is the one that gave it.
QByteArray RawFileName(const QString& fileName, int argc, char* argv[]) {
  for (int i = argc - 1; i > 0; --i)
    if (QString::fromLocal8Bit(argv[i]) == fileName)
      return QByteArray(argv[i]);
  return fileName.toLocal8Bit();
}

void Run(const TFilterOptions& options, const QByteArray& fileName) {
  Guard(ContextName("Run"), Mode::Propagate, [&] {
    TInputText input(fileName, options.stopAtNul);
    RunFilter(input, options);
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  try {
    const TFilterOptions options = ParseFilterOptions(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
      Print(stderr, "quillsweep: " + options.error.toLocal8Bit() + "\n");
      return 2;
    }
    if (options.help) {
      Print(stdout, FilterUsage().toLocal8Bit());
      return 0;
    }
    if (options.version) {
      Print(stdout, "quillsweep " + ProgramVersionText().toLocal8Bit() + "\n");
      return 0;
    }
    Run(options, options.fileName.isEmpty() ? QByteArray() : RawFileName(options.fileName, argc, argv));
    return 0;
  } catch (const TFilterFailure& failure) {
    Print(stderr, "quillsweep: " + failure.message + "\n");
    return failure.status;
  } catch (const std::exception& error) {
    Print(stderr, "quillsweep: " + ErrorMessage(error).toLocal8Bit() + "\n");
    return 1;
  }
}
