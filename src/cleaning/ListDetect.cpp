#include "ListDetect.h"

#include "ExceptionUnit.h"

#include <QString>

#include <algorithm>
#include <bit>

namespace {

TContextName ContextName(const char* name) { return TContextName("TListDetector.", name); }

// Texts that can carry a bullet survive with this many summary slots: a
// text on more than 1 / (Slots + 1) of the lines always does.
constexpr size_t Slots = 9;
constexpr qint64 MinimumCount = 3;

template <class View, class Text>
void FoldInto(View text, Text& folded) {
  const auto units = TextUnits::Units(text);
  folded.resize(text.size());
  auto* const out = folded.data();
  for (size_t i = 0; i < units.size(); ++i)
    out[i] = TextUnits::FoldCase(units[i]);
}

// FNV-1a of the text with its letters folded.
template <class View>
quint64 FoldedHash(View text) {
  quint64 hash = 14695981039346656037ULL;
  for (const auto unit : TextUnits::Units(text))
    hash = (hash ^ TextUnits::Code(TextUnits::FoldCase(unit))) * 1099511628211ULL;
  return hash;
}

template <class View>
bool Same(View a, View b) {
  return TextUnits::Equal(TextUnits::Units(a), TextUnits::Units(b));
}

template <class Element, class View>
bool Matches(const Element& element, View token) {
  switch (element.ListType) {
    case ltBulleted:
      return Same(token, View(element.Text));
    case ltNumbered:
      return TextUnits::IsInt32(TextUnits::Units(token));
    case ltLettered:
      return TextUnits::IsLetter(TextUnits::Units(token));
    case ltNone:
      break;
  }
  return false;
}

template <class View>
auto Copy(View text) {
  if constexpr (std::is_same_v<View, QStringView>)
    return text.toString();
  else
    return text.toByteArray();
}

}  // namespace

template <class View>
TListDetectorOf<View>::TListDetectorOf(qsizetype maxGroups)
    : maxGroups_(std::max<qsizetype>(maxGroups, 0)), maxSlots_(size_t(std::bit_ceil(quint64(2 * maxGroups_ + 2)))) {}

// The table grows with the texts it holds, so that a short text (a run of
// quoted prose) costs no table of the largest size; at most half full.
template <class View>
void TListDetectorOf<View>::Grow() {
  slots_.assign(std::min(slots_.empty() ? size_t(16) : 2 * slots_.size(), maxSlots_), -1);
  const size_t mask = slots_.size() - 1;
  for (size_t group = 0; group < hashes_.size(); ++group) {
    size_t slot = size_t(hashes_[group]) & mask;
    while (slots_[slot] >= 0)
      slot = (slot + 1) & mask;
    slots_[slot] = qint32(group);
  }
}

template <class View>
bool TListDetectorOf<View>::InPattern(View line, qsizetype& pos) const {
  TTokenKind kind;
  bool spaceAfter;
  for (int p = 0; p < position_; ++p)
    if (!Matches(pattern_[size_t(p)], ScanToken(line, pos, kind, spaceAfter)))
      return false;
  return true;
}

template <class View>
void TListDetectorOf<View>::Line(View line) {
  qsizetype pos = 0;
  if (position_ >= 5 || !InPattern(line, pos))
    return;
  TTokenKind kind;
  bool spaceAfter;
  const View token = ScanToken(line, pos, kind, spaceAfter);
  switch (phase_) {
    case TPhase::All:
      counts_.Tally(token);
      if (!tooMany_) {
        const qsizetype group = FollowAll(token);
        // A word is seldom a bullet: it gets no vote, which costs a pass
        // only when one is.
        if (position_ < 4 && group >= 0 && kind != tkWord)
          VoteAhead(token, kind, group, line, pos);
      }
      return;
    case TPhase::Sketch:
      counts_.Count(token);
      return;
    case TPhase::Follow:
      break;
  }
  Follow(token);
  View next;
  bool scanned = false;
  for (TOutcome& outcome : outcomes_) {
    if (!Matches(outcome.element, token))
      continue;
    if (!scanned) {
      next = ScanToken(line, pos, kind, spaceAfter);
      scanned = true;
    }
    outcome.next.Count(next);
  }
}

template <class View>
void TListDetectorOf<View>::TCounts::Tally(View token) {
  ++lines;
  numbers += TextUnits::IsInt32(TextUnits::Units(token));
  letters += TextUnits::IsLetter(TextUnits::Units(token));
}

template <class View>
void TListDetectorOf<View>::TCounts::Count(View token) {
  Tally(token);
  if (token.isEmpty())
    return;
  for (TCandidate& candidate : candidates)
    if (Same<View>(candidate.text, token)) {
      ++candidate.weight;
      return;
    }
  if (candidates.size() < Slots) {
    candidates.push_back(TCandidate{Copy(token), 1});
    return;
  }
  for (TCandidate& candidate : candidates)
    --candidate.weight;
  std::erase_if(candidates, [](const TCandidate& c) { return c.weight == 0; });
}

