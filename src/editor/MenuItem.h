#pragma once
// One menu item of the main window: its caption, its shortcut (which works
// while the menu is closed) and its handler. No menu puts it on the menu bar.

#include <QString>

#include <functional>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;

QAction* AddMenuItem(QMainWindow& window, QMenu* menu, const QString& caption, const QKeySequence& key,
                     std::function<void()> handler);
