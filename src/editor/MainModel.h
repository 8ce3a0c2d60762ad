#pragma once
// The main window apart from its widgets: the text document, the undo
// history, the scope protocol with the state of its two radio buttons, and
// find and replace. The window shows this state and its handlers connect
// controls to these routines, so all of it runs and is tested without a
// screen.

#include "SearchSteps.h"
#include "TextDocument.h"
#include "UndoStack.h"

#include <QStringList>

#include <functional>

// "All Text" is checked whenever "Selected Text" is not.
struct TScopeButtons {
  bool SelTextEnabled = false;
  bool SelTextChecked = false;
};

class TMainModel : public TSearchTarget, private TTextDocumentListener {
public:
  TMainModel();
  ~TMainModel() override;

  TTextDocument Document;
  TUndoStack UndoStack{Document};
  TSearchSteps Search{*this};
  // The working lines of the scope protocol.
  QStringList TempStrs;
  int SavedSelStart = 0;

  // Loads the selected text ("Selected Text" checked) or the whole text
  // into TempStrs.
  void SaveSelTextVals();
  // Writes TempStrs back over the same range and selects the result; in
  // "All Text" mode a changed text puts the caret at the start.
  void RestoreSelTextVals();
  // The buttons follow the selection: "Selected Text" enabled and checked
  // when something is selected, otherwise disabled with "All Text" checked.
  void ConfigRadioButtons() override;
  void SelectText(int start, int length) override;
  // The user chose a scope button: "All Text" over a selection makes the
  // next operation work on the whole text.
  void CheckSelText(bool checked);
  const TScopeButtons& Scope() const { return scope_; }

  void Push() override;
  void Pop();
  // Pops until empty, so the text ends as the oldest snapshot held it.
  void ClearStack();

  TTextDocument& TextDocument() override { return Document; }

  // Told when the scope buttons or the undo history changed, so that the
  // window mirrors them.
  std::function<void()> ScopeChanged;
  std::function<void()> UndoChanged;

private:
  // Every change of the text reconfigures the scope buttons.
  void TextReplaced(const TTextEdit&) override { ConfigRadioButtons(); }
  void SetScope(const TScopeButtons& scope);

  TScopeButtons scope_;
};
