#include "InputText.h"

#include "ExceptionUnit.h"

#include <QString>

#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TContextName ContextName(const char* name) { return TContextName("TInputText.", name); }

constexpr qsizetype ChunkSize = 1 << 20;
const QByteArray Utf8Mark("\xEF\xBB\xBF");

// Reads up to size bytes; 0 at the end; -1 with errno on failure.
qint64 ReadSome(int fd, char* data, qint64 size) {
  for (;;) {
    const ssize_t count = ::read(fd, data, size_t(size));
    if (count >= 0 || errno != EINTR)
      return count;
  }
}

// The bytes before a UTF-8 sequence that may go on in the next chunk.
qsizetype CompleteUtf8(QByteArrayView bytes) {
  for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const uchar c = uchar(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80)
      continue;  // a continuation byte: look further back
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

// Bit i set where block[i] is a CR or an LF, for the first n (at most 64)
// bytes: whole blocks are compared sixteen bytes at a time where the
// machine can.
quint64 BreakMask(const char* block, qsizetype n) {
  quint64 mask = 0;
  qsizetype i = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
    const auto found = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr))));
    mask |= quint64(found) << i;
  }
#endif
  for (; i < n; ++i)
    if (block[i] == '\n' || block[i] == '\r')
      mask |= quint64(1) << i;
  return mask;
}

// The first CR or LF in [p, end), or end.
const char* FindBreak(const char* p, const char* const end) {
  for (; p < end; p += 64)
    if (const quint64 mask = BreakMask(p, std::min<qsizetype>(64, end - p)))
      return p + std::countr_zero(mask);
  return end;
}

// Cuts chunks of bytes into lines as SplitLines does with the whole text.
class TLineSplitter {
public:
  TLineSplitter(TLineSink& sink, qint64 skip, bool widen) : sink_(sink), skip_(skip), widen_(widen) {}

  void Feed(QByteArrayView chunk) {
    const qsizetype skipped = std::min<qint64>(skip_, chunk.size());
    chunk = chunk.sliced(skipped);
    skip_ -= skipped;
    if (widen_) {
      wide_ = QString::fromLatin1(chunk).toUtf8();
      chunk = wide_;
    }
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    if (p < end) {
      if (skipLf_ && *p == '\n')
        ++p;
      skipLf_ = false;
    }
    // Line ends are found a block of 64 bytes at a time, not one call per
    // line.
    const char* start = p;
    for (const char* block = p; block < end; block += 64) {
      for (quint64 mask = BreakMask(block, std::min<qsizetype>(64, end - block)); mask; mask &= mask - 1) {
        const char* q = block + std::countr_zero(mask);
        if (q < start)
          continue;  // the LF of a CR LF, taken with its CR
        if (line_.isEmpty()) {
          sink_.Line(QByteArrayView(start, q - start));
        } else {
          line_.append(start, q - start);
          sink_.Line(line_);
          line_.resize(0);
        }
        if (*q == '\r') {
          if (q + 1 < end && q[1] == '\n')
            ++q;
          else if (q + 1 == end)
            skipLf_ = true;
        }
        start = q + 1;
      }
    }
    if (start < end)
      line_.append(start, end - start);
  }

  void End() {
    if (!line_.isEmpty())
      sink_.Line(line_);
    line_ = QByteArray();
    sink_.Finish();
  }

private:
  TLineSink& sink_;
  qint64 skip_;  // bytes of a byte-order mark still to leave out
  const bool widen_;
  QByteArray line_;  // a line that reaches across chunks
  QByteArray wide_;
  bool skipLf_ = false;
};

}  // namespace

