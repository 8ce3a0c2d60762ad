#pragma once
// The Create Shortcuts dialog of both programs: OK writes a desktop entry to
// the target program on the desktop, then in the applications menu, as the
// two boxes say. The boxes keep their state between showings.

#include <QDialog>

class QCheckBox;
class QPushButton;

class TCreateShortcutsDialog : public QDialog {
  Q_OBJECT

public:
  explicit TCreateShortcutsDialog(QWidget* parent = nullptr);

  // Shows the dialog for `target` and returns QDialog::Accepted or Rejected.
  // Each checked shortcut is made, with its folder when that is missing; a
  // failure costs only its own shortcut and is shown in the default error
  // display once the dialog has taken its OK result.
  int ShowModal(const QString& target);

  void OKButtonClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QString target_;
  QCheckBox* startMenuCheckBox_;
  QCheckBox* desktopCheckBox_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};
