// The pane's painting. Qt draws every glyph of a line at each repaint, in
// view or not, and a blinking caret asks for a repaint twice a second: a
// line of megabytes (after "Carriage returns" with horizontal scrolling)
// would keep the window busy. While such a line is in view the pane paints
// as QPlainTextEdit does, except that the long line draws only the glyphs
// between the edges of the area being painted.
#include "EditPane.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

using TFormatRanges = QList<QTextLayout::FormatRange>;

// Characters drawn beyond each edge, for glyphs that reach past their cell.
constexpr int Slack = 4;
constexpr int MaxGlyphsPerPixel = 4;

// The context's selections as far as they fall in the block, in its offsets.
TFormatRanges BlockSelections(const QAbstractTextDocumentLayout::PaintContext& context, const QTextBlock& block) {
  TFormatRanges ranges;
  for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
    const int start = selection.cursor.selectionStart() - block.position();
    const int end = selection.cursor.selectionEnd() - block.position();
    if (start < block.length() && end > 0 && end > start)
      ranges.append({start, end - start, selection.format});
  }
  return ranges;
}

// The format range holding the character at, if any.
const QTextLayout::FormatRange* RangeAt(const TFormatRanges& ranges, int at) {
  for (const QTextLayout::FormatRange& range : ranges)
    if (at >= range.start && at < range.start + range.length)
      return &range;
  return nullptr;
}

// Where the next format range begins or ends after at.
int NextBoundary(const TFormatRanges& ranges, int at, int limit) {
  for (const QTextLayout::FormatRange& range : ranges)
    for (const int edge : {range.start, range.start + range.length})
      if (edge > at && edge < limit)
        limit = edge;
  return limit;
}

// A line of a layout drawn between the clip's edges only: the selections'
// backgrounds, then the glyphs piece by piece in their colours.
void DrawLineInView(QPainter& painter, const QTextLine& line, QPointF origin, const TFormatRanges& selections,
                    const QRect& clip) {
  const int from = std::max(line.textStart(), line.xToCursor(clip.left() - origin.x()) - Slack);
  // Past about 33 million pixels Qt's positions overflow and xToCursor may
  // answer anything: no more glyphs than MaxGlyphsPerPixel per pixel of the
  // clip are drawn, whatever it answers.
  const int to = std::min({line.textStart() + line.textLength(),
                           line.xToCursor(clip.right() + 1 - origin.x()) + Slack,
                           from + MaxGlyphsPerPixel * (clip.width() + 1) + 2 * Slack});
  for (const QTextLayout::FormatRange& range : selections) {
    const int start = std::max(from, range.start);
    const int end = std::min(to, range.start + range.length);
    if (start >= end || !range.format.hasProperty(QTextFormat::BackgroundBrush))
      continue;
    // Out to whole pixels, as Qt fills selections.
    const qreal left = line.cursorToX(start), right = line.cursorToX(end);
    painter.fillRect(QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left),
                            line.height())
                         .toAlignedRect(),
                     range.format.background());
  }
  const QPen pen = painter.pen();
  for (int at = from; at < to;) {
    const int end = NextBoundary(selections, at, to);
    const QTextLayout::FormatRange* range = RangeAt(selections, at);
    painter.setPen(range && range->format.hasProperty(QTextFormat::ForegroundBrush)
                       ? QPen(range->format.foreground(), 0)
                       : pen);
    for (const QGlyphRun& run : line.glyphRuns(at, end - at))
      painter.drawGlyphRun(origin, run);
    at = end;
  }
  painter.setPen(pen);
}

// The lines of a layout that cross the clip, each drawn between its edges.
void DrawInView(QPainter& painter, const QTextLayout& layout, QPointF offset, const TFormatRanges& selections,
                const QRect& clip) {
  const QPointF origin = offset + layout.position();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    if (origin.y() + line.y() > clip.bottom())
      break;
    if (origin.y() + line.y() + line.height() >= clip.top())
      DrawLineInView(painter, line, origin, selections, clip);
  }
}

}  // namespace

// QPlainTextEdit's own painting, followed step by step where a long line is
// in view (no placeholder text, block formats or overwrite mode here).
void TEditPane::paintEvent(QPaintEvent* e) {
  // Wrapped at the pane's width, a long line is many short screen lines, of
  // which Qt draws only those in view; unwrapped it is one (or, past Qt's
  // widths, a few) that Qt would draw whole.
  const auto drawsOnlyInView = [this](const QTextBlock& block) {
    return lineWrapMode() == NoWrap && block.length() > LongLine && block.layout();
  };
  bool longLineInView = false;
  qreal top = contentOffset().y();
  for (QTextBlock block = firstVisibleBlock(); block.isValid() && top <= viewport()->height(); block = block.next()) {
    longLineInView = longLineInView || drawsOnlyInView(block);
    top += blockBoundingRect(block).height();
  }
  if (!longLineInView || overwriteMode()) {
    QPlainTextEdit::paintEvent(e);
    return;
  }
  QPainter painter(viewport());
  QPointF offset = contentOffset();
  QRect clip = e->rect();
  const qreal documentWidth = QPlainTextEdit::document()->documentLayout()->documentSize().width();
  painter.setBrushOrigin(offset);
  // The right margin stays clean of full-width selections, as Qt keeps it.
  clip.setRight(std::min(clip.right(), int(offset.x() + std::max<qreal>(viewport()->width(), documentWidth) -
                                           QPlainTextEdit::document()->documentMargin() + cursorWidth())));
  painter.setClipRect(clip);
  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  painter.setPen(context.palette.text().color());
  QTextBlock block = firstVisibleBlock();
  for (; block.isValid(); block = block.next()) {
    const QRectF rect = blockBoundingRect(block).translated(offset);
    if (block.isVisible() && rect.bottom() >= clip.top() && rect.top() <= clip.bottom()) {
      QTextLayout* layout = block.layout();
      const TFormatRanges selections = BlockSelections(context, block);
      if (drawsOnlyInView(block))
        DrawInView(painter, *layout, offset, selections, clip);
      else
        layout->draw(&painter, offset, selections, clip);
      const int caret = context.cursorPosition - block.position();
      if (caret >= 0 && caret < block.length())
        layout->drawCursor(&painter, offset, caret, cursorWidth());
    }
    offset.ry() += rect.height();
    if (offset.y() > viewport()->height())
      break;
  }
  if (backgroundVisible() && !block.isValid() && offset.y() <= clip.bottom())
    painter.fillRect(QRect(QPoint(clip.left(), int(offset.y())), clip.bottomRight()), palette().window());
}