template <class View>
void TListDetectorOf<View>::TAhead::Take(View token, quint64 foldedHash) {
  counts.Tally(token);
  if (token.isEmpty())
    return;
  ++voters;
  if (weight == 0) {
    candidate = foldedHash;
    weight = 1;
  } else {
    weight += candidate == foldedHash ? 1 : -1;
  }
}

// Each vote lost takes one line of the candidate and one of another text
// with it, so no text is on more than (voters + weight) / 2 of the lines:
// when that, the numbers and the letters all stay below what a position
// after the first needs, the position has no type.
template <class View>
bool TListDetectorOf<View>::TAhead::RulesOutAType() const {
  const qint64 m = counts.lines;
  const auto enough = [m](qint64 c) { return 10 * c > 9 * m && c >= MinimumCount; };
  return !enough(counts.numbers) && !enough(counts.letters) && !enough((voters + weight) / 2);
}

template <class View>
void TListDetectorOf<View>::VoteAhead(View token, TTokenKind kind, qsizetype group, View line, qsizetype pos) {
  if (aheads_.empty())
    aheads_.resize(2);
  bool spaceAfter;
  const TTokenKind tokenKind = kind;
  const View next = ScanToken(line, pos, kind, spaceAfter);
  const quint64 hash = FoldedHash(next);
  if (tokenKind == tkNumber && TextUnits::IsInt32(TextUnits::Units(token)))
    aheads_[0].Take(next, hash);
  else if (tokenKind == tkLetter)
    aheads_[1].Take(next, hash);
  // The group's vote, begun at its first line. Only letters have case
  // variants, and a letter is a bullet only when it is the text of every
  // letter: a group of variants gets no say.
  TGroup& g = groups_[size_t(group)];
  if (g.ahead < 0) {
    g.ahead = qint32(aheads_.size());
    aheads_.push_back(TAhead{Copy(token), false, {}, 0, 0, 0});
  }
  TAhead& ahead = aheads_[size_t(g.ahead)];
  if (tokenKind == tkLetter && !Same<View>(ahead.text, token))
    ahead.mixed = true;
  ahead.Take(next, hash);
}

// Whether the vote taken with this position's first pass shows that the
// following one has no type, once this one turned out so.
template <class View>
bool TListDetectorOf<View>::NextRuledOut(TListType type, const TText& bullet, qsizetype group) const {
  if (aheads_.empty())
    return false;
  if (type == ltNumbered)
    return aheads_[0].RulesOutAType();
  if (type == ltLettered)
    return aheads_[1].RulesOutAType();
  if (group < 0 || groups_[size_t(group)].ahead < 0)
    return false;
  const TAhead& ahead = aheads_[size_t(groups_[size_t(group)].ahead)];
  return !ahead.mixed && ahead.text == bullet && ahead.RulesOutAType();
}

template <class View>
void TListDetectorOf<View>::Extend(TGroup& group, View token) {
  if (group.run > 0 && Same<View>(group.current, token)) {
    ++group.run;
  } else {
    group.current.resize(0);
    group.current.append(token);
    group.run = 1;
  }
  if (group.run >= group.longest) {
    group.longest = group.run;
    if (!Same<View>(group.longestText, group.current))
      group.longestText = group.current;  // shared, not copied
  }
}

template <class View>
void TListDetectorOf<View>::Follow(View token) {
  if (token.isEmpty())
    return;
  FoldInto(token, folded_);
  for (TGroup& group : groups_)
    if (Same<View>(group.folded, folded_)) {
      Extend(group, token);
      return;
    }
}

template <class View>
qsizetype TListDetectorOf<View>::FollowAll(View token) {
  if (token.isEmpty())
    return -1;
  // Folded and hashed (FNV-1a) in one go.
  folded_.resize(size_t(token.size()));
  quint64 hash = 14695981039346656037ULL;
  const auto units = TextUnits::Units(token);
  for (size_t i = 0; i < units.size(); ++i) {
    const auto f = TextUnits::FoldCase(units[i]);
    folded_[i] = f;
    hash = (hash ^ TextUnits::Code(f)) * 1099511628211ULL;
  }
  if (slots_.size() < std::min(2 * groups_.size() + 2, maxSlots_))
    Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
    const qint32 index = slots_[slot];
    if (index < 0) {
      if (qsizetype(groups_.size()) >= maxGroups_) {
        tooMany_ = true;  // the table and the votes are not needed any more
        aheads_.clear();
        return -1;
      }
      slots_[slot] = qint32(groups_.size());
      hashes_.push_back(hash);
      groups_.push_back(TGroup{Copy(View(folded_)), {}, 0, 0, {}, -1});
      Extend(groups_.back(), token);
      return qsizetype(groups_.size()) - 1;
    }
    if (hashes_[size_t(index)] == hash && Same<View>(groups_[size_t(index)].folded, folded_)) {
      Extend(groups_[size_t(index)], token);
      return index;
    }
  }
}

