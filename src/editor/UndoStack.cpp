#include "UndoStack.h"

#include "ExceptionUnit.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TStackNode.", name); }

}  // namespace

TUndoStack::TUndoStack(TTextDocument& document) : document_(document) { document_.AddListener(this); }

TUndoStack::~TUndoStack() { document_.RemoveListener(this); }

void TUndoStack::Push() {
  Guard(ContextName("Create"), Mode::Propagate,
        [&] { nodes_.append({document_.SelStart(), document_.SelLength(), {}}); });
}

void TUndoStack::TextReplaced(const TTextEdit& edit) {
  if (!restoring_ && !nodes_.isEmpty())
    nodes_.last().EditsSince.append(edit);
}

// A failure part way leaves the snapshot on the stack with the edits not
// yet undone, so that a second Undo finishes the job.
void TUndoStack::Pop() {
  Guard(ContextName("Free"), Mode::Propagate, [&] {
    if (nodes_.isEmpty())
      return;
    TStackNode& top = nodes_.last();
    restoring_ = true;
    try {
      while (!top.EditsSince.isEmpty()) {
        const TTextEdit& edit = top.EditsSince.last();
        document_.Replace(edit.Start, edit.InsertedLength, edit.Removed);
        top.EditsSince.removeLast();
      }
    } catch (...) {
      restoring_ = false;
      throw;
    }
    restoring_ = false;
    document_.Select(top.SelStart, top.SelLength);
    nodes_.removeLast();
  });
}

QString TUndoStack::TopText() const {
  return Guard(ContextName("TopText"), Mode::Propagate, [&] {
    QString text = document_.Text();
    if (!nodes_.isEmpty())
      for (auto edit = nodes_.last().EditsSince.crbegin(); edit != nodes_.last().EditsSince.crend(); ++edit)
        text.replace(edit->Start, edit->InsertedLength, edit->Removed);
    return text;
  });
}
