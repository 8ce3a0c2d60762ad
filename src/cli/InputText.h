#pragma once
// The filter's input as lines of bytes, read as often as the operation
// needs to see them. A regular file is read again from its start for each
// pass through a buffer of fixed size; anything else (a pipe, a terminal, a
// device) can be read only once and is kept in memory, as bytes. The whole
// input is checked before anything is written: a NUL byte, a UTF-16 or
// UTF-32 byte-order mark, whether it is UTF-8 or Latin-1, its first line
// break.

#include "ByteLines.h"
#include "FilterFailure.h"

#include <QByteArray>

class TInputText {
public:
  // Opens the file named by these bytes, or standard input when the name is
  // empty or "-". stopAtNul: the text ends at a NUL byte instead of being
  // refused. Raises TFilterFailure (status 1) with a message.
  TInputText(const QByteArray& fileName, bool stopAtNul);
  ~TInputText();
  TInputText(const TInputText&) = delete;
  TInputText& operator=(const TInputText&) = delete;

  // Reads the input through once if that has not happened yet; raises
  // TFilterFailure for a NUL byte or a UTF-16 or UTF-32 text. Without
  // needEncoding, Latin1 and Encoding are not found out (unless the text
  // starts like a UTF-8 byte-order mark, which is kept out of the text only
  // in UTF-8): operations that treat both alike can skip that work.
  void Check(bool needEncoding = true);
  // Valid after Check.
  TByteEncoding Encoding() const { return latin1_ && !widened_ ? TByteEncoding::Latin1 : TByteEncoding::Utf8; }
  bool Latin1() const { return latin1_; }
  bool ByteOrderMark() const { return bom_; }
  // The first line break: "\r\n", "\n" or "\r"; empty when there is none.
  QByteArray FirstLineBreak() const { return firstBreak_; }
  // From now on a Latin-1 text is read as UTF-8, for an output that needs
  // characters Latin-1 cannot hold.
  void WidenToUtf8() { widened_ = latin1_; }

  // Feeds every line, without its break, to sink, then finishes it. Lines
  // end at CR LF, a lone CR or a lone LF; a final break adds no line. Checks
  // first, unless checkOnTheWay allows the check to run with this pass: then
  // sink must write nothing, for the check may still fail after it has seen
  // lines, and must not need Encoding before it finishes.
  void Pass(TLineSink& sink, bool checkOnTheWay = false);

private:
  void ReadIntoMemory();
  void CheckRegularFile(TLineSink* sink, bool needEncoding);
  void CheckStart(QByteArrayView start);
  void NoteFirstBreak(QByteArrayView bytes, bool atEnd);
  [[noreturn]] void FailRead(int error) const;
  [[noreturn]] void FailNul(qint64 offset) const;

  QByteArray shownName_;
  int fd_ = -1;
  bool ownFd_ = false;
  bool regular_ = false;
  bool checked_ = false;
  const bool stopAtNul_;
  qint64 start_ = 0;   // where the text starts in a regular file
  qint64 length_ = 0;  // its bytes up to the end or the NUL that ends it
  QByteArray memory_;  // everything read, when the input is not a regular file
  bool latin1_ = false;
  bool widened_ = false;
  bool bom_ = false;
  QByteArray firstBreak_;
  bool pendingCr_ = false;  // the first break so far is a CR at a chunk's end
};
