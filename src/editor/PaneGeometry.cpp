/*
 * Keeps a figure per document line for the edit pane: its unwrapped width or, when lines wrap, its
 * row count, measured with TPaneMetrics. Edited mends those figures for the lines an edit touched,
 * and falls back to a full re-measure once more than MendLimit edits arrive unread. Each query
 * first calls Sync, which re-measures when stale and then rebuilds the derived row starts or
 * widest width. A font or wrap-width change marks everything stale and drops the cached segments.
 */
#include "PaneGeometry.h"

#include <algorithm>

namespace {

// Edits mended one by one before someone asks; a longer burst (a Replace
// All) is measured once, when asked.
constexpr int MendLimit = 64;
// Lines whose segments are kept: a screenful and more.
constexpr int KeptSegments = 512;

}  // namespace

TPaneGeometry::TPaneGeometry(const TTextDocument& document, const QFont& font)
    : document_(document), metrics_(std::make_unique<TPaneMetrics>(font)) {}

void TPaneGeometry::SetFont(const QFont& font) {
  metrics_ = std::make_unique<TPaneMetrics>(font);
  stale_ = true;
  segments_.clear();
}

void TPaneGeometry::SetWrapWidth(qreal width) {
  width = std::max<qreal>(width, 0);
  if (width == wrapWidth_)
    return;
  wrapWidth_ = width;
  stale_ = true;
  segments_.clear();
}

QStringView TPaneGeometry::LineText(int line) const {
  const int start = document_.LineStart(line);
  const int end = line < document_.BreakCount() ? document_.BreakAt(line) : document_.Length();
  return document_.View(start, end - start);
}

float TPaneGeometry::Measure(QStringView line) const {
  return Wraps() ? float(metrics_->RowCount(line, wrapWidth_)) : float(metrics_->Width(line));
}

// The lines the edit replaced give way to the lines it left, measured anew.
void TPaneGeometry::Edited(const TTextEdit& edit) {
  segments_.clear();
  derivedStale_ = true;
  if (stale_)
    return;
  // The count resets only in Sync, so a long burst of edits with no query in between stops being
  // mended and is measured once later.
  if (++editsUnread_ > MendLimit) {
    stale_ = true;
    return;
  }
  const int first = document_.LineOfOffset(edit.Start);
  // Example: 10 lines before, an edit leaving 1 break where 2 were gives 9 lines after; inserted =
  // 1 and removed = 1 - (9 - 10) = 2.
  const int inserted = document_.LineOfOffset(edit.Start + edit.InsertedLength) - first;
  // The breaks it removed, from the line counts before and after.
  const int removed = inserted - (document_.BreakCount() + 1 - int(perLine_.size()));
  const auto at = perLine_.begin() + first + 1;
  // New entries are placeholders; the loop below measures every line from first to first +
  // inserted.
  if (inserted > removed)
    perLine_.insert(at + removed, size_t(inserted - removed), 0.0f);
  else
    perLine_.erase(at + inserted, at + removed);
  for (int line = first; line <= first + inserted; ++line)
    perLine_[size_t(line)] = Measure(LineText(line));
}

void TPaneGeometry::Sync() const {
  editsUnread_ = 0;
  if (stale_) {
    // One view of the whole text: the lines' own would each check the gap.
    const QStringView text = document_.View(0, document_.Length());
    perLine_.resize(size_t(document_.BreakCount()) + 1);
    for (int line = 0, start = 0; line <= document_.BreakCount(); ++line) {
      const int end = line < document_.BreakCount() ? document_.BreakAt(line) : int(text.size());
      perLine_[size_t(line)] = Measure(text.sliced(start, end - start));
      // Each break takes two characters, skipped to reach the next line's start.
      start = end + 2;
    }
    stale_ = false;
    derivedStale_ = true;
  }
  if (!derivedStale_)
    return;
  derivedStale_ = false;
  if (Wraps()) {
    // Prefix sums with one extra entry, so back() is the total. Example: rows 1, 3, 2 give 0, 1,
    // 4, 6.
    firstRows_.resize(perLine_.size() + 1);
    firstRows_[0] = 0;
    for (size_t line = 0; line < perLine_.size(); ++line)
      firstRows_[line + 1] = firstRows_[line] + int(perLine_[line]);
  } else {
    width_ = perLine_.empty() ? 0 : *std::max_element(perLine_.cbegin(), perLine_.cend());
  }
}

int TPaneGeometry::RowCount() const {
  Sync();
  return Wraps() ? firstRows_.back() : int(perLine_.size());
}

int TPaneGeometry::FirstRow(int line) const {
  Sync();
  line = std::clamp(line, 0, int(perLine_.size()) - 1);
  return Wraps() ? firstRows_[size_t(line)] : line;
}

int TPaneGeometry::LineOfRow(int row) const {
  Sync();
  if (!Wraps())
    return std::clamp(row, 0, int(perLine_.size()) - 1);
  const auto after = std::upper_bound(firstRows_.cbegin(), firstRows_.cend() - 1, row);
  return std::max(0, int(after - firstRows_.cbegin()) - 1);
}

qreal TPaneGeometry::Width() const {
  Sync();
  return Wraps() ? wrapWidth_ : width_;
}

QList<TSegment> TPaneGeometry::Segments(int line) const {
  const auto kept = segments_.constFind(line);
  if (kept != segments_.cend())
    return *kept;
  // The whole cache is dropped when full rather than evicting single lines.
  if (segments_.size() >= KeptSegments)
    segments_.clear();
  return *segments_.insert(line, metrics_->Segments(LineText(line), wrapWidth_));
}
