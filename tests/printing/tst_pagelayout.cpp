/*
 * Checks TPageLayout against a fake surface with fixed pixel metrics: half-even rounding, margin
 * positions in pixels, lines per page, page count, the origin of the aligned block of lines, and
 * which lines DrawPage draws and where. A layout is built from a surface, the settings (left,
 * right, top and bottom margins in inches, then horizontal and vertical alignment) and the lines.
 * DrawPage draws onto the same fake, and the recorded calls are compared. Vertical alignment
 * applies only while the document fits on one page. Horizontal alignment uses the widest line of
 * the whole document.
 */
#include "PageLayout.h"
#include "TestFiles.h"

#include <QTest>

// A surface with fixed metrics: every character is CharWidth pixels wide.
// It records what is drawn.
class TFakeSurface : public PageSurface {
public:
  // charWidth defaults to 10 pixels, which the layout rows rely on when they give widths in
  // characters.
  TFakeSurface(int width, int height, int ppi, int lineHeight, int charWidth = 10)
      : width_(width), height_(height), ppi_(ppi), lineHeight_(lineHeight), charWidth_(charWidth) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int PixelsPerInch() const override { return ppi_; }
  int TextHeight(const QString&) const override { return lineHeight_; }
  int TextWidth(const QString& s) const override { return int(s.size()) * charWidth_; }
  // Drawing only records the call, in call order, so tests can compare texts and positions.
  void DrawText(int x, int y, const QString& s) override { drawn << Drawn{x, y, s}; }

  struct Drawn {
    int x, y;
    QString text;
  };
  QList<Drawn> drawn;

private:
  int width_, height_, ppi_, lineHeight_, charWidth_;
};

QStringList Lines(int count, int widest = 0) {
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines << QStringLiteral("line %1").arg(i);
  if (widest > 0 && count > 0)
    lines[count / 2] = QString(widest, QLatin1Char('w'));
  return lines;
}

