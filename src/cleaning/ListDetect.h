#pragma once
// List detection over lines that come by in passes, in memory that does not
// grow with the text, on the editor's UTF-16 lines (DetectList runs it over
// a list of lines) or the filter's bytes. Where the sorted statistics of
// every line's first five tokens decide a position, here each position is
// decided from passes over the same lines. A pass counts the lines with
// their numbers and letters and follows the runs of every text in the
// sorted order, while the texts are few (a table of fixed size). When they
// are more, a pass keeps only the texts that could be frequent (Misra-Gries:
// any text on more than a tenth of the lines survives) and the next follows
// their runs only; a bullet takes more than a tenth of the lines at any
// position, so the answer is still the sorted statistics'. That next pass
// also counts the following position for each way this one may turn out.
// A first pass that decides its position at once takes a vote on the
// following position for each way this one may turn out (but for words,
// which are seldom bullets): when the vote shows that no text, number or
// letter can be on nine tenths of those lines, the following position has
// no type, and its pass is saved.

#include "ByteLines.h"
#include "SortedTokensUnit.h"
#include "TextUnits.h"
#include "TokensUnit.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

// A list pattern whose bulleted texts are bytes in the text's encoding.
struct TByteListElement {
  TListType ListType = ltNone;
  QByteArray Text;
};
using TByteListPattern = std::array<TByteListElement, 5>;

struct TByteListDetection {
  bool Detected = false;
  TByteListPattern Pattern;
  TListType Dominant = ltNone;
};

template <class View>
class TListDetectorOf final : public TSink<View> {
  using Unit = TextUnits::TUnitOf<View>;
  using TText = TextUnits::TText<Unit>;
  // What is written for each line: without calls into Qt.
  using TScratch = std::basic_string<Unit>;
  static constexpr bool Bytes = sizeof(Unit) == 1;
  using TElement = std::conditional_t<Bytes, TByteListElement, TListPatternElement>;
  using TPattern = std::array<TElement, 5>;

public:
  using TDetection = std::conditional_t<Bytes, TByteListDetection, TListDetection>;

  // While a position's first pass meets at most maxGroups texts (but for
  // letter case), it follows all of them and decides the position at once;
  // with more, two more passes find the frequent ones and follow them.
  explicit TListDetectorOf(qsizetype maxGroups = 1 << 14);
  // Whether the next pass over the lines is needed; while it is, feed every
  // line once more, Finish, then EndPass.
  bool NeedsPass() const { return position_ < 5; }
  void Line(View line) override;
  void Finish() override {}
  // Decides what the pass allows. On bytes, the encoding orders texts that
  // tie; the first pass may be the one that finds it out.
  void EndPass(TByteEncoding encoding = TByteEncoding::Utf8);
  // Valid once no pass is needed.
  TDetection Result() const;

private:
  struct TCandidate {  // a text of the Misra-Gries summary
    TText text;
    qint64 weight = 0;
  };
  // What a first pass of a position gathers.
  struct TCounts {
    qint64 lines = 0, numbers = 0, letters = 0;
    std::vector<TCandidate> candidates;
    void Tally(View token);
    void Count(View token);  // Tally and the summary
  };
  struct TGroup {  // the texts equal but for letter case
    TText folded;
    TText current;  // the text of the run in progress
    qint64 run = 0, longest = 0;
    TText longestText;  // of the last run in line order that is longest
    qint32 ahead = -1;  // its vote in aheads_
  };
  // The vote on the following position over the lines whose token here is
  // a number, a letter, or one text (not a word): the lines counted as that
  // position's pass counts them, and a majority vote (Boyer-Moore) over
  // the hashes of their folded texts, which bounds the count of every text
  // (texts of one hash only count together).
  struct TAhead {
    TText text;          // a bullet's text; empty for numbers and letters
    bool mixed = false;  // the group's lines hold other texts than text too
    TCounts counts;      // without candidates
    qint64 voters = 0;   // the lines with a token there
    quint64 candidate = 0;
    qint64 weight = 0;
    void Take(View token, quint64 foldedHash);
    bool RulesOutAType() const;
  };
  // The following pass of a position also does the first pass of the next
  // one for each way the position may turn out: that saves a pass.
  struct TOutcome {
    TElement element;
    TCounts next;
  };
  enum class TPhase {
    All,     // count, and follow every text while there are few
    Sketch,  // count, and keep the texts that may be frequent
    Follow,  // follow the texts that may be frequent
  };

  bool InPattern(View line, qsizetype& pos) const;
  static void Extend(TGroup& group, View token);
  void Follow(View token);
  // Returns the group the token extends, or -1 when the table is full.
  qsizetype FollowAll(View token);
  void VoteAhead(View token, TTokenKind kind, qsizetype group, View line, qsizetype pos);
  bool NextRuledOut(TListType type, const TText& bullet, qsizetype group) const;
  void BeginFollowing();
  void Decide();

  TByteEncoding encoding_ = TByteEncoding::Utf8;
  int position_ = 0;  // the position being decided, 0..4; 5: done
  TPhase phase_ = TPhase::All;
  TCounts counts_;
  std::vector<TGroup> groups_;
  std::vector<TOutcome> outcomes_;
  TPattern pattern_;
  TScratch folded_;
  // Phase All: groups_ indexed by open addressing on the folded text's hash.
  void Grow();
  const qsizetype maxGroups_;
  const size_t maxSlots_;
  std::vector<qint32> slots_;
  std::vector<quint64> hashes_;
  bool tooMany_ = false;
  // Phase All below the last position: [0] numbers, [1] letters, then one
  // for each of the first few texts of a group.
  std::vector<TAhead> aheads_;
};

using TStreamListDetector = TListDetectorOf<QByteArrayView>;

extern template class TListDetectorOf<QByteArrayView>;
extern template class TListDetectorOf<QStringView>;
