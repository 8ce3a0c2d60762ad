#pragma once
// The stripping operations as stages of an operation on the scope, each
// reporting under the name of the button that runs it alone (several in a
// row run in one pass, which reports as the stripping engine).

#include "MainModel.h"
#include "Stripping.h"

const char* StripContextName(TStripOp op);
TLineStage StripStage(TStripOp op);
// The checked operations of "All selected items", in their fixed order.
QList<TLineStage> StripStages(const TStripSelection& selection);
