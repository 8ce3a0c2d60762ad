#pragma once
// format=flowed text (RFC 3676, DelSp=no) as line stages on the bytes of
// UTF-8 or Latin-1 text: everything they look at (">", the space, "From ",
// "-- ") is ASCII, which both encodings keep as it is.
//
// A line that ends in a space is a soft break: its paragraph goes on in the
// next line, and the space stays part of the text. Quote marks are ">"s with
// nothing between them; the one space after them, and a space at the start
// of an unquoted line, is stuffing, which readers remove. A line that is
// exactly "-- " (after the quote marks, quoted) is a signature separator and
// never a soft break.

#include "ByteLines.h"
#include "QuoteReflowUnit.h"

#include <QByteArray>

// Joins the soft breaks: each paragraph comes out as one line, quoted ones
// behind the normalised prefix (">> text", ">>" when empty). A soft break
// before a change of depth or a signature separator counts as hard.
class TFlowedJoin final : public TLineSink {
public:
  explicit TFlowedJoin(TLineSink& next) : next_(next) {}
  void Line(QByteArrayView line) override;
  void Finish() override;

private:
  void Flush();

  TLineSink& next_;
  bool pending_ = false;  // a paragraph has begun
  int depth_ = 0;
  QByteArray text_;       // its content so far
  QByteArray line_;
};

// Writes lines as format=flowed: quote runs become ">"s (any spaces among
// them dropped) and a space before the content; unquoted content starting
// with a space, ">" or "From " is stuffed; trailing spaces go, so that only
// the lines given as soft end in one (but "--", which would then read as a
// signature separator). A signature separator passes as it is.
class TFlowedWriter final : public TLineSink {
public:
  explicit TFlowedWriter(TLineSink& next) : next_(next) {}
  // A line ending in a hard break, its quote run read from the line.
  void Line(QByteArrayView line) override;
  // A line whose quote depth and content the caller knows; soft: its
  // paragraph goes on in the next line.
  void Write(QByteArrayView line, const TQuotePrefix& prefix, bool soft);
  void Finish() override;

private:
  TLineSink& next_;
  QByteArray line_;
};
