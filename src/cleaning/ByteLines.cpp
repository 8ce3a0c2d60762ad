/*
 * Checks whether bytes are well-formed UTF-8. Runs of ASCII are skipped eight bytes at a time.
 * Each lead byte then sets the length of its sequence and a narrowed range for the second byte,
 * and every later byte of the sequence must be a continuation byte.
 */
#include "ByteLines.h"

bool IsUtf8(QByteArrayView bytes) {
  const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
  const uchar* const end = p + bytes.size();
  while (p < end) {
    if (end - p >= 8) {  // runs of ASCII eight bytes at a time
      quint64 x;
      std::memcpy(&x, p, 8);
      if (!(x & 0x8080808080808080ULL)) {
        p += 8;
        continue;
      }
    }
    const uchar c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length;
    // For example, E0 9F 80 fails because 0x9F is below the 0xA0 that E0 allows.
    uchar low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
      length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0)
        low = 0xA0;  // overlong
      else if (c == 0xED)
        high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0)
        low = 0x90;  // overlong
      else if (c == 0xF4)
        high = 0x8F;  // beyond U+10FFFF
    } else
      return false;
    // A sequence cut short by the end of the bytes fails here, before any byte past the end is
    // read.
    if (end - p < length || p[1] < low || p[1] > high)
      return false;
    for (int i = 2; i < length; ++i)
      if ((p[i] & 0xC0) != 0x80)
        return false;
    p += length;
  }
  return true;
}
