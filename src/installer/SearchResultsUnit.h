#pragma once
// The Searching dialog: 60 ms after it shows, it searches the drives checked
// in Select Drives, naming each directory as it goes, and lists each copy of
// "Quillsweep.exe" as its date and its path; OK yields the selected path.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class TSelectDrivesDialog;

class TSearchResultsDialog : public QDialog {
  Q_OBJECT

public:
  TSearchResultsDialog(TSelectDrivesDialog* selectDrives, QWidget* parent = nullptr);

  // The result line: the date as "yyyy-mm-dd" and two spaces, padded with
  // spaces to the width of "9999-99-99  " in the dialog's font, then the path.
  QString ResultLine(const QDateTime& date, const QString& path) const;

  // The path the user chose; empty until OK.
  const QString& ChosenPath() const { return chosenPath_; }

  void Timer1Timer();
  void ListBox1Click();
  void OkButtonClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  TSelectDrivesDialog* selectDrives_;
  QString chosenPath_;
  QLabel* statusLabel_;
  QListWidget* results_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QTimer* timer1_;
};
