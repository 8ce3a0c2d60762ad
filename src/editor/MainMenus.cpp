// The main menu and the edit pane's pop-up menu: every command of the editor
// enters here.
#include "EditPane.h"
#include "MainUnit.h"
#include "MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Creates an action owned by the window. Its handler is connected with the window as context, so
// the connection ends with the window. A null menu makes the action a top-level menu-bar item.
QAction* AddMenuItem(QMainWindow& window, QMenu* menu, const QString& caption, const QKeySequence& key,
                     std::function<void()> handler) {
  auto* action = new QAction(caption, &window);
  action->setShortcut(key);
  // WindowShortcut makes the key work anywhere in the window, including while the edit pane has
  // focus.
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, &window, std::move(handler));
  if (menu)
    menu->addAction(action);
  else
    window.menuBar()->addAction(action);
  window.addAction(action);  // shortcuts work while the menu is closed
  return action;
}

// AddClipboardItems creates popupMenu_, so it must run before the popup items below are added;
// moving it after them would use a null menu.
void TMainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddMenuItem(*this, file, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FileMenuItemClick(false); });
  AddMenuItem(*this, file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileMenuItemClick(true); });
  AddMenuItem(*this, file, QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
              [this] { PrintMenuItemClick(); });

  QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
  AddMenuItem(*this, search, QStringLiteral("&Find Text"), QKeySequence(Qt::CTRL | Qt::Key_F),
              [this] { Search(false, true); });
  AddMenuItem(*this, search, QStringLiteral("&Replace Text"), QKeySequence(Qt::CTRL | Qt::Key_R),
              [this] { Search(true, true); });
  // F3 repeats whichever kind of search ran last. It passes false as the second argument, where
  // the two items above pass true.
  AddMenuItem(*this, search, QStringLiteral("Find/Replace &next instance"), QKeySequence(Qt::Key_F3),
              [this] { Search(model_.Search.LastSearchWasReplace, false); });

  AddClipboardItems(menuBar()->addMenu(QStringLiteral("&Clipboard")));

  // Ctrl+Z too, since users reach for it by habit.
  const auto undo = [this] { Guard(ContextName("UndoMenuItemClick"), Mode::Final, [&] { model_.Pop(); }); };
  // The same undo handler backs both Undo items. Both actions are added to the window, so Ctrl+Z
  // and Ctrl+U each work.
  undoMenuItem_ = AddMenuItem(*this, nullptr, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
  undoMenuItem_->setObjectName(QStringLiteral("UndoMenuItem"));
  // Alt+F stays File's, as everywhere.
  AddMenuItem(*this, nullptr, QStringLiteral("F&ont"), QKeySequence(), [this] { Font1Click(); });

  AddProgramItems(menuBar()->addMenu(QStringLiteral("&Program")));

  popupMenu_->addSeparator();
  undoPopUpMenuItem_ = AddMenuItem(*this, popupMenu_, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_U), undo);
  undoPopUpMenuItem_->setObjectName(QStringLiteral("UndoPopUpMenuItem"));
  // This can only run once both Undo items exist, because it sets both of them.
  UpdateUndoItems();
  AddMenuItem(*this, popupMenu_, QStringLiteral("&Insert Paragraph"), QKeySequence(Qt::CTRL | Qt::Key_G),
              [this] { InsertParagraphPopUpMenuItemClick(); });
  // Ctrl+J: justify, as in nano.
  AddMenuItem(*this, popupMenu_, QStringLiteral("Re-flow &Keeping Quote Levels"), QKeySequence(Qt::CTRL | Qt::Key_J),
              [this] { QuoteReflowMenuItemClick(); });
}

// Both Undo items are enabled together, and only when the undo stack holds something.
void TMainWindow::UpdateUndoItems() {
  const bool any = !model_.UndoStack.IsEmpty();
  undoMenuItem_->setEnabled(any);
  undoPopUpMenuItem_->setEnabled(any);
}
