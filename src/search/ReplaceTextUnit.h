#pragma once
// The Replace Text dialog: the text to find and its replacement, each with a
// history ("ReplaceTextDialog-SearchStrs.txt", "ReplaceTextDialog-
// ReplaceStrs.txt"), the options, and the two flags that carry a replace
// chain. Its state lives in [ReplaceTextDialog] of the settings file.

#include "SearchDialog.h"

#include <QMessageBox>

#include <functional>

class TConfirmTextReplaceDialog;

// The flags that carry a replace chain are those of TReplaceAnswers.
class TReplaceTextDialog : public TSearchDialog, public TReplaceAnswers {
  Q_OBJECT

public:
  explicit TReplaceTextDialog(QWidget* parent = nullptr);

  TSearchOptions GetSearchOptions() const override { return TSearchDialog::GetSearchOptions(); }
  QString GetReplaceStr() const override;
  void SetReplaceStr(const QString& value);
  bool GetPromptOnReplace() const override;
  void SetPromptOnReplace(bool value);

  // Shows the confirmation beside the selected instance, whose screen
  // rectangle is given; returns Yes, No or Cancel.
  QMessageBox::StandardButton ReplacePrompt(const QRect& instance);
  // The same beside the rectangle InstanceRect gives.
  TPromptAnswer ReplacePrompt() override;
  int ReplacePromptX(const QRect& instance) const;
  int ReplacePromptY(const QRect& instance) const;
  // The screen rectangle of the selected instance, set by the main window.
  std::function<QRect()> InstanceRect;

  // Set by the confirmation dialog, which belongs to this one.
  TConfirmTextReplaceDialog* ConfirmDialog = nullptr;

  QLabel* Label1;
  QLabel* Label2;
  QComboBox* ComboBox2;
  QCheckBox* PromptCheckBox;
  QPushButton* ReplaceAllButton;

protected:
  QList<THistoryBox> Histories() const override;
  void ReadExtraSettings(TIniFile& settings) override;
  void WriteExtraSettings(TIniFile& settings) override;

private:
  void OkButtonClick();
  void ReplaceAllButtonClick();
  QSize PromptSize() const;
};
