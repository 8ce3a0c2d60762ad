#pragma once
// Finding the line-break characters of a text: most of a text has none, so
// where the processor has SSE2 eight characters at a time are tested and
// passed over together.

#include "Sse2.h"

#include <QStringView>

#include <bit>

#ifdef QS_SSE2
// Two mask bits for each of eight characters that is a CR or an LF.
inline unsigned BreakMask(__m128i chars) {
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lf))));
}

inline __m128i EightChars(const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// Calls found(i) for each i, ascending, where text[i] is a CR or an LF.
template <class Found>
void ForEachBreakChar(QStringView text, Found found) {
  const char16_t* const p = text.utf16();
  const qsizetype n = text.size();
  qsizetype i = 0;
#ifdef QS_SSE2
  for (; i + 8 <= n; i += 8) {
    unsigned mask = BreakMask(EightChars(p + i));
    while (mask != 0) {
      const int bit = std::countr_zero(mask);
      found(i + bit / 2);
      mask &= ~(3u << bit);
    }
  }
#endif
  for (; i < n; ++i)
    if (p[i] == u'\r' || p[i] == u'\n')
      found(i);
}

// Copies from[0, n) to `to` as far as the first CR or LF and returns how many
// characters come before it (n when none does). May write up to seven
// characters more than it copies: `to` must have room for n + 7.
inline qsizetype CopyUntilBreak(const char16_t* from, qsizetype n, char16_t* to) {
  qsizetype i = 0;
#ifdef QS_SSE2
  for (; i + 8 <= n; i += 8) {
    const __m128i chars = EightChars(from + i);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), chars);
    if (const unsigned mask = BreakMask(chars); mask != 0)
      return i + std::countr_zero(mask) / 2;
  }
#endif
  for (; i < n && from[i] != u'\r' && from[i] != u'\n'; ++i)
    to[i] = from[i];
  return i;
}
