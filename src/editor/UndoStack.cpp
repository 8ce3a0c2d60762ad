#include "UndoStack.h"

#include "ExceptionUnit.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TStackNode.", name); }

}  // namespace

TUndoStack::TUndoStack(TTextDocument& document) : document_(document) { document_.AddListener(this); }

TUndoStack::~TUndoStack() { document_.RemoveListener(this); }

// The snapshot below stops growing: its lists give back their spare room.
void TUndoStack::Push() {
  Guard(ContextName("Create"), Mode::Propagate, [&] {
    if (!nodes_.isEmpty()) {
      nodes_.last().EditsSince.squeeze();
      nodes_.last().Removed.squeeze();
    }
    nodes_.append({document_.SelStart(), document_.SelLength(), {}, {}});
  });
}

void TUndoStack::TextReplaced(const TTextEdit& edit) {
  if (restoring_ || nodes_.isEmpty())
    return;
  TStackNode& top = nodes_.last();
  top.EditsSince.append({edit.Start, int(edit.Removed.size()), edit.InsertedLength});
  top.Removed += edit.Removed;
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
        const TEditRecord& edit = top.EditsSince.last();
        document_.Replace(edit.Start, edit.InsertedLength, QStringView(top.Removed).last(edit.RemovedLength));
        top.Removed.chop(edit.RemovedLength);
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
    if (nodes_.isEmpty())
      return text;
    const TStackNode& top = nodes_.last();
    qsizetype end = top.Removed.size();
    for (auto edit = top.EditsSince.crbegin(); edit != top.EditsSince.crend(); ++edit) {
      end -= edit->RemovedLength;
      const QStringView removed = QStringView(top.Removed).mid(end, edit->RemovedLength);
      text.replace(edit->Start, edit->InsertedLength, removed.constData(), removed.size());
    }
    return text;
  });
}
