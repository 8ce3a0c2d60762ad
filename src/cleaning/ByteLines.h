#pragma once
// The cleaning engine on the bytes of a text, line by line, for the
// command-line filter: stages take one line at a time and never hold the
// whole text. UTF-8 and Latin-1 both keep ASCII as it is and put every
// other character in bytes of 0x80 and above, so the engine's character
// classes (letters, digits, the space; all else "other") read the same on
// either. Widths count what the editor's text counts: UTF-16 units.

#include "LineSink.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

using TLineSink = TSink<QByteArrayView>;

// Whether the bytes are UTF-8 (else Latin-1, one character per byte).
enum class TByteEncoding : bool { Latin1 = false, Utf8 = true };

// The width of well-formed bytes in UTF-16 units: a UTF-8 sequence of four
// bytes is two units, any shorter one is one; a Latin-1 byte is one.
// Inline: the re-flow counts words with it.
inline qsizetype Utf16Width(QByteArrayView bytes, TByteEncoding encoding) {
  if (encoding == TByteEncoding::Latin1)
    return bytes.size();
  qsizetype width = 0;
  for (char c : bytes) {
    const uchar u = uchar(c);
    width += (u & 0xC0) != 0x80;  // continuation bytes add nothing
    width += u >= 0xF0;           // beyond the BMP: a surrogate pair
  }
  return width;
}

// Whether the bytes are well-formed UTF-8 as the editor's decoder judges
// them: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(QByteArrayView bytes);

// Equal bytes; inline, for the short texts compared once per line.
inline bool SameBytes(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && (a.isEmpty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0));
}
