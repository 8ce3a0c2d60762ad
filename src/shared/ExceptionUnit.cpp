/*
 * Implements the guard convention. ReportException puts a context line on top of an error's
 * message and either throws it on as a TError or hands it to the final reporter. The final
 * reporter and the default error display are two replaceable sinks; each writes to standard error
 * until a program installs its own.
 */
#include "ExceptionUnit.h"

#include "TextModel.h"

#include <cstdio>

// The UTF-8 copy is kept beside the message so that what() can return a pointer that lives as long
// as the error does.
TError::TError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

QString TContextName::ToString() const {
  if (!full_.isEmpty())
    return full_;
  return QString::fromLatin1(prefix_) + QString::fromLatin1(name_);
}

void RaiseMessage(const QString& message) { throw TError(message); }

QString ErrorMessage(const std::exception& error) {
  if (const auto* own = dynamic_cast<const TError*>(&error))
    return own->Message();
  return QString::fromLocal8Bit(error.what());
}

namespace {

TFinalReporter& FinalReporter() {
  static TFinalReporter reporter = [](const QString& report) {
    std::fputs(report.toLocal8Bit().constData(), stderr);
  };
  return reporter;
}

QString JoinedWithCrLf(const QString& message) { return JoinLines(SplitLines(message, TNul::IsCharacter)); }

}  // namespace

void SetFinalReporter(TFinalReporter reporter) { FinalReporter() = std::move(reporter); }

namespace {

TFinalReporter& DefaultErrorDisplay() {
  static TFinalReporter display = [](const QString& report) {
    std::fputs(report.toLocal8Bit().constData(), stderr);
  };
  return display;
}

}  // namespace

void SetDefaultErrorDisplay(TFinalReporter display) { DefaultErrorDisplay() = std::move(display); }

void ShowInDefaultErrorDisplay(const QString& report) { DefaultErrorDisplay()(report); }

// A routine that runs under its caller's name (a step of a handler done by
// engine code) finds its name already on top: it is not put there twice.
void ReportException(const std::exception& error, const QString& context, bool propagate) {
  // Splitting and re-joining makes every line break CR LF, so the startsWith test below compares
  // like with like.
  const QString message = JoinedWithCrLf(ErrorMessage(error));
  const QString top = context + QStringLiteral("\r\n");
  // For example, with context "A.B", the message "A.B\r\nX" stays as it is, while "X" becomes
  // "A.B\r\nX".
  const QString text = message.startsWith(top) ? message : top + message;
  if (propagate)
    throw TError(text);
  FinalReporter()(text);
}
