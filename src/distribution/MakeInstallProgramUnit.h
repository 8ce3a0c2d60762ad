#pragma once
// The Make Install Program dialog: OK packs the editor and joins it with the
// installer stub into "QuillsweepInstall.exe", showing the packing progress;
// a failure is reported and the dialog stays open for another try.

#include <QDialog>

class QLabel;
class QPushButton;

class TMakeInstallProgramDialog : public QDialog {
  Q_OBJECT

public:
  explicit TMakeInstallProgramDialog(QWidget* parent = nullptr);

  void OKButtonClick();
  void ZipperArchiveItemProgress(const QString& item, int progress);

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void FormShow();
  void FormClose();

  QLabel* label1_;
  QLabel* progressLabel_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};
