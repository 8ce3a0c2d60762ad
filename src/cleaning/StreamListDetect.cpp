/*
 * Decides a list pattern one token position at a time from repeated passes over the same lines.
 * For each position, only lines whose earlier tokens match the elements decided so far are
 * counted. A first pass tallies lines, numbers and letters and follows every case-folded text in a
 * hash table. Past maxGroups_ texts, a Misra-Gries pass keeps the likely bullets, and a follow
 * pass tracks their runs while also counting the next position. Decide then records the element
 * and resets the shared state.
 */
#include "StreamListDetect.h"

#include "ExceptionUnit.h"
#include "SortedTokensUnit.h"
#include "TextUnits.h"

#include <QString>

#include <algorithm>
#include <bit>

namespace {

TContextName ContextName(const char* name) { return TContextName("TStreamListDetector.", name); }

// Texts that can carry a bullet survive with this many summary slots: a
// text on more than 1 / (Slots + 1) of the lines always does.
constexpr size_t Slots = 9;
// No type is chosen on fewer lines than this, whatever the share.
constexpr qint64 MinimumCount = 3;

void FoldInto(QByteArrayView text, QByteArray& folded) {
  folded.resize(text.size());
  for (qsizetype i = 0; i < text.size(); ++i)
    folded[i] = TextUnits::FoldCase(text[i]);
}

// Bulleted elements need the exact bytes; numbered and lettered ones accept any token that passes
// the TextUnits test, so 3 and 12 both match.
bool Matches(const TByteListElement& element, QByteArrayView token) {
  switch (element.ListType) {
    case ltBulleted:
      return SameBytes(token, element.Text);
    case ltNumbered:
      return TextUnits::IsInt32(TextUnits::Units(token));
    case ltLettered:
      return TextUnits::IsLetter(TextUnits::Units(token));
    case ltNone:
      break;
  }
  return false;
}

}  // namespace

TStreamListDetector::TStreamListDetector(qsizetype maxGroups) : maxGroups_(std::max<qsizetype>(maxGroups, 0)) {
  // A power-of-two size above twice maxGroups_ keeps the table at most half full, e.g. 16384 gives
  // 32770, rounded up to 65536; -1 marks an empty slot.
  slots_.assign(size_t(std::bit_ceil(quint64(2 * maxGroups_ + 2))), -1);
}

// On success pos stands after the tokens of the decided positions, so the next scan yields the
// token of the position being decided.
bool TStreamListDetector::InPattern(QByteArrayView line, qsizetype& pos) const {
  TTokenKind kind;
  bool spaceAfter;
  for (int p = 0; p < position_; ++p)
    if (!Matches(pattern_[size_t(p)], ScanToken(line, pos, kind, spaceAfter)))
      return false;
  return true;
}

void TStreamListDetector::Line(QByteArrayView line) {
  qsizetype pos = 0;
  // A finished detector, or a line that breaks the pattern, leaves the counts untouched.
  if (position_ >= 5 || !InPattern(line, pos))
    return;
  TTokenKind kind;
  bool spaceAfter;
  const QByteArrayView token = ScanToken(line, pos, kind, spaceAfter);
  switch (phase_) {
    case TPhase::All:
      counts_.Tally(token);
      if (!tooMany_)
        FollowAll(token);
      return;
    case TPhase::Sketch:
      counts_.Count(token);
      return;
    case TPhase::Follow:
      break;
  }
  // For each foreseen outcome the token matches, the following token is counted as that outcome's
  // first pass of the next position; it is scanned at most once per line.
  Follow(token);
  QByteArrayView next;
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

void TStreamListDetector::TCounts::Tally(QByteArrayView token) {
  ++lines;
  numbers += TextUnits::IsInt32(TextUnits::Units(token));
  letters += TextUnits::IsLetter(TextUnits::Units(token));
}

// Misra-Gries step: a known text gains weight and a new one takes a free slot. When all Slots are
// taken, every weight drops by one, zeros are removed, and the new text does not enter.
void TStreamListDetector::TCounts::Count(QByteArrayView token) {
  Tally(token);
  if (token.isEmpty())
    return;
  for (TCandidate& candidate : candidates)
    if (SameBytes(candidate.text, token)) {
      ++candidate.weight;
      return;
    }
  if (candidates.size() < Slots) {
    candidates.push_back(TCandidate{token.toByteArray(), 1});
    return;
  }
  for (TCandidate& candidate : candidates)
    --candidate.weight;
  std::erase_if(candidates, [](const TCandidate& c) { return c.weight == 0; });
}

// A run is a stretch of identical bytes among the group's own tokens, so case variants break it:
// Item, ITEM, ITEM, Item gives runs 1, 2, 1 and longestText ITEM. A later run of equal length
// takes over.
void TStreamListDetector::Extend(TGroup& group, QByteArrayView token) {
  if (group.run > 0 && SameBytes(group.current, token)) {
    ++group.run;
  } else {
    group.current.resize(0);
    group.current.append(token);
    group.run = 1;
  }
  if (group.run >= group.longest) {
    group.longest = group.run;
    if (!SameBytes(group.longestText, group.current)) {
      group.longestText.resize(0);
      group.longestText.append(group.current);
    }
  }
}

void TStreamListDetector::Follow(QByteArrayView token) {
  if (token.isEmpty())
    return;
  FoldInto(token, folded_);
  for (TGroup& group : groups_)
    if (SameBytes(group.folded, folded_)) {
      Extend(group, token);
      return;
    }
}

void TStreamListDetector::FollowAll(QByteArrayView token) {
  if (token.isEmpty())
    return;
  // Folded and hashed (FNV-1a) in one go.
  folded_.resize(token.size());
  quint64 hash = 14695981039346656037ULL;
  for (qsizetype i = 0; i < token.size(); ++i) {
    const char f = TextUnits::FoldCase(token[i]);
    folded_[i] = f;
    hash = (hash ^ uchar(f)) * 1099511628211ULL;
  }
  const size_t mask = slots_.size() - 1;
  // Linear probing always meets an empty slot because the table is over half empty. A new text
  // found there is added unless maxGroups_ groups already exist, in which case tooMany_ is set for
  // EndPass.
  for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
    const qint32 index = slots_[slot];
    if (index < 0) {
      if (qsizetype(groups_.size()) >= maxGroups_) {
        tooMany_ = true;  // the table is not needed any more
        return;
      }
      slots_[slot] = qint32(groups_.size());
      hashes_.push_back(hash);
      groups_.push_back(TGroup{folded_, {}, 0, 0, {}});
      Extend(groups_.back(), token);
      return;
    }
    if (hashes_[size_t(index)] == hash && SameBytes(groups_[size_t(index)].folded, folded_)) {
      Extend(groups_[size_t(index)], token);
      return;
    }
  }
}

