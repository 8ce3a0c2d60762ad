#pragma once
// The program's version: the footer, the filter's --version and the
// program information all show this one number.
#include <QString>

inline constexpr double ProgramVersion = 2.06;

// "2.06": always two decimals.
inline QString ProgramVersionText() { return QString::number(ProgramVersion, 'f', 2); }
