#pragma once
// The Program Info window: the program's name and version, a link to the
// maker's web page and one that starts a feedback mail.

#include <QDialog>

class QLabel;
class QPushButton;
class TClickLabel;

class TProgInfoWindow : public QDialog {
  Q_OBJECT

public:
  explicit TProgInfoWindow(QWidget* parent = nullptr);

  void CenterLabel(QLabel* label);
  void MakerLabelClick();
  void MailToLabelClick();

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FormShow();

  QLabel* nameLabel_;
  QLabel* versionLabel_;
  TClickLabel* makerLabel_;
  QLabel* label16_;
  TClickLabel* mailToLabel_;
  QPushButton* okButton_;
};
