/*
 * Lines and their break gather in one heap buffer of 1 MiB, which goes to file descriptor 1 when
 * full and at Finish. Line hands the text to Put and adds the break itself. Put flushes before
 * anything that would overflow the buffer, and Write loops until every byte is out. The
 * constructor puts the mark first, so it precedes every line.
 */
#include "OutputText.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 1 << 20;

}  // namespace

TOutputText::TOutputText(QByteArray lineBreak, bool byteOrderMark)
    : lineBreak_(std::move(lineBreak)), buffer_(new char[BufferSize]) {
  if (byteOrderMark)
    Put("\xEF\xBB\xBF");
}

void TOutputText::Line(QByteArrayView line) {
  Put(line);
  // The break is one or two bytes: put in place, not through memcpy.
  if (size_ + lineBreak_.size() > BufferSize)
    Flush();
  for (char c : lineBreak_)
    buffer_[size_++] = c;
}

void TOutputText::Finish() { Flush(); }

void TOutputText::Put(QByteArrayView bytes) {
  // Flushing first keeps the order of bytes; a piece larger than the whole buffer then goes
  // straight to Write.
  if (size_ + bytes.size() > BufferSize) {
    Flush();
    if (bytes.size() > BufferSize) {
      Write(bytes);
      return;
    }
  }
  if (!bytes.isEmpty())
    std::memcpy(buffer_.get() + size_, bytes.data(), size_t(bytes.size()));
  size_ += bytes.size();
}

void TOutputText::Flush() {
  Write(QByteArrayView(buffer_.get(), size_));
  size_ = 0;
}

void TOutputText::Write(QByteArrayView bytes) {
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t count = ::write(1, data, size_t(left));
    // An interrupted write is retried; a count of zero reports EIO, since it would make no
    // progress.
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      throw TFilterFailure{"cannot write standard output: " + QByteArray(std::strerror(count < 0 ? errno : EIO)) +
                               "; the output is not complete",
                           1};
    // A partial write goes on with the bytes left.
    data += count;
    left -= count;
  }
}
