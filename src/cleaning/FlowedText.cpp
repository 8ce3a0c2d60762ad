/*
 * Implements the two flowed-text line stages. TFlowedJoin gathers lines that end in a soft space
 * into one paragraph and hands each finished paragraph on through Flush. TFlowedWriter rebuilds
 * each line with normalised quote marks, trimmed trailing spaces and stuffing before handing it
 * on. Each stage reuses one line buffer and passes Finish down to the next sink after its own
 * pending output.
 */
#include "FlowedText.h"

#include "ExceptionUnit.h"
#include "TextUnits.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("FlowedText.", name); }

constexpr QByteArrayView SignatureSeparator("-- ");

QByteArrayView WithoutTrailingSpaces(QByteArrayView s) {
  return TextUnits::ViewOf(TextUnits::WithoutTrailingSpaces(TextUnits::Units(s)));
}

// depth ">"s, then the content after one space unless it is empty.
void QuotedLine(QByteArray& line, int depth, QByteArrayView content) {
  line.fill('>', depth);
  if (depth > 0 && !content.isEmpty())
    line += ' ';
  line += content;
}

}  // namespace

void TFlowedJoin::Line(QByteArrayView line) {
  Guard(ContextName("TFlowedJoin.Line"), Mode::Propagate, [&] {
    int depth = 0;
    while (depth < line.size() && line[depth] == '>')
      ++depth;
    QByteArrayView content = line.sliced(depth);
    if (content.startsWith(' '))
      content = content.sliced(1);
    const bool separator = SameBytes(content, SignatureSeparator);
    // A change of depth or a separator ends the open paragraph before this line starts one, so ">
    // a " followed by ">> b" comes out as "> a " and ">> b".
    if (pending_ && (depth != depth_ || separator))
      Flush();
    if (!pending_) {
      pending_ = true;
      depth_ = depth;
    }
    // The soft space stays in the text, so "a " followed by "b" joins to "a b".
    text_ += content;
    if (separator || !content.endsWith(' '))
      Flush();
  });
}

void TFlowedJoin::Finish() {
  Guard(ContextName("TFlowedJoin.Finish"), Mode::Propagate, [&] {
    if (pending_)
      Flush();
    next_.Finish();
  });
}

void TFlowedJoin::Flush() {
  QuotedLine(line_, depth_, text_);
  next_.Line(line_);
  text_.clear();
  pending_ = false;
}

void TFlowedWriter::Line(QByteArrayView line) {
  Guard(ContextName("TFlowedWriter.Line"), Mode::Propagate, [&] { Write(line, ParseQuotePrefix(line), false); });
}

void TFlowedWriter::Write(QByteArrayView line, const TQuotePrefix& prefix, bool soft) {
  Guard(ContextName("TFlowedWriter.Write"), Mode::Propagate, [&] {
    const QByteArrayView content = line.sliced(prefix.ContentStart);
    if (SameBytes(content, SignatureSeparator)) {
      QuotedLine(line_, prefix.Depth, content);
    } else {
      const QByteArrayView text = WithoutTrailingSpaces(content);
      QuotedLine(line_, prefix.Depth, text);
      // "--" with a soft space would read as a signature separator.
      if (soft && !text.isEmpty() && !SameBytes(text, "--"))
        line_ += ' ';
      // Stuffing is checked on the finished line, so unquoted content "From here" goes out as "
      // From here".
      if (prefix.Depth == 0 && (line_.startsWith(' ') || line_.startsWith('>') || line_.startsWith("From ")))
        line_.prepend(' ');
    }
    next_.Line(line_);
  });
}

void TFlowedWriter::Finish() {
  Guard(ContextName("TFlowedWriter.Finish"), Mode::Propagate, [&] { next_.Finish(); });
}
