#pragma once
// The installer's directory dialog: Qt's own file dialog in directory mode,
// opened at a directory that need not exist yet, which also takes a typed
// path of a directory that does not exist yet (the caller makes it).

#include <QFileDialog>

class QPushButton;

class TDirectoryDialog : public QFileDialog {
  Q_OBJECT

public:
  // Opens in `directory` when it exists; otherwise in its nearest existing
  // parent with the rest typed in, so that Return takes it as it is.
  TDirectoryDialog(QWidget* parent, const QString& caption, const QString& directory);

  // The directory chosen, once the dialog was accepted.
  QString Chosen() const;

protected:
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool NewDirectoryTyped() const;
  void KeepChooseEnabled();

  QPushButton* chooseButton_ = nullptr;
};
