/*
 * Normalises line breaks to CR LF and splits or joins the editor's lines. LoneBreaks counts breaks
 * through ForEachBreak, and CrLfBreaks uses that count twice: to return the text unchanged when it
 * is zero, and to size a TCrLfWriter exactly. TCrLfWriter writes through a raw pointer into a
 * string allocated ahead, and Reserve grows it first when needed. A CR that ends a piece is held
 * in pendingCr_ until the next Append or Finish shows whether an LF follows it.
 */
#include "TextModel.h"

#include <algorithm>

qsizetype LoneBreaks(QStringView text) {
  qsizetype lone = 0;
  // CR LF pairs are passed to the empty callback, so only lone CRs and lone LFs are counted.
  ForEachBreak(text, [](qsizetype) {}, [&](qsizetype) { ++lone; });
  return lone;
}

// Counts first, so that a text already in CR LF goes back untouched.
QString CrLfBreaks(const QString& text) {
  const qsizetype lone = LoneBreaks(text);
  if (lone == 0)
    return text;
  // Each lone break gains exactly one character, so "a\nb" (3) needs 3 + 1 = 4 for "a\r\nb".
  TCrLfWriter out(text.size() + lone);
  out.Append(text);
  std::vector<int> breaks;
  return out.Finish(breaks);
}

void TCrLfWriter::Append(QStringView piece) {
  // In the worst case every character is a lone break that becomes two, and a held CR adds its own
  // pair.
  Reserve(2 * piece.size() + 2 + 7);  // CopyUntilBreak may write 7 beyond
  const char16_t* const chars = piece.utf16();
  const qsizetype size = piece.size();
  qsizetype at = 0;
  if (pendingCr_) {
    pendingCr_ = false;
    WriteCrLf();
    // An LF that starts this piece completes the held CR, so it is skipped: "a\r" then "\nb" give
    // "a\r\nb" with one break.
    at = piece.startsWith(u'\n') ? 1 : 0;
  }
  while (at < size) {
    const qsizetype run = CopyUntilBreak(chars + at, size - at, reinterpret_cast<char16_t*>(out_));
    out_ += run;
    at += run;
    if (at == size)
      break;
    if (chars[at] == u'\r') {
      // What follows a CR at the piece's end is not known yet, so it is held rather than written.
      if (at + 1 == size) {
        pendingCr_ = true;
        break;
      }
      // A CR LF consumes both characters; a lone CR or LF consumes one; either way one CR LF is
      // written.
      if (chars[at + 1] == u'\n')
        ++at;
    }
    ++at;
    WriteCrLf();
  }
}

QString TCrLfWriter::Finish(std::vector<int>& breaks) {
  if (pendingCr_)
    WriteCrLf();
  // The string was allocated with room beyond what was written, and that uninitialised tail is cut
  // off here.
  text_.resize(out_ - text_.constData());
  breaks = std::move(breaks_);
  return std::move(text_);
}

// A file that grows while it is read, or a device without a size, may need
// more room than was taken at first.
void TCrLfWriter::Reserve(qsizetype needed) {
  const qsizetype used = out_ - text_.constData();
  if (text_.size() - used >= needed)
    return;
  // Doubling keeps repeated growth amortised while covering at least what this call needs.
  QString grown(std::max(2 * text_.size(), used + needed), Qt::Uninitialized);
  std::copy_n(text_.constData(), used, grown.data());
  text_.swap(grown);
  out_ = text_.data() + used;
}

QStringList SplitLines(QStringView text, TNul nul) {
  QStringList lines;
  ForEachLine(text, nul, [&](QStringView line) { lines << line.toString(); });
  return lines;
}

QString JoinLines(const QStringList& lines) {
  qsizetype size = 0;
  for (const QString& line : lines)
    size += line.size() + 2;
  QString text;
  text.reserve(size);
  for (const QString& line : lines) {
    text += line;
    text += CrLf;
  }
  return text;
}

bool FitsLatin1(QStringView text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}
