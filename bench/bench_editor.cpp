// Times the editor's own paths on one file, in a real (offscreen) main
// window: reading and loading the file, a mouse click in the pane (its undo
// snapshot and everything else it sets off), "All selected items", Undo,
// "Carriage returns" (which leaves one long line; a repaint of the pane is
// timed after it) and the Word Wrap panel's Apply, each from the click to
// the text back in the pane, undo snapshot included; each operation is
// undone before the next, as a user trying them would. A List Detected
// question is answered No at once. Prints megabytes, then seconds (and
// megabytes per second) of each path.
#include "BenchUsage.h"
#include "EditPane.h"
#include "ExceptionUnit.h"
#include "LargeBlocks.h"
#include "ListWrapDialog.h"
#include "MainUnit.h"
#include "StrFcns.h"
#include "TextFile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

double Seconds(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e9;
}

// A left click in the middle of the pane, as the mouse gives it.
void Click(QWidget* viewport) {
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  const QPointF global = viewport->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QApplication::sendEvent(viewport, &release);
}

const char* const Usage = R"(usage: bench_editor FILE
Times the editor's own paths on FILE in a real (offscreen) main window:
reading and loading the file, a click in the pane, "All selected items",
Undo, "Carriage returns" (and a repaint of the long line it leaves) and the
Word Wrap panel's Apply, each operation undone before the next. Prints
megabytes, then seconds (and megabytes per second) of each path.
)";

}  // namespace

int main(int argc, char** argv) {
  if (const int exit = UsageExit(argc, argv, Usage, argc == 2); exit >= 0)
    return exit;
  ReturnLargeBlocksToSystem();  // as the editor does
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  SetHomeDir(home.path());
  TMainWindow window;
  TListWrapDialog& dialog = *window.findChild<TListWrapDialog*>();
  QTimer answerNo;
  QObject::connect(&answerNo, &QTimer::timeout, &dialog, [&dialog] {
    if (dialog.isVisible())
      dialog.reject();
  });
  answerNo.start(0);
  window.show();
  TEditPane* pane = window.findChild<TEditPane*>(QStringLiteral("EditPane"));
  const auto Button = [&window](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };

  QAction& undo = *window.findChild<QAction*>(QStringLiteral("UndoMenuItem"));

  // As the editor opens a file; one that cannot be read is reported on
  // standard error.
  TTextDocument& document = window.Model().Document;
  bool read = false;
  const double load = Seconds([&] {
    read = Guard(TContextName("bench_editor.", "main"), Mode::Final, [&] {
      TTextFile file = ReadTextFile(QString::fromLocal8Bit(argv[1]));
      document.SetText(std::move(file.text), std::move(file.breaks));
      return true;
    });
  });
  if (!read)
    return 1;
  const double megabytes = double(document.Length()) / 1e6;
  QApplication::processEvents();
  Click(pane->viewport());  // the first one lays out the view
  const double click = Seconds([&] { Click(pane->viewport()); });
  const double clean = Seconds([&] { Button("AllSelectedItemsButton")->click(); });
  const double undone = Seconds([&] { undo.trigger(); });
  const double joined = Seconds([&] { Button("RCRButton")->click(); });
  // One repaint of the pane showing the joined line, as each blink of the
  // caret asks for: the slowest repaint of three.
  double paint = 0;
  for (int i = 0; i < 3; ++i)
    paint = std::max(paint, Seconds([&] { (void)pane->viewport()->grab(); }));
  undo.trigger();
  const double wrap = Seconds([&] { Button("ApplyWordWrapButton")->click(); });
  std::printf("%8s %10s %10s %10s %10s %10s %10s %10s %10s %10s\n", "MB", "load s", "click ms", "clean s", "MB/s",
              "undo s", "join s", "paint s", "wrap s", "MB/s");
  std::printf("%8.1f %10.3f %10.2f %10.3f %10.1f %10.3f %10.3f %10.3f %10.3f %10.1f\n", megabytes, load, click * 1000,
              clean, megabytes / clean, undone, joined, paint, wrap, megabytes / wrap);
  return 0;
}
