// Re-flow Keeping Quote Levels: the Word Wrap panel's Apply for replies,
// each quote level wrapped on its own behind its own prefix.
#include "MainUnit.h"
#include "QuoteReflowUnit.h"
#include "WaitCursor.h"

// One snapshot, the scope protocol and the Word Wrap panel's width and
// options. No stripping runs first: the selected items would take the quote
// marks this command keeps apart.
void TMainWindow::QuoteReflowMenuItemClick() {
  Guard(ContextName("QuoteReflowMenuItemClick"), Mode::Final, [&] {
    const TWaitCursor wait;
    Model.Push();
    Model.SaveSelTextVals();
    Model.TempStrs = QuoteReflow(Model.TempStrs, ReflowSettings(false),
                                 [this](const QString& s) { return TextWidth(s); }, ListConfirm())
                         .Lines;
    Model.RestoreSelTextVals();
    FocusEditPane();
  });
}
