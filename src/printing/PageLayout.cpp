/*
 * Derives page geometry from a surface, the page settings and the lines. Margins in inches become
 * pixel offsets from the surface's edges through PPI and RoundHalfEven. LinesPerPage, Pages and
 * PageLines split the lines, BlockOrigin places the block by the alignments, and DrawPage feeds a
 * page's lines to any PageSurface. LinesPerPage raises when no line fits, so the empty document is
 * handled before it is reached.
 */
#include "PageLayout.h"

#include "ExceptionUnit.h"

#include <algorithm>
#include <cmath>

namespace {

TContextName ContextName(const char* name) { return TContextName("PrintPreviewDialog.", name); }

}  // namespace

int RoundHalfEven(double value) {
  // E.g. 412.5: down 412, fraction 0.5, 412 even, so 412. 413.5 gives 414. -2.5: down -3, fmod
  // gives -1, odd, so -2.
  const double down = std::floor(value);
  const double fraction = value - down;
  double result = down;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0))
    result = down + 1.0;
  // NaN, infinity or a value beyond int raises, since casting such a double to int is undefined in
  // C++.
  if (!std::isfinite(result) || result > 2147483647.0 || result < -2147483648.0)
    RaiseMessage(QStringLiteral("Value out of range: ") + QString::number(value));
  return static_cast<int>(result);
}

TPageLayout::TPageLayout(const PageSurface& surface, const TPageSettings& settings, const QStringList& lines)
    : surface_(surface), settings_(settings), lines_(lines) {}

int TPageLayout::PPI() const {
  return Guard(ContextName("PPI"), Mode::Propagate, [&] { return surface_.PixelsPerInch(); });
}

int TPageLayout::ActiveWidth() const {
  return Guard(ContextName("ActiveWidth"), Mode::Propagate, [&] { return surface_.Width(); });
}

int TPageLayout::ActiveHeight() const {
  return Guard(ContextName("ActiveHeight"), Mode::Propagate, [&] { return surface_.Height(); });
}

int TPageLayout::TopY() const {
  // E.g. 600 ppi and a 0.75 inch margin give 450.
  return Guard(ContextName("TopY"), Mode::Propagate, [&] { return RoundHalfEven(PPI() * settings_.TopMargin); });
}

int TPageLayout::PBottomY() const {
  return Guard(ContextName("PBottomY"), Mode::Propagate,
               [&] { return ActiveHeight() - RoundHalfEven(PPI() * settings_.BottomMargin); });
}

int TPageLayout::CenterY() const {
  // Integer division: the centre lies on or just above the exact middle.
  return Guard(ContextName("CenterY"), Mode::Propagate, [&] { return (TopY() + PBottomY()) / 2; });
}

int TPageLayout::LeftX() const {
  return Guard(ContextName("LeftX"), Mode::Propagate, [&] { return RoundHalfEven(PPI() * settings_.LeftMargin); });
}

int TPageLayout::RightX() const {
  return Guard(ContextName("RightX"), Mode::Propagate,
               [&] { return ActiveWidth() - RoundHalfEven(PPI() * settings_.RightMargin); });
}

int TPageLayout::CenterX() const {
  return Guard(ContextName("CenterX"), Mode::Propagate, [&] { return (LeftX() + RightX()) / 2; });
}

// The two margins are added before rounding, once.
int TPageLayout::PrintablePageHeight() const {
  return Guard(ContextName("PrintablePageHeight"), Mode::Propagate, [&] {
    // E.g. 3 ppi and two 0.5 inch margins: each alone rounds 1.5 to 2, 4 in all, but their sum
    // rounds 3. So this can differ by a pixel from PBottomY() - TopY().
    return ActiveHeight() - RoundHalfEven((settings_.BottomMargin + settings_.TopMargin) * PPI());
  });
}

int TPageLayout::LineHeight() const {
  return Guard(ContextName("LineHeight"), Mode::Propagate,
               [&] { return surface_.TextHeight(QStringLiteral("X")); });
}

