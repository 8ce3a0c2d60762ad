#pragma once
// The Word Wrap and Indentation panels' Apply as stages of an operation on
// the scope: the checked stripping first (when asked), the re-flow, then
// double blank lines. The window supplies the settings, the font's measure
// and the List Detected question; a benchmark supplies its own.

#include "MainModel.h"
#include "ReflowUnit.h"
#include "Stripping.h"

#include <optional>

// stripFirst: the stripping to run first, or none. settings is read when the
// re-flow starts, after the stripping.
QList<TLineStage> WordWrapStages(const std::optional<TStripSelection>& stripFirst,
                                 std::function<TReflowSettings()> settings, TTextWidth width, TListConfirm confirm);
