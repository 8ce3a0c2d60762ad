#pragma once
// The re-flow that keeps quote levels apart: a reply quoting a reply keeps
// each level behind its own prefix instead of running into the next.
//
// The quote depth of a line is the number of ">" in its leading quote run,
// which starts at the first character and may have spaces between the ">"s:
// "> >", ">>" and "> > " are all depth 2. The line's content follows the
// last ">" of the run and one space after it, if there is one.
//
// The scope is cut into blocks of consecutive lines of equal depth; a change
// of depth is always a hard break. Inside a block:
// - A line whose content is empty or spaces only (">", "> ", ">>", an
//   empty unquoted line) is a blank line. Between two paragraphs of a block it is a
//   paragraph break, kept when "preserve blank lines" is on and merged away
//   when it is off, as the Word Wrap panel treats blank lines. Next to a
//   change of depth, a kept line or the signature it always stays, one for
//   a run, so a quote never runs into the reply beneath it.
// - A line that is not prose keeps its content as it is, behind the
//   normalised prefix, and ends the paragraph before it: content that starts
//   with four spaces or a tab (code, a table), or content without a space
//   that is wider than the width (a URL). So does a quoted signature: from a
//   line whose content is exactly "-- " to the end of its block.
// - The signature, from a line that is exactly "-- " to the end of the
//   scope, is kept as it is.
// Everything else is prose: the runs of prose between kept lines are
// re-flowed as the Word Wrap panel does (Reflow, with its paragraphs, blank
// lines, first-line indents and the list question, asked once for each run
// in which a list is detected), to the width less the prefix, and each line
// is written back behind the normalised prefix: depth ">"s and one space
// (">> text"), or ">>" alone for a blank line. Re-flowed lines carry no
// trailing spaces, so they are never taken for format=flowed soft breaks.

#include "ReflowUnit.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

struct TQuotePrefix {
  int Depth = 0;
  qsizetype ContentStart = 0;  // where the content starts in the line
};

// The quote run at the start of the line (none when it does not start with
// ">"), on characters or on the bytes of UTF-8 or Latin-1 text.
TQuotePrefix ParseQuotePrefix(QStringView line);
TQuotePrefix ParseQuotePrefix(QByteArrayView line);

// The normalised prefix of a depth: none for 0, else depth ">"s and a space.
QString QuotePrefix(int depth);

// The lines, and where a paragraph goes on in the next line: such a break
// is soft, every other one is hard (blank lines, kept lines, the signature,
// list items and every change of depth).
// Each line's quote depth and where its content starts are given too: a
// re-flowed line whose content starts with ">" would read as one level
// deeper.
struct TReflowedText {
  QStringList Lines;
  QList<bool> Soft;  // one for each line
  QList<TQuotePrefix> Prefixes;
};

// Re-flows the lines as the header says, with the Word Wrap panel's
// settings (IndentPrefix and LeadingBlankLine are not used): WrapWidth is
// the width of a whole line, prefix included (with a variable pitch the
// prefix counts as the widths of "x" it covers, rounded up); the content
// gets at least 10 however deep the quote. width and
// confirm as for Reflow, confirm asked once for each run of prose with a
// list. Linear in the size of the text. Raises as Reflow does.
TReflowedText QuoteReflow(const QStringList& lines, const TReflowSettings& settings, const TTextWidth& width,
                          const TListConfirm& confirm);

// The same re-flow on lines that come by one at a time: each line is
// handed to emit as soon as it is done (a run of prose when it ends), so
// only the run of prose being gathered is held. Raises as QuoteReflow does.
class TQuoteReflowLines {
public:
  using TEmit = std::function<void(const QString& line, bool soft, const TQuotePrefix& prefix)>;
  TQuoteReflowLines(const TReflowSettings& settings, const TTextWidth& width, const TListConfirm& confirm,
                    TEmit emit);
  ~TQuoteReflowLines();
  void Line(const QString& line);
  void Finish();

private:
  class TReflow;
  std::unique_ptr<TReflow> reflow_;
};
