// The pane's painting: the rows in the area to paint, of each only the
// segments that cross it, shaped as they are drawn. A line of megabytes
// costs the pieces in view, at every repaint (each blink of the caret asks
// for one) as at the first.
#include "EditPane.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

void TEditPane::paintEvent(QPaintEvent* e) {
  Relayout();
  QPainter painter(viewport());
  const QRect clip = e->rect();
  const int rowHeight = geometry_.Metrics().RowHeight();
  const QPoint origin = ContentOffset();
  const int top = verticalScrollBar()->value();
  const int firstRow = top + std::max(0, clip.top() - Margin) / rowHeight;
  const int lastRow = std::min(geometry_.RowCount() - 1, top + std::max(0, clip.bottom() - Margin) / rowHeight);

  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  QTextCharFormat selected;
  selected.setBackground(palette().brush(group, QPalette::Highlight));
  selected.setForeground(palette().brush(group, QPalette::HighlightedText));
  const int selStart = document_.SelStart(), selEnd = document_.SelStart() + document_.SelLength();
  const TPlace caret = PlaceOf(caret_);
  const int caretRow = RowOf(caret);
  painter.setPen(palette().color(group, QPalette::Text));

  for (int row = firstRow; row <= lastRow; ++row) {
    const int line = geometry_.LineOfRow(row);
    const int rowInLine = row - geometry_.FirstRow(line);
    const int lineStart = document_.LineStart(line);
    const QList<TSegment> segments = geometry_.Segments(line);
    const qreal y = Margin + row * rowHeight - origin.y();
    // The row's segments from the one under the clip's left edge on.
    const auto rowBegin = std::lower_bound(segments.cbegin(), segments.cend(), rowInLine,
                                           [](const TSegment& s, int wanted) { return s.Row < wanted; });
    const qreal left = clip.left() + origin.x() - Margin;
    auto segment = std::upper_bound(rowBegin, segments.cend(), left, [&](qreal x, const TSegment& s) {
                     return s.Row != rowInLine || x < s.X;
                   });
    if (segment != rowBegin)
      --segment;
    for (; segment != segments.cend() && segment->Row == rowInLine; ++segment) {
      const qreal x = Margin + segment->X - origin.x();
      if (x > clip.right())
        break;
      const int start = lineStart + segment->Start;
      const bool hasCaret = row == caretRow && segment->Start == caret.Segment.Start;
      const auto layout = LayoutOf(line, *segment, hasCaret ? caret_ - start : -1);
      QList<QTextLayout::FormatRange> selections;
      const int from = std::max(selStart, start) - start, to = std::min(selEnd, start + segment->Length) - start;
      if (to > from)
        selections.append({from, to - from, selected});
      layout->draw(&painter, QPointF(x, y), selections, clip);
      if (hasCaret && caretShown_)
        layout->drawCursor(&painter, QPointF(x, y), caret_ - start + (preedit_.isEmpty() ? 0 : preeditCursor_),
                           CaretWidth);
      if (dropCaret_ >= start && dropCaret_ <= start + segment->Length)
        layout->drawCursor(&painter, QPointF(x, y), dropCaret_ - start, CaretWidth);
    }
  }
}
