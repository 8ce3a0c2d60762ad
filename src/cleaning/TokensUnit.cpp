/*
 * Holds a token stream as entries of offset, length and info that point into one shared pool
 * string. Parse scans lines into tokens; Add, GetToken and Append add more. Text only ever goes
 * onto the end of the pool, and only Clear empties it, so rewrites such as SetText, Concatenate,
 * MarkListBullets and RemoveListBullets append new text and repoint entries. The rewriting passes
 * compact entries_ front to back with a write index w that never passes the read index r. Offsets
 * and lengths are 32-bit, and PoolAppend enforces that bound.
 */
#include "TokensUnit.h"

#include "ExceptionUnit.h"
#include "TextUnits.h"

#include <algorithm>
#include <limits>

namespace {

TContextName ContextName(const char* name) { return TContextName("TTokens.", name); }

const QChar Space(u' ');

// Blank lines and list bullets never join a neighbour in Concatenate.
bool Separates(TTokenKind kind) { return kind == tkBlankLine || kind == tkListBullet; }

// Every token Parse makes, in stream order: visit(text, kind, line, position,
// spaceAfter). Shared by the counting pass and the filling pass.
template <class Lines, class Visit>
void ForEachToken(const Lines& lines, qsizetype first, qsizetype end, Visit visit) {
  // Positions count from 1 within each line. A line that is empty or all spaces gives a single
  // text-less tkBlankLine token at position 1.
  for (qsizetype i = first; i < end; ++i) {
    const QStringView line(lines[i]);
    qsizetype pos = 0;
    while (pos < line.size() && line[pos] == Space)
      ++pos;
    if (pos == line.size()) {
      visit(QStringView(), tkBlankLine, int(i), 1, false);
      continue;
    }
    // Trailing spaces leave one more scan that returns an empty token: "ab  " gives "ab" and then
    // "" (both with spaceAfter). StripBlankLines drops such empty tokens later.
    for (int position = 1; pos < line.size(); ++position) {
      TTokenKind kind;
      bool spaceAfter;
      const QStringView token = ScanToken(line, pos, kind, spaceAfter);
      visit(token, kind, int(i), position, spaceAfter);
    }
  }
}

}  // namespace

// Only the elements before the first ltNone count, so anything after it is ignored.
int PatternLength(const TListPattern& pattern) {
  int n = 0;
  while (n < int(pattern.size()) && pattern[n].ListType != ltNone)
    ++n;
  return n;
}

void TTokens::Clear() {
  Guard(ContextName("Clear"), Mode::Propagate, [&] {
    std::deque<TEntry>().swap(entries_);  // clear() may keep a block
    pool_ = QString();
  });
}

// Returns the offset where text begins in the pool. It raises before appending if the total length
// would pass the 32-bit offset range.
quint32 TTokens::PoolAppend(QStringView text) {
  if (quint64(pool_.size()) + quint64(text.size()) > std::numeric_limits<quint32>::max())
    RaiseMessage(QStringLiteral("The text is too large for the token stream"));
  const auto offset = quint32(pool_.size());
  pool_.append(text);
  return offset;
}

void TTokens::AppendEntry(QStringView text, const TTokenInfo& info) {
  TEntry entry;
  entry.offset = PoolAppend(text);
  entry.length = quint32(text.size());
  entry.info = info;
  entries_.push_back(entry);
}

void TTokens::Add(QStringView text, TTokenKind kind, int line, int position, bool spaceAfter) {
  Guard(ContextName("Add"), Mode::Propagate,
        [&] { AppendEntry(text, TTokenInfo{line, position, kind, spaceAfter}); });
}

// The other pool is appended whole and each of its offsets is shifted by this pool's old length.
// For example, with 10 characters here, an entry at offset 3 moves to 13. Appending to itself is
// refused, and other is left empty.
void TTokens::Append(TTokens& other) {
  Guard(ContextName("Append"), Mode::Propagate, [&] {
    if (&other == this)
      RaiseMessage(QStringLiteral("A token stream cannot be appended to itself"));
    const quint32 shift = PoolAppend(other.pool_);
    for (TEntry entry : other.entries_) {
      entry.offset += shift;
      entries_.push_back(entry);
    }
    other.Clear();
  });
}

// Scans one token from the start of text, records it, and removes from text everything scanned,
// including leading spaces.
QString TTokens::GetToken(QString& text, int line, int position) {
  return Guard(ContextName("GetToken"), Mode::Propagate, [&] {
    qsizetype pos = 0;
    TTokenKind kind;
    bool spaceAfter;
    const QString token = ScanToken(text, pos, kind, spaceAfter).toString();
    AppendEntry(token, TTokenInfo{line, position, kind, spaceAfter});
    text.remove(0, pos);
    return token;
  });
}

