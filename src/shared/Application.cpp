#include "Application.h"

#include "ErrorDisplay.h"
#include "ExceptionUnit.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetDefaultErrorDisplay([](const QString& report) { ShowDefaultErrorDisplay(report); });
}

// The last resort: handlers end their own failures at their boundary, so
// nothing should arrive here.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowDefaultErrorDisplay(error);
    return false;
  }
}
