#include "WrapStages.h"

#include "StripStages.h"

// The re-flow's lines count as coming from the line it takes next, or the
// last one, once it has taken them all.
QList<TLineStage> WordWrapStages(const std::optional<TStripSelection>& stripFirst,
                                 std::function<TReflowSettings()> settings, TTextWidth width, TListConfirm confirm) {
  QList<TLineStage> stages;
  if (stripFirst)
    stages << StripStages(*stripFirst);
  stages << TLineStage::OverViews([settings = std::move(settings), width = std::move(width),
                                    confirm = std::move(confirm)](const TScopeLines& in, TScopeLines& out) {
    const qsizetype last = qsizetype(in.Views().size()) - 1;
    const auto from = [&](qsizetype line) { out.origin = last < 0 ? -1 : in.Origin(std::min(line, last)); };
    from(0);
    Reflow(in.Views(), settings(), width, confirm, out, [&](qsizetype first, qsizetype count) { from(first + count); });
  });
  stages << StripStage(TStripOp::DoubleBlankLines);
  return stages;
}
