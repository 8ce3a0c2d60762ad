#pragma once
// List detection over lines that come by in passes, in memory that does not
// grow with the text. DetectList (SortedTokensUnit.h) keeps every line's
// first five tokens; here each line position is decided from passes over
// the same lines. A pass counts the lines with their numbers and letters
// and follows the runs of every text in the sorted order, while the texts
// are few (a table of fixed size). When they are more, a pass keeps only
// the texts that could be frequent (Misra-Gries: any text on more than a
// tenth of the lines survives) and the next follows their runs only; a
// bullet takes more than a tenth of the lines at any position, so the
// answer is still DetectList's. That next pass also counts the following
// position for each way this one may turn out.

#include "ByteLines.h"
#include "TokensUnit.h"

#include <array>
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

class TStreamListDetector final : public TLineSink {
public:
  // While a position's first pass meets at most maxGroups texts (but for
  // letter case), it follows all of them and decides the position at once;
  // with more, two more passes find the frequent ones and follow them.
  explicit TStreamListDetector(qsizetype maxGroups = 1 << 14);
  // Whether the next pass over the lines is needed; while it is, feed every
  // line once more, Finish, then EndPass.
  bool NeedsPass() const { return position_ < 5; }
  void Line(QByteArrayView line) override;
  void Finish() override {}
  // Decides what the pass allows. The encoding orders texts that tie; the
  // first pass may be the one that finds it out.
  void EndPass(TByteEncoding encoding);
  // Valid once no pass is needed.
  TByteListDetection Result() const;

private:
  struct TCandidate {  // a text of the Misra-Gries summary
    QByteArray text;
    qint64 weight = 0;
  };
  // What a first pass of a position gathers.
  struct TCounts {
    qint64 lines = 0, numbers = 0, letters = 0;
    std::vector<TCandidate> candidates;
    void Tally(QByteArrayView token);
    void Count(QByteArrayView token);  // Tally and the summary
  };
  struct TGroup {  // the texts equal but for letter case
    QByteArray folded;
    QByteArray current;  // the text of the run in progress
    qint64 run = 0, longest = 0;
    QByteArray longestText;  // of the last run in line order that is longest
  };
  // The following pass of a position also does the first pass of the next
  // one for each way the position may turn out: that saves a pass.
  struct TOutcome {
    TByteListElement element;
    TCounts next;
  };
  enum class TPhase {
    All,     // count, and follow every text while there are few
    Sketch,  // count, and keep the texts that may be frequent
    Follow,  // follow the texts that may be frequent
  };

  bool InPattern(QByteArrayView line, qsizetype& pos) const;
  static void Extend(TGroup& group, QByteArrayView token);
  void Follow(QByteArrayView token);
  void FollowAll(QByteArrayView token);
  void BeginFollowing();
  void Decide();

  TByteEncoding encoding_ = TByteEncoding::Utf8;
  int position_ = 0;  // the position being decided, 0..4; 5: done
  TPhase phase_ = TPhase::All;
  TCounts counts_;
  std::vector<TGroup> groups_;
  std::vector<TOutcome> outcomes_;
  TByteListPattern pattern_;
  QByteArray folded_;
  // Phase All: groups_ indexed by open addressing on the folded text's hash.
  const qsizetype maxGroups_;
  std::vector<qint32> slots_;
  std::vector<quint64> hashes_;
  bool tooMany_ = false;
};
