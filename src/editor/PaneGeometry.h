#pragma once
// The rows of the pane: which line each row of the screen shows, how many
// rows each line takes when lines wrap, and how wide the widest line is when
// they do not. Kept per line beside the document and mended at each edit for
// the lines it touched, so an edit costs its lines, not the text; a burst of
// edits with nobody asking in between is measured once, afterwards.

#include "PaneMetrics.h"
#include "TextDocument.h"

#include <memory>
#include <vector>

class TPaneGeometry {
public:
  TPaneGeometry(const TTextDocument& document, const QFont& font);

  const TPaneMetrics& Metrics() const { return *metrics_; }
  void SetFont(const QFont& font);
  // Lines wrap at width; at 0 or less they do not wrap.
  void SetWrapWidth(qreal width);
  qreal WrapWidth() const { return wrapWidth_; }
  bool Wraps() const { return wrapWidth_ > 0; }

  // Told of every edit of the document, after it.
  void Edited(const TTextEdit& edit);

  int RowCount() const;
  int FirstRow(int line) const;
  // The line that shows on row.
  int LineOfRow(int row) const;
  // The widest line's width (unwrapped).
  qreal Width() const;

  // A line's text, and its segments (kept for the lines asked last).
  QStringView LineText(int line) const;
  QList<TSegment> Segments(int line) const;

private:
  float Measure(QStringView line) const;
  // Brings the per-line figures up to the document.
  void Sync() const;

  const TTextDocument& document_;
  std::unique_ptr<TPaneMetrics> metrics_;
  qreal wrapWidth_ = 0;
  // Per line: its width, unwrapped; its rows, wrapped.
  mutable std::vector<float> perLine_;
  mutable bool stale_ = true;   // perLine_ no longer follows the document
  mutable int editsUnread_ = 0;
  // Derived when asked: the first row of each line (wrapped), the widest.
  mutable std::vector<int> firstRows_;
  mutable qreal width_ = 0;
  mutable bool derivedStale_ = true;
  mutable QHash<int, QList<TSegment>> segments_;
};
