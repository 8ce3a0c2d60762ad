#pragma once
// The geometry of a printed page: margins in pixels, lines per page, the
// page count, where the text block stands and which lines each page holds.
// Everything is computed afresh from a page surface, the page settings and
// the document's lines, so the preview and the printout lay out alike.

#include <QPoint>
#include <QString>
#include <QStringList>

// What a page is laid out on: the printer page or the preview's page bitmap.
// Sizes are device pixels of the printable area; text is measured and drawn
// in the print font as this surface renders it.
class PageSurface {
public:
  virtual ~PageSurface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int PixelsPerInch() const = 0;
  virtual int TextHeight(const QString& s) const = 0;
  virtual int TextWidth(const QString& s) const = 0;
  // Draws s unchanged, without wrapping or clipping, its top-left at (x, y).
  virtual void DrawText(int x, int y, const QString& s) = 0;
};

// Margins in inches; alignments 0 left/top, 1 centred, 2 right/bottom, any
// other value as 0.
struct TPageSettings {
  double LeftMargin = 1.0;
  double RightMargin = 1.0;
  double TopMargin = 1.0;
  double BottomMargin = 1.0;
  int HorzAlign = 1;
  int VertAlign = 1;
  bool operator==(const TPageSettings&) const = default;
};

// Nearest integer, ties to the even one (412.5 gives 412).
int RoundHalfEven(double value);

struct TPageLines {
  int First = 0;
  int Last = -1;  // Last < First: the page has no lines
};

// The layout of `lines` on `surface`. It keeps references: the surface and
// the lines must outlive it. Every metric raises under "PrintPreviewDialog."
// when it cannot be computed; the layout needs at least one line per page.
class TPageLayout {
public:
  TPageLayout(const PageSurface& surface, const TPageSettings& settings, const QStringList& lines);

  int PPI() const;
  int ActiveWidth() const;
  int ActiveHeight() const;
  int TopY() const;
  int PBottomY() const;
  int CenterY() const;
  int LeftX() const;
  int RightX() const;
  int CenterX() const;
  int PrintablePageHeight() const;
  int LineHeight() const;
  // Raises when fewer than one line fits between the margins.
  int LinesPerPage() const;
  // 1 for an empty document, which needs no line per page.
  int Pages() const;
  int TotalDocHeight() const;
  // Measures every line: the block is aligned as a whole on every page.
  int GreatestDocWidth() const;
  int Count() const { return static_cast<int>(lines_.size()); }

  // The top-left corner of the text block, the same on every page.
  QPoint BlockOrigin() const;
  // The lines of page `page` (from 1).
  TPageLines PageLines(int page) const;
  // Draws the lines of `page` from `origin` down, one LineHeight apart.
  // Nothing for an empty document. Clearing the surface is the caller's.
  void DrawPage(PageSurface& target, int page, QPoint origin) const;
  void DrawPage(PageSurface& target, int page) const;

private:
  const PageSurface& surface_;
  TPageSettings settings_;
  const QStringList& lines_;
};
