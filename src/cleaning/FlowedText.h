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
// them dropped) and a space before the content; unquoted lines starting with
// a space or "From " are stuffed (one starting with ">" is a quote); trailing
// spaces go, so that only the lines given as soft end in one. A signature
// separator passes as it is.
class TFlowedWriter final : public TLineSink {
public:
  explicit TFlowedWriter(TLineSink& next) : next_(next) {}
  // A line ending in a hard break.
  void Line(QByteArrayView line) override { Write(line, false); }
  // A line whose paragraph goes on in the next line.
  void SoftLine(QByteArrayView line) { Write(line, true); }
  void Finish() override;

private:
  void Write(QByteArrayView line, bool soft);

  TLineSink& next_;
  QByteArray line_;
};
