#pragma once
// The platform's default error display: where failures end that no System
// Error window can take (the window's own, and those before it exists).

#include <QString>
#include <exception>

// A critical message box with the error's message, its whole context chain.
// It stays on top, so that it is never hidden under the System Error
// window, which stays on top too.
void ShowDefaultErrorDisplay(const QString& message);
void ShowDefaultErrorDisplay(const std::exception& error);
// The same box with its own caption, for the few failures that are told
// outside the error windows.
void ShowErrorBox(const QString& caption, const QString& message);

// CR LF, CR and LF each as one "\n", the only break a label shows.
QString DisplayLineBreaks(const QString& text);
