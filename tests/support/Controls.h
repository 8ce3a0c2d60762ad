#pragma once
// A window's control found as a user finds it: by its name. A missing one
// ends the test with that name.

#include <QObject>
#include <QtGlobal>

template <class T>
T* Control(const QObject* window, const char* name) {
  T* control = window->findChild<T*>(QString::fromLatin1(name));
  if (!control)
    qFatal("No control named %s", name);
  return control;
}
