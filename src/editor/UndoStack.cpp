#include "UndoStack.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TStackNode.", name); }

}  // namespace

TUndoStack::TUndoStack(TTextDocument& document) : document_(document) { document_.AddListener(this); }

TUndoStack::~TUndoStack() { document_.RemoveListener(this); }

void TUndoStack::TStackNode::Compact() {
  if (!FitsLatin1(Removed)) {
    Removed.squeeze();
    return;
  }
  Latin1Removed = Removed.toLatin1();
  Removed = QString();
}

void TUndoStack::TStackNode::Expand() {
  if (Latin1Removed.isEmpty())
    return;
  Removed = QString::fromLatin1(Latin1Removed);
  Latin1Removed = QByteArray();
}

// The snapshot below stops growing: its lists give back their spare room.
void TUndoStack::Push() {
  Guard(ContextName("Create"), Mode::Propagate, [&] {
    if (!nodes_.isEmpty()) {
      nodes_.last().EditsSince.squeeze();
      nodes_.last().Compact();
    }
    nodes_.append({document_.SelStart(), document_.SelLength(), {}, {}, {}});
  });
}

// The first removed text is shared, not copied: an operation that replaces
// the whole text keeps it once.
void TUndoStack::TextReplaced(const TTextEdit& edit) {
  if (restoring_ || nodes_.isEmpty())
    return;
  TStackNode& top = nodes_.last();
  top.Expand();  // an Undo made it the top again
  top.EditsSince.append({edit.Start, int(edit.Removed.size()), edit.InsertedLength});
  if (top.Removed.isEmpty())
    top.Removed = edit.Removed;
  else
    top.Removed += edit.Removed;
}

// A failure part way leaves the snapshot on the stack with the edits not
// yet undone, so that a second Undo finishes the job.
void TUndoStack::Pop() {
  Guard(ContextName("Free"), Mode::Propagate, [&] {
    if (nodes_.isEmpty())
      return;
    TStackNode& top = nodes_.last();
    top.Expand();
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
    const QString all = top.Latin1Removed.isEmpty() ? top.Removed : QString::fromLatin1(top.Latin1Removed);
    qsizetype end = all.size();
    for (auto edit = top.EditsSince.crbegin(); edit != top.EditsSince.crend(); ++edit) {
      end -= edit->RemovedLength;
      const QStringView removed = QStringView(all).mid(end, edit->RemovedLength);
      text.replace(edit->Start, edit->InsertedLength, removed.constData(), removed.size());
    }
    return text;
  });
}
