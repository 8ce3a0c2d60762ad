#pragma once
// The Indentation panel: what to indent with, how deep, and Apply, which
// re-flows the scope behind that prefix.

#include "ToolPanel.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class TIniFile;

struct TIndentSettings {
  int IndentWith = 0;  // 0 spaces, 1 ">", 2 the "Other" character
  QString OtherChar;
  int Depth = 1;
  bool RightPad = true;
  bool InsertBlankLine = true;
  // The prefix the re-flowed lines get.
  QString Prefix() const;
};

class TIndentationPanel : public TToolPanel {
  Q_OBJECT

public:
  explicit TIndentationPanel(QWidget* parent);

  TIndentSettings Settings() const;
  void SetIndentDepth(int depth);
  void ReadSettings(TIniFile& settings);
  void WriteSettings(TIniFile& settings) const;

Q_SIGNALS:
  void ApplyClicked();

private:
  void SetIndentWith(int code);
  int GetIndentWith() const;
  void UpdateIndentDepthLabel();

  QRadioButton* spaces_;
  QRadioButton* greaterThans_;
  QRadioButton* other_;
  QLineEdit* otherChar_;
  QLabel* depthLabel_;
  QScrollBar* depthScroll_;
  QCheckBox* rightPad_;
  QCheckBox* insertBlankLine_;
};
