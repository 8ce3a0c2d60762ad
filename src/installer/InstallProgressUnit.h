#pragma once
// The "Extracting Files" window: the whole archive's progress under its
// path, the current entry's progress under its name. Non-modal; closing it
// only hides it.

#include <QDialog>

class QLabel;
class QProgressBar;

class TInstallProgressWindow : public QDialog {
  Q_OBJECT

public:
  explicit TInstallProgressWindow(QWidget* parent = nullptr);

  // Starts from empty labels and zero bars, whatever an earlier run left.
  void Show();
  // Each update repaints at once: extraction leaves no other chance to paint.
  void UpdateGauge1(const QString& text, int value);
  void UpdateGauge2(const QString& text, int value);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormShow();
  void FormClose();

  QLabel* archiveLabel_;
  QProgressBar* archiveGauge_;
  QLabel* itemLabel_;
  QProgressBar* itemGauge_;
};
