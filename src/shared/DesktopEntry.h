#pragma once
// Shortcuts on a freedesktop desktop: a desktop entry "Quillsweep.desktop"
// that starts a program with its own directory as working directory. The
// name must end in ".desktop", or desktops ignore the file.

#include <QString>

inline const QString ShortcutFileName = QStringLiteral("Quillsweep.desktop");

// The entry's text: Type=Application, Name=Quillsweep, Exec= the quoted
// target, Path= the target's directory with a trailing separator; quotes,
// backslashes, "$", "`", "%" and line breaks in the path are escaped as the
// desktop entry format asks.
QString DesktopEntryText(const QString& target);

// Writes folder/Quillsweep.desktop for `target`, replacing an existing one,
// and makes it executable so that desktops trust it. Raises
// "Unable to write to <path>: <why>" (a missing folder included).
void WriteDesktopEntry(const QString& folder, const QString& target);
