#include "StreamReflow.h"

#include "ExceptionUnit.h"
#include "ListWrapUnit.h"
#include "ReflowUnit.h"
#include "StripRules.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

TContextName ContextName(const char* name) { return TContextName("TStreamReflow.", name); }

// As the token stream matches a bullet: numbers and letters by their kind.
bool Matches(const TByteListElement& element, QByteArrayView token, TTokenKind kind) {
  switch (element.ListType) {
    case ltBulleted:
      return SameBytes(token, element.Text);
    case ltNumbered:
      return kind == tkNumber;
    case ltLettered:
      return kind == tkLetter;
    case ltNone:
      break;
  }
  return false;
}

// The first space from p on, eight bytes at a time.
const char* FindSpace(const char* p, const char* const end) {
  constexpr quint64 Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
  if constexpr (std::endian::native == std::endian::little) {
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
  while (p < end && *p != ' ')
    ++p;
  return p;
}

QByteArrayView WithoutTrailingSpaces(QByteArrayView s) {
  qsizetype end = s.size();
  while (end > 0 && s[end - 1] == ' ')
    --end;
  return s.first(end);
}

}  // namespace

bool LineBullet(QByteArrayView line, const TByteListPattern& pattern, qsizetype& pos, QByteArray& bullet) {
  bullet.resize(0);
  qsizetype at = pos;
  for (const TByteListElement& element : pattern) {
    if (element.ListType == ltNone)
      break;
    TTokenKind kind;
    bool spaceAfter;
    const QByteArrayView token = ScanToken(line, at, kind, spaceAfter);
    if (token.isEmpty() || !Matches(element, token, kind))
      return false;
    bullet += token;
    if (spaceAfter)
      bullet += ' ';
  }
  if (bullet.isEmpty())
    return false;
  pos = at;
  return true;
}

void TBulletWidth::Line(QByteArrayView line) {
  qsizetype pos = 0;
  if (!StripRules::IsBlank(StripRules::Units(line)) && LineBullet(line, pattern_, pos, bullet_))
    widest_ = std::max(widest_, Utf16Width(bullet_, encoding_));
}

namespace {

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

TStreamReflow::TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                             const TStreamListAnswer& answer, TLineSink& next)
    : settings_(settings), pattern_(pattern), answer_(answer), loop_(WrapSettings(settings, answer), next) {}

void TStreamReflow::Line(QByteArrayView line) {
  Guard(ContextName("Line"), Mode::Propagate, [&] {
    if (StripRules::IsBlank(StripRules::Units(line))) {
      Take(QByteArrayView(), TWrapKind::BlankLine, false);
      return;
    }
    qsizetype pos = 0;
    if (pattern_[0].ListType != ltNone && LineBullet(line, pattern_, pos, bullet_)) {
      if (answer_.Accepted) {
        // Padded in one step: the spaces go after the bullet's last space.
        const qsizetype width = Width(bullet_);
        if (width < answer_.PadWidth) {
          const qsizetype lastSpace = bullet_.lastIndexOf(' ');
          bullet_.insert(lastSpace < 0 ? bullet_.size() : lastSpace + 1, answer_.PadWidth - width, ' ');
        }
        Take(bullet_, TWrapKind::Bullet, false);
      } else if (bullet_.endsWith(' ')) {
        Take(WithoutTrailingSpaces(bullet_), TWrapKind::Word, true);
      } else {
        // No space followed the bullet: it was the start of a word, and a
        // line break must not fall inside that word.
        const char* const wordEnd = FindSpace(line.data() + pos, line.data() + line.size());
        bullet_.append(line.data() + pos, wordEnd - (line.data() + pos));
        pos = wordEnd - line.data();
        Take(bullet_, TWrapKind::Word, true);
      }
    }
    // Concatenate joins every piece not followed by a space to the next, so
    // a word is a run of the line without spaces; spaces at the line's end
    // give an empty word, which stands for one space.
    const char* p = line.data() + pos;
    const char* const end = line.data() + line.size();
    // Most lines are ASCII, where a word is as wide as it is long.
    const bool counted = settings_.Encoding == TByteEncoding::Utf8 && !IsAscii(line.sliced(pos));
    while (p < end) {
      while (p < end && *p == ' ')
        ++p;
      const char* const q = FindSpace(p, end);
      const std::string_view word(p, size_t(q - p));
      const qsizetype width = counted ? Width(TextUnits::ViewOf(word)) : qsizetype(word.size());
      if (!loop_.Fits(word, width, end))
        loop_.Take(word, width, TWrapKind::Word, true);
      p = q;
    }
  });
}

void TStreamReflow::Finish() {
  Guard(ContextName("Finish"), Mode::Propagate, [&] { loop_.Finish(); });
}
