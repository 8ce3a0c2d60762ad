// Find and replace: the Find Text and Replace Text dialogs and F3 start the
// model's search steps; a long Replace All keeps the window painted and
// shows how far it got.
#include "EditPane.h"
#include "FindTextUnit.h"
#include "MainUnit.h"
#include "ReplaceTextUnit.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// How often a running Replace All repaints the window.
constexpr qint64 ProgressIntervalMs = 100;

// A replace operation, which may become a chain of thousands of steps: the
// wait cursor, the pane held until the end, and the title back as it was.
class TLongEdit {
public:
  explicit TLongEdit(TMainWindow& window) : window_(window) { window_.EditPane->Hold(); }
  ~TLongEdit() {
    window_.EditPane->Release();
    window_.setWindowTitle(QStringLiteral("Quillsweep"));
  }
  TLongEdit(const TLongEdit&) = delete;
  TLongEdit& operator=(const TLongEdit&) = delete;

private:
  TWaitCursor wait_;
  TMainWindow& window_;
};

}  // namespace

void TMainWindow::SetSearchDialogs(TFindTextDialog* findTextDialog, TReplaceTextDialog* replaceTextDialog) {
  FindTextDialog = findTextDialog;
  ReplaceTextDialog = replaceTextDialog;
  ReplaceTextDialog->InstanceRect = [this] { return SelTextBoundsRect(); };
  Model.Search.Progress = [this](int replaced) { ShowReplaceProgress(replaced); };
  // F3 before the first Find repeats the search the dialog last closed with,
  // not the dialog's empty design state.
  Guard(ContextName("SetSearchDialogs"), Mode::Final, [&] { FindTextDialog->ReadSettings(Settings()); });
}

void TMainWindow::Find1Click() {
  Guard(ContextName("Find1Click"), Mode::Final, [&] {
    if (!FindTextDialog->Execute(Settings()) || FindTextDialog->GetSearchStr().isEmpty())
      return;
    Model.Search.Find(FindTextDialog->GetSearchOptions());
  });
}

void TMainWindow::ReplaceText1Click() {
  Guard(ContextName("ReplaceText1Click"), Mode::Final, [&] {
    if (!ReplaceTextDialog->Execute(Settings()) || ReplaceTextDialog->GetSearchStr().isEmpty()) {
      ReplaceTextDialog->ClearFlags();  // a Replace All request with an empty search box is dropped
      return;
    }
    const TLongEdit edit(*this);
    Model.Search.Replace(*ReplaceTextDialog);
  });
}

void TMainWindow::FindReplacenextinstance1Click() {
  Guard(ContextName("FindReplacenextinstance1Click"), Mode::Final, [&] {
    if (!Model.Search.LastSearchWasReplace) {
      Model.Search.FindNextInstance(FindTextDialog->GetSearchOptions());
      return;
    }
    const TLongEdit edit(*this);
    Model.Search.ReplaceNext(*ReplaceTextDialog);
  });
}

// Paints what is pending and names the count in the title, at most every
// ProgressIntervalMs; user input waits until the chain has ended.
void TMainWindow::ShowReplaceProgress(int replaced) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (now - lastProgressShown_ < ProgressIntervalMs)
    return;
  lastProgressShown_ = now;
  setWindowTitle(QStringLiteral("Quillsweep - %1 replaced").arg(replaced));
  EditPane->CatchUp();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
