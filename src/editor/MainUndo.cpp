// The undo history's menu items and the snapshot every click in the pane
// takes.
#include "EditPane.h"
#include "MainUnit.h"

#include <QAction>

void TMainWindow::UndoMenuItemClick() {
  Guard(ContextName("UndoMenuItemClick"), Mode::Final, [&] { Model.Pop(); });
}

void TMainWindow::UpdateUndoItems() {
  const bool any = !Model.UndoStack.IsEmpty();
  UndoMenuItem->setEnabled(any);
  UndoPopUpMenuItem->setEnabled(any);
}

void TMainWindow::EditPaneClick() {
  Guard(ContextName("EditPaneClick"), Mode::Final, [&] { Model.Push(); });
}
