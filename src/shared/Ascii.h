#pragma once
// The character classes every part of the programs uses: letters are A-Z
// and a-z, digits 0-9; every other character, those above 127 included, is
// neither. And the printable display names of the byte values 0..255
// ("<TAB>", "<#14>", "A").
#include <QChar>
#include <QString>

inline bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
inline bool IsAsciiUpper(QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; }
inline bool IsAsciiLower(QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; }
inline bool IsAsciiLetter(QChar c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
// a-z as A-Z; every other character as it is.
inline char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

const QString& AsciiName(int code);
