#pragma once
// The Char Stripping panel: a button for each stripping operation, a check
// box beside each that picks it for "All selected items".

#include "Stripping.h"
#include "ToolPanel.h"

class TIniFile;

class TCharStrippingPanel : public TToolPanel {
  Q_OBJECT

public:
  explicit TCharStrippingPanel(QWidget* parent);

  // The checked operations; whether blank lines are preserved is the Word
  // Wrap panel's to say.
  TStripSelection Selection() const;
  void ReadSettings(TIniFile& settings);
  void WriteSettings(TIniFile& settings) const;

Q_SIGNALS:
  void StripClicked(TStripOp op);
  void AllSelectedItemsClicked();

private:
  struct TRow {
    QCheckBox* box;
    bool byDefault;
  };
  QList<TRow> rows_;  // in the order of TStripSelection's fields
};
