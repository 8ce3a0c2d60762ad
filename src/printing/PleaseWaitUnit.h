#pragma once
// The small "Please Wait..." window shown on top while a long step runs on
// the user-interface thread. It never takes the focus, so closing it does
// not re-activate, and so re-render, the window under it.

#include <QDialog>

class QLabel;

class TPleaseWaitDialog : public QDialog {
  Q_OBJECT

public:
  explicit TPleaseWaitDialog(QWidget* parent = nullptr);

  // Shows Text at once, painted before the caller goes on; not modal.
  void ShowWaitMessage(const QString& text);

private:
  QLabel* label1_;
};
