// The scope controls: the two radio buttons show the model's scope, and the
// pane's events feed the scope protocol.
#include "EditPane.h"
#include "MainUnit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>

void TMainWindow::ShowScope() {
  const TScopeButtons& scope = Model.Scope();
  SelTextButton->setEnabled(scope.SelTextEnabled);
  (scope.SelTextChecked ? SelTextButton : AllTextButton)->setChecked(true);
}

// The caret stands at the end of a selection made by SelectText, so the
// selected text lies to its left. For a selection over several lines the
// rectangle does not cover it; callers only use it to keep clear of it.
QRect TMainWindow::SelTextBoundsRect() {
  return Guard(ContextName("SelTextBoundsRect"), Mode::Propagate, [&] {
    EditPane->CatchUp();  // the caret where the document put it
    const QFontMetrics metrics(EditPane->font());
    const QPoint caret = EditPane->CaretPos();
    const QString selected = Model.Document.SelText();
    const QPoint topLeft(caret.x() - metrics.horizontalAdvance(selected), caret.y());
    const QPoint bottomRight(caret.x(), caret.y() + metrics.height());
    QWidget* viewport = EditPane->viewport();
    return QRect(viewport->mapToGlobal(topLeft), viewport->mapToGlobal(bottomRight));
  });
}

void TMainWindow::SelTextButtonClick() {
  Guard(ContextName("SelTextButtonClick"), Mode::Final, [&] {
    Model.CheckSelText(true);
    FocusEditPane();
  });
}

void TMainWindow::AllTextButtonClick() {
  Guard(ContextName("AllTextButtonClick"), Mode::Boundary, [&] {
    Model.CheckSelText(false);
    FocusEditPane();
  });
}

void TMainWindow::GenericCheckBoxClick() {
  Guard(ContextName("RGTCheckBoxClick"), Mode::Boundary, [&] { FocusEditPane(); });
}

// Without horizontal scrolling long lines wrap at the pane's width; the
// vertical bar shows in both modes, so the text never jumps sideways when a
// text grows past the pane's height.
void TMainWindow::HorzScrollCheckBoxClick() {
  Guard(ContextName("HorzScrollCheckBoxClick"), Mode::Final, [&] {
    const bool scroll = HorzScrollCheckBox->isChecked();
    EditPane->setLineWrapMode(scroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    EditPane->setHorizontalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EditPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FocusEditPane();
  });
}
