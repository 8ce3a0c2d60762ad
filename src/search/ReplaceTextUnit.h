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
  // Where ReplacePrompt finds the screen rectangle of the selected
  // instance; set by the main window.
  void SetInstanceRect(std::function<QRect()> instanceRect) { instanceRect_ = std::move(instanceRect); }

  // The confirmation dialog, which belongs to this one and sets itself.
  TConfirmTextReplaceDialog* ConfirmDialog() const { return confirmDialog_; }
  void SetConfirmDialog(TConfirmTextReplaceDialog* dialog) { confirmDialog_ = dialog; }

protected:
  QList<THistoryBox> Histories() const override;
  void ReadExtraSettings(TIniFile& settings) override;
  void WriteExtraSettings(TIniFile& settings) override;

private:
  void ReplaceAllButtonClick();
  QSize PromptSize() const;

  std::function<QRect()> instanceRect_;
  TConfirmTextReplaceDialog* confirmDialog_ = nullptr;
  QComboBox* replaceBox_;
  QCheckBox* promptCheckBox_;
};
