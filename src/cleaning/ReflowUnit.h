#pragma once
// The re-flow shared by the Word Wrap and Indentation panels: the scope's
// lines are parsed into tokens, a list is detected and confirmed, and lines
// are rebuilt word by word against the wrap width. The caller strips before
// (when asked) and removes double blank lines after.

#include "LineSink.h"
#include "ListWrapUnit.h"
#include "SortedTokensUnit.h"

#include <functional>
#include <span>

struct TReflowSettings {
  int WrapWidth = 65;               // N: characters, or widths of "x" when the pitch is variable
  bool FixedPitch = true;
  bool PreserveBlankLines = false;
  bool IndentParagraphs = false;
  QString IndentPrefix;             // P: empty for the Word Wrap panel
  bool LeadingBlankLine = false;    // an empty line starts the output
  // For the re-flow that keeps quote levels: a word that starts with ">"
  // never starts a line, where it would read as one level deeper, and "--"
  // never stands on a line alone, where a soft break would make it a
  // signature separator. Such a word stays with the one before it, as an
  // unbreakable word does.
  bool KeepQuoteLevels = false;
  // The lines will be written as format=flowed, where a line that starts
  // with a space or "From " gets one more space: it counts against the
  // width (fixed pitch only).
  bool CountFlowedStuffing = false;
};

// The answer to the List Detected question.
struct TListAnswer {
  bool Accepted = false;            // Yes, it's a list
  bool BlankLineBetweenItems = false;
  int HangingIndent = 0;            // 0..20 spaces for continuation lines
};

// Asked only when a list was detected, with the stream (bullets marked and
// joined) and the detection; may pad the stream's bullets (PadBullets).
using TListConfirm = std::function<TListAnswer(TTokens& stream, const TListDetection& detection)>;

// The first-line indent of a paragraph in spaces: 4 for a fixed pitch, 8
// for a variable pitch.
int FirstLineIndent(bool fixedPitch);

// Re-flows the lines and returns the output lines, each keeping the space
// after its last token. width measures text when the pitch is variable (it is
// not called otherwise and may then be empty); confirm may be empty, which
// answers No. Pass the lines with std::move to free them once parsed.
// Raises when the pitch is variable and no measure is given, or when the
// text outgrows the token store.
QStringList Reflow(QStringList lines, const TReflowSettings& settings, const TTextWidth& width,
                   const TListConfirm& confirm);
// The same over lines given as views, each output line passed to out as it
// is made; taken(first, count) is told when lines [first, first + count)
// have been taken (none, when count is 0) and what out receives next comes
// from line first + count on.
void Reflow(std::span<const QStringView> lines, const TReflowSettings& settings, const TTextWidth& width,
            const TListConfirm& confirm, TSink<QStringView>& out,
            const std::function<void(qsizetype first, qsizetype count)>& taken);
