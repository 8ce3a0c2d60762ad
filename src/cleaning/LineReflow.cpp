#include "LineReflow.h"

#include "ExceptionUnit.h"
#include "ListWrapUnit.h"
#include "ReflowUnit.h"
#include "StripRules.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

TContextName ContextName(const char* name) { return TContextName("TReflowLines.", name); }

using TextUnits::TView;

// As the token stream matches a bullet: numbers and letters by their kind.
template <class Element, class View>
bool Matches(const Element& element, View token, TTokenKind kind) {
  switch (element.ListType) {
    case ltBulleted:
      return TextUnits::Equal(TextUnits::Units(token), TextUnits::Units(View(element.Text)));
    case ltNumbered:
      return kind == tkNumber;
    case ltLettered:
      return kind == tkLetter;
    case ltNone:
      break;
  }
  return false;
}

// The first space from p on; bytes eight at a time.
template <class Unit>
const Unit* FindSpace(const Unit* p, const Unit* const end) {
  if constexpr (sizeof(Unit) == 1 && std::endian::native == std::endian::little) {
    constexpr quint64 Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
      quint64 x;
      std::memcpy(&x, p, 8);
      x ^= Ones * ' ';
      // The lowest flag is exact: a false one only follows a true one.
      if (const quint64 found = (x - Ones) & ~x & Highs)
        return p + std::countr_zero(found) / 8;
      p += 8;
    }
  }
  while (p < end && *p != Unit(' '))
    ++p;
  return p;
}

// Bits i set for the first n (at most 64) bytes from p: where p[i] is a
// space, and where it is a byte of 0x80 and above. The line goes on to
// p + available (at least n), which whole blocks may read up to.
struct TByteMasks {
  quint64 spaces = 0, high = 0;
};
TByteMasks ByteMasks(const char* p, qsizetype n, qsizetype available) {
  TByteMasks masks;
#ifdef __SSE2__
  if (available >= 16) {
    const __m128i space = _mm_set1_epi8(' ');
    for (qsizetype i = 0; i < n; i += 16) {
      const qsizetype at = std::min(i, available - 16);
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      masks.spaces |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, space)))) << at;
      masks.high |= quint64(unsigned(_mm_movemask_epi8(x))) << at;
    }
    if (n < 64) {
      const quint64 first = (quint64(1) << n) - 1;
      masks.spaces &= first;
      masks.high &= first;
    }
    return masks;
  }
#endif
  for (qsizetype i = 0; i < n; ++i) {
    masks.spaces |= quint64(p[i] == ' ') << i;
    masks.high |= quint64(uchar(p[i]) >= 0x80) << i;
  }
  return masks;
}

// The end of the longest run of whole words from p (not a space) that is at
// most room bytes long and has single spaces between its words; p when not
// even its first word fits. Most words of a re-flow go on their line this
// way, a run at a time. In UTF-8 a run stops before a character beyond
// ASCII, whose width is not its length.
const char* RunEnd(const char* p, const char* const end, qsizetype room, bool utf8) {
  const qsizetype limit = std::min<qsizetype>({room, end - p, 63});
  if (limit <= 0)
    return p;
  const TByteMasks masks = ByteMasks(p, std::min<qsizetype>(limit + 1, end - p), end - p);
  quint64 spaces = masks.spaces;
  if (limit == end - p)
    spaces |= quint64(1) << limit;  // the line's end ends a word too
  quint64 ends = spaces & ~(spaces << 1);
  if (const quint64 doubles = spaces & (spaces >> 1))
    ends &= ((doubles & -doubles) << 1) - 1;  // up to the first double space
  if (utf8 && masks.high)
    ends &= (masks.high & -masks.high) - 1;
  return ends ? p + (63 - std::countl_zero(ends)) : p;
}

// The bullet a line starts with under the pattern, its components joined
// with single spaces where the source had spaces (MarkListBullets); false
// when the line starts with none. pos is left after the bullet.
template <class View, class Pattern, class Text>
bool LineBullet(View line, const Pattern& pattern, qsizetype& pos, Text& bullet) {
  bullet.resize(0);
  qsizetype at = pos;
  for (const auto& element : pattern) {
    if (element.ListType == ltNone)
      break;
    TTokenKind kind;
    bool spaceAfter;
    const View token = ScanToken(line, at, kind, spaceAfter);
    if (token.isEmpty() || !Matches(element, token, kind))
      return false;
    bullet.append(TextUnits::Units(token));
    if (spaceAfter)
      bullet.push_back(TextUnits::TUnitOf<View>(' '));
  }
  if (bullet.empty())
    return false;
  pos = at;
  return true;
}

