/*
 * Keeps a scroll-area view in step with a TTextDocument it listens to, and sends the user's caret
 * moves and edits back to it. The document reports edits and selection changes through
 * TextReplaced and SelectionChanged. The pane's own caret moves go through MoveCaret, which sets
 * applying_ so that the echoed SelectionChanged keeps the pane's anchor. Scroll ranges and caret
 * reveals are deferred: ScheduleRelayout marks them pending and starts a zero-delay timer, and
 * Relayout does the work once, from that timer or first thing in any query needing current
 * geometry. Only the segment asked about is shaped with a QTextLayout.
 */
#include "EditPane.h"

#include "EditPaneAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

// The document is referenced, not owned, and must outlive the pane, because the destructor removes
// the pane from its listeners.
TEditPane::TEditPane(TTextDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), geometry_(document, font()) {
  setObjectName(QStringLiteral("EditPane"));
  setFocusPolicy(Qt::WheelFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setAcceptDrops(true);
  document_.AddListener(this);
  anchor_ = document_.SelStart();
  caret_ = document_.SelStart() + document_.SelLength();
  ScheduleRelayout();
  TEditPaneAccessible::Register();
}

TEditPane::~TEditPane() { document_.RemoveListener(this); }

void TEditPane::setLineWrapMode(LineWrapMode mode) {
  if (mode == wrapMode_)
    return;
  wrapMode_ = mode;
  ApplyWrapWidth();
}

// At a new width the caret stays in view if it was, and otherwise the top
// line stays where it was.
void TEditPane::ApplyWrapWidth() {
  // Wrapping to the widget leaves room for both margins and the caret, and is never below 1: a
  // 400-pixel viewport wraps at 400 - 8 - 1 = 391. No wrapping is width 0.
  const qreal width = wrapMode_ == WidgetWidth ? std::max(1, viewport()->width() - 2 * Margin - CaretWidth) : 0;
  if (width == geometry_.WrapWidth())
    return;
  // Both are read from the old geometry, before SetWrapWidth renumbers the rows.
  const bool caretInView = viewport()->rect().intersects(CaretRect());
  const int topLine = geometry_.LineOfRow(verticalScrollBar()->value());
  geometry_.SetWrapWidth(width);
  UpdateScrollBars();
  // The first row of topLine under the new width keeps the same line at the top.
  verticalScrollBar()->setValue(geometry_.FirstRow(topLine));
  revealCaret_ = revealCaret_ || caretInView;
  ScheduleRelayout();
}

void TEditPane::TextReplaced(const TTextEdit& edit) {
  geometry_.Edited(edit);
  // Setting desiredX_ to -1 drops the x remembered for moving up and down.
  desiredX_ = -1;
  ScheduleRelayout();
  if (QAccessible::isActive())
    TEditPaneAccessible::TellEdit(this, edit);
}

// The document's own selection (an operation, a search, an undo) shows with
// the caret at its end; one the pane made keeps its anchor where the user
// put it.
void TEditPane::SelectionChanged() {
  // applying_ is true only while MoveCaret's own Select runs. That way the anchor the pane set,
  // which may lie after the caret, survives the echo. The signal and the accessibility news go out
  // either way.
  if (!applying_) {
    anchor_ = document_.SelStart();
    caret_ = document_.SelStart() + document_.SelLength();
    revealCaret_ = true;
    ScheduleRelayout();
  }
  if (QAccessible::isActive())
    TEditPaneAccessible::TellSelection(this);
  Q_EMIT selectionChanged();
}

void TEditPane::MoveCaret(int offset, bool extend) {
  caret_ = std::clamp(offset, 0, document_.Length());
  if (!extend)
    anchor_ = caret_;
  applying_ = true;
  // The document takes a start and a length: anchor 10 and caret 4 select from 4 with length 6.
  document_.Select(std::min(anchor_, caret_), std::abs(caret_ - anchor_));
  applying_ = false;
  revealCaret_ = true;
  StartBlink();
  ScheduleRelayout();
}

void TEditPane::Insert(const QString& text) {
  // An empty text over an empty selection would be an edit that changes nothing.
  if (text.isEmpty() && document_.SelLength() == 0)
    return;
  document_.ReplaceSelection(text);
}

void TEditPane::Erase(int from, int to) {
  if (from != to)
    document_.Replace(std::min(from, to), std::abs(to - from), QString());
}

void TEditPane::ScheduleRelayout() {
  // The flag, not the timer, says work is due. Many calls before the timer fires cost one
  // Relayout, and a synchronous Relayout clears the flag so the timer's run finds nothing to do.
  relayoutPending_ = true;
  if (!relayoutTimer_.isActive())
    relayoutTimer_.start(0, this);
  viewport()->update();
}

// Whatever changed since the last time, in one go: the scroll bars follow
// the text, and the caret comes into view if something moved it.
void TEditPane::Relayout() const {
  if (!relayoutPending_)
    return;
  // The flag is cleared before the work, so ensureCursorVisible's own Relayout returns at once
  // instead of recursing. The flags are mutable so that const queries can bring the layout up to
  // date.
  relayoutPending_ = false;
  UpdateScrollBars();
  if (revealCaret_) {
    revealCaret_ = false;
    const_cast<TEditPane*>(this)->ensureCursorVisible();
  }
}

void TEditPane::UpdateScrollBars() const {
  const int rows = geometry_.RowCount();
  QScrollBar* vertical = verticalScrollBar();
  // The vertical bar counts rows: 100 rows with 30 visible scroll from 0 to 70.
  vertical->setRange(0, std::max(0, rows - VisibleRows()));
  vertical->setPageStep(VisibleRows());
  vertical->setSingleStep(1);
  QScrollBar* horizontal = horizontalScrollBar();
  // Wrapped text never scrolls sideways. Unwrapped, geometry_'s width plus margins and caret sets
  // the range.
  const int width = geometry_.Wraps() ? 0 : int(std::ceil(geometry_.Width())) + 2 * Margin + CaretWidth;
  horizontal->setRange(0, std::max(0, width - viewport()->width()));
  horizontal->setPageStep(viewport()->width());
  horizontal->setSingleStep(std::max(1, int(geometry_.Metrics().AverageWidth()) * 2));
}

int TEditPane::VisibleRows() const {
  // This is at least one row, even in a viewport shorter than a row: 404 pixels high with 16-pixel
  // rows gives (404 - 4) / 16 = 25.
  return std::max(1, (viewport()->height() - Margin) / geometry_.Metrics().RowHeight());
}

QPoint TEditPane::ContentOffset() const {
  // The vertical bar counts rows, so its value is scaled to pixels. The horizontal bar already
  // counts pixels.
  return {horizontalScrollBar()->value(), verticalScrollBar()->value() * geometry_.Metrics().RowHeight()};
}

void TEditPane::timerEvent(QTimerEvent* e) {
  if (e->timerId() == relayoutTimer_.timerId()) {
    relayoutTimer_.stop();
    Relayout();
  } else if (e->timerId() == blinkTimer_.timerId()) {
    caretShown_ = !caretShown_;
    RepaintCaret();
  } else if (e->timerId() == scrollTimer_.timerId()) {
    AutoScroll(lastMousePos_);
  } else {
    QAbstractScrollArea::timerEvent(e);
  }
}

void TEditPane::StartBlink() {
  // Without focus the caret is hidden and does not blink. A flash time under 2 ms gives interval
  // 0, which leaves a focused caret shown and still.
  caretShown_ = hasFocus();
  const int interval = QApplication::cursorFlashTime() / 2;
  if (hasFocus() && interval > 0)
    blinkTimer_.start(interval, this);
  else
    blinkTimer_.stop();
  RepaintCaret();
}

void TEditPane::RepaintCaret() { viewport()->update(CaretRect().adjusted(-1, 0, 1, 0)); }

void TEditPane::focusInEvent(QFocusEvent* e) {
  StartBlink();
  viewport()->update();
  QAbstractScrollArea::focusInEvent(e);
}

void TEditPane::focusOutEvent(QFocusEvent* e) {
  blinkTimer_.stop();
  caretShown_ = false;
  viewport()->update();  // the selection in its inactive colours
  QAbstractScrollArea::focusOutEvent(e);
}

void TEditPane::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) {
    // The wrap width does not depend on the font, so ApplyWrapWidth may return at once. The
    // relayout for the new metrics is therefore scheduled here as well.
    geometry_.SetFont(font());
    ApplyWrapWidth();
    ScheduleRelayout();
  }
  QAbstractScrollArea::changeEvent(e);
}

