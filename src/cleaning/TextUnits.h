#pragma once
// The engine's rules read a text as units: the editor's lines as UTF-16
// (char16_t), the filter's as bytes of UTF-8 or Latin-1 (char). Both keep
// ASCII as it is and put every other character in units of 0x80 and above,
// and the rules look at ASCII only, so each is written once for both. The
// character classes are ASCII: letters A-Z a-z, digits 0-9, space 0x20;
// everything else (tabs, code 0x80 and above) is "other".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <limits>
#include <string_view>
#include <type_traits>

namespace TextUnits {

template <class Unit>
using TView = std::basic_string_view<Unit>;
// The text type that holds units: QString for UTF-16, QByteArray for bytes.
template <class Unit>
using TText = std::conditional_t<sizeof(Unit) == 1, QByteArray, QString>;

inline std::u16string_view Units(QStringView text) { return {text.utf16(), size_t(text.size())}; }
inline std::string_view Units(QByteArrayView text) { return {text.data(), size_t(text.size())}; }
inline QStringView ViewOf(std::u16string_view units) { return QStringView(units.data(), qsizetype(units.size())); }
inline QByteArrayView ViewOf(std::string_view units) { return QByteArrayView(units.data(), qsizetype(units.size())); }
// The units of a Qt view type.
template <class QtView>
using TUnitOf = typename decltype(Units(QtView()))::value_type;

// Without the spaces at its end.
template <class Unit>
TView<Unit> WithoutTrailingSpaces(TView<Unit> text) {
  while (!text.empty() && text.back() == Unit(' '))
    text.remove_suffix(1);
  return text;
}

// Equal units. Tokens are short, where a loop beats a call to memcmp.
template <class Unit>
bool Equal(TView<Unit> a, TView<Unit> b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

template <class Unit>
unsigned Code(Unit c) {
  return std::make_unsigned_t<Unit>(c);
}

enum class TClass : quint8 { Space, Letter, Digit, Other };

inline constexpr std::array<TClass, 128> AsciiClasses = [] {
  std::array<TClass, 128> classes{};
  for (unsigned c = 0; c < 128; ++c)
    classes[c] = c == ' '                                         ? TClass::Space
                 : (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? TClass::Letter
                 : c >= '0' && c <= '9'                          ? TClass::Digit
                                                                 : TClass::Other;
  return classes;
}();

template <class Unit>
TClass ClassOf(Unit c) {
  return Code(c) < 128 ? AsciiClasses[Code(c)] : TClass::Other;
}

// a-z as A-Z; every other unit as it is.
template <class Unit>
Unit FoldCase(Unit c) {
  return c >= Unit('a') && c <= Unit('z') ? Unit(c - ('a' - 'A')) : c;
}

// The order of list detection: units compared with ASCII letters folded to
// upper case; negative, zero or positive. On bytes of UTF-8 this is the
// order of the UTF-16 units only among ASCII.
template <class Unit>
int CompareIgnoringCase(TView<Unit> a, TView<Unit> b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned x = Code(FoldCase(a[i])), y = Code(FoldCase(b[i]));
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A run of ASCII digits whose value fits a signed 32-bit integer.
template <class Unit>
bool IsInt32(TView<Unit> text) {
  if (text.empty())
    return false;
  qint64 value = 0;
  for (Unit c : text) {
    if (ClassOf(c) != TClass::Digit)
      return false;
    value = value * 10 + (Code(c) - '0');
    if (value > std::numeric_limits<qint32>::max())
      return false;
  }
  return true;
}

// Exactly one ASCII letter.
template <class Unit>
bool IsLetter(TView<Unit> text) {
  return text.size() == 1 && ClassOf(text[0]) == TClass::Letter;
}

// The token kinds of TTokenKind that a scan gives.
enum class TScanKind : quint8 { Word = 0, Letter = 1, Number = 2, Other = 3 };

// Cuts the next token off text starting at pos (leading spaces skipped): a
// run of letters, of digits or of other units. Advances pos past it; only
// spaces left gives an empty Other token. spaceAfter: a space or the text's
// end follows it.
template <class Unit>
TView<Unit> ScanToken(TView<Unit> text, size_t& pos, TScanKind& kind, bool& spaceAfter) {
  const size_t size = text.size();
  while (pos < size && text[pos] == Unit(' '))
    ++pos;
  const size_t start = pos;
  kind = TScanKind::Other;
  if (pos < size) {
    const TClass cls = ClassOf(text[pos]);
    ++pos;
    while (pos < size && ClassOf(text[pos]) == cls)
      ++pos;
    if (cls == TClass::Letter)
      kind = pos - start == 1 ? TScanKind::Letter : TScanKind::Word;
    else if (cls == TClass::Digit)
      kind = TScanKind::Number;
  }
  spaceAfter = pos == size || text[pos] == Unit(' ');
  return text.substr(start, pos - start);
}

}  // namespace TextUnits
