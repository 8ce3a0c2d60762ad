#pragma once
// Where the pane puts the characters of a line, in its font. Widths are the
// sums of each character's advance, not shaped: the pane measures and wraps
// every line of a text of megabytes this way, and shapes only the pieces it
// shows. For a fixed-pitch font the sums are exact; for a variable-pitch one
// they are what the font's advances give before kerning.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

// A stretch of one line that the pane shapes and draws as one piece: a row
// of a wrapped line, or a piece of a long unwrapped line. Offsets count from
// the line's start.
struct TSegment {
  int Start = 0;
  int Length = 0;
  int Row = 0;   // within its line
  qreal X = 0;   // where it starts on its row
  qreal Width = 0;
  int End() const { return Start + Length; }
};

class TPaneMetrics {
public:
  explicit TPaneMetrics(const QFont& font);

  // An unwrapped line longer than this is drawn in pieces of PieceLength.
  static constexpr int LongLine = 4096;
  static constexpr int PieceLength = 1024;

  const QFont& Font() const { return font_; }
  int RowHeight() const { return rowHeight_; }
  qreal TabStop() const { return tabStop_; }
  qreal AverageWidth() const { return metrics_.averageCharWidth(); }

  // The segments of a line, wrapped at wrapWidth, or unwrapped with none.
  QList<TSegment> Segments(QStringView line, qreal wrapWidth) const;
  // The same line's row count (wrapped) or width (unwrapped), kept nowhere.
  int RowCount(QStringView line, qreal wrapWidth) const;
  qreal Width(QStringView line) const;

  // What the pane shows for a character a text layout would take as
  // structure (line, paragraph or frame breaks): U+FFFD, one for one.
  static QString Shown(QStringView text);

private:
  using TSink = std::function<void(const TSegment&)>;
  void Wrap(QStringView line, qreal width, const TSink& sink) const;
  void Pieces(QStringView line, const TSink& sink) const;
  // The advance of the character at i at x from its segment's start; i
  // moves past it (both halves of a surrogate pair). ASCII, most of any
  // mail, takes the short way.
  qreal Advance(QStringView line, qsizetype& i, qreal x) const {
    const char16_t c = line[i].unicode();
    if (c < ascii_.size() && c != u'\t') {
      ++i;
      return ascii_[c];
    }
    return OtherAdvance(line, i, x);
  }
  qreal OtherAdvance(QStringView line, qsizetype& i, qreal x) const;
  qreal SegmentWidth(QStringView segment) const;

  QFont font_;
  QFontMetricsF metrics_;
  int rowHeight_;
  qreal tabStop_;
  std::array<qreal, 128> ascii_;
  std::array<qint64, 128> ascii64_;  // the same in 64ths of a pixel
  qint64 printable64_ = 0;  // that of every printable one, when all are alike
  mutable std::vector<float> bmp_;  // NaN where not yet asked
  mutable QHash<char32_t, qreal> astral_;
};
