#pragma once
// What the editor leaves behind for the installer: the record of the
// directory it last ran from (a one-line UTF-8 file "LastRunDir" in the
// user's configuration folder, written at every start), and where a first
// installation goes.

#include <QString>

#include <optional>

// ~/.config/Quillsweep/LastRunDir (or under $XDG_CONFIG_HOME).
QString LastRunDirFileName();

// Writes `dir` as the record, creating its folder. Raises when it cannot.
void WriteLastRunDir(const QString& dir);

// No value: the editor has never run for this user. An empty string: it has,
// but the record holds no directory.
std::optional<QString> ReadLastRunDir();

// ~/.local/share/Quillsweep (or under $XDG_DATA_HOME): the user can write
// there, and the editor keeps its settings beside itself.
QString DefaultInstallDir();
