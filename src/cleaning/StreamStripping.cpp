#include "StreamStripping.h"

#include "ExceptionUnit.h"

#include <bit>
#include <cstring>

namespace {

TContextName ContextName(const char* name) { return TContextName("TStripChain.", name); }

// The index of the second space of the first two in a row, or -1; eight
// bytes at a time (seven further on each turn, so that pairs that straddle
// two loads are seen).
qsizetype DoubleSpaceAt(QByteArrayView line) {
  if (line.size() < 2)
    return -1;
  constexpr quint64 Lows = 0x7F7F7F7F7F7F7F7FULL, Spaces = 0x2020202020202020ULL;
  const char* const begin = line.data();
  const char* p = begin;
  const char* const end = begin + line.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 7) {
      quint64 x;
      std::memcpy(&x, p, 8);
      x ^= Spaces;
      const quint64 zero = ~(((x & Lows) + Lows) | x | Lows);  // 0x80 exactly where a space was
      if (const quint64 pair = zero & (zero >> 8))
        return p - begin + std::countr_zero(pair) / 8 + 1;
    }
  }
  for (p = p == begin ? p + 1 : p; p < end; ++p)
    if (p[0] == ' ' && p[-1] == ' ')
      return p - begin;
  return -1;
}

// Operations on one line at a time; the cuts only narrow the view.
class TEachLine final : public TLineSink {
public:
  TEachLine(TStripOp op, TLineSink& next) : op_(op), next_(next) {}
  void Line(QByteArrayView line) override {
    switch (op_) {
      case TStripOp::LeadingGTs: {
        // Up to the last ">" of the leading run of spaces and ">".
        qsizetype cut = 0;
        for (qsizetype i = 0; i < line.size() && (line[i] == ' ' || line[i] == '>'); ++i)
          if (line[i] == '>')
            cut = i + 1;
        next_.Line(line.sliced(cut));
        return;
      }
      case TStripOp::LeadingSpaces: {
        qsizetype cut = 0;
        while (cut < line.size() && line[cut] == ' ')
          ++cut;
        next_.Line(line.sliced(cut));
        return;
      }
      case TStripOp::TrailingSpaces: {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
          --end;
        next_.Line(line.first(end));
        return;
      }
      case TStripOp::BlankLines:
        if (!IsBlankBytes(line))
          next_.Line(line);
        return;
      case TStripOp::DoubleSpaces: {
        // Lines hold no line break, so the joined text's runs of spaces
        // never reach across lines.
        // Most lines hold no run of spaces and go on as they are.
        const qsizetype run = DoubleSpaceAt(line);
        if (run < 0) {
          next_.Line(line);
          return;
        }
        // The stretches between runs go over whole; each run keeps its
        // first space.
        buffer_.resize(line.size());
        char* out = buffer_.data();
        QByteArrayView rest = line;
        for (qsizetype at = run; at >= 0; at = DoubleSpaceAt(rest)) {
          std::memcpy(out, rest.data(), size_t(at));
          out += at;
          while (at < rest.size() && rest[at] == ' ')
            ++at;
          rest = rest.sliced(at);
        }
        if (!rest.isEmpty())
          std::memcpy(out, rest.data(), size_t(rest.size()));
        out += rest.size();
        next_.Line(QByteArrayView(buffer_.constData(), out - buffer_.constData()));
        return;
      }
      case TStripOp::DoubleBlankLines:
      case TStripOp::CarriageReturns:
        break;
    }
  }
  void Finish() override { next_.Finish(); }

private:
  const TStripOp op_;
  TLineSink& next_;
  QByteArray buffer_;
};

// A blank line goes on only when the line after it is not blank: of a run,
// the last line stays. The held line is spaces only, so its length is all
// that is kept.
class TDoubleBlankLines final : public TLineSink {
public:
  explicit TDoubleBlankLines(TLineSink& next) : next_(next) {}
  void Line(QByteArrayView line) override {
    if (IsBlankBytes(line)) {
      held_ = line.size();
      return;
    }
    Release();
    next_.Line(line);
  }
  void Finish() override {
    Release();
    next_.Finish();
  }

private:
  void Release() {
    if (held_ < 0)
      return;
    if (spaces_.size() < held_)
      spaces_ = QByteArray(held_, ' ');
    next_.Line(QByteArrayView(spaces_).first(held_));
    held_ = -1;
  }

  TLineSink& next_;
  qsizetype held_ = -1;
  QByteArray spaces_;
};

// Every line break goes; a space takes its place when the text so far is
// not empty, ends in no space, and the next line is there and starts with
// no space (an empty next line starts with its own break, not a space).
class TCarriageReturns final : public TLineSink {
public:
  explicit TCarriageReturns(TLineSink& next) : next_(next) {}
  void Line(QByteArrayView line) override {
    if (any_ && !joined_.isEmpty() && !joined_.endsWith(' ') && !line.startsWith(' '))
      joined_ += ' ';
    joined_ += line;
    any_ = true;
  }
  void Finish() override {
    if (!joined_.isEmpty())
      next_.Line(joined_);
    joined_ = QByteArray();
    next_.Finish();
  }

private:
  TLineSink& next_;
  QByteArray joined_;
  bool any_ = false;
};

}  // namespace

TStripChain::TStripChain(const QList<TStripOp>& ops, TLineSink& next) : first_(&next) {
  Guard(ContextName("Create"), Mode::Propagate, [&] {
    for (qsizetype i = ops.size() - 1; i >= 0; --i) {
      switch (ops[i]) {
        case TStripOp::DoubleBlankLines:
          stages_.push_back(std::make_unique<TDoubleBlankLines>(*first_));
          break;
        case TStripOp::CarriageReturns:
          stages_.push_back(std::make_unique<TCarriageReturns>(*first_));
          break;
        default:
          stages_.push_back(std::make_unique<TEachLine>(ops[i], *first_));
          break;
      }
      first_ = stages_.back().get();
    }
  });
}

TStripChain::~TStripChain() = default;
