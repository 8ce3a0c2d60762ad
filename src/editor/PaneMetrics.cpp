#include "PaneMetrics.h"

#include "Sse2.h"

#include <QFontMetrics>

#include <algorithm>
#include <bit>

#include <cmath>
#include <limits>

namespace {

// A line's structure for a text layout: shown as U+FFFD so that it stays
// one character on one row.
bool Structural(char16_t c) {
  return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC;
}

// A mark that draws on the character before it: never the first of a row or
// a piece, and no advance of its own.
bool JoinsPrevious(QChar c) {
  const QChar::Category category = c.category();
  return c.isLowSurrogate() || category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// How many characters from the start are printable ASCII, ' ' to '~'.
qsizetype PrintableAsciiRun(QStringView text) {
  const char16_t* const p = text.utf16();
  qsizetype i = 0;
#ifdef QS_SSE2
  const __m128i beforeSpace = _mm_set1_epi16(u' ' - 1);
  const __m128i afterTilde = _mm_set1_epi16(u'~' + 1);
  for (; i + 8 <= text.size(); i += 8) {
    // Signed comparisons: characters from U+8000 on count as below ' '.
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned mask = unsigned(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi16(chars, beforeSpace), _mm_cmplt_epi16(chars, afterTilde))));
    if (mask != 0xFFFF)
      return i + std::countr_one(mask) / 2;
  }
#endif
  while (i < text.size() && p[i] >= u' ' && p[i] <= u'~')
    ++i;
  return i;
}

// The tab stop of a plain text edit.
constexpr qreal DefaultTabStop = 80;

}  // namespace

TPaneMetrics::TPaneMetrics(const QFont& font)
    : font_(font), metrics_(font), rowHeight_(QFontMetrics(font).height()), tabStop_(DefaultTabStop),
      bmp_(0x10000, std::numeric_limits<float>::quiet_NaN()) {
  for (char16_t c = 0; c < ascii_.size(); ++c) {
    qsizetype i = 0;
    ascii64_[c] = qRound64(OtherAdvance(QStringView(&c, 1), i, 0) * 64);
    ascii_[c] = qreal(ascii64_[c]) / 64;
  }
  const auto printable = ascii64_.cbegin() + u' ';
  if (std::all_of(printable, ascii64_.cbegin() + u'~' + 1, [&](qint64 advance) { return advance == *printable; }))
    printable64_ = *printable;
}

QString TPaneMetrics::Shown(QStringView text) {
  QString shown = text.toString();
  for (QChar& c : shown)
    if (Structural(c.unicode()))
      c = QChar(QChar::ReplacementCharacter);
  return shown;
}

qreal TPaneMetrics::OtherAdvance(QStringView line, qsizetype& i, qreal x) const {
  const QChar c = line[i++];
  if (c == u'\t')
    return (std::floor(x / tabStop_) + 1) * tabStop_ - x;
  if (c.isHighSurrogate() && i < line.size() && line[i].isLowSurrogate()) {
    const char32_t code = QChar::surrogateToUcs4(c, line[i++]);
    auto known = astral_.constFind(code);
    if (known == astral_.cend())
      known = astral_.insert(code, metrics_.horizontalAdvance(QString::fromUcs4(&code, 1)));
    return *known;
  }
  float& advance = bmp_[c.unicode()];
  if (std::isnan(advance))
    advance = JoinsPrevious(c) ? 0.0f
                               : float(metrics_.horizontalAdvance(Structural(c.unicode())
                                                                      ? QChar(QChar::ReplacementCharacter)
                                                                      : c));
  return advance;
}

// Rows end after a run of spaces, or after a hyphen inside a word; a word
// wider than the row breaks where it reaches the edge. Spaces at the end of
// a row may run past the edge, as in any wrapping editor.
void TPaneMetrics::Wrap(QStringView line, qreal width, const TSink& sink) const {
  int row = 0;
  qsizetype start = 0;
  qreal x = 0;
  qsizetype breakAt = -1;  // where the row may end
  qreal xAtBreak = 0;
  const auto emitRow = [&](qsizetype end, qreal rowWidth) {
    sink({int(start), int(end - start), row++, 0, rowWidth});
    start = end;
    x = 0;
    breakAt = -1;
  };
  for (qsizetype i = 0; i < line.size();) {
    const qsizetype at = i;
    const QChar c = line[at];
    const qreal advance = Advance(line, i, x);
    if (c == u' ' || c == u'\t') {
      x += advance;
      breakAt = i;
      xAtBreak = x;
      continue;
    }
    if (x + advance > width && at > start && !JoinsPrevious(c)) {
      // The word goes to the next row whole, or, when it fills a row on its
      // own, from here on; either way measured again from the row's start.
      const bool atBreak = breakAt > start;
      emitRow(atBreak ? breakAt : at, atBreak ? xAtBreak : x);
      i = start;
      continue;
    }
    x += advance;
    if (c == u'-' && i < line.size() && line[i].isLetterOrNumber() && at > start) {
      breakAt = i;
      xAtBreak = x;
    }
  }
  emitRow(line.size(), x);
}

// Runs of ASCII other than tabs are summed in whole 64ths of a pixel, the
// unit fonts give advances in, so that the additions do not wait for each
// other as floating-point ones do; in a fixed-pitch font, printable ASCII is
// counted rather than summed. The pane measures every line of a text this
// way when it is opened.
qreal TPaneMetrics::SegmentWidth(QStringView segment) const {
  qreal width = 0;
  qint64 units = 0;  // of the ASCII run so far
  for (qsizetype i = 0; i < segment.size();) {
    if (printable64_ != 0) {
      const qsizetype run = PrintableAsciiRun(segment.sliced(i));
      units += run * printable64_;
      i += run;
      if (i == segment.size())
        break;
    }
    const char16_t c = segment[i].unicode();
    if (c < ascii64_.size() && c != u'\t') {
      units += ascii64_[c];
      ++i;
      continue;
    }
    width += qreal(units) / 64;
    units = 0;
    width += Advance(segment, i, width);
  }
  return width + qreal(units) / 64;
}

void TPaneMetrics::Pieces(QStringView line, const TSink& sink) const {
  const auto measure = [this, line](qsizetype from, qsizetype to) { return SegmentWidth(line.sliced(from, to - from)); };
  if (line.size() <= LongLine) {
    sink({0, int(line.size()), 0, 0, measure(0, line.size())});
    return;
  }
  qreal x = 0;
  for (qsizetype start = 0; start < line.size();) {
    qsizetype end = std::min(start + PieceLength, line.size());
    while (end < line.size() && JoinsPrevious(line[end]))
      ++end;
    const qreal width = measure(start, end);
    sink({int(start), int(end - start), 0, x, width});
    x += width;
    start = end;
  }
}

QList<TSegment> TPaneMetrics::Segments(QStringView line, qreal wrapWidth) const {
  QList<TSegment> segments;
  const TSink keep = [&segments](const TSegment& segment) { segments.append(segment); };
  wrapWidth > 0 ? Wrap(line, wrapWidth, keep) : Pieces(line, keep);
  return segments;
}

int TPaneMetrics::RowCount(QStringView line, qreal wrapWidth) const {
  int rows = 0;
  Wrap(line, wrapWidth, [&rows](const TSegment&) { ++rows; });
  return rows;
}

qreal TPaneMetrics::Width(QStringView line) const {
  if (line.size() <= LongLine)
    return SegmentWidth(line);  // one piece, as Pieces would give it
  qreal width = 0;
  Pieces(line, [&width](const TSegment& segment) { width = segment.X + segment.Width; });
  return width;
}