void TTokens::Parse(const QStringList& lines, qsizetype first, qsizetype count) { ParseLines(lines, first, count); }

void TTokens::Parse(std::span<const QStringView> lines, qsizetype first, qsizetype count) {
  ParseLines(lines, first, count);
}

template <class Lines>
void TTokens::ParseLines(const Lines& lines, qsizetype first, qsizetype count) {
  Guard(ContextName("Parse"), Mode::Propagate, [&] {
    Clear();
    const qsizetype size = qsizetype(lines.size());
    if (first < 0 || first > size)
      RaiseMessage(QStringLiteral("Line %1 out of bounds (%2 lines)").arg(first).arg(size));
    // A negative count means to the last line; otherwise first + count is clamped to the line
    // count. first equal to the line count gives an empty stream.
    const qsizetype end = count < 0 ? size : std::min(size, first + count);
    // Count first so that the pool is allocated once, at its final size.
    qsizetype chars = 0;
    ForEachToken(lines, first, end, [&](QStringView token, TTokenKind, int, int, bool) { chars += token.size(); });
    pool_.reserve(chars);
    ForEachToken(lines, first, end, [&](QStringView token, TTokenKind kind, int line, int position, bool spaceAfter) {
      AppendEntry(token, TTokenInfo{line, position, kind, spaceAfter});
    });
  });
}

// Raises with the caller's name when the index is out of range. SetText and DeleteFirst call it
// only for this check.
const TTokens::TEntry& TTokens::At(int i, const char* routine) const {
  if (i < 0 || i >= Count())
    RaiseMessage(QStringLiteral("Token index %1 out of bounds (%2 tokens) in %3")
                     .arg(i)
                     .arg(Count())
                     .arg(QString::fromLatin1(routine)));
  return entries_[size_t(i)];
}

TTokenInfo TTokens::GetInfoAtIndex(int i) const {
  return Guard(ContextName("GetInfoAtIndex"), Mode::Propagate,
               [&] { return At(i, "GetInfoAtIndex").info; });
}

QString TTokens::Text(int i) const {
  return Guard(ContextName("Text"), Mode::Propagate, [&] { return View(At(i, "Text")).toString(); });
}

QStringView TTokens::TextView(int i) const {
  return Guard(ContextName("TextView"), Mode::Propagate, [&] { return View(At(i, "TextView")); });
}

// The old text stays in the pool; only the entry is repointed to the newly appended copy.
void TTokens::SetText(int i, const QString& text) {
  Guard(ContextName("SetText"), Mode::Propagate, [&] {
    At(i, "SetText");
    TEntry& entry = entries_[size_t(i)];
    entry.offset = PoolAppend(text);
    entry.length = quint32(text.size());
  });
}

QString TTokens::GetTokenStr() const {
  return Guard(ContextName("GetTokenStr"), Mode::Propagate, [&] {
    const TEntry& first = At(0, "GetTokenStr");
    QString s = View(first).toString();
    if (first.info.SpaceAfter)
      s += Space;
    return s;
  });
}

// Removing the last entry also clears the pool, so a stream drained one token at a time does not
// keep its old text.
void TTokens::DeleteFirst() {
  Guard(ContextName("DeleteFirst"), Mode::Propagate, [&] {
    At(0, "DeleteFirst");
    entries_.pop_front();
    if (entries_.empty())
      Clear();
  });
}

// The passes below rewrite the stream front to back into its own store. They
// give what deleting and joining entries from the back would give: whether an
// entry joins its neighbour depends only on values those deletions never
// change.

void TTokens::Concatenate() {
  Guard(ContextName("Concatenate"), Mode::Propagate, [&] {
    const auto joins = [](const TEntry& a, const TEntry& b) {
      return !a.info.SpaceAfter && !Separates(a.info.Kind) && !Separates(b.info.Kind);
    };
    // A group is a run of entries in which each has no space after it and neither neighbour
    // separates. Tokens from one Parse scan of "ab12," lie side by side in the pool (offsets 0, 2
    // and 4), so the group becomes offset 0, length 5, and nothing is copied. Only groups that are
    // not adjacent in the pool are copied onto the end. The group keeps the first entry's kind,
    // line and position.
    size_t w = 0;
    for (size_t r = 0; r < entries_.size();) {
      TEntry group = entries_[r];
      size_t last = r;
      bool contiguous = true;
      while (last + 1 < entries_.size() && joins(entries_[last], entries_[last + 1])) {
        contiguous = contiguous && entries_[last].offset + entries_[last].length == entries_[last + 1].offset;
        ++last;
      }
      if (last > r) {
        if (contiguous) {
          group.length = entries_[last].offset + entries_[last].length - group.offset;
        } else {
          QString joined;
          for (size_t j = r; j <= last; ++j)
            joined += View(entries_[j]);
          group.offset = PoolAppend(joined);
          group.length = quint32(joined.size());
        }
        group.info.SpaceAfter = true;
      }
      entries_[w++] = group;
      r = last + 1;
    }
    entries_.resize(w);
  });
}

