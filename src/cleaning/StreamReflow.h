#pragma once
// The re-flow of ReflowUnit.h on lines of bytes that come by one at a time,
// for a fixed pitch: the wrap loop takes each line's tokens as the line
// arrives and passes each output line on as soon as it is complete. What
// the List Detected question needs of the whole text (the pattern, the
// widest bullet) is found in passes before (StreamListDetect.h and
// TBulletWidth).

#include "ByteLines.h"
#include "StreamListDetect.h"

#include <algorithm>
#include <cstring>
#include <memory>

struct TStreamReflowSettings {
  int WrapWidth = 65;  // N, in characters
  bool PreserveBlankLines = false;
  bool IndentParagraphs = false;
  QByteArray IndentPrefix;  // P, in the text's encoding
  bool LeadingBlankLine = false;
  TByteEncoding Encoding = TByteEncoding::Utf8;
};

// The List Detected question answered for the whole text.
struct TStreamListAnswer {
  bool Accepted = false;
  bool BlankLineBetweenItems = false;
  int HangingIndent = 0;  // 0..20 spaces
  qsizetype PadWidth = 0; // with Accepted: bullets are padded to this width
};

// One pass that finds the width of the widest bullet under a pattern.
class TBulletWidth final : public TLineSink {
public:
  TBulletWidth(const TByteListPattern& pattern, TByteEncoding encoding) : pattern_(pattern), encoding_(encoding) {}
  void Line(QByteArrayView line) override;
  void Finish() override {}
  qsizetype Widest() const { return widest_; }

private:
  const TByteListPattern& pattern_;
  const TByteEncoding encoding_;
  QByteArray bullet_;
  qsizetype widest_ = 0;
};

// The bullet a line starts with under the pattern, its components joined
// with single spaces where the source had spaces (MarkListBullets); false
// when the line starts with none. pos is left after the bullet.
bool LineBullet(QByteArrayView line, const TByteListPattern& pattern, qsizetype& pos, QByteArray& bullet);

class TStreamReflow final : public TLineSink {
public:
  // pattern: the detected one (empty when no list was found); next must
  // outlive the re-flow.
  TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                const TStreamListAnswer& answer, TLineSink& next);
  void Line(QByteArrayView line) override;
  void Finish() override;

private:
  enum TKind { kWord, kBlankLine, kBullet };

  void Take(QByteArrayView text, qsizetype textWidth, TKind kind, bool spaceAfter);
  void Append(QByteArrayView text, qsizetype textWidth, bool spaceAfter);
  QByteArrayView Built() const { return QByteArrayView(line_.data(), qsizetype(line_.size())); }
  void StartLine();
  void Emit(QByteArrayView line);
  void FinishLine();
  bool IsBarePrefix(QByteArrayView line) const;

  const TStreamReflowSettings settings_;
  const TByteListPattern pattern_;
  const TStreamListAnswer answer_;
  TLineSink& next_;
  const qsizetype prefixWidth_;
  QByteArray bareprefix_;
  const QByteArray firstLineIndent_;
  const QByteArray hangingIndent_;

  // The line being built. Words are mostly short: a word with sixteen bytes
  // of its line after its start is copied as sixteen bytes, in one move.
  class TLineBuffer {
  public:
    const char* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    void append(QByteArrayView bytes) {
      Reserve(size_t(bytes.size()));
      if (!bytes.isEmpty())
        std::memcpy(data_.get() + size_, bytes.data(), size_t(bytes.size()));
      size_ += size_t(bytes.size());
    }
    // The word and a space; the line's bytes run on to lineEnd.
    void appendWord(const char* word, size_t length, const char* lineEnd) {
      Reserve(length + 16);
      if (length <= 16 && lineEnd - word >= 16)
        std::memcpy(data_.get() + size_, word, 16);
      else if (length > 0)
        std::memcpy(data_.get() + size_, word, length);
      size_ += length;
      data_[size_++] = ' ';
    }
    void push(char c) {
      Reserve(1);
      data_[size_++] = c;
    }

  private:
    void Reserve(size_t more) {
      if (size_ + more + 1 <= capacity_)
        return;
      capacity_ = std::max<size_t>(2 * capacity_, size_ + more + 64);
      std::unique_ptr<char[]> bigger(new char[capacity_]);
      if (size_ > 0)
        std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
    }
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
  };
  TLineBuffer line_;
  qsizetype lineWidth_ = 0;
  bool inList_ = false;
  bool lastIsBlank_ = true;  // the output is empty or ends in a bare prefix
  QByteArray bullet_;
  QByteArray separator_;
};
