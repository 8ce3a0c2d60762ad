#pragma once
// The stripping operations on the units of a text (TextUnits.h), written
// once for the editor and the filter. StripChain.cpp applies them to lines
// as they come by, from the editor's list or the filter's input.

#include "TextUnits.h"

#include <bit>
#include <cstring>

namespace StripRules {

using namespace TextUnits;

// Empty or spaces only.
template <class Unit>
bool IsBlank(TView<Unit> line) {
  for (Unit c : line)
    if (c != Unit(' '))
      return false;
  return true;
}

// Deleting the first character while the line, spaces ignored, starts with
// ">" ends just after the last ">" of the run of spaces and ">" at the
// start: how much of the line that deletes.
template <class Unit>
size_t LeadingGTsCut(TView<Unit> line) {
  size_t cut = 0;
  for (size_t i = 0; i < line.size() && (line[i] == Unit(' ') || line[i] == Unit('>')); ++i)
    if (line[i] == Unit('>'))
      cut = i + 1;
  return cut;
}

template <class Unit>
size_t LeadingSpacesCut(TView<Unit> line) {
  size_t cut = 0;
  while (cut < line.size() && line[cut] == Unit(' '))
    ++cut;
  return cut;
}

// Where the line ends without its trailing spaces and tabs.
template <class Unit>
size_t TrailingBlanksEnd(TView<Unit> line) {
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == Unit(' ') || line[end - 1] == Unit('\t')))
    --end;
  return end;
}

// The index of the second space of the first two in a row, or npos. Bytes
// go eight at a time (seven further on each turn, so that pairs that
// straddle two loads are seen): most lines hold no such pair.
template <class Unit>
size_t DoubleSpaceAt(TView<Unit> text) {
  if (text.size() < 2)
    return TView<Unit>::npos;
  size_t i = 1;
  if constexpr (sizeof(Unit) == 1 && std::endian::native == std::endian::little) {
    constexpr quint64 Lows = 0x7F7F7F7F7F7F7F7FULL, Spaces = 0x2020202020202020ULL;
    size_t at = 0;
    for (; text.size() - at >= 8; at += 7) {
      quint64 x;
      std::memcpy(&x, text.data() + at, 8);
      x ^= Spaces;
      const quint64 zero = ~(((x & Lows) + Lows) | x | Lows);  // 0x80 exactly where a space was
      if (const quint64 pair = zero & (zero >> 8))
        return at + size_t(std::countr_zero(pair) / 8) + 1;
    }
    i = at == 0 ? 1 : at;
  }
  for (; i < text.size(); ++i)
    if (text[i] == Unit(' ') && text[i - 1] == Unit(' '))
      return i;
  return TView<Unit>::npos;
}

// Copies text to out with every run of spaces cut to its first space, and
// returns the length written; out may be text's own start, since the result
// is never longer. from is where the first run's second space is.
template <class Unit>
size_t CompactDoubleSpaces(TView<Unit> text, size_t from, Unit* out) {
  Unit* const begin = out;
  for (size_t at = from; at != TView<Unit>::npos; at = DoubleSpaceAt(text)) {
    std::memmove(out, text.data(), at * sizeof(Unit));
    out += at;
    while (at < text.size() && text[at] == Unit(' '))
      ++at;
    text.remove_prefix(at);
  }
  std::memmove(out, text.data(), text.size() * sizeof(Unit));
  return size_t(out - begin) + text.size();
}

// Deleting the first CR LF again and again, with a space in its place when
// it is neither at the text's start nor among its last two characters and
// no space stands on either side of it, in one pass over a text that may
// come in pieces. The output so far never holds a CR LF, so the first CR LF
// of the whole text is either a CR ending the output followed by an LF, or
// further on. A deletion can join a CR before it with an LF after it into a
// new CR LF, which the next turn then finds first. The output never
// overtakes the input: a space goes in only where two characters came out.
//
// text[0, out) is the output so far, text[out, size) the input not taken
// yet, which the pass takes in place. Short of the end (final unset) it
// stops at a CR LF fewer than two characters follow, whose space it cannot
// decide yet. Returns where it stopped.
template <class Unit>
size_t StripBreaksPass(Unit* text, size_t& out, size_t size, bool final) {
  size_t next = out;
  while (next < size) {
    if (out == 0 || text[out - 1] != Unit('\r') || text[next] != Unit('\n')) {
      // Up to the next LF the characters only move.
      const Unit* const lf = std::char_traits<Unit>::find(text + next + 1, size - next - 1, Unit('\n'));
      const size_t stretch = (lf ? size_t(lf - text) : size) - next;
      std::memmove(text + out, text + next, stretch * sizeof(Unit));
      out += stretch;
      next += stretch;
      continue;
    }
    if (!final && size - next - 1 < 2)
      break;
    --out;
    ++next;
    if (out != 0 && size - next >= 2 && text[out - 1] != Unit(' ') && text[next] != Unit(' '))
      text[out++] = Unit(' ');
  }
  return next;
}

// The pass over a text that comes in pieces (the lines of a scope, each
// followed by its CR LF), keeping only the output and the few characters
// it cannot decide yet.
template <class Unit>
class TBreakStripper {
public:
  void Put(TView<Unit> piece) {
    if (piece.empty())
      return;
    const size_t before = size_t(text_.size());
    text_.resize(qsizetype(before + piece.size()));
    std::memcpy(Data() + before, piece.data(), piece.size() * sizeof(Unit));
    Pass(false);
  }
  // The output of everything put; the stripper is empty after.
  TText<Unit> Finish() {
    Pass(true);
    return std::move(text_);
  }

private:
  Unit* Data() { return reinterpret_cast<Unit*>(text_.data()); }
  void Pass(bool final) {
    const size_t size = size_t(text_.size());
    if (size == 0)
      return;
    Unit* const text = Data();
    const size_t next = StripBreaksPass(text, out_, size, final);
    std::memmove(text + out_, text + next, (size - next) * sizeof(Unit));
    text_.resize(qsizetype(out_ + size - next));
  }

  TText<Unit> text_;
  size_t out_ = 0;
};

}  // namespace StripRules
