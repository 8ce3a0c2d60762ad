// The pane's mouse, drag and drop and input methods: selecting by click,
// drag, double and triple click, dragging the selection away or in, the
// X11 primary selection, and the text an input method composes.
#include "EditPane.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// How often a drag past the pane's edge scrolls it.
constexpr int AutoScrollMs = 50;

}  // namespace

void TEditPane::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  const int offset = OffsetAt(at);
  if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    MoveCaret(offset, false);
    Insert(QApplication::clipboard()->text(QClipboard::Selection));
    return;
  }
  if (e->button() != Qt::LeftButton)
    return;
  const bool third = sinceDoubleClick_.isValid() && sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
                     (e->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
  sinceDoubleClick_.invalidate();
  if (third) {
    SelectLineAt(offset);
    return;
  }
  const int selStart = document_.SelStart(), selEnd = selStart + document_.SelLength();
  if (!(e->modifiers() & Qt::ShiftModifier) && offset >= selStart && offset < selEnd) {
    mayDrag_ = true;  // a click, or the start of dragging the selection
    pressPos_ = at;
    return;
  }
  MoveCaret(offset, e->modifiers() & Qt::ShiftModifier);
  selectingWithMouse_ = true;
}

void TEditPane::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (mayDrag_ && (at - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    mayDrag_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(MimeDataFromSelection());
    // Moved to another program: the text leaves; moved within the pane, the
    // drop has moved it already.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction &&
        drag->target() != viewport())
      Insert(QString());
    return;
  }
  if (selectingWithMouse_ && (e->buttons() & Qt::LeftButton))
    AutoScroll(at);
}

// Selects up to the mouse; past an edge, scrolls towards it as long as the
// button is held there.
void TEditPane::AutoScroll(QPoint viewportPoint) {
  lastMousePos_ = viewportPoint;
  const QRect area = viewport()->rect();
  const int rows = viewportPoint.y() < area.top() ? -1 : viewportPoint.y() > area.bottom() ? 1 : 0;
  const int columns = viewportPoint.x() < area.left() ? -1 : viewportPoint.x() > area.right() ? 1 : 0;
  verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + columns * horizontalScrollBar()->singleStep());
  if (rows != 0 || columns != 0)
    scrollTimer_.start(AutoScrollMs, this);
  else
    scrollTimer_.stop();
  MoveCaret(OffsetAt(viewportPoint), true);
  revealCaret_ = false;  // the scrolling above already follows the mouse
}

void TEditPane::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton)
    return;
  SelectWordAt(OffsetAt(e->position().toPoint()));
  sinceDoubleClick_.start();
  doubleClickAt_ = e->position();
}

void TEditPane::mouseReleaseEvent(QMouseEvent* e) {
  scrollTimer_.stop();
  if (mayDrag_)
    MoveCaret(OffsetAt(e->position().toPoint()), false);  // a click in the selection
  mayDrag_ = false;
  selectingWithMouse_ = false;
  if (e->button() == Qt::LeftButton) {
    SetPrimarySelection();
    Q_EMIT Clicked();
  }
  Q_EMIT MouseReleased();
}

void TEditPane::dragEnterEvent(QDragEnterEvent* e) {
  if (!e->mimeData()->hasText())
    return;
  e->acceptProposedAction();
  dragMoveEvent(e);
}

void TEditPane::dragMoveEvent(QDragMoveEvent* e) {
  if (!e->mimeData()->hasText())
    return;
  dropCaret_ = OffsetAt(e->position().toPoint());
  e->acceptProposedAction();
  viewport()->update();
}

void TEditPane::dragLeaveEvent(QDragLeaveEvent*) {
  dropCaret_ = -1;
  viewport()->update();
}

// Text dragged within the pane moves (or, with the copy modifier, copies)
// the selection; text from elsewhere goes in where it was dropped.
void TEditPane::dropEvent(QDropEvent* e) {
  dropCaret_ = -1;
  viewport()->update();
  if (!e->mimeData()->hasText())
    return;
  int at = OffsetAt(e->position().toPoint());
  const int selStart = document_.SelStart(), selLength = document_.SelLength();
  const bool moveHere = e->source() == this && e->dropAction() == Qt::MoveAction;
  if (moveHere) {
    if (at >= selStart && at <= selStart + selLength) {
      e->ignore();
      return;
    }
    Insert(QString());
    if (at > selStart)
      at -= selLength;
  }
  const int start = at;
  InsertFromMimeData(e->mimeData(), at);
  anchor_ = start;
  MoveCaret(caret_, true);  // the dropped text selected
  e->acceptProposedAction();
  setFocus();
  Q_EMIT MouseReleased();  // the button that dropped it came up over the text
}

// An input method's composition shows at the caret until it commits; the
// committed text replaces the selection, or what the method asks for.
void TEditPane::inputMethodEvent(QInputMethodEvent* e) {
  if (e->replacementLength() > 0) {
    const int from = std::clamp(caret_ + e->replacementStart(), 0, document_.Length());
    anchor_ = from;
    MoveCaret(std::min(document_.Length(), from + e->replacementLength()), true);
  }
  if (!e->commitString().isEmpty() || e->replacementLength() > 0)
    Insert(e->commitString());
  preedit_ = e->preeditString();
  preeditCursor_ = int(preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : e->attributes())
    if (attribute.type == QInputMethodEvent::Cursor)
      preeditCursor_ = attribute.start;
  viewport()->update();
  e->accept();
}

// The surrounding text is the caret's line, cut to a window around the
// caret on a long line.
QVariant TEditPane::inputMethodQuery(Qt::InputMethodQuery query) const {
  constexpr int Around = 512;
  const int line = document_.LineOfOffset(caret_);
  const int lineStart = document_.LineStart(line);
  const QStringView text = geometry_.LineText(line);
  const int from = std::max(0, caret_ - lineStart - Around);
  const QStringView around = text.sliced(from, std::min<qsizetype>(text.size() - from, 2 * Around));
  const auto inWindow = [&](int offset) { return std::clamp(offset - lineStart - from, 0, int(around.size())); };
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
      return QRect(viewport()->mapToParent(CaretRect().topLeft()), CaretRect().size());
    case Qt::ImFont:
      return font();
    case Qt::ImSurroundingText:
      return around.toString();
    case Qt::ImCursorPosition:
      return inWindow(caret_);
    case Qt::ImAnchorPosition:
      return inWindow(anchor_);
    case Qt::ImAbsolutePosition:
      return caret_;
    case Qt::ImCurrentSelection:
      return document_.SelText();
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}
