/*
 * Turns each stripping operation into a line stage that reports under the handler name of the
 * button that runs it alone, and StripStages keeps the order SelectedStripOps gives.
 */
#include "StripStages.h"

#include "ExceptionUnit.h"

const char* StripContextName(TStripOp op) {
  switch (op) {
    case TStripOp::LeadingGTs: return "RGTButtonClick";
    case TStripOp::BlankLines: return "RBLCheckBoxClick";
    case TStripOp::DoubleBlankLines: return "RDBLButtonClick";
    case TStripOp::LeadingSpaces: return "RLSButtonClick";
    case TStripOp::TrailingSpaces: return "StripTrailingSpaces";
    case TStripOp::DoubleSpaces: return "RDSButtonClick";
    case TStripOp::CarriageReturns: return "RCRButtonClick";
  }
  // Any op the switch does not name gets an empty context name.
  return "";
}

TLineStage StripStage(TStripOp op) {
  return TLineStage::Stripping(op, TContextName("TMainWindow.", StripContextName(op)));
}

QList<TLineStage> StripStages(const TStripSelection& selection) {
  QList<TLineStage> stages;
  for (TStripOp op : SelectedStripOps(selection))
    stages << StripStage(op);
  return stages;
}