void TEditPane::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  ApplyWrapWidth();
  ScheduleRelayout();
}

void TEditPane::scrollContentsBy(int, int) { viewport()->update(); }

void TEditPane::ensureCursorVisible() {
  // Relayout runs first so that the scroll ranges cover the text as it now is.
  Relayout();
  const TPlace place = PlaceOf(caret_);
  const int row = RowOf(place);
  QScrollBar* vertical = verticalScrollBar();
  if (row < vertical->value())
    vertical->setValue(row);
  else if (row >= vertical->value() + VisibleRows())
    vertical->setValue(row - VisibleRows() + 1);
  // Sideways, the caret is put a quarter of the width in from the side it went past. In a
  // 391-pixel text width scrolled to 300, a caret at x 1000 sets the value to 1000 - 293 = 707.
  const int x = int(XOf(place, caret_));
  QScrollBar* horizontal = horizontalScrollBar();
  const int width = viewport()->width() - 2 * Margin - CaretWidth;
  if (x < horizontal->value())
    horizontal->setValue(x - width / 4);
  else if (x > horizontal->value() + width)
    horizontal->setValue(x - width * 3 / 4);
}

void TEditPane::ScrollToShow(const QRect& rect) {
  const QRect view = viewport()->rect();
  const int rowHeight = geometry_.Metrics().RowHeight();
  QScrollBar* vertical = verticalScrollBar();
  // Pixel distances round up to whole rows: a rect 5 pixels above the view, with 16-pixel rows,
  // scrolls up (5 + 15) / 16 = 1 row.
  if (rect.top() < view.top())
    vertical->setValue(vertical->value() - (view.top() - rect.top() + rowHeight - 1) / rowHeight);
  else if (rect.bottom() > view.bottom())
    vertical->setValue(vertical->value() + (rect.bottom() - view.bottom() + rowHeight - 1) / rowHeight);
  QScrollBar* horizontal = horizontalScrollBar();
  if (rect.left() < view.left())
    horizontal->setValue(horizontal->value() - (view.left() - rect.left()));
  else if (rect.right() > view.right())
    horizontal->setValue(horizontal->value() + (rect.right() - view.right()));
}

