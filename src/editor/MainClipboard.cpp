// The clipboard round trip: Paste All brings a message in, Copy All takes it
// out with the footer; the ordinary clipboard commands of the pane, which
// its pop-up menu shares.
#include "EditPane.h"
#include "Footer.h"
#include "MainUnit.h"
#include "MenuItem.h"
#include "TextModel.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

TContextName ContextName(const char* name) { return {"TMainWindow.", name}; }

bool ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void RemoveTabs(TTextDocument& document) {
  Guard(ContextName("RemoveTabs"), Mode::Propagate, [&] {
    if (document.View(0, document.Length()).contains(u'\t'))
      document.SetText(document.Text().replace(u'\t', u' '));
  });
}

}  // namespace

void TMainWindow::AddClipboardItems(QMenu* menu) {
  TTextDocument& document = model_.Document;
  const auto item = [&](const char* name, const QString& caption, const QKeySequence& key,
                        std::function<void()> body) {
    QAction* action = AddMenuItem(*this, menu, caption, key,
                                  [name, body] { Guard(ContextName(name), Mode::Final, body); });
    action->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Click"), QString()));
    return action;
  };
  QAction* cut = item("CutMenuItemClick", QStringLiteral("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
                      [this] { pane_->cut(); });
  QAction* copy = item("CopyMenuItemClick", QStringLiteral("C&opy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                       [this] { pane_->copy(); });
  QAction* paste = item("PasteMenuItemClick", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                        [this, &document] {
                          pane_->paste();
                          RemoveTabs(document);
                        });
  QAction* selectAll = item("SelectAllMenuItemClick", QStringLiteral("&Select All"),
                            QKeySequence(Qt::CTRL | Qt::Key_A), [this] { pane_->selectAll(); });
  QAction* pasteAll = item("PasteAllMenuItemClick", QStringLiteral("Paste &All"), QKeySequence(Qt::Key_F4),
                           [this, &document] {
                             const TWaitCursor wait;
                             model_.ClearStack();
                             document.SetText(QString());
                             pane_->paste();
                             RemoveTabs(document);
                           });
  // The pane's whole text, a line break and the footer, with the pane's own
  // CR LF line ends; the user's selection is left as it was.
  QAction* copyAll = item("CopyAllMenuItemClick", QStringLiteral("Cop&y All"), QKeySequence(Qt::Key_F5),
                          [this, &document] {
                            const TWaitCursor wait;
                            const int start = document.SelStart();
                            const int length = document.SelLength();
                            QApplication::clipboard()->setText(document.Text() + CrLf + FooterStr());
                            model_.SelectText(start, length);
                          });

  // The items follow the selection and the clipboard at all times, not only
  // when a menu opens, so a shortcut never acts on a stale state. Asking
  // another program's clipboard may take a round trip: only when it changed,
  // not at each of the thousands of selections of a Replace All.
  const auto selectionMoved = [=, &document] {
    const bool selection = document.SelLength() > 0;
    cut->setEnabled(selection);
    copy->setEnabled(selection);
  };
  const auto clipboardChanged = [=] {
    const bool text = ClipboardHasText();
    paste->setEnabled(text);
    pasteAll->setEnabled(text);
  };
  const auto update = [=] {
    selectionMoved();
    clipboardChanged();
  };
  connect(pane_, &TEditPane::selectionChanged, this, selectionMoved);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
  connect(menu, &QMenu::aboutToShow, this,
          [update] { Guard(ContextName("Clipboard1Click"), Mode::Boundary, update); });
  update();

  // The pop-up shares the clipboard commands (one action, one shortcut each).
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  popupMenu_->addActions({cut, copy, paste, selectAll, pasteAll, copyAll});
  connect(popupMenu_, &QMenu::aboutToShow, this,
          [update] { Guard(ContextName("PopupMenu1Popup"), Mode::Final, update); });
}
