#include "MainModel.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

TMainModel::TMainModel() { Document.AddListener(this); }

TMainModel::~TMainModel() { Document.RemoveListener(this); }

void TMainModel::SetScope(const TScope& scope) {
  const bool changed =
      scope.SelectionAvailable != scope_.SelectionAvailable || scope.SelectionOnly != scope_.SelectionOnly;
  scope_ = scope;
  if (changed && ScopeChanged)
    ScopeChanged();
}

void TMainModel::ApplyToScope(const QList<TLineStage>& stages, TUndoStep undo) {
  if (undo == TUndoStep::Snapshot)
    Push();
  if (stages.isEmpty())
    return;
  int selStart = 0;
  QStringList lines = SaveSelTextVals(selStart);
  for (qsizetype i = 0; i < stages.size(); ++i) {
    lines = stages[i](std::move(lines));
    if (lines.isEmpty() && scope_.SelectionOnly && i + 1 < stages.size()) {
      RestoreSelTextVals(lines, selStart);
      lines = SaveSelTextVals(selStart);
    }
  }
  RestoreSelTextVals(lines, selStart);
}

QStringList TMainModel::SaveSelTextVals(int& selStart) {
  return Guard(ContextName("SaveSelTextVals"), Mode::Propagate, [&] {
    if (!scope_.SelectionOnly)
      return SplitLines(Document.View(0, Document.Length()));
    selStart = Document.SelStart();
    return SplitLines(Document.View(Document.SelStart(), Document.SelLength()));
  });
}

void TMainModel::RestoreSelTextVals(const QStringList& lines, int selStart) {
  Guard(ContextName("RestoreSelTextVals"), Mode::Propagate, [&] {
    const QString joined = JoinLines(lines);
    if (scope_.SelectionOnly) {
      Document.ReplaceSelection(joined);
      SelectText(selStart, int(joined.size()));
    } else {
      Document.SetText(joined);
    }
    FollowSelection();
  });
}

void TMainModel::FollowSelection() {
  Guard(ContextName("ConfigRadioButtons"), Mode::Propagate, [&] {
    const bool selection = Document.SelLength() != 0;
    SetScope({selection, selection});
  });
}

void TMainModel::SelectText(int start, int length) {
  Guard(ContextName("SelectText"), Mode::Propagate, [&] {
    Document.Select(start, length);
    FollowSelection();
  });
}

void TMainModel::UseSelection(bool selectionOnly) {
  Guard(ContextName(selectionOnly ? "SelTextButtonClick" : "AllTextButtonClick"), Mode::Propagate,
        [&] { SetScope({scope_.SelectionAvailable, selectionOnly && scope_.SelectionAvailable}); });
}

void TMainModel::Push() {
  Guard(ContextName("Push"), Mode::Propagate, [&] {
    UndoStack.Push();
    if (UndoChanged)
      UndoChanged();
  });
}

void TMainModel::Pop() {
  Guard(ContextName("Pop"), Mode::Propagate, [&] {
    if (UndoStack.IsEmpty())
      return;
    UndoStack.Pop();
    FollowSelection();
    if (UndoChanged)
      UndoChanged();
  });
}

void TMainModel::ClearStack() {
  Guard(ContextName("ClearStack"), Mode::Propagate, [&] {
    while (!UndoStack.IsEmpty())
      Pop();
  });
}
