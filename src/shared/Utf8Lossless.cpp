/*
 * Converts between bytes and text without losing any byte. Decoding passes ASCII through and
 * checks each other lead byte with ValidSequence. A valid sequence becomes its code point, split
 * into a surrogate pair above U+FFFF; any other byte becomes KeptByteBase plus the byte. Encoding
 * reverses this: pairs are rejoined, U+DC80..U+DCFF become single bytes again, and everything else
 * goes through AppendUtf8.
 */
#include "Utf8Lossless.h"

#include "ExceptionUnit.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("Utf8Lossless.", name); }

constexpr char16_t KeptByteBase = 0xDC00;

// The length of the valid sequence at bytes[i] and its code point; 0 when
// the byte there does not start one (overlong forms and encoded surrogates
// included).
int ValidSequence(QByteArrayView bytes, qsizetype i, char32_t& code) {
  const auto lead = uchar(bytes[i]);
  int length = 0;
  char32_t least = 0;
  // The lead ranges leave out C0 and C1, which could only start overlong forms, and F5 and above.
  // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, length 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the bytes counts as invalid, so each of its bytes is kept
  // on its own.
  if (bytes.size() - i < length)
    return 0;
  for (int k = 1; k < length; ++k) {
    const auto next = uchar(bytes[i + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // least rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

void AppendUtf8(QByteArray& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

QString DecodeUtf8Lossless(QByteArrayView bytes) {
  return Guard(ContextName("DecodeUtf8Lossless"), Mode::Propagate, [&] {
    QString text;
    // Each byte yields at most one UTF-16 unit, since a four-byte sequence gives two, so the byte
    // count is an upper bound.
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
      const auto byte = uchar(bytes[i]);
      char32_t code = byte;
      const int length = byte < 0x80 ? 1 : ValidSequence(bytes, i, code);
      if (length == 0) {
        // Bytes below 0x80 never reach this line, so kept bytes always fall in U+DC80..U+DCFF.
        text += QChar(char16_t(KeptByteBase + byte));
        ++i;
        continue;
      }
      if (QChar::requiresSurrogates(code))
        text += QChar(QChar::highSurrogate(code)), text += QChar(QChar::lowSurrogate(code));
      else
        text += QChar(char16_t(code));
      i += length;
    }
    return text;
  });
}

QByteArray EncodeUtf8Lossless(QStringView text) {
  return Guard(ContextName("EncodeUtf8Lossless"), Mode::Propagate, [&] {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t unit = text[i].unicode();
      if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        AppendUtf8(out, QChar::surrogateToUcs4(unit, text[++i].unicode()));
      } else if (unit >= KeptByteBase + 0x80 && unit <= KeptByteBase + 0xFF) {
        out += char(unit - KeptByteBase);
      } else {
        AppendUtf8(out, QChar::isSurrogate(unit) ? char32_t(QChar::ReplacementCharacter) : char32_t(unit));
      }
    }
    return out;
  });
}
