#pragma once
// The filter's output: lines, each followed by the line break, written to
// standard output in large pieces. The UTF-8 byte-order mark goes out once,
// before the first line. A failed write (a full disk, a closed pipe) raises
// TFilterFailure, so that the exit status says the output is not complete.

#include "ByteLines.h"
#include "FilterFailure.h"

#include <memory>

class TOutputText final : public TLineSink {
public:
  TOutputText(QByteArray lineBreak, bool byteOrderMark);
  void Line(QByteArrayView line) override;
  // Writes what is left; raises when any write failed.
  void Finish() override;

private:
  void Put(QByteArrayView bytes);
  void Flush();
  void Write(QByteArrayView bytes);

  const QByteArray lineBreak_;
  std::unique_ptr<char[]> buffer_;
  qsizetype size_ = 0;
};
