#pragma once
// The main window apart from its widgets: the text document, the undo
// history, the scope an operation works on, and find and replace. The
// window shows this state and its handlers connect controls to these
// routines, so all of it runs and is tested without a screen.

#include "SearchSteps.h"
#include "TextDocument.h"
#include "UndoStack.h"

#include <QStringList>

#include <functional>

// What the next operation works on: the selection, when there is one and
// the user has not chosen the whole text over it; otherwise the whole text.
struct TScope {
  bool SelectionAvailable = false;
  bool SelectionOnly = false;
};

// One step of an operation on the scope's lines.
using TLineStage = std::function<QStringList(QStringList)>;

// An operation the user started takes one undo snapshot; one that another
// operation runs takes none of its own.
enum class TUndoStep { Snapshot, None };

class TMainModel : public TSearchTarget, private TTextDocumentListener {
public:
  TMainModel();
  ~TMainModel() override;

  TTextDocument Document;
  TUndoStack UndoStack{Document};
  TSearchSteps Search{*this};
  // Runs an operation on the scope: the undo snapshot, the scope's lines
  // through the stages in order, the result written back over the scope and
  // selected (a whole text that changed puts the caret at the start). When
  // the lines of a selection run out, the selection is deleted and the
  // remaining stages work on the whole text. With no stages only the
  // snapshot is taken. A failing stage leaves the scope as it was.
  void ApplyToScope(const QList<TLineStage>& stages, TUndoStep undo = TUndoStep::Snapshot);
  // The scope follows the selection: the selection when there is one,
  // otherwise the whole text.
  void FollowSelection() override;
  void SelectText(int start, int length) override;
  // The user chose the selection or the whole text; the whole text over a
  // selection makes the next operation work on everything.
  void UseSelection(bool selectionOnly);
  const TScope& Scope() const { return scope_; }

  void Push() override;
  void Pop();
  // Pops until empty, so the text ends as the oldest snapshot held it.
  void ClearStack();

  TTextDocument& TextDocument() override { return Document; }

  // Told when the scope or the undo history changed, so that the window
  // mirrors them.
  std::function<void()> ScopeChanged;
  std::function<void()> UndoChanged;

private:
  // Every change of the text sets the scope anew.
  void TextReplaced(const TTextEdit&) override { FollowSelection(); }
  void SetScope(const TScope& scope);
  // The scope's lines, and where a selection scope started.
  QStringList SaveSelTextVals(int& selStart);
  // Writes the lines back over the scope and selects them.
  void RestoreSelTextVals(const QStringList& lines, int selStart);

  TScope scope_;
};
