#pragma once
// A control made with its object name, the name tests and the error reports
// find it by, in one expression.

#include <QObject>

template <class W>
W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}
