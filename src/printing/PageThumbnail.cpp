#include "PageThumbnail.h"

#include "ExceptionUnit.h"

#include <QColor>
#include <vector>

namespace {

// Thin strokes shrink to a pale grey; doubling the ink keeps lines of text
// visible on the small picture.
constexpr qint64 Darkening = 2;

}  // namespace

QImage GreyThumbnail(const QImage& page, QSize size) {
  if (page.format() != QImage::Format_Mono || size.isEmpty())
    RaiseMessage(QStringLiteral("A page thumbnail needs a monochrome page and a size"));
  QImage result(size, QImage::Format_Grayscale8);
  result.fill(255);
  const int w = page.width();
  const int h = page.height();
  if (w == 0 || h == 0)
    return result;
  // Which colour-table entry is white decides what a set bit means.
  const bool setIsWhite = page.colorCount() < 2 || qGray(page.color(1)) >= 128;
  const int tw = size.width();
  const int th = size.height();
  std::vector<int> columnOf(w);
  for (int x = 0; x < w; ++x)
    columnOf[x] = static_cast<int>(qint64(x) * tw / w);
  std::vector<qint64> black(tw);
  const int bytesPerLine = (w + 7) / 8;
  int row = 0;
  for (int ty = 0; ty < th; ++ty) {
    const int rowEnd = static_cast<int>(qint64(ty + 1) * h / th);
    std::fill(black.begin(), black.end(), 0);
    const int rows = rowEnd - row;
    for (; row < rowEnd; ++row) {
      const uchar* bits = page.constScanLine(row);
      for (int b = 0; b < bytesPerLine; ++b) {
        const uchar byte = setIsWhite ? uchar(~bits[b]) : bits[b];
        if (byte == 0)
          continue;  // eight white pixels: most of a page
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          if (x < w && (byte & (0x80 >> bit)))
            ++black[columnOf[x]];
        }
      }
    }
    if (rows <= 0)
      continue;
    uchar* out = result.scanLine(ty);
    int x0 = 0;
    for (int tx = 0; tx < tw; ++tx) {
      int x1 = x0;
      while (x1 < w && columnOf[x1] == tx)
        ++x1;
      const qint64 area = qint64(x1 - x0) * rows;
      if (area > 0)
        out[tx] = uchar(255 - qMin<qint64>(255, (Darkening * 255 * black[tx] + area / 2) / area));
      x0 = x1;
    }
  }
  return result;
}
