#pragma once
// Starting the installed editor as a process of its own.

#include <QString>

// Starts `program` with no arguments in the root directory and does not
// wait; a program that fails to start is not reported.
void Exec(const QString& program);
