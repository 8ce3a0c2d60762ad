#pragma once
// The search for an earlier installation, three dialogs deep: "previously
// installed" (Find or Don't bother), Select Drives, and Searching, which
// walks the chosen places and lists the copies of "Quillsweep.exe" found. OK
// travels back down the chain; the chosen path stays with the last dialog.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TSelectDrivesDialog;

class TPrevInstanceDialog : public QDialog {
  Q_OBJECT

public:
  explicit TPrevInstanceDialog(QWidget* parent = nullptr);
  void SetSelectDrivesDialog(TSelectDrivesDialog* dialog) { selectDrives_ = dialog; }

  void FindButtonClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  TSelectDrivesDialog* selectDrives_ = nullptr;
  QPlainTextEdit* memo1_;
  QPushButton* findButton_;
  QPushButton* dontCare_;
};
