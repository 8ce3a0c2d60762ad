#pragma once
// The Word Wrap panel: the font's pitch, the wrap column, the re-flow
// options and Apply. The wrap column and two options are written to the
// settings file as soon as they change.

#include "ReflowUnit.h"
#include "ToolPanel.h"

#include <functional>

class QCheckBox;
class QLabel;
class QScrollBar;
class TClickLabel;
class TIniFile;

class TWordWrapPanel : public TToolPanel {
  Q_OBJECT

public:
  TWordWrapPanel(std::function<TIniFile&()> settings, QWidget* parent);

  // Width, pitch and options of a re-flow; no indent prefix.
  TReflowSettings Settings() const;
  // Also read by "All selected items", which then keeps blank lines.
  bool PreserveBlankLines() const;
  // "Do selected char stripping before word wrapping".
  bool StripFirst() const;
  // Says whether the pane's font is of fixed pitch; the wrap column counts
  // characters, otherwise widths of "x".
  void ShowPitch(bool fixed);
  void ReadSettings(TIniFile& settings);
  void WriteSettings(TIniFile& settings) const;

Q_SIGNALS:
  void ApplyClicked();
  void FontPitchClicked();

private:
  bool FixedPitch() const;
  void UpdateWrapAtLabel();
  void WrapScrollChange();
  // Writes the option's key at once.
  void OptionToggled(const char* handler, const char* setter, const QString& key, bool value);

  std::function<TIniFile&()> settings_;
  TClickLabel* fontPitchLabel_;
  QLabel* wrapAtLabel_;
  QScrollBar* wrapScroll_;
  QCheckBox* preserveBlankLines_;
  QCheckBox* indentParagraphs_;
  QCheckBox* stripBeforeWrap_;
};
