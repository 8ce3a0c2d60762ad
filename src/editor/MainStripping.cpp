// The Char Stripping panel's buttons: each strips the scope once; "All
// selected items" runs every checked operation in a fixed order under one
// snapshot.
#include "CharStrippingPanel.h"
#include "EditPane.h"
#include "MainUnit.h"
#include "StripStages.h"
#include "WaitCursor.h"
#include "WordWrapPanel.h"

// Double spaces report after a click through the application's default
// error display.
void TMainWindow::StripButtonClick(TStripOp op, bool byUser) {
  const Mode mode = op == TStripOp::DoubleSpaces ? BoundaryFor(byUser) : ModeFor(byUser);
  Guard(ContextName(StripContextName(op)), mode, [&] {
    const TWaitCursor wait;
    model_.ApplyToScope({StripStage(op)}, byUser ? TUndoStep::Snapshot : TUndoStep::None);
    pane_->setFocus();
  });
}

// The steps work on the loaded lines and the pane is filled once. When a
// step empties a selection, the selection is deleted and the remaining
// steps work on the whole text.
void TMainWindow::AllSelectedItemsButtonClick(bool byUser) {
  Guard(ContextName("AllSelectedItemsButtonClick"), ModeFor(byUser), [&] {
    const TWaitCursor wait;
    TStripSelection selection = charStrippingPanel_->Selection();
    selection.preserveBlankLines = wordWrapPanel_->PreserveBlankLines();
    const QList<TLineStage> stages = StripStages(selection);
    model_.ApplyToScope(stages, byUser ? TUndoStep::Snapshot : TUndoStep::None);
    if (!stages.isEmpty())
      pane_->setFocus();
  });
}
