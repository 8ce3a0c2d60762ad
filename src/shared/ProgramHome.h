#pragma once
// Where a program keeps the files it writes for itself: settings, search
// histories, "Errors.txt" and the help pages it extracts.
//
// A copy in a folder its user may write to keeps them beside itself, as a
// portable copy always has (and as the copy the installer puts in
// ~/.local/share/Quillsweep does). A copy installed where its user may not
// write (/usr/bin for a user) keeps them in the user's data folder instead,
// so that it starts without error boxes and loses nothing. So does any copy
// under /usr, even root's: that tree belongs to the package manager, and
// files left there would outlive the package.

#include <QString>

// `programDir` when the program may keep its files there, otherwise
// `dataHome`/Quillsweep, made when missing (a folder that cannot be made is
// still returned: the first write to it then fails naming it).
QString ProgramHomeDir(const QString& programDir, const QString& dataHome);

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share without it.
QString UserDataHome();