void TTokens::StripBlankLines() {
  Guard(ContextName("StripBlankLines"), Mode::Propagate, [&] {
    size_t w = 0;
    // Drops blank-line tokens and the empty tokens that trailing spaces leave.
    for (size_t r = 0; r < entries_.size(); ++r)
      if (entries_[r].info.Kind != tkBlankLine && entries_[r].length != 0)
        entries_[w++] = entries_[r];
    entries_.resize(w);
  });
}

// An element at index p matches only the token at line position p + 1, so a pattern can match only
// at the start of a line. A bulleted element must equal the token text exactly.
bool TTokens::Matches(const TEntry& entry, const TListPatternElement& element, int position) const {
  if (entry.info.Position != position)
    return false;
  switch (element.ListType) {
    case ltBulleted:
      return View(entry) == element.Text;
    case ltNumbered:
      return entry.info.Kind == tkNumber;
    case ltLettered:
      return entry.info.Kind == tkLetter;
    case ltNone:
      break;
  }
  return false;
}

bool TTokens::ListBullet(int i, const TListPattern& pattern) const {
  return Guard(ContextName("ListBullet"), Mode::Propagate, [&] {
    const int n = PatternLength(pattern);
    // Fewer than n entries remain from i.
    if (n == 0 || i < 0 || i > Count() - n)
      return false;
    for (int p = 0; p < n; ++p)
      if (!Matches(entries_[size_t(i + p)], pattern[size_t(p)], p + 1))
        return false;
    return true;
  });
}

void TTokens::MarkListBullets(const TListPattern& pattern) {
  Guard(ContextName("MarkListBullets"), Mode::Propagate, [&] {
    const int n = PatternLength(pattern);
    if (n == 0)
      return;
    size_t w = 0;
    QString bullet;
    // Reading entries_[r] after writing entries_[w] is sound because w never exceeds r. The n
    // matched entries become one tkListBullet entry that keeps the first entry's line and
    // position. Its text holds each component plus the space that followed it: number then "." on
    // "1. Item" gives "1. ".
    for (size_t r = 0; r < entries_.size();) {
      if (!ListBullet(int(r), pattern)) {
        entries_[w++] = entries_[r++];
        continue;
      }
      bullet.clear();
      for (size_t a = r; a < r + size_t(n); ++a) {
        bullet += View(entries_[a]);
        if (entries_[a].info.SpaceAfter)
          bullet += Space;
      }
      TEntry marked = entries_[r];
      marked.info.Kind = tkListBullet;
      // Any space after the bullet is already part of its text.
      marked.info.SpaceAfter = false;
      marked.offset = PoolAppend(bullet);
      marked.length = quint32(bullet.size());
      entries_[w++] = marked;
      r += size_t(n);
    }
    entries_.resize(w);
  });
}

void TTokens::RemoveListBullets() {
  Guard(ContextName("RemoveListBullets"), Mode::Propagate, [&] {
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
      TEntry entry = entries_[r];
      // A bullet ending in a space, such as "1. ", becomes the word "1." with SpaceAfter set. A
      // bullet with no space, such as "1." before "Item" on the same line, is merged into
      // "1.Item".
      if (entry.info.Kind == tkListBullet) {
        entry.info.Kind = tkWord;
        if (entry.length > 0 && pool_[entry.offset + entry.length - 1] == Space) {
          entry.info.SpaceAfter = true;
          while (entry.length > 0 && pool_[entry.offset + entry.length - 1] == Space)
            --entry.length;
        } else if (r + 1 < entries_.size() && entries_[r + 1].info.Line == entry.info.Line) {
          // No space followed the bullet: it was the start of a word, and
          // a line break must not fall inside that word.
          const TEntry& next = entries_[++r];
          const QString joined = View(entry).toString() + View(next).toString();
          entry.offset = PoolAppend(joined);
          entry.length = quint32(joined.size());
          entry.info.SpaceAfter = next.info.SpaceAfter;
        }
      }
      entries_[w++] = entry;
    }
    entries_.resize(w);
  });
}