class TestPageLayout : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Ties go to the even neighbour; other values round to the nearest integer.
    QTest::newRow("2.5 down to even") << 2.5 << 2;
    QTest::newRow("3.5 up to even") << 3.5 << 4;
    QTest::newRow("412.5") << 412.5 << 412;
    QTest::newRow("below half") << 337.4999 << 337;
    QTest::newRow("above half") << 337.5001 << 338;
    // A negative tie also goes to the even neighbour, -2, rather than away from zero.
    QTest::newRow("negative tie") << -2.5 << -2;
    QTest::newRow("negative") << -2.6 << -3;
  }
  void roundHalfEven() {
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(value), expected);
  }

  // Margins in pixels, each rounded on its own; the printable height rounds
  // the sum of the two margins once.
  void metrics_data() {
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<QList<double>>("margins");  // left, right, top, bottom
    QTest::addColumn<QList<int>>("expected");
    // TopY, PBottomY, CenterY, LeftX, RightX, CenterX, PrintablePageHeight, LinesPerPage
    QTest::newRow("worked example") << QSize(4800, 6300) << 600 << QList<double>{1, 1, 1, 1}
                                    << QList<int>{600, 5700, 3150, 600, 4200, 2400, 5100, 51};
    // 1.375 × 300 = 412.5 rounds to 412, and CenterX is (412 + 2250) / 2 = 1331.
    QTest::newRow("left 1.375 at 300: 412.5 rounds to even")
        << QSize(2550, 3300) << 300 << QList<double>{1.375, 1, 1, 1}
        << QList<int>{300, 3000, 1650, 412, 2250, 1331, 2700, 27};
    QTest::newRow("left 1.125 at 300") << QSize(2550, 3300) << 300 << QList<double>{1.125, 1, 1, 1}
                                       << QList<int>{300, 3000, 1650, 338, 2250, 1294, 2700, 27};
    // Each margin rounds 337.5 to 338, giving PBottomY 3000 - 338 = 2662, but the height is 3000 -
    // Round(675) = 2325, one more than 3000 - 676, leaving 23 lines.
    QTest::newRow("top and bottom 1.125: the sum rounds once")
        << QSize(2550, 3000) << 300 << QList<double>{1, 1, 1.125, 1.125}
        << QList<int>{338, 2662, 1500, 300, 2250, 1275, 2325, 23};
  }
  void metrics() {
    QFETCH(QSize, surface);
    QFETCH(int, ppi);
    QFETCH(QList<double>, margins);
    QFETCH(QList<int>, expected);
    // A line height of 100 makes LinesPerPage the printable height divided by 100.
    TFakeSurface s(surface.width(), surface.height(), ppi, 100);
    const QStringList none;
    const TPageLayout layout(s, {margins[0], margins[1], margins[2], margins[3], 1, 1}, none);
    const QList<int> actual{layout.TopY(),   layout.PBottomY(), layout.CenterY(),
                            layout.LeftX(),  layout.RightX(),   layout.CenterX(),
                            layout.PrintablePageHeight(), layout.LinesPerPage()};
    QCOMPARE(actual, expected);
  }

  // On the worked example's page: pages, block origin and what each page draws.
  void layout_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("widest");  // characters of 10 pixels; 0 for "line N" lines
    QTest::addColumn<int>("horzAlign");
    QTest::addColumn<int>("vertAlign");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("drawnLines");  // first and last line index drawn, or empty

    // The 200-character line is 2000 pixels wide and ten lines are 1000 pixels high, so the block
    // centres at 2400 - 1000 = 1400 and 3150 - 500 = 2650.
    QTest::newRow("worked example: 10 lines centred") << 10 << 200 << 1 << 1 << 1 << QPoint(1400, 2650) << 1
                                                      << QList<int>{0, 9};
    // 102 lines take two pages of 51; the block still centres horizontally at 1400 but starts at
    // TopY because it spans pages.
    QTest::newRow("worked example: 102 lines, page 2") << 102 << 200 << 1 << 1 << 2 << QPoint(1400, 600) << 2
                                                       << QList<int>{51, 101};
    // 51 lines fill the page exactly, so centring leaves the block at 3150 - 2550 = 600.
    QTest::newRow("Count = LinesPerPage: one page, aligned") << 51 << 0 << 0 << 1 << 1 << QPoint(600, 600) << 1
                                                             << QList<int>{0, 50};
    QTest::newRow("bottom alignment ends at PBottomY") << 10 << 0 << 0 << 2 << 1 << QPoint(600, 5700 - 1000) << 1
                                                       << QList<int>{0, 9};
    QTest::newRow("one line more: 2 pages, alignment ignored") << 52 << 0 << 0 << 2 << 2 << QPoint(600, 600) << 2
                                                               << QList<int>{51, 51};
    // With no lines the block is 0 by 0, so centring puts its origin at the page centre.
    QTest::newRow("empty document: one page, nothing drawn") << 0 << 0 << 1 << 1 << 1 << QPoint(2400, 3150) << 1
                                                             << QList<int>{};
    // A 5000-pixel line right-aligned to RightX 4200 starts at -800; the origin is not clamped to
    // the left margin.
    QTest::newRow("right alignment of an over-wide line") << 3 << 500 << 2 << 0 << 1 << QPoint(4200 - 5000, 600)
                                                          << 1 << QList<int>{0, 2};
    QTest::newRow("alignments outside 0-2 are left and top") << 3 << 0 << 5 << -1 << 1 << QPoint(600, 600) << 1
                                                             << QList<int>{0, 2};
    // Pages outside 1 to Pages() draw nothing.
    QTest::newRow("a page past the end draws nothing") << 10 << 0 << 0 << 0 << 1 << QPoint(600, 600) << 2
                                                       << QList<int>{};
    QTest::newRow("page 0 draws nothing") << 10 << 0 << 0 << 0 << 1 << QPoint(600, 600) << 0 << QList<int>{};
  }
  void layout() {
    QFETCH(int, count);
    QFETCH(int, widest);
    QFETCH(int, horzAlign);
    QFETCH(int, vertAlign);
    QFETCH(int, pages);
    QFETCH(QPoint, origin);
    QFETCH(int, page);
    QFETCH(QList<int>, drawnLines);
    TFakeSurface surface(4800, 6300, 600, 100);
    const QStringList lines = Lines(count, widest);
    const TPageLayout layout(surface, {1, 1, 1, 1, horzAlign, vertAlign}, lines);
    QCOMPARE(layout.Pages(), pages);
    QCOMPARE(layout.BlockOrigin(), origin);
    layout.DrawPage(surface, page);
    if (drawnLines.isEmpty()) {
      QVERIFY(surface.drawn.isEmpty());
      return;
    }
    const int first = drawnLines[0];
    const int last = drawnLines[1];
    QCOMPARE(surface.drawn.size(), last - first + 1);
    for (int i = first; i <= last; ++i) {
      const TFakeSurface::Drawn& d = surface.drawn.at(i - first);
      QCOMPARE(d.text, lines.at(i));
      QCOMPARE(d.x, origin.x());
      // Lines stack downward from the block origin in steps of the 100-pixel line height.
      QCOMPARE(d.y, origin.y() + (i - first) * 100);
    }
    // On a bottom-aligned single page, the last line's lower edge lands exactly on PBottomY.
    if (vertAlign == 2 && pages == 1)
      QCOMPARE(surface.drawn.last().y + 100, layout.PBottomY());
  }

  // The block is aligned as a whole over the document: every page of a
  // right-aligned print starts at the same X, taken from the widest line of
  // any page.
  void blockWidthComesFromTheWholeDocument() {
    TFakeSurface surface(4800, 6300, 600, 100);
    QStringList lines = Lines(60);
    // Index 55 falls on page 2 at 51 lines per page, and its 300 characters are 3000 pixels wide.
    lines[55] = QString(300, QLatin1Char('w'));
    const TPageLayout layout(surface, {1, 1, 1, 1, 2, 1}, lines);
    const QPoint origin = layout.BlockOrigin();
    QCOMPARE(origin.x(), 4200 - 3000);
    // Page 1 holds only narrow lines, yet it is drawn at the shared origin X of 1200.
    layout.DrawPage(surface, 1, origin);
    QCOMPARE(surface.drawn.first().x, 1200);
  }

  // Fewer than one line per page: an error under the dialog's context, and
  // nothing drawn.
  void lessThanOneLinePerPage_data() {
    QTest::addColumn<QList<double>>("margins");
    QTest::addColumn<int>("lineHeight");
    // A 5200-pixel line is taller than the 5100-pixel printable height, so no line fits.
    QTest::newRow("font taller than the space") << QList<double>{1, 1, 1, 1} << 5200;
    // 6 + 6 inches at 600 pixels per inch is 7200 pixels, more than the 6300-pixel page.
    QTest::newRow("margins larger than the page") << QList<double>{1, 1, 6, 6} << 100;
  }
  void lessThanOneLinePerPage() {
    QFETCH(QList<double>, margins);
    QFETCH(int, lineHeight);
    TFakeSurface surface(4800, 6300, 600, lineHeight);
    const QStringList lines = Lines(3);
    const TPageLayout layout(surface, {margins[0], margins[1], margins[2], margins[3], 1, 1}, lines);
    // The captured lines begin with the DrawPage context, include the LinesPerPage context, and
    // end with the message.
    const QStringList raised = RaisedLines([&] { layout.DrawPage(surface, 1); });
    QVERIFY(!raised.isEmpty());
    QCOMPARE(raised.first(), QStringLiteral("PrintPreviewDialog.DrawPage"));
    QVERIFY(raised.contains(QStringLiteral("PrintPreviewDialog.LinesPerPage")));
    QVERIFY(raised.last().startsWith(QStringLiteral("Not even one line fits on a page")));
    QVERIFY(surface.drawn.isEmpty());
    // An empty document needs no line per page.
    const QStringList none;
    // An empty document has one page even when no line would fit.
    QCOMPARE(TPageLayout(surface, {margins[0], margins[1], margins[2], margins[3], 1, 1}, none).Pages(), 1);
  }
};

QTEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
