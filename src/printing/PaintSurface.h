#pragma once
// A page surface over a Qt paint device, the printer page: text is measured
// in the print font at the printer's resolution and drawn with QPainter.

#include "PageLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QSize>

class QPaintDevice;
class QPainter;

class TPaintSurface : public PageSurface {
public:
  // `size` is the printable area in device pixels. Without a painter the
  // surface only measures.
  TPaintSurface(QPaintDevice& device, const QFont& font, QSize size, int pixelsPerInch, QPainter* painter = nullptr);

  int Width() const override { return size_.width(); }
  int Height() const override { return size_.height(); }
  int PixelsPerInch() const override { return pixelsPerInch_; }
  int TextHeight(const QString& s) const override;
  int TextWidth(const QString& s) const override;
  void DrawText(int x, int y, const QString& s) override;

private:
  QFontMetrics metrics_;
  QSize size_;
  int pixelsPerInch_;
  QPainter* painter_;
};
