/*
 * Finds the instances of a search text in a TTextDocument lazily, with a Horspool scan. Its state
 * is the pattern, its shift table, the occurrences found so far, the accepted ones among them, and
 * the frontier where scanning resumes. Init resets that state only when the rules change. The
 * queries extend the scan only as far as they need, and Complete runs it to the end of the text.
 * As a listener of the document, TextReplaced trims both lists to what an edit cannot have touched
 * and pulls the frontier back, so the next query scans again from there.
 */
#include "InstancesUnit.h"

#include "Ascii.h"
#include "ExceptionUnit.h"

#include <algorithm>
#include <limits>

namespace {

TContextName ContextName(const char* name) { return TContextName("TInstances.", name); }

// As a limit, this puts no bound on where an occurrence may start, and CollectNext then moves a
// failed scan's frontier past the end of the text.
constexpr int Unbounded = std::numeric_limits<int>::max();

inline char16_t Fold(char16_t c, bool fold) { return fold ? AsciiUpper(c) : c; }

// The pattern is folded with the same Fold that FindFrom applies to each text character, so a
// folded pattern compares with folded text.
QString Folded(QString s) {
  for (QChar& c : s)
    c = QChar(Fold(c.unicode(), true));
  return s;
}

}  // namespace

bool TInstances::IsWordChar(QChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_'; }

TInstances::TInstances(TTextDocument& document) : document_(document) { document_.AddListener(this); }

TInstances::~TInstances() { document_.RemoveListener(this); }

void TInstances::Init(const QString& searchStr, bool caseSensitive, bool wholeWordsOnly) {
  Guard(ContextName("Init"), Mode::Propagate, [&] {
    const QString pattern = caseSensitive ? searchStr : Folded(searchStr);
    if (initialised_ && pattern == pattern_ && fold_ == !caseSensitive && wholeWords_ == wholeWordsOnly)
      return;
    initialised_ = true;
    fold_ = !caseSensitive;
    pattern_ = pattern;
    wholeWords_ = wholeWordsOnly;
    const int m = int(pattern_.size());
    // Example: pattern "ABA", m = 3. Every entry starts at 3; i = 0 sets 'A' to 2, i = 1 sets 'B'
    // to 1. The last pattern character is skipped, so no shift is 0, and a later i overwrites with
    // a smaller shift. The max with 1 keeps the table non-zero for an empty pattern.
    shift_.fill(std::max(m, 1));
    for (int i = 0; i + 1 < m; ++i)
      shift_[pattern_[i].unicode() & 0xFF] = m - 1 - i;
    occurrences_.clear();
    accepted_.clear();
    frontier_ = 0;
  });
}

// The first occurrence that starts in [from, limit), or -1. Horspool's
// search; characters that share a low byte share a shift, the smallest.
int TInstances::FindFrom(int from, int limit) const {
  const int m = int(pattern_.size());
  // last is the latest start that is below limit and still leaves room for the whole pattern: with
  // a text of 10 characters and m = 3, last is at most 7.
  const int last = std::min(limit - 1, document_.Length() - m);
  from = std::max(from, 0);
  if (m == 0 || from > last)
    return -1;
  // The view spans from through last + m - 1, exactly the characters any window can read.
  const QChar* t = document_.View(from, last + m - from).data();  // t[0] is at from
  const QChar* p = pattern_.constData();
  for (int pos = 0; pos <= last - from;) {
    int j = m - 1;
    // Characters are compared from the pattern's end towards its start.
    while (j >= 0 && Fold(t[pos + j].unicode(), fold_) == p[j].unicode())
      --j;
    if (j < 0)
      return from + pos;
    // The shift is keyed by the text character under the pattern's last position, folded and cut
    // to its low byte like the table.
    pos += shift_[Fold(t[pos + m - 1].unicode(), fold_) & 0xFF];
  }
  return -1;
}

bool TInstances::Accepted(int offset) const {
  if (!wholeWords_)
    return true;
  const int end = offset + int(pattern_.size());
  // An occurrence at the text's start or end has no neighbour on that side, which counts as a word
  // boundary.
  if (offset > 0 && IsWordChar(document_.At(offset - 1)))
    return false;
  return !(end < document_.Length() && IsWordChar(document_.At(end)));
}

void TInstances::Append(int occurrence) {
  occurrences_.append(occurrence);
  if (Accepted(occurrence))
    accepted_.append(occurrence);
  // The scan resumes at the occurrence's end whether or not it was accepted, which keeps
  // occurrences from overlapping.
  frontier_ = occurrence + int(pattern_.size());
}

// Exhausted once no start at or after the frontier leaves room for the pattern.
bool TInstances::Exhausted() const { return pattern_.isEmpty() || frontier_ > document_.Length() - pattern_.size(); }

// Scans on to the next occurrence that starts before limit. Without one the
// scan goes on from limit later: nothing before it can start an occurrence.
bool TInstances::CollectNext(int limit) {
  const int found = FindFrom(frontier_, limit);
  if (found < 0) {
    // The frontier only moves forward; with Unbounded it passes the end of the text, so Exhausted
    // becomes true.
    frontier_ = std::max(frontier_, limit == Unbounded ? document_.Length() + 1 : limit);
    return false;
  }
  Append(found);
  return true;
}

void TInstances::CollectBefore(int offset) {
  // Stops once the frontier reaches offset: every occurrence starting before offset is then
  // collected.
  while (frontier_ < offset && !Exhausted() && CollectNext(offset)) {
  }
}

void TInstances::Complete() {
  while (!Exhausted() && CollectNext(Unbounded)) {
  }
}

int TInstances::NextInstance(int offset) {
  return Guard(ContextName("NextInstance"), Mode::Propagate, [&] {
    // The scan runs left to right, so an accepted entry at or after offset has every occurrence
    // before it collected already, and the first such entry is the answer.
    const auto it = std::lower_bound(accepted_.cbegin(), accepted_.cend(), offset);
    if (it != accepted_.cend())
      return *it;
    // Scans on one occurrence at a time until the newest one is both accepted and at or after
    // offset.
    while (!Exhausted() && CollectNext(Unbounded)) {
      const int last = occurrences_.last();
      if (!accepted_.isEmpty() && accepted_.last() == last && last >= offset)
        return last;
    }
    return -1;
  });
}

int TInstances::PrevInstance(int offset) {
  return Guard(ContextName("PrevInstance"), Mode::Propagate, [&] {
    CollectBefore(offset);
    // After CollectBefore, the entry just before lower_bound is the last accepted instance that
    // starts before offset.
    const auto it = std::lower_bound(accepted_.cbegin(), accepted_.cend(), offset);
    return it == accepted_.cbegin() ? -1 : *(it - 1);
  });
}

int TInstances::GetOffset(int index) {
  return Guard(ContextName("GetOffset"), Mode::Propagate, [&] {
    // Complete makes the index count over the whole text, not just the part scanned so far.
    Complete();
    if (index < 0 || index >= accepted_.size())
      RaiseMessage(QStringLiteral("List index out of bounds (%1)").arg(index));
    return accepted_.at(index);
  });
}

int TInstances::Count() {
  return Guard(ContextName("Count"), Mode::Propagate, [&] {
    Complete();
    return int(accepted_.size());
  });
}

void TInstances::AddOffset(int offset) {
  Guard(ContextName("AddOffset"), Mode::Propagate, [&] {
    Complete();
    // The new entry must start at or after the end of the last instance, which keeps the list
    // ascending and free of overlaps.
    if (!accepted_.isEmpty() && offset < accepted_.last() + pattern_.size())
      RaiseMessage(QStringLiteral("Offset %1 does not follow the last instance").arg(offset));
    accepted_.append(offset);
  });
}

// Windows of the scan that start before start - m + 1 end before the edit
// and read only unchanged text: what was collected there stays, and the
// scan resumes where the first touched window begins. Only the acceptance
// of an occurrence that ends right at the edit can change, through the
// character after it.
void TInstances::TextReplaced(const TTextEdit& edit) {
  Guard(ContextName("TextReplaced"), Mode::Propagate, [&] {
    const int m = int(pattern_.size());
    // Example: edit.Start = 20, m = 5 gives 16; a window starting at 16 covers 16..20 and so reads
    // the edited character.
    const int firstTouched = edit.Start - m + 1;
    if (frontier_ > firstTouched) {
      const auto keep = [firstTouched](QList<int>& list) {
        // Drops every entry that starts at or after firstTouched; both lists are ascending, so
        // lower_bound finds the cut.
        list.erase(std::lower_bound(list.begin(), list.end(), firstTouched), list.end());
      };
      keep(occurrences_);
      keep(accepted_);
      const int lastEnd = occurrences_.isEmpty() ? 0 : occurrences_.last() + m;
      // The frontier goes back to the end of the last kept occurrence or to firstTouched,
      // whichever is later, and never below 0.
      frontier_ = std::max({lastEnd, firstTouched, 0});
    }
    if (occurrences_.isEmpty() || occurrences_.last() + m != edit.Start)
      return;
    const int last = occurrences_.last();
    const bool listed = !accepted_.isEmpty() && accepted_.last() == last;
    // The occurrence ending right at the edit has its acceptance evaluated again, and accepted_ is
    // brought in line with the new answer.
    if (listed && !Accepted(last))
      accepted_.removeLast();
    else if (!listed && Accepted(last))
      accepted_.append(last);
  });
}