template <class View>
void TListDetectorOf<View>::EndPass(TByteEncoding encoding) {
  Guard(ContextName("EndPass"), Mode::Propagate, [&] {
    encoding_ = encoding;
    if (position_ >= 5)
      return;
    switch (phase_) {
      case TPhase::All:
        if (tooMany_) {
          // Counted again, with the summary of the frequent texts.
          counts_ = TCounts();
          groups_.clear();
          aheads_.clear();
          phase_ = TPhase::Sketch;
          return;
        }
        break;
      case TPhase::Sketch:
        if (counts_.lines > 0) {
          BeginFollowing();
          return;
        }
        break;
      case TPhase::Follow:
        break;
    }
    Decide();
  });
}

template <class View>
void TListDetectorOf<View>::BeginFollowing() {
  groups_.clear();
  outcomes_.clear();
  for (const TCandidate& candidate : counts_.candidates) {
    TText folded;
    FoldInto(candidate.text, folded);
    if (std::none_of(groups_.begin(), groups_.end(), [&](const TGroup& g) { return g.folded == folded; }))
      groups_.push_back(TGroup{folded, {}, 0, 0, {}, -1});
    if (position_ < 4)
      outcomes_.push_back(TOutcome{TElement{ltBulleted, candidate.text}, {}});
  }
  if (position_ < 4) {
    outcomes_.push_back(TOutcome{TElement{ltNumbered, {}}, {}});
    outcomes_.push_back(TOutcome{TElement{ltLettered, {}}, {}});
  }
  phase_ = TPhase::Follow;
}

template <class View>
void TListDetectorOf<View>::Decide() {
  const auto decode = [&](const TText& text) {
    if constexpr (Bytes)
      return encoding_ == TByteEncoding::Utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
    else
      return text;
  };
  // The bullet: the longest run, of the first group in sorted order.
  qint64 bulletCount = 0;
  TText bullet;
  QString bulletGroup;
  qsizetype bulletIndex = -1;
  for (qsizetype g = 0; g < qsizetype(groups_.size()); ++g) {
    const TGroup& group = groups_[size_t(g)];
    if (group.longest < bulletCount)
      continue;
    const QString folded = decode(group.folded);
    if (group.longest > bulletCount || CompareIgnoringCase(folded, bulletGroup) < 0) {
      bulletCount = group.longest;
      bullet = group.longestText;
      bulletGroup = folded;
      bulletIndex = g;
    }
  }
  TListType type = ltNone;
  const qint64 m = counts_.lines;
  if (m > 0) {
    TListType candidate;
    qint64 c;
    if (counts_.numbers > counts_.letters) {
      candidate = counts_.numbers > bulletCount ? ltNumbered : ltBulleted;
      c = candidate == ltNumbered ? counts_.numbers : bulletCount;
    } else {
      candidate = counts_.letters > bulletCount ? ltLettered : ltBulleted;
      c = candidate == ltLettered ? counts_.letters : bulletCount;
    }
    TText upper;
    FoldInto(bullet, upper);
    const bool commonWord =
        candidate == ltBulleted && QStringView(u".AND.THE.").contains(u'.' + decode(upper) + u'.');
    const bool strict = position_ > 0 || commonWord;
    if ((strict ? 10 * c > 9 * m : 10 * c > m) && c >= MinimumCount)
      type = candidate;
  }
  pattern_[size_t(position_)] = TElement{type, bullet};
  const bool nextRuledOut = type != ltNone && NextRuledOut(type, bullet, bulletIndex);
  aheads_.clear();
  groups_.clear();
  slots_.clear();
  hashes_.clear();
  tooMany_ = false;
  phase_ = TPhase::All;
  if (type == ltNone || nextRuledOut) {
    position_ = 5;
    return;
  }
  ++position_;
  // The next position's first pass is done when this outcome was foreseen.
  const auto done = std::find_if(outcomes_.begin(), outcomes_.end(), [&](const TOutcome& o) {
    return o.element.ListType == type && (type != ltBulleted || o.element.Text == bullet);
  });
  const bool counted = done != outcomes_.end();
  counts_ = counted ? std::move(done->next) : TCounts();
  outcomes_.clear();
  if (!counted || position_ >= 5)
    return;
  if (counts_.lines > 0)
    BeginFollowing();
  else
    Decide();
}

template <class View>
typename TListDetectorOf<View>::TDetection TListDetectorOf<View>::Result() const {
  return Guard(ContextName("Result"), Mode::Propagate, [&] {
    if (NeedsPass())
      RaiseMessage(QStringLiteral("List detection has not seen every pass yet"));
    TDetection detection;
    for (const TElement& element : pattern_)
      detection.Dominant = std::max(detection.Dominant, element.ListType);
    // Positions after the first without a type have none either.
    for (size_t p = 0; p < pattern_.size(); ++p)
      detection.Pattern[p] = pattern_[p];
    detection.Detected = pattern_[0].ListType != ltNone;
    return detection;
  });
}

template class TListDetectorOf<QByteArrayView>;
template class TListDetectorOf<QStringView>;
