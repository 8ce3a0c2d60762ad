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

  QLabel* Label1;
  QLabel* VersionLabel;
  TClickLabel* MakerLabel;
  QLabel* Label16;
  TClickLabel* MailToLabel;
  QPushButton* OkButton;

  void CenterLabel(QLabel* label);
  void MakerLabelClick();
  void MailToLabelClick();

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FormShow();
};
