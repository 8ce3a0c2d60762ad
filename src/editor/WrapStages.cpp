#include "WrapStages.h"

#include "ExceptionUnit.h"
#include "StripStages.h"

// The stripping reports under "All selected items", which it runs.
QList<TLineStage> WordWrapStages(const std::optional<TStripSelection>& stripFirst,
                                 std::function<TReflowSettings()> settings, TTextWidth width, TListConfirm confirm) {
  QList<TLineStage> stages;
  if (stripFirst)
    for (const TLineStage& strip : StripStages(*stripFirst))
      stages << [strip](QStringList lines) {
        return Guard(TContextName("TMainWindow.", "AllSelectedItemsButtonClick"), Mode::Propagate,
                     [&] { return strip(std::move(lines)); });
      };
  stages << [settings = std::move(settings), width = std::move(width), confirm = std::move(confirm)](QStringList lines) {
    return Reflow(std::move(lines), settings(), width, confirm);
  };
  stages << StripStage(TStripOp::DoubleBlankLines);
  return stages;
}