// Offsets and places.

TEditPane::TPlace TEditPane::PlaceOf(int offset) const {
  // Finds the last segment of the line whose start is at or before the offset. The search begins
  // at the second segment, so the result is the first segment at worst. An offset on a wrap, such
  // as 80 with segments starting at 0 and 80, shows at the start of the later segment.
  offset = std::clamp(offset, 0, document_.Length());
  const int line = document_.LineOfOffset(offset);
  const int at = offset - document_.LineStart(line);
  const QList<TSegment> segments = geometry_.Segments(line);
  const auto after =
      std::upper_bound(segments.cbegin() + 1, segments.cend(), at, [](int pos, const TSegment& s) { return pos < s.Start; });
  return {line, *(after - 1)};
}

int TEditPane::RowOf(const TPlace& place) const { return geometry_.FirstRow(place.Line) + place.Segment.Row; }

std::unique_ptr<QTextLayout> TEditPane::LayoutOf(int line, const TSegment& segment, int preeditAt) const {
  auto layout = std::make_unique<QTextLayout>(
      TPaneMetrics::Shown(geometry_.LineText(line).mid(segment.Start, segment.Length)), geometry_.Metrics().Font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(geometry_.Metrics().TabStop());
  option.setTextDirection(layoutDirection());
  layout->setTextOption(option);
  // Composing text shows only where a caller passes preeditAt, which defaults to -1.
  if (preeditAt >= 0 && !preedit_.isEmpty())
    layout->setPreeditArea(preeditAt, preedit_);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine row = layout->createLine();
  row.setLineWidth(1e7);
  row.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

// In content coordinates.
qreal TEditPane::XOf(const TPlace& place, int offset) const {
  const int at = offset - document_.LineStart(place.Line) - place.Segment.Start;
  return Margin + place.Segment.X + LayoutOf(place.Line, place.Segment)->lineAt(0).cursorToX(at);
}

QRect TEditPane::OffsetRect(int offset) const {
  Relayout();
  const TPlace place = PlaceOf(offset);
  const qreal x = XOf(place, offset);
  const int rowHeight = geometry_.Metrics().RowHeight();
  const QPoint origin = ContentOffset();
  return QRect(int(x) - origin.x(), Margin + RowOf(place) * rowHeight - origin.y(), CaretWidth, rowHeight);
}

QRect TEditPane::CaretRect() const { return OffsetRect(caret_); }

int TEditPane::OffsetAtRow(int row, qreal x) const {
  row = std::clamp(row, 0, geometry_.RowCount() - 1);
  const int line = geometry_.LineOfRow(row);
  const int rowInLine = row - geometry_.FirstRow(line);
  const QList<TSegment> segments = geometry_.Segments(line);
  // The segment under x among the row's: the last that starts left of it.
  auto segment = std::find_if(segments.cbegin(), segments.cend(), [&](const TSegment& s) { return s.Row == rowInLine; });
  const auto rowEnd = std::find_if(segment, segments.cend(), [&](const TSegment& s) { return s.Row != rowInLine; });
  // The search starts at the row's second segment, so a point left of all of them falls in the
  // first.
  const auto after = std::upper_bound(segment + 1, rowEnd, x - Margin, [](qreal left, const TSegment& s) { return left < s.X; });
  segment = after - 1;
  int at = LayoutOf(line, *segment)->lineAt(0).xToCursor(x - Margin - segment->X);
  // The end of a row that wraps is the start of the next: stop before it.
  if (at == segment->Length && rowEnd != segments.cend() && at > 0)
    --at;
  return document_.LineStart(line) + segment->Start + at;
}

int TEditPane::OffsetAt(QPoint point) const {
  Relayout();
  const QPoint content = point + ContentOffset();
  const int rowHeight = geometry_.Metrics().RowHeight();
  // A point above the top margin maps to row 0; one below the last row is clamped by OffsetAtRow.
  const int row = content.y() < Margin ? 0 : (content.y() - Margin) / rowHeight;
  return OffsetAtRow(row, content.x());
}

QStringList TEditPane::ScreenLines() const {
  QStringList lines;
  const TPaneMetrics& metrics = geometry_.Metrics();
  // Lines run from 0 to BreakCount, one more than there are breaks. Wrapped lines are cut into
  // rows again from the metrics at the current wrap width.
  for (int line = 0; line <= document_.BreakCount(); ++line) {
    const QStringView text = geometry_.LineText(line);
    if (!geometry_.Wraps()) {
      lines << TPaneMetrics::Shown(text);
      continue;
    }
    for (const TSegment& row : metrics.Segments(text, geometry_.WrapWidth()))
      lines << TPaneMetrics::Shown(text.mid(row.Start, row.Length));
  }
  // A text ending in a line break leaves an empty last line, which is dropped here. An empty
  // document therefore gives no rows at all.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// The clipboard.

void TEditPane::cut() {
  if (document_.SelLength() == 0)
    return;
  copy();
  Insert(QString());
}

void TEditPane::copy() {
  // The clipboard takes ownership of the QMimeData made for it. An empty selection leaves the
  // clipboard as it was.
  if (document_.SelLength() > 0)
    QApplication::clipboard()->setMimeData(MimeDataFromSelection());
}

void TEditPane::paste() { InsertFromMimeData(QApplication::clipboard()->mimeData(), -1); }

void TEditPane::selectAll() {
  anchor_ = 0;
  MoveCaret(document_.Length(), true);
}

// The selection as the document holds it: CR LF line ends, every character
// its own.
QMimeData* TEditPane::MimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(document_.SelText());
  return mime;
}

// Only plain text comes in, whatever the source offers, at the offset given
// or over the selection.
void TEditPane::InsertFromMimeData(const QMimeData* source, int at) {
  if (!source || !source->hasText())
    return;
  // A drop position first moves the caret there and collapses the selection. The -1 that paste
  // passes replaces the selection instead.
  if (at >= 0)
    MoveCaret(at, false);
  Insert(source->text());
}

void TEditPane::SetPrimarySelection() const {
  QClipboard* clipboard = QApplication::clipboard();
  // Only platforms with a primary selection get one, and only for a non-empty selection.
  if (clipboard->supportsSelection() && document_.SelLength() > 0)
    clipboard->setText(document_.SelText(), QClipboard::Selection);
}
