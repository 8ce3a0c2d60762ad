#pragma once
// The preview's page surface: a monochrome page bitmap at the printer's
// resolution. Qt fills text that large as outlines, which is slow; here each
// glyph is drawn once and then stamped wherever it occurs, so a page renders
// in a moment whatever the font size.

#include "PageLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>

class TMonoPageSurface : public PageSurface {
public:
  // `page` is QImage::Format_Mono with black at index 0 and white at 1; its
  // dots per metre give the print font its pixel size.
  TMonoPageSurface(QImage& page, const QFont& font, int pixelsPerInch);

  int Width() const override { return page_.width(); }
  int Height() const override { return page_.height(); }
  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const QString& s) const override;
  int TextWidth(const QString& s) const override;
  void DrawText(int x, int y, const QString& s) override;

  // A page bitmap of `size`, white, with the colour table this surface expects.
  static QImage NewPage(QSize size, int pixelsPerInch);

private:
  struct TGlyph {
    QImage ink;      // Format_Mono, black at index 0
    QPoint offset;   // of the image's top-left from the glyph's origin
  };
  const TGlyph& Glyph(const class QRawFont& font, quint32 index);
  void Stamp(const TGlyph& glyph, QPoint origin);

  QImage& page_;
  QFont font_;
  QFontMetrics metrics_;
  int pixelsPerInch_;
  QHash<QString, TGlyph> glyphs_;  // by font and glyph index
};
