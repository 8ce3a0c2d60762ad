#pragma once
// Finding the line-break characters of a text: most of a text has none, so
// where the processor has SSE2 eight characters at a time are tested and
// passed over together; elsewhere one at a time, with the same results.

#include <QStringView>

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QS_BREAK_SCAN_SSE2 1
#endif

// Calls found(i) for each i, ascending, where text[i] is a CR or an LF.
template <class Found>
void ForEachBreakChar(QStringView text, Found found) {
  const char16_t* const p = text.utf16();
  const qsizetype n = text.size();
  qsizetype i = 0;
#ifdef QS_BREAK_SCAN_SSE2
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  for (; i + 8 <= n; i += 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Two mask bits for each character.
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lf))));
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
