#pragma once
// "All selected items" as a chain of line stages: each operation passes its
// lines on as soon as it can (double blank lines holds back one blank line,
// carriage returns the one line it joins everything into). The editor runs
// it over its UTF-16 lines (ApplyStripOps), the filter over bytes as they
// are read.

#include "ByteLines.h"
#include "Stripping.h"

#include <QStringView>

#include <memory>
#include <vector>

template <class View>
class TStripChainOf final : public TSink<View> {
public:
  // The operations in the order given, the last one feeding next, which
  // must outlive the chain.
  TStripChainOf(const QList<TStripOp>& ops, TSink<View>& next);
  ~TStripChainOf() override;
  void Line(View line) override { first_->Line(line); }
  void Finish() override { first_->Finish(); }

private:
  std::vector<std::unique_ptr<TSink<View>>> stages_;
  TSink<View>* first_;
};

using TStripChain = TStripChainOf<QByteArrayView>;
using TTextStripChain = TStripChainOf<QStringView>;

extern template class TStripChainOf<QByteArrayView>;
extern template class TStripChainOf<QStringView>;
