/*
 * Shows errors in a critical message box that stays on top. ShowDefaultErrorDisplay captions the
 * box with the application's display name, and every box first passes its message through
 * DisplayLineBreaks.
 */
#include "ErrorDisplay.h"

#include "ExceptionUnit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

// Unguarded on purpose: this is where failures stop.
void ShowErrorBox(const QString& caption, const QString& message) {
  QMessageBox box(QMessageBox::Critical, caption, DisplayLineBreaks(message), QMessageBox::Ok);
  // Plain text, so that markup-like characters in a message are shown exactly as typed.
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void ShowDefaultErrorDisplay(const QString& message) {
  ShowErrorBox(QGuiApplication::applicationDisplayName(), message);
}

void ShowDefaultErrorDisplay(const std::exception& error) { ShowDefaultErrorDisplay(ErrorMessage(error)); }

QString DisplayLineBreaks(const QString& text) {
  return Guard(TContextName("", "DisplayLineBreaks"), Mode::Propagate, [&] {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    return QString(text).replace(lineBreak, QStringLiteral("\n"));
  });
}
