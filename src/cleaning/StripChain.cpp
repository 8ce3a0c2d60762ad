#include "StripChain.h"

#include "ExceptionUnit.h"
#include "StripRules.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TStripChain.", name); }

using namespace StripRules;

template <class View>
using TUnit = TUnitOf<View>;

// Operations on one line at a time; the cuts only narrow the view.
template <class View>
class TEachLine final : public TSink<View> {
public:
  TEachLine(TStripOp op, TSink<View>& next) : op_(op), next_(next) {}
  void Line(View view) override {
    using Unit = TUnit<View>;
    const TView<Unit> line = Units(view);
    switch (op_) {
      case TStripOp::LeadingGTs:
        next_.Line(view.sliced(qsizetype(LeadingGTsCut(line))));
        return;
      case TStripOp::LeadingSpaces:
        next_.Line(view.sliced(qsizetype(LeadingSpacesCut(line))));
        return;
      case TStripOp::TrailingSpaces:
        next_.Line(view.first(qsizetype(TrailingBlanksEnd(line))));
        return;
      case TStripOp::BlankLines:
        if (!IsBlank(line))
          next_.Line(view);
        return;
      case TStripOp::DoubleSpaces: {
        // Lines hold no line break, so the joined text's runs of spaces
        // never reach across lines. Most lines hold no run of spaces and
        // go on as they are.
        const size_t run = DoubleSpaceAt(line);
        if (run == TView<Unit>::npos) {
          next_.Line(view);
          return;
        }
        buffer_.resize(view.size());
        Unit* const out = reinterpret_cast<Unit*>(buffer_.data());
        next_.Line(ViewOf(TView<Unit>(out, CompactDoubleSpaces(line, run, out))));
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
  TSink<View>& next_;
  TText<TUnit<View>> buffer_;
};

// A blank line goes on only when the line after it is not blank: of a run,
// the last line stays. The held line is spaces only, so its length is all
// that is kept.
template <class View>
class TDoubleBlankLines final : public TSink<View> {
public:
  explicit TDoubleBlankLines(TSink<View>& next) : next_(next) {}
  void Line(View line) override {
    if (IsBlank(Units(line))) {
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
      spaces_ = TText<TUnit<View>>(held_, TUnit<View>(' '));
    next_.Line(View(spaces_).first(held_));
    held_ = -1;
  }

  TSink<View>& next_;
  qsizetype held_ = -1;
  TText<TUnit<View>> spaces_;
};

// Every line and its line break go through the pass that deletes the
// breaks (StripCRLFs), and the one line it leaves goes on at the end.
template <class View>
class TCarriageReturns final : public TSink<View> {
public:
  explicit TCarriageReturns(TSink<View>& next) : next_(next) {}
  void Line(View line) override {
    static constexpr TUnit<View> Break[] = {'\r', '\n'};
    joined_.Put(Units(line));
    joined_.Put(TView<TUnit<View>>(Break, 2));
  }
  void Finish() override {
    auto joined = joined_.Finish();
    if (!joined.isEmpty())
      next_.TakeLine(std::move(joined));
    next_.Finish();
  }

private:
  TSink<View>& next_;
  TBreakStripper<TUnit<View>> joined_;
};

}  // namespace

template <class View>
TStripChainOf<View>::TStripChainOf(const QList<TStripOp>& ops, TSink<View>& next) : first_(&next) {
  Guard(ContextName("Create"), Mode::Propagate, [&] {
    for (qsizetype i = ops.size() - 1; i >= 0; --i) {
      switch (ops[i]) {
        case TStripOp::DoubleBlankLines:
          stages_.push_back(std::make_unique<TDoubleBlankLines<View>>(*first_));
          break;
        case TStripOp::CarriageReturns:
          stages_.push_back(std::make_unique<TCarriageReturns<View>>(*first_));
          break;
        default:
          stages_.push_back(std::make_unique<TEachLine<View>>(ops[i], *first_));
          break;
      }
      first_ = stages_.back().get();
    }
  });
}

template <class View>
TStripChainOf<View>::~TStripChainOf() = default;

template class TStripChainOf<QByteArrayView>;
template class TStripChainOf<QStringView>;