int TPageLayout::LinesPerPage() const {
  return Guard(ContextName("LinesPerPage"), Mode::Propagate, [&] {
    const int lineHeight = LineHeight();
    const int height = PrintablePageHeight();
    // A lineHeight below 1 would make the division below fail; fewer than one line per page is
    // reported with both numbers.
    if (lineHeight < 1 || height < lineHeight)
      RaiseMessage(QStringLiteral("Not even one line fits on a page: the printable height between the margins is ") +
                   QString::number(height) + QStringLiteral(" pixels, a line needs ") +
                   QString::number(lineHeight) + QStringLiteral(". Make the margins or the font smaller."));
    // E.g. 6000 pixels and 115-pixel lines give 52 lines; the remainder is left blank.
    return height / lineHeight;
  });
}

int TPageLayout::Pages() const {
  return Guard(ContextName("Pages"), Mode::Propagate, [&] {
    // Checked first, so an empty document never asks LinesPerPage and cannot raise for margins
    // that are too big.
    if (Count() == 0)
      return 1;
    const int perPage = LinesPerPage();
    // E.g. 105 lines at 52 per page: 104 / 52 + 1 = 3.
    return (Count() - 1) / perPage + 1;  // (Count + perPage - 1) div perPage, without the overflow
  });
}

int TPageLayout::TotalDocHeight() const {
  return Guard(ContextName("TotalDocHeight"), Mode::Propagate, [&] {
    // Multiplied in 64 bits so that the overflow check can see a product beyond int.
    const qint64 height = qint64(Count()) * LineHeight();
    if (height > 2147483647)
      RaiseMessage(QStringLiteral("The document is too long to lay out: ") + QString::number(Count()) +
                   QStringLiteral(" lines"));
    return static_cast<int>(height);
  });
}

int TPageLayout::GreatestDocWidth() const {
  return Guard(ContextName("GreatestDocWidth"), Mode::Propagate, [&] {
    int widest = 0;
    for (const QString& line : lines_)
      widest = std::max(widest, surface_.TextWidth(line));
    return widest;
  });
}

QPoint TPageLayout::BlockOrigin() const {
  return Guard(ContextName("BlockOrigin"), Mode::Propagate, [&] {
    int y = TopY();
    // Vertical alignment applies only to a one-page document; longer ones start at TopY on every
    // page.
    if (Pages() < 2) {
      if (settings_.VertAlign == 1)
        y = CenterY() - TotalDocHeight() / 2;
      else if (settings_.VertAlign == 2)
        y = PBottomY() - TotalDocHeight();
    }
    int x = LeftX();
    // Horizontal alignment always applies, using the widest line of the whole document.
    if (settings_.HorzAlign == 1)
      x = CenterX() - GreatestDocWidth() / 2;
    else if (settings_.HorzAlign == 2)
      x = RightX() - GreatestDocWidth();
    return QPoint(x, y);
  });
}

TPageLines TPageLayout::PageLines(int page) const {
  return Guard(ContextName("PageLines"), Mode::Propagate, [&] {
    const qint64 first = qint64(LinesPerPage()) * (page - 1);
    const qint64 last = std::clamp<qint64>(first + LinesPerPage() - 1, 0, std::max(Count() - 1, 0));
    // A page before 1 or past the end gets the empty range {0, -1}.
    if (first < 0 || first >= Count() || last < first)
      return TPageLines{0, -1};
    return TPageLines{static_cast<int>(first), static_cast<int>(last)};
  });
}

void TPageLayout::DrawPage(PageSurface& target, int page, QPoint origin) const {
  Guard(ContextName("DrawPage"), Mode::Propagate, [&] {
    // Returns before PageLines, which would call LinesPerPage.
    if (Count() == 0)
      return;
    const TPageLines range = PageLines(page);
    const int lineHeight = LineHeight();
    int y = origin.y();
    // An empty range runs no iterations, so nothing is drawn for it.
    for (int i = range.First; i <= range.Last; ++i) {
      target.DrawText(origin.x(), y, lines_.at(i));
      y += lineHeight;
    }
  });
}

void TPageLayout::DrawPage(PageSurface& target, int page) const {
  Guard(ContextName("DrawPage"), Mode::Propagate, [&] {
    if (Count() == 0)
      return;
    DrawPage(target, page, BlockOrigin());
  });
}
