// Find and replace: the Find Text and Replace Text dialogs and F3 start the
// model's search steps; a long Replace All keeps the window painted and
// shows how far it got.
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
// wait cursor, and the title back as it was. The pane lays out what the
// chain changed once, when it next paints.
class TLongEdit {
public:
  explicit TLongEdit(QWidget& window) : window_(window) {}
  ~TLongEdit() { window_.setWindowTitle(QStringLiteral("Quillsweep")); }
  TLongEdit(const TLongEdit&) = delete;
  TLongEdit& operator=(const TLongEdit&) = delete;

private:
  TWaitCursor wait_;
  QWidget& window_;
};

}  // namespace

// Find Text, Replace Text, or F3 (no dialog), which repeats the kind of
// search last confirmed.
void TMainWindow::Search(bool replace, bool dialog) {
  const char* name = !dialog ? "FindReplacenextinstance1Click" : replace ? "ReplaceText1Click" : "Find1Click";
  Guard(ContextName(name), Mode::Final, [&] {
    TSearchDialog& shown = replace ? static_cast<TSearchDialog&>(*replaceTextDialog_) : *findTextDialog_;
    if (dialog && (!shown.Execute(Settings()) || shown.GetSearchStr().isEmpty())) {
      if (replace)
        replaceTextDialog_->ClearFlags();  // a Replace All request with an empty search box is dropped
      return;
    }
    if (!replace) {
      dialog ? model_.Search.Find(findTextDialog_->GetSearchOptions())
             : model_.Search.FindNextInstance(findTextDialog_->GetSearchOptions());
      return;
    }
    // Paints what is pending and names the count in the title, at most every
    // ProgressIntervalMs; user input waits until the chain has ended.
    model_.Search.Progress = [this](int replaced) {
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      if (now - lastProgressShown_ < ProgressIntervalMs)
        return;
      lastProgressShown_ = now;
      setWindowTitle(QStringLiteral("Quillsweep - %1 replaced").arg(replaced));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const TLongEdit edit(*this);
    dialog ? model_.Search.Replace(*replaceTextDialog_) : model_.Search.ReplaceNext(*replaceTextDialog_);
  });
}
