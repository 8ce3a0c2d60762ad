/*
 * Measures text with font metrics taken against the paint device itself, so sizes come out in
 * device pixels, and draws through the optional painter; without one, DrawText raises an error.
 */
#include "PaintSurface.h"

#include "ExceptionUnit.h"

#include <QPainter>

TPaintSurface::TPaintSurface(QPaintDevice& device, const QFont& font, QSize size, int pixelsPerInch,
                             QPainter* painter)
    : metrics_(font, &device), size_(size), pixelsPerInch_(pixelsPerInch), painter_(painter) {
  // The painter draws in the same font the metrics were taken from.
  if (painter_)
    painter_->setFont(font);
}

int TPaintSurface::TextHeight(const QString& s) const { return metrics_.size(Qt::TextSingleLine, s).height(); }

int TPaintSurface::TextWidth(const QString& s) const { return metrics_.horizontalAdvance(s); }

// Qt draws text from its baseline; the layout places lines by their top.
void TPaintSurface::DrawText(int x, int y, const QString& s) {
  if (!painter_)
    RaiseMessage(QStringLiteral("This page surface only measures text"));
  painter_->drawText(QPoint(x, y + metrics_.ascent()), s);
}