TInputText::TInputText(const QByteArray& fileName, bool stopAtNul) : stopAtNul_(stopAtNul) {
  Guard(ContextName("Create"), Mode::Propagate, [&] {
    if (fileName.isEmpty() || fileName == "-") {
      shownName_ = "standard input";
      fd_ = 0;
    } else {
      shownName_ = "'" + fileName + "'";
      fd_ = ::open(fileName.constData(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0)
        FailRead(errno);
      ownFd_ = true;
    }
    struct stat info;
    if (::fstat(fd_, &info) != 0)
      FailRead(errno);
    if (S_ISDIR(info.st_mode))
      FailRead(EISDIR);
    if (S_ISREG(info.st_mode)) {
      start_ = ::lseek(fd_, 0, SEEK_CUR);
      regular_ = start_ >= 0;
    }
    if (!regular_)
      ReadIntoMemory();
  });
}

TInputText::~TInputText() {
  if (ownFd_)
    ::close(fd_);
}

void TInputText::FailRead(int error) const {
  throw TFilterFailure{"cannot read " + shownName_ + ": " + QByteArray(std::strerror(error)), 1};
}

void TInputText::FailNul(qint64 offset) const {
  throw TFilterFailure{shownName_ + " holds a NUL byte at offset " + QByteArray::number(offset) +
                           " (counted from 0); nothing was written. A NUL ends the text only when "
                           "--stop-at-nul asks for it",
                       1};
}

// A UTF-16 or UTF-32 text would be cut at its first NUL, or worse, read as
// Latin-1 with line breaks in the middle of its characters.
void TInputText::CheckStart(QByteArrayView start) {
  if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF") ||
      start.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
    throw TFilterFailure{shownName_ + " is UTF-16 or UTF-32 text (it starts with a byte-order mark of one); "
                                      "quillsweep reads UTF-8 or Latin-1 text: convert it first, for example "
                                      "with iconv -t UTF-8",
                         1};
}

void TInputText::NoteFirstBreak(QByteArrayView bytes, bool atEnd) {
  if (!firstBreak_.isEmpty())
    return;
  if (pendingCr_) {
    if (!bytes.isEmpty() || atEnd)
      firstBreak_ = !bytes.isEmpty() && bytes[0] == '\n' ? "\r\n" : "\r";
    return;
  }
  const char* const begin = bytes.data();
  const char* const at = FindBreak(begin, begin + bytes.size());
  if (at == begin + bytes.size())
    return;
  if (*at == '\n')
    firstBreak_ = "\n";
  else if (at + 1 < begin + bytes.size())
    firstBreak_ = at[1] == '\n' ? "\r\n" : "\r";
  else if (atEnd)
    firstBreak_ = "\r";
  else
    pendingCr_ = true;
}

void TInputText::Check(bool needEncoding) {
  Guard(ContextName("Check"), Mode::Propagate, [&] {
    if (!checked_)
      CheckRegularFile(nullptr, needEncoding);
  });
}

// Reads the file through once. With a sink, its lines go there on the way,
// unless the file starts like a UTF-8 byte-order mark: whether the mark is
// part of the text is known only at the end, when the whole file turns out
// UTF-8 or not.
void TInputText::CheckRegularFile(TLineSink* sink, bool needEncoding) {
  if (::lseek(fd_, start_, SEEK_SET) < 0)
    FailRead(errno);
  QByteArray buffer(ChunkSize + 3, Qt::Uninitialized);
  qsizetype carried = 0;  // bytes of an unfinished UTF-8 sequence
  bool utf8 = true;
  QByteArray start;
  std::optional<TLineSplitter> splitter;
  length_ = 0;
  for (;;) {
    const qint64 count = ReadSome(fd_, buffer.data() + carried, ChunkSize);
    if (count < 0)
      FailRead(errno);
    QByteArrayView chunk(buffer.constData() + carried, count);
    if (start.size() < 4) {
      start += chunk.first(std::min<qsizetype>(4 - start.size(), chunk.size()));
      if (start.size() == 4 || count == 0)
        CheckStart(start);
      if (sink && !splitter && (start.size() >= 3 || count == 0) && !start.startsWith(Utf8Mark))
        splitter.emplace(*sink, 0, false);
    }
    const void* nul = std::memchr(chunk.data(), 0, size_t(chunk.size()));
    if (nul) {
      const qsizetype at = static_cast<const char*>(nul) - chunk.data();
      if (!stopAtNul_)
        FailNul(length_ + at);
      chunk = chunk.first(at);
    }
    length_ += chunk.size();
    const bool atEnd = count == 0 || nul;
    NoteFirstBreak(chunk, atEnd);
    if (splitter)
      splitter->Feed(chunk);
    if (utf8 && (needEncoding || start.startsWith(Utf8Mark))) {
      const QByteArrayView pending(buffer.constData(), carried + chunk.size());
      const qsizetype complete = atEnd ? pending.size() : CompleteUtf8(pending);
      utf8 = IsUtf8(pending.first(complete));
      carried = pending.size() - complete;
      std::memmove(buffer.data(), pending.data() + complete, size_t(carried));
    } else {
      carried = 0;
    }
    if (atEnd)
      break;
  }
  latin1_ = !utf8;
  bom_ = utf8 && start.startsWith(Utf8Mark) && length_ >= Utf8Mark.size();
  checked_ = true;
  if (splitter)
    splitter->End();
  else if (sink)
    Pass(*sink);
}

void TInputText::ReadIntoMemory() {
  for (;;) {
    const qsizetype old = memory_.size();
    memory_.resize(old + ChunkSize);
    const qint64 count = ReadSome(fd_, memory_.data() + old, ChunkSize);
    if (count < 0)
      FailRead(errno);
    memory_.resize(old + count);
    if (old < 4 && (memory_.size() >= 4 || count == 0))
      CheckStart(memory_);
    const void* nul = std::memchr(memory_.constData() + old, 0, size_t(count));
    if (nul) {
      const qsizetype at = static_cast<const char*>(nul) - memory_.constData();
      if (!stopAtNul_)
        FailNul(at);
      memory_.truncate(at);
      break;
    }
    if (count == 0)
      break;
  }
  length_ = memory_.size();
  latin1_ = !IsUtf8(memory_);
  bom_ = !latin1_ && memory_.startsWith(Utf8Mark);
  NoteFirstBreak(memory_, true);
  checked_ = true;
}

void TInputText::Pass(TLineSink& sink, bool checkOnTheWay) {
  Guard(ContextName("Pass"), Mode::Propagate, [&] {
    if (!checked_) {
      if (checkOnTheWay) {
        CheckRegularFile(&sink, true);
        return;
      }
      CheckRegularFile(nullptr, true);
    }
    TLineSplitter splitter(sink, bom_ ? Utf8Mark.size() : 0, widened_);
    if (!regular_) {
      for (qsizetype at = 0; at < memory_.size(); at += ChunkSize)
        splitter.Feed(QByteArrayView(memory_).sliced(at, std::min(ChunkSize, memory_.size() - at)));
      splitter.End();
      return;
    }
    if (::lseek(fd_, start_, SEEK_SET) < 0)
      FailRead(errno);
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    for (qint64 left = length_; left > 0;) {
      const qint64 count = ReadSome(fd_, buffer.data(), std::min<qint64>(left, ChunkSize));
      if (count < 0)
        FailRead(errno);
      if (count == 0)
        throw TFilterFailure{shownName_ + " became shorter while it was read; the output is not complete", 1};
      splitter.Feed(QByteArrayView(buffer.constData(), count));
      left -= count;
    }
    splitter.End();
  });
}