void TStreamListDetector::EndPass(TByteEncoding encoding) {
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

void TStreamListDetector::BeginFollowing() {
  groups_.clear();
  outcomes_.clear();
  for (const TCandidate& candidate : counts_.candidates) {
    QByteArray folded;
    FoldInto(candidate.text, folded);
    if (std::none_of(groups_.begin(), groups_.end(), [&](const TGroup& g) { return g.folded == folded; }))
      groups_.push_back(TGroup{folded, {}, 0, 0, {}});
    // The last position has no following one, so it foresees no outcomes.
    if (position_ < 4)
      outcomes_.push_back(TOutcome{TByteListElement{ltBulleted, candidate.text}, {}});
  }
  if (position_ < 4) {
    outcomes_.push_back(TOutcome{TByteListElement{ltNumbered, {}}, {}});
    outcomes_.push_back(TOutcome{TByteListElement{ltLettered, {}}, {}});
  }
  phase_ = TPhase::Follow;
}

void TStreamListDetector::Decide() {
  const auto decode = [this](const QByteArray& bytes) {
    return encoding_ == TByteEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  };
  // The bullet: the longest run, of the first group in sorted order.
  qint64 bulletCount = 0;
  QByteArray bullet;
  QString bulletGroup;
  for (const TGroup& group : groups_) {
    if (group.longest < bulletCount)
      continue;
    const QString folded = decode(group.folded);
    // The longest run wins; on a tie, the group whose decoded folded text orders first ignoring
    // case wins.
    if (group.longest > bulletCount || CompareIgnoringCase(folded, bulletGroup) < 0) {
      bulletCount = group.longest;
      bullet = group.longestText;
      bulletGroup = folded;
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
    QByteArray upper;
    FoldInto(bullet, upper);
    const bool commonWord =
        candidate == ltBulleted && QByteArrayView(".AND.THE.").contains(QByteArray("." + upper + "."));
    // The first position needs more than a tenth of the counted lines; later positions, and a
    // bullet folding to AND or THE, need more than nine tenths. With m 40, that means c of at
    // least 5 or at least 37.
    const bool strict = position_ > 0 || commonWord;
    if ((strict ? 10 * c > 9 * m : 10 * c > m) && c >= MinimumCount)
      type = candidate;
  }
  pattern_[size_t(position_)] = TByteListElement{type, bullet};
  groups_.clear();
  std::fill(slots_.begin(), slots_.end(), -1);
  hashes_.clear();
  tooMany_ = false;
  phase_ = TPhase::All;
  if (type == ltNone) {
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
  // With foreseen lines, the next position goes straight to Follow; with none, Decide runs again
  // and ends detection with ltNone.
  if (!counted || position_ >= 5)
    return;
  if (counts_.lines > 0)
    BeginFollowing();
  else
    Decide();
}

TByteListDetection TStreamListDetector::Result() const {
  return Guard(ContextName("Result"), Mode::Propagate, [&] {
    if (NeedsPass())
      RaiseMessage(QStringLiteral("List detection has not seen every pass yet"));
    TByteListDetection detection;
    for (const TByteListElement& element : pattern_)
      detection.Dominant = std::max(detection.Dominant, element.ListType);
    // Positions after the first without a type have none either.
    for (size_t p = 0; p < pattern_.size(); ++p)
      detection.Pattern[p] = pattern_[p];
    detection.Detected = pattern_[0].ListType != ltNone;
    return detection;
  });
}
