#include "MainModel.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

TMainModel::TMainModel() { Document.AddListener(this); }

TMainModel::~TMainModel() { Document.RemoveListener(this); }

void TMainModel::SetScope(const TScopeButtons& scope) {
  const bool changed = scope.SelTextEnabled != scope_.SelTextEnabled || scope.SelTextChecked != scope_.SelTextChecked;
  scope_ = scope;
  if (changed && ScopeChanged)
    ScopeChanged();
}

void TMainModel::SaveSelTextVals() {
  Guard(ContextName("SaveSelTextVals"), Mode::Propagate, [&] {
    if (scope_.SelTextChecked) {
      SavedSelStart = Document.SelStart();
      TempStrs = SplitLines(Document.View(Document.SelStart(), Document.SelLength()));
    } else {
      TempStrs = SplitLines(Document.View(0, Document.Length()));
    }
  });
}

void TMainModel::RestoreSelTextVals() {
  Guard(ContextName("RestoreSelTextVals"), Mode::Propagate, [&] {
    const QString joined = JoinLines(TempStrs);
    if (scope_.SelTextChecked) {
      Document.ReplaceSelection(joined);
      SelectText(SavedSelStart, int(joined.size()));
    } else {
      Document.SetText(joined);
    }
    ConfigRadioButtons();
  });
}

void TMainModel::ConfigRadioButtons() {
  Guard(ContextName("ConfigRadioButtons"), Mode::Propagate, [&] {
    const bool selection = Document.SelLength() != 0;
    SetScope({selection, selection});
  });
}

void TMainModel::SelectText(int start, int length) {
  Guard(ContextName("SelectText"), Mode::Propagate, [&] {
    Document.Select(start, length);
    ConfigRadioButtons();
  });
}

void TMainModel::CheckSelText(bool checked) {
  Guard(ContextName(checked ? "SelTextButtonClick" : "AllTextButtonClick"), Mode::Propagate,
        [&] { SetScope({scope_.SelTextEnabled, checked && scope_.SelTextEnabled}); });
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
    ConfigRadioButtons();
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