TWrapSettings<char> WrapSettings(const TStreamReflowSettings& settings, const TStreamListAnswer& answer) {
  TWrapSettings<char> wrap;
  wrap.WrapWidth = settings.WrapWidth;
  wrap.PreserveBlankLines = settings.PreserveBlankLines;
  wrap.IndentParagraphs = settings.IndentParagraphs;
  wrap.IndentPrefix = settings.IndentPrefix;
  wrap.PrefixWidth = Utf16Width(settings.IndentPrefix, settings.Encoding);
  wrap.FirstLineIndent = FirstLineIndent(true);
  wrap.LeadingBlankLine = settings.LeadingBlankLine;
  wrap.ListAccepted = answer.Accepted;
  wrap.BlankLineBetweenItems = answer.Accepted && answer.BlankLineBetweenItems;
  wrap.HangingIndent = answer.HangingIndent;
  return wrap;
}

}  // namespace

void TBulletWidth::Line(QByteArrayView line) {
  qsizetype pos = 0;
  if (!StripRules::IsBlank(StripRules::Units(line)) && LineBullet(line, pattern_, pos, bullet_))
    widest_ = std::max(widest_, Utf16Width(TextUnits::ViewOf(bullet_), encoding_));
}

template <class View>
TReflowLinesOf<View>::TReflowLinesOf(const TWrapSettings<Unit>& wrap, const TPattern& pattern, qsizetype padWidth,
                                     TByteEncoding encoding, TSink<View>& next)
    : pattern_(pattern), accepted_(wrap.ListAccepted), padWidth_(padWidth), encoding_(encoding), loop_(wrap, next) {}

template <class View>
qsizetype TReflowLinesOf<View>::Width(TView<Unit> text) const {
  if constexpr (sizeof(Unit) == 1)
    return Utf16Width(TextUnits::ViewOf(text), encoding_);
  return qsizetype(text.size());
}

template <class View>
void TReflowLinesOf<View>::Line(View line) {
  Guard(ContextName("Line"), Mode::Propagate, [&] {
    const TView<Unit> units = TextUnits::Units(line);
    if (StripRules::IsBlank(units)) {
      Take(TView<Unit>(), TWrapKind::BlankLine, false);
      return;
    }
    qsizetype pos = 0;
    if (pattern_[0].ListType != ltNone && LineBullet(line, pattern_, pos, bullet_)) {
      const TView<Unit> bullet = bullet_;
      if (accepted_) {
        // Padded in one step: the spaces go after the bullet's last space.
        const qsizetype width = Width(bullet);
        if (width < padWidth_) {
          const size_t lastSpace = bullet.rfind(Unit(' '));
          bullet_.insert(lastSpace == TView<Unit>::npos ? bullet_.size() : lastSpace + 1, size_t(padWidth_ - width),
                         Unit(' '));
        }
        Take(bullet_, TWrapKind::Bullet, false);
      } else if (bullet.back() == Unit(' ')) {
        Take(TextUnits::WithoutTrailingSpaces(bullet), TWrapKind::Word, true);
      } else {
        // No space followed the bullet: it was the start of a word, and a
        // line break must not fall inside that word.
        const Unit* const wordEnd = FindSpace(units.data() + pos, units.data() + units.size());
        bullet_.append(units.data() + pos, wordEnd);
        pos = wordEnd - units.data();
        Take(bullet_, TWrapKind::Word, true);
      }
    }
    // Concatenate joins every piece not followed by a space to the next, so
    // a word is a run of the line without spaces; spaces at the line's end
    // give an empty word, which stands for one space.
    const Unit* p = units.data() + pos;
    const Unit* const end = units.data() + units.size();
    while (p < end) {
      while (p < end && *p == Unit(' '))
        ++p;
      if constexpr (sizeof(Unit) == 1) {
        if (p < end) {
          if (const qsizetype room = loop_.Room(); room > 0) {
            const Unit* const runEnd = RunEnd(p, end, room, encoding_ == TByteEncoding::Utf8);
            if (runEnd > p) {
              loop_.AppendRun(TView<Unit>(p, size_t(runEnd - p)));
              p = runEnd;
              continue;
            }
          }
        }
      }
      const Unit* const q = FindSpace(p, end);
      const TView<Unit> word(p, size_t(q - p));
      const qsizetype width = Width(word);
      if (!loop_.Fits(word, width, end))
        loop_.Take(word, width, TWrapKind::Word, true);
      p = q;
    }
  });
}

template <class View>
void TReflowLinesOf<View>::Finish() {
  Guard(ContextName("Finish"), Mode::Propagate, [&] { loop_.Finish(); });
}

template class TReflowLinesOf<QByteArrayView>;
template class TReflowLinesOf<QStringView>;

TStreamReflow::TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                             const TStreamListAnswer& answer, TLineSink& next)
    : TReflowLinesOf(WrapSettings(settings, answer), pattern, answer.PadWidth, settings.Encoding, next) {}
