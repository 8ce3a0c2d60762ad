/*
 * Draws text onto a one-bit page by caching each glyph as a small bitmap and copying its black
 * bits. DrawText lays out the string with QTextLayout for glyph runs and positions. Glyph renders
 * each glyph once per font, style, pixel size and index into glyphs_, and Stamp clears the
 * matching page bits. The page must carry the BlackWhite table that NewPage sets, black at index
 * 0, so a cleared bit is ink.
 */
#include "MonoPageSurface.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

const QList<QRgb> BlackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};

}  // namespace

TMonoPageSurface::TMonoPageSurface(QImage& page, const QFont& font, int pixelsPerInch)
    : page_(page), font_(font), metrics_(font, &page), pixelsPerInch_(pixelsPerInch) {}

QImage TMonoPageSurface::NewPage(QSize size, int pixelsPerInch) {
  QImage page(size, QImage::Format_Mono);
  // A null image, e.g. from an empty size, is returned untouched.
  if (page.isNull())
    return page;
  page.setColorTable(BlackWhite);
  // E.g. 600 ppi gives 600 / 0.0254 = 23622.05, stored as 23622 dots per metre on both axes.
  const int dotsPerMeter = qRound(pixelsPerInch / 0.0254);
  page.setDotsPerMeterX(dotsPerMeter);
  page.setDotsPerMeterY(dotsPerMeter);
  // Index 1 is white, so this gives a blank page.
  page.fill(1);
  return page;
}

int TMonoPageSurface::TextHeight(const QString& s) const { return metrics_.size(Qt::TextSingleLine, s).height(); }

int TMonoPageSurface::TextWidth(const QString& s) const { return metrics_.horizontalAdvance(s); }

// Laid out as QPainter would lay it out (shaping, fallback fonts), then
// each glyph stamped at its whole-pixel position.
void TMonoPageSurface::DrawText(int x, int y, const QString& s) {
  QTextLayout layout(s, font_, &page_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(1e9);
  layout.endLayout();
  if (!line.isValid())
    return;
  // Glyph positions are relative to the line's top-left, on the baseline.
  for (const QGlyphRun& run : line.glyphRuns()) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i)
      Stamp(Glyph(font, indexes[i]),
            QPoint(x + qRound(positions[i].x()), y + qRound(positions[i].y() + line.y())));
  }
}

const TMonoPageSurface::TGlyph& TMonoPageSurface::Glyph(const QRawFont& font, quint32 index) {
  // The key includes family, style and pixel size, so a fallback font or another size gets its own
  // entry.
  const QString key = font.familyName() + QLatin1Char('/') + font.styleName() + QLatin1Char('/') +
                      QString::number(font.pixelSize()) + QLatin1Char('/') + QString::number(index);
  auto found = glyphs_.constFind(key);
  if (found != glyphs_.constEnd())
    return *found;
  // Two pixels of padding on each side keep ink that falls just outside the reported bounding
  // rectangle.
  const QRect box = font.boundingRect(index).toAlignedRect().adjusted(-2, -2, 2, 2);
  TGlyph glyph;
  glyph.offset = box.topLeft();
  glyph.ink = QImage(box.size().expandedTo(QSize(1, 1)), QImage::Format_Mono);
  glyph.ink.setColorTable(BlackWhite);
  glyph.ink.fill(1);
  QGlyphRun single;
  single.setRawFont(font);
  single.setGlyphIndexes({index});
  // Placing the glyph origin at (-left, -top) puts the box's top-left at the image's (0, 0);
  // offset adds it back when stamping.
  single.setPositions({QPointF(-box.left(), -box.top())});
  QPainter painter(&glyph.ink);
  painter.setPen(Qt::black);
  painter.drawGlyphRun(QPointF(0, 0), single);
  painter.end();
  // insert yields the stored copy. The reference is used only until the next Glyph call, which may
  // grow glyphs_.
  return *glyphs_.insert(key, glyph);
}

// Black pixels of the glyph clear their bits on the page; what falls off
// the page is dropped.
void TMonoPageSurface::Stamp(const TGlyph& glyph, QPoint origin) {
  const QImage& ink = glyph.ink;
  const int left = origin.x() + glyph.offset.x();
  const int top = origin.y() + glyph.offset.y();
  const int inkWidth = ink.width();
  const int pageWidth = page_.width();
  const int pageHeight = page_.height();
  // Rows are padded to whole bytes. Bits past inkWidth in the last byte are filtered out by the gx
  // < inkWidth test.
  const int bytes = (inkWidth + 7) / 8;
  for (int row = 0; row < ink.height(); ++row) {
    const int py = top + row;
    if (py < 0 || py >= pageHeight)
      continue;
    const uchar* src = ink.constScanLine(row);
    uchar* dst = page_.scanLine(py);
    for (int b = 0; b < bytes; ++b) {
      // Inverted so that ink bits are 1; an all-white byte is skipped whole.
      const uchar black = uchar(~src[b]);
      if (black == 0)
        continue;
      for (int bit = 0; bit < 8; ++bit) {
        const int gx = b * 8 + bit;
        const int px = left + gx;
        if (gx < inkWidth && (black & (0x80 >> bit)) && px >= 0 && px < pageWidth)
          dst[px >> 3] &= uchar(~(0x80 >> (px & 7)));
      }
    }
  }
}
