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

TStreamReflow::TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                             const TStreamListAnswer& answer, TLineSink& next)
    : settings_(settings),
      pattern_(pattern),
      answer_(answer),
      next_(next),
      prefixWidth_(Utf16Width(settings.IndentPrefix, settings.Encoding)),
      bareprefix_(WithoutTrailingSpaces(settings.IndentPrefix).toByteArray()),
      firstLineIndent_(FirstLineIndent(true), ' '),
      hangingIndent_(std::clamp(answer.HangingIndent, 0, MaxListItemIndent), ' ') {
  separator_ = settings_.IndentPrefix;
  if (settings_.IndentParagraphs)
    separator_ += firstLineIndent_;
  if (settings_.LeadingBlankLine)
    Emit(QByteArrayView());
}

void TStreamReflow::Line(QByteArrayView line) {
  Guard(ContextName("Line"), Mode::Propagate, [&] {
    if (StripRules::IsBlank(StripRules::Units(line))) {
      Take(QByteArrayView(), 0, kBlankLine, false);
      return;
    }
    qsizetype pos = 0;
    if (pattern_[0].ListType != ltNone && LineBullet(line, pattern_, pos, bullet_)) {
      if (answer_.Accepted) {
        // Padded in one step: the spaces go after the bullet's last space.
        const qsizetype width = Utf16Width(bullet_, settings_.Encoding);
        if (width < answer_.PadWidth) {
          const qsizetype lastSpace = bullet_.lastIndexOf(' ');
          bullet_.insert(lastSpace < 0 ? bullet_.size() : lastSpace + 1, answer_.PadWidth - width, ' ');
        }
        Take(bullet_, Utf16Width(bullet_, settings_.Encoding), kBullet, false);
      } else if (bullet_.endsWith(' ')) {
        const QByteArrayView word = WithoutTrailingSpaces(bullet_);
        Take(word, Utf16Width(word, settings_.Encoding), kWord, true);
      } else {
        // No space followed the bullet: it was the start of a word, and a
        // line break must not fall inside that word.
        const char* const wordEnd = FindSpace(line.data() + pos, line.data() + line.size());
        bullet_.append(line.data() + pos, wordEnd - (line.data() + pos));
        pos = wordEnd - line.data();
        Take(bullet_, Utf16Width(bullet_, settings_.Encoding), kWord, true);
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
      const QByteArrayView word(p, q - p);
      const qsizetype width = counted ? Utf16Width(word, TByteEncoding::Utf8) : word.size();
      // The wrap loop's commonest turn: the word fits on the line begun.
      if (!line_.empty() && lineWidth_ + width + 1 <= settings_.WrapWidth) {
        line_.appendWord(p, size_t(q - p), end);
        lineWidth_ += width + 1;
      } else {
        Take(word, width, kWord, true);
      }
      p = q;
    }
  });
}

void TStreamReflow::Finish() {
  Guard(ContextName("Finish"), Mode::Propagate, [&] {
    if (!line_.empty())
      Emit(Built());
    line_.clear();
    next_.Finish();
  });
}

void TStreamReflow::Append(QByteArrayView text, qsizetype textWidth, bool spaceAfter) {
  line_.append(text);
  lineWidth_ += textWidth;
  if (spaceAfter) {
    line_.push(' ');
    ++lineWidth_;
  }
}

void TStreamReflow::StartLine() {
  line_.clear();
  line_.append(settings_.IndentPrefix);
  lineWidth_ = prefixWidth_;
}

bool TStreamReflow::IsBarePrefix(QByteArrayView line) const { return SameBytes(WithoutTrailingSpaces(line), bareprefix_); }

void TStreamReflow::Emit(QByteArrayView line) {
  next_.Line(line);
  lastIsBlank_ = IsBarePrefix(line);
}

// No blank line at the very start or right after a blank line.
void TStreamReflow::FinishLine() {
  if (!lastIsBlank_ || !IsBarePrefix(Built()))
    Emit(Built());
}

// The wrap loop of ReflowUnit.cpp, one token at a time.
void TStreamReflow::Take(QByteArrayView text, qsizetype textWidth, TKind kind, bool spaceAfter) {
  const bool breakDue = lineWidth_ + textWidth + (spaceAfter ? 1 : 0) > settings_.WrapWidth ||
                        (settings_.PreserveBlankLines && kind == kBlankLine) ||
                        (answer_.Accepted && kind == kBullet);
  if (breakDue) {
    FinishLine();
    if (kind == kBlankLine) {
      line_.clear();
      lineWidth_ = 0;
      inList_ = false;
      if (settings_.PreserveBlankLines)
        Emit(separator_);
      return;
    }
    StartLine();
    if (kind == kBullet) {
      Append(text, textWidth, spaceAfter);
      inList_ = true;
      if (answer_.Accepted && answer_.BlankLineBetweenItems && !lastIsBlank_)
        Emit(settings_.IndentPrefix);
      return;
    }
    if (inList_) {
      line_.append(hangingIndent_);
      lineWidth_ += hangingIndent_.size();
    }
    Append(text, textWidth, spaceAfter);
    return;
  }
  if (line_.empty()) {
    StartLine();
    if (inList_ || settings_.IndentParagraphs) {
      const QByteArray& indent = inList_ ? hangingIndent_ : firstLineIndent_;
      line_.append(indent);
      lineWidth_ += indent.size();
    }
  }
  Append(text, textWidth, spaceAfter);
}
