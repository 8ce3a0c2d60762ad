#include "WrapStages.h"

#include "StripStages.h"

// The re-flow's lines count as coming from the line it takes next.
QList<TLineStage> WordWrapStages(const std::optional<TStripSelection>& stripFirst,
                                 std::function<TReflowSettings()> settings, TTextWidth width, TListConfirm confirm) {
  QList<TLineStage> stages;
  if (stripFirst)
    stages << StripStages(*stripFirst);
  stages << TLineStage::OverViews([settings = std::move(settings), width = std::move(width),
                                    confirm = std::move(confirm)](const TScopeLines& in, TScopeLines& out) {
    out.origin = in.IsEmpty() ? TScopeLines::PastEnd : in.Origin(0);
    Reflow(in.Views(), settings(), width, confirm, out, [&](qsizetype first, qsizetype count) {
      out.origin = first + count < qsizetype(in.Views().size()) ? in.Origin(first + count) : TScopeLines::PastEnd;
    });
  });
  stages << StripStage(TStripOp::DoubleBlankLines);
  return stages;
}
