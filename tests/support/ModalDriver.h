#pragma once
// Drives modal windows in widget tests: `act` meets whichever modal window
// is on top, from the event loop rather than from inside the timer, so that
// what it starts may open further modal windows of its own.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void DrivingModals(const std::function<void(QWidget*)>& act, const std::function<void()>& body) {
  QTimer timer;
  bool pending = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || pending)
      return;
    pending = true;
    QTimer::singleShot(0, &timer, [&, target = QPointer<QWidget>(modal)] {
      pending = false;
      if (target)
        act(target);
    });
  });
  timer.start(20);
  body();
}
