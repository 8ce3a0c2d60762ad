/*
 * Builds and writes the desktop entry that starts a target program. DesktopEntryText assembles the
 * text from two escaping helpers. WriteDesktopEntry stores that text atomically in a folder and
 * then adds execute permission. Both public routines run under Guard in propagate mode, so a
 * failure rises with a DesktopEntry context name on top.
 */
#include "DesktopEntry.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TContextName ContextName(const char* name) { return TContextName("DesktopEntry.", name); }

// A value of the string type: backslash and control characters escaped.
QString EscapedValue(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
    case u'\\': out += QStringLiteral("\\\\"); break;
    case u'\n': out += QStringLiteral("\\n"); break;
    case u'\r': out += QStringLiteral("\\r"); break;
    case u'\t': out += QStringLiteral("\\t"); break;
    default: out += c;
    }
  }
  return out;
}

// One quoted argument of Exec, before the value is escaped as a string.
QString QuotedArgument(const QString& s) {
  QString out = QStringLiteral("\"");
  for (QChar c : s) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
      out += u'\\';
    out += c == u'%' ? QStringLiteral("%%") : QString(c);
  }
  return out + u'"';
}

}  // namespace

QString DesktopEntryText(const QString& target) {
  return Guard(ContextName("DesktopEntryText"), Mode::Propagate, [&] {
    // QFileInfo::path gives "." for a bare file name, so Path= then becomes "./".
    QString dir = QFileInfo(target).path();
    if (!dir.endsWith(u'/'))
      dir += u'/';
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Quillsweep\nExec=") +
           EscapedValue(QuotedArgument(target)) + QStringLiteral("\nPath=") + EscapedValue(dir) + u'\n';
  });
}

void WriteDesktopEntry(const QString& folder, const QString& target) {
  Guard(ContextName("WriteDesktopEntry"), Mode::Propagate, [&] {
    const QString path = QDir(folder).filePath(ShortcutFileName);
    WriteFileAtomically(path, DesktopEntryText(target).toUtf8());
    // The execute bits are added to whatever permissions the freshly written file has; if this
    // fails, the entry is already complete on disk but not executable, and the routine raises.
    if (!QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
      RaiseMessage(QStringLiteral("Unable to make ") + path + QStringLiteral(" executable"));
  });
}
