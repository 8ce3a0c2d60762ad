#include "TextDocument.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

#include <algorithm>
#include <cstring>

namespace {

TContextName ContextName(const char* name) { return TContextName("TTextDocument.", name); }

// Room added beyond what an edit needs, so that typing and replace chains
// do not reallocate at every step.
int Slack(int length) { return std::max(length / 2, 4096); }

}  // namespace

QString TTextDocument::Text() const { return Mid(0, Length()); }

// Copies use std::copy_n, not memcpy: a document that never held text has
// no buffer, and memcpy must not get its null pointer even to copy nothing.
QString TTextDocument::Mid(int start, int length) const {
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
  QString result(length, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  const int before = std::clamp(gapStart_ - start, 0, length);
  std::copy_n(buffer_.data() + start, before, out);
  std::copy_n(buffer_.data() + start + before + GapLength(), length - before, out + before);
  return result;
}

QChar TTextDocument::At(int offset) const {
  return QChar(buffer_[offset < gapStart_ ? offset : offset + GapLength()]);
}

QStringView TTextDocument::View(int start, int length) const {
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
  if (start < gapStart_ && start + length > gapStart_)
    MoveGap(gapStart_ - start < start + length - gapStart_ ? start : start + length);
  const int at = start < gapStart_ ? start : start + GapLength();
  return QStringView(buffer_.data() + at, length);
}

int TTextDocument::BreakAt(int index) const {
  return index < breakGapStart_ ? breaks_[index] : breaks_[index + BreakGapLength()] + Length();
}

int TTextDocument::LineOfOffset(int offset) const {
  // The number of breaks whose CR LF ends at or before offset.
  int lo = 0, hi = BreakCount();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (BreakAt(mid) + 2 <= offset)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int TTextDocument::LineStart(int line) const { return line <= 0 ? 0 : BreakAt(line - 1) + 2; }

int TTextDocument::Snap(int offset) const {
  offset = std::clamp(offset, 0, Length());
  return offset > 0 && offset < Length() && At(offset - 1) == u'\r' ? offset - 1 : offset;
}

int TTextDocument::ToSingleBreakPos(int offset) const {
  offset = Snap(offset);
  return offset - LineOfOffset(offset);
}

int TTextDocument::FromSingleBreakPos(int pos) const {
  // The last line whose start, counted with single breaks, is not past pos.
  int lo = 0, hi = BreakCount();
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (LineStart(mid) - mid <= pos)
      lo = mid;
    else
      hi = mid - 1;
  }
  return Snap(pos + lo);
}

void TTextDocument::Select(int start, int length) {
  Guard(ContextName("Select"), Mode::Propagate, [&] {
    const int from = Snap(start);
    const int to = Snap(std::max(from, length > 0 ? start + length : from));
    if (from == selStart_ && to - from == selLength_)
      return;
    selStart_ = from;
    selLength_ = to - from;
    NotifySelection();
  });
}

// Moves the text gap to offset, and the break gap with it, so that the
// breaks before the text gap are exactly those before offset.
void TTextDocument::MoveGap(int offset) const {
  const int length = Length();
  if (offset < gapStart_) {
    const int count = gapStart_ - offset;
    std::memmove(buffer_.data() + gapEnd_ - count, buffer_.data() + offset, sizeof(char16_t) * count);
    gapStart_ -= count;
    gapEnd_ -= count;
    while (breakGapStart_ > 0 && breaks_[breakGapStart_ - 1] >= offset)
      breaks_[--breakGapEnd_] = breaks_[--breakGapStart_] - length;
  } else if (offset > gapStart_) {
    const int count = offset - gapStart_;
    std::memmove(buffer_.data() + gapStart_, buffer_.data() + gapEnd_, sizeof(char16_t) * count);
    gapStart_ += count;
    gapEnd_ += count;
    while (breakGapEnd_ < int(breaks_.size()) && breaks_[breakGapEnd_] + length < offset)
      breaks_[breakGapStart_++] = breaks_[breakGapEnd_++] + length;
  }
}

void TTextDocument::EnsureGap(int needed) {
  if (GapLength() < needed) {
    const int after = int(buffer_.size()) - gapEnd_;
    decltype(buffer_) grown(size_t(Length()) + needed + Slack(Length()));
    std::copy_n(buffer_.data(), gapStart_, grown.data());
    std::copy_n(buffer_.data() + gapEnd_, after, grown.data() + grown.size() - after);
    gapEnd_ = int(grown.size()) - after;
    buffer_.swap(grown);
  }
}

void TTextDocument::Replace(int start, int length, QStringView text) {
  Guard(ContextName("Replace"), Mode::Propagate, [&] {
    if (start < 0 || length < 0 || start > Length() - length)
      RaiseMessage(QStringLiteral("Span %1, %2 lies outside the text").arg(start).arg(length));
    const QString converted = LoneBreaks(text) == 0 ? QString() : CrLfBreaks(text.toString());
    ReplaceWithCrLf(start, length, converted.isNull() ? text : QStringView(converted));
  });
}

// Every break is CR LF here, so its CR alone marks it.
void TTextDocument::ReplaceWithCrLf(int start, int length, QStringView inserted) {
  const int end = Snap(start + length);
  start = Snap(start);
  TTextEdit edit{start, Mid(start, end - start), int(inserted.size())};

  MoveGap(start);
  while (breakGapEnd_ < int(breaks_.size()) && breaks_[breakGapEnd_] + Length() < end)
    ++breakGapEnd_;
  gapEnd_ += end - start;

  EnsureGap(int(inserted.size()));
  std::copy_n(inserted.utf16(), inserted.size(), buffer_.data() + gapStart_);
  int newBreaks = 0;
  ForEachBreakChar(inserted, [&](qsizetype at) { newBreaks += inserted[at] == u'\r'; });
  if (BreakGapLength() < newBreaks) {
    const int after = int(breaks_.size()) - breakGapEnd_;
    std::vector<int> grown(size_t(BreakCount()) + newBreaks + Slack(BreakCount()) / 16);
    std::copy(breaks_.begin(), breaks_.begin() + breakGapStart_, grown.begin());
    std::copy(breaks_.begin() + breakGapEnd_, breaks_.end(), grown.end() - after);
    breakGapEnd_ = int(grown.size()) - after;
    breaks_.swap(grown);
  }
  ForEachBreakChar(inserted, [&](qsizetype at) {
    if (inserted[at] == u'\r')
      breaks_[breakGapStart_++] = start + int(at);
  });
  gapStart_ += int(inserted.size());

  ++revision_;
  selStart_ = start + int(inserted.size());
  selLength_ = 0;
  Notify(edit);
  NotifySelection();
}

void TTextDocument::SetText(const QString& text) {
  Guard(ContextName("SetText"), Mode::Propagate, [&] {
    const QString wanted = CrLfBreaks(text);
    const QStringView now = View(0, Length());
    const qsizetype limit = std::min(now.size(), wanted.size());
    qsizetype prefix = 0;
    while (prefix < limit && now[prefix] == wanted[prefix])
      ++prefix;
    if (prefix == now.size() && prefix == wanted.size())
      return;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && now[now.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix])
      ++suffix;
    // A common part never ends inside a CR LF, so that both texts split the
    // same way around the changed span.
    if (prefix > 0 && now[prefix - 1] == u'\r')
      --prefix;
    if (suffix > 0 && now[now.size() - suffix] == u'\n')
      --suffix;
    ReplaceWithCrLf(int(prefix), int(now.size() - prefix - suffix),
                    QStringView(wanted).mid(prefix, wanted.size() - prefix - suffix));
    Select(0, 0);
  });
}

void TTextDocument::AddListener(TTextDocumentListener* listener) {
  if (!listeners_.contains(listener))
    listeners_.append(listener);
}

void TTextDocument::RemoveListener(TTextDocumentListener* listener) { listeners_.removeAll(listener); }

// A listener may come or go meanwhile: the loops go over a copy, const so
// that it shares the list rather than copying it.
void TTextDocument::Notify(const TTextEdit& edit) {
  const QList<TTextDocumentListener*> listeners = listeners_;
  for (TTextDocumentListener* listener : listeners)
    listener->TextReplaced(edit);
}

void TTextDocument::NotifySelection() {
  const QList<TTextDocumentListener*> listeners = listeners_;
  for (TTextDocumentListener* listener : listeners)
    listener->SelectionChanged();
}
