#pragma once
// The Select Drives dialog: the places to search, the file-system root
// first and checked; OK runs the search and ends with OK when the user
// picks a copy there.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TSearchResultsDialog;

class TSelectDrivesDialog : public QDialog {
  Q_OBJECT

public:
  explicit TSelectDrivesDialog(QWidget* parent = nullptr);
  void SetSearchResultsDialog(TSearchResultsDialog* dialog) { searchResults_ = dialog; }

  // The checked entries, in list order.
  QStringList CheckedDrives() const;

  void FormShow();
  void OKButtonClick();

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  TSearchResultsDialog* searchResults_ = nullptr;
  QLabel* label1_;
  QListWidget* drives_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};
