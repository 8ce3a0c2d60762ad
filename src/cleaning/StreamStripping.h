#pragma once
// "All selected items" as a chain of line stages on bytes: each operation
// passes its lines on as soon as it can (double blank lines holds back one
// blank line, carriage returns the one line it joins everything into) and
// gives what the operations of Stripping.h give on the whole list.

#include "ByteLines.h"
#include "Stripping.h"

#include <memory>
#include <vector>

class TStripChain final : public TLineSink {
public:
  // The operations in the order given, the last one feeding next, which
  // must outlive the chain.
  TStripChain(const QList<TStripOp>& ops, TLineSink& next);
  ~TStripChain() override;
  void Line(QByteArrayView line) override { first_->Line(line); }
  void Finish() override { first_->Finish(); }

private:
  std::vector<std::unique_ptr<TLineSink>> stages_;
  TLineSink* first_;
};
