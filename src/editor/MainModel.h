#pragma once
// The main window apart from its widgets: the text document, the undo
// history, the scope an operation works on, and find and replace. The
// window shows this state and its handlers connect controls to these
// routines, so all of it runs and is tested without a screen.

#include "ExceptionUnit.h"
#include "ScopeLines.h"
#include "SearchSteps.h"
#include "Stripping.h"
#include "TextDocument.h"
#include "UndoStack.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>

// What the next operation works on: the selection, when there is one and
// the user has not chosen the whole text over it; otherwise the whole text.
struct TScope {
  bool SelectionAvailable = false;
  bool SelectionOnly = false;
};

// One step of an operation on the scope's lines: a function of the list of
// lines, a step over their views that passes its lines on, or a stripping
// operation, reporting under the given context. Stripping operations that
// follow each other run in one pass, each line through all of them in turn.
class TLineStage {
public:
  using TListStep = std::function<QStringList(QStringList)>;
  using TViewStep = std::function<void(const TScopeLines& in, TScopeLines& out)>;

  template <class Step>
    requires std::is_invocable_r_v<QStringList, Step&, QStringList>
  TLineStage(Step step) : list_(std::move(step)) {}
  static TLineStage OverViews(TViewStep step);
  static TLineStage Stripping(TStripOp op, TContextName context);

private:
  friend class TMainModel;
  TLineStage() = default;

  TListStep list_;
  TViewStep views_;
  std::optional<TStripOp> strip_;
  TContextName context_{"", ""};
};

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
  // Where the scope lies in the text, and its lines.
  struct TScopeSpan {
    int Start = 0;
    int Length = 0;
  };
  TScopeLines SaveSelTextVals(TScopeSpan& span);
  // Writes the lines back over the scope and selects them.
  void RestoreSelTextVals(const TScopeLines::TRewrite& rewrite, const TScopeSpan& span);
  // Runs the stage at first, or the stripping stages from first on, over
  // in; returns the last stage run: one whose lines ran out, if any did.
  qsizetype RunStages(const QList<TLineStage>& stages, qsizetype first, const TScopeLines& in, TScopeLines& out);

  TScope scope_;
};
