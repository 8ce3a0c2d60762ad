#pragma once
// Failures the user can act on: a message and an exit status. Not a
// std::exception, so the guards pass it up unchanged to main.

#include <QByteArray>

struct TFilterFailure {
  QByteArray message;  // bytes, so that a file name comes out as it was given
  int status;
};
