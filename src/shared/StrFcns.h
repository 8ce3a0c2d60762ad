#pragma once
// String helpers shared by both programs. Positions are 1-based, 0 means
// "not found". Every function takes its inputs by value and returns anew.

#include <QString>
#include <QSet>

using TCharSet = QSet<QChar>;

QString FillString(int count, QChar c);
// A file the program keeps for itself: beside the running program, or in
// the user's data folder when the program may not write there (see
// ProgramHome.h); beside the directory set with SetHomeDir, which tests use
// to keep their files apart.
QString HomeDirFileName(const QString& fileName);
QString HomeDir();
void SetHomeDir(const QString& dir);
// The running program's own folder (the one set with SetHomeDir in tests)
// and a file in it, such as its program file.
QString ProgramDir();
QString ProgramDirFileName(const QString& fileName);
QString StripChars(const QString& s, const TCharSet& set);
int LastPos(const QString& sub, const QString& s);
QString StripTrailingSpaces(const QString& s);
QString StripSurroundingSpaces(const QString& s);
QString ConvertNonPrintables(const QString& s, bool keepLineBreaks);
QString StuffAmpersands(const QString& s);
QString ConcatDir(const QString& dir, const QString& fileName);
QChar LastChar(const QString& s);
