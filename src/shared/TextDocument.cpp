#include "TextDocument.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

#include <algorithm>
#include <cstring>

namespace {

TContextName ContextName(const char* name) { return TContextName("TTextDocument.", name); }

// Room added beyond what an edit needs, so that typing and replace chains
// do not reallocate at every step: an eighth of the text, for once edits
// have moved the gap through it, all of the room is memory in use.
int Slack(int length) { return std::max(length / 8, 4096); }

// The offsets of the text's line breaks (their CRs), found in the pass
// that tells whether each is a CR LF; false when one is not.
bool FindCrLfBreaks(QStringView text, std::vector<int>& breaks) {
  breaks.clear();
  bool paired = true;
  ForEachBreak(text, [&](qsizetype at) { breaks.push_back(int(at)); }, [&](qsizetype) { paired = false; });
  return paired;
}

}  // namespace

QString TTextDocument::Text() const { return Mid(0, Length()); }

QString TTextDocument::Mid(int start, int length) const {
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
  QString result(length, Qt::Uninitialized);
  const QChar* chars = buffer_.constData();
  const int before = std::clamp(gapStart_ - start, 0, length);
  std::copy_n(chars + start, before, result.data());
  std::copy_n(chars + start + before + GapLength(), length - before, result.data() + before);
  return result;
}

QChar TTextDocument::At(int offset) const { return buffer_.at(offset < gapStart_ ? offset : offset + GapLength()); }

QStringView TTextDocument::View(int start, int length) const {
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
  if (start < gapStart_ && start + length > gapStart_)
    MoveGap(gapStart_ - start < start + length - gapStart_ ? start : start + length);
  const int at = start < gapStart_ ? start : start + GapLength();
  return QStringView(buffer_.constData() + at, length);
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
    std::memmove(Chars() + gapEnd_ - count, Chars() + offset, sizeof(char16_t) * count);
    gapStart_ -= count;
    gapEnd_ -= count;
    while (breakGapStart_ > 0 && breaks_[breakGapStart_ - 1] >= offset)
      breaks_[--breakGapEnd_] = breaks_[--breakGapStart_] - length;
  } else if (offset > gapStart_) {
    const int count = offset - gapStart_;
    std::memmove(Chars() + gapStart_, Chars() + gapEnd_, sizeof(char16_t) * count);
    gapStart_ += count;
    gapEnd_ += count;
    while (breakGapEnd_ < int(breaks_.size()) && breaks_[breakGapEnd_] + length < offset)
      breaks_[breakGapStart_++] = breaks_[breakGapEnd_++] + length;
  }
}

void TTextDocument::EnsureGap(int needed) {
  if (GapLength() < needed) {
    const int after = int(buffer_.size()) - gapEnd_;
    QString grown(qsizetype(Length()) + needed + Slack(Length()), Qt::Uninitialized);
    std::copy_n(buffer_.constData(), gapStart_, grown.data());
    std::copy_n(buffer_.constData() + gapEnd_, after, grown.data() + grown.size() - after);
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
  std::copy_n(inserted.utf16(), inserted.size(), Chars() + gapStart_);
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

void TTextDocument::SetText(QString text) {
  Guard(ContextName("SetText"), Mode::Propagate, [&] {
    std::vector<int> breaks;
    if (!FindCrLfBreaks(text, breaks)) {
      text = CrLfBreaks(text);
      FindCrLfBreaks(text, breaks);
    }
    SetText(std::move(text), std::move(breaks));
  });
}

void TTextDocument::SetText(QString text, std::vector<int> breaks) {
  Guard(ContextName("SetText"), Mode::Propagate, [&] {
    const QStringView wanted(text);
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
    const TTextEdit edit{int(prefix), now.sliced(prefix, now.size() - prefix - suffix).toString(),
                         int(wanted.size() - prefix - suffix)};
    Adopt(std::move(text), std::move(breaks));
    ++revision_;
    selStart_ = 0;
    selLength_ = 0;
    Notify(edit);
    NotifySelection();
  });
}

// The text's storage becomes the buffer, and the room it has beyond the
// text the gap, unless another string shares it (the first edit copies it
// then, as it must). Room beyond what an edit would leave is given back
// (a file's decoder takes room for the worst case): for a block of this
// size that shortens it where it lies.
void TTextDocument::Adopt(QString text, std::vector<int> breaks) {
  const int length = int(text.size());
  buffer_ = std::move(text);
  if (buffer_.isDetached()) {
    if (buffer_.capacity() > length + Slack(length)) {
      buffer_.resize(length + Slack(length));
      buffer_.squeeze();
    }
    buffer_.resize(buffer_.capacity());
  }
  gapStart_ = length;
  gapEnd_ = int(buffer_.size());
  breaks_ = std::move(breaks);
  breakGapStart_ = int(breaks_.size());
  breaks_.resize(breaks_.size() + size_t(Slack(breakGapStart_) / 16));
  breakGapEnd_ = int(breaks_.size());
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
