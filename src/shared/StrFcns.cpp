/*
 * Small string helpers, plus the program's two folders. ProgramDir is the executable's folder
 * unless SetHomeDir forced another. HomeDir is where the program writes its own files, chosen once
 * through ProgramHomeDir. Every routine runs under Guard in propagate mode with a StrFcns context
 * name.
 */
#include "StrFcns.h"

#include "Ascii.h"
#include "ExceptionUnit.h"
#include "ProgramHome.h"

#include <QCoreApplication>
#include <QDir>

namespace {

TContextName ContextName(const char* name) { return TContextName("StrFcns.", name); }

QString& HomeDirOverride() {
  // Empty until SetHomeDir is called; a non-empty value makes both ProgramDir and HomeDir return
  // it.
  static QString dir;
  return dir;
}

const QChar Space(u' ');

}  // namespace

QString FillString(int count, QChar c) {
  // A count of zero or below gives an empty string.
  return Guard(ContextName("FillString"), Mode::Propagate,
               [&] { return count > 0 ? QString(count, c) : QString(); });
}

void SetHomeDir(const QString& dir) { HomeDirOverride() = dir; }

QString HomeDir() {
  return Guard(ContextName("HomeDir"), Mode::Propagate, [] {
    // When a folder is forced, or when there is no application object, HomeDir equals ProgramDir
    // and no data folder is chosen or made.
    if (!HomeDirOverride().isEmpty() || !QCoreApplication::instance())
      return ProgramDir();
    // Chosen once, so that the files never move while the program runs.
    static const QString chosen = ProgramHomeDir(ProgramDir(), UserDataHome());
    return QDir::toNativeSeparators(chosen);
  });
}

QString ProgramDir() {
  return Guard(ContextName("ProgramDir"), Mode::Propagate, [] {
    const QString& forced = HomeDirOverride();
    return QDir::toNativeSeparators(forced.isEmpty() ? QCoreApplication::applicationDirPath() : forced);
  });
}

QString ProgramDirFileName(const QString& fileName) {
  return Guard(ContextName("ProgramDirFileName"), Mode::Propagate,
               [&] { return ConcatDir(ProgramDir(), fileName); });
}

QString HomeDirFileName(const QString& fileName) {
  return Guard(ContextName("HomeDirFileName"), Mode::Propagate,
               [&] { return ConcatDir(HomeDir(), fileName); });
}

QString StripChars(const QString& s, const TCharSet& set) {
  return Guard(ContextName("StripChars"), Mode::Propagate, [&] {
    QString result;
    result.reserve(s.size());
    for (QChar c : s)
      if (!set.contains(c))
        result += c;
    return result;
  });
}

int LastPos(const QString& sub, const QString& s) {
  return Guard(ContextName("LastPos"), Mode::Propagate, [&] {
    // Positions are 1-based, with 0 for not found: LastPos("b", "abcb") is 4. An empty sub, or one
    // longer than s, gives 0.
    if (sub.isEmpty() || sub.size() > s.size())
      return 0;
    return int(s.lastIndexOf(sub)) + 1;
  });
}

QString StripTrailingSpaces(const QString& s) {
  return Guard(ContextName("StripTrailingSpaces"), Mode::Propagate, [&] {
    qsizetype end = s.size();
    // Only the space character is removed; tabs and other whitespace stay.
    while (end > 0 && s[end - 1] == Space)
      --end;
    return s.left(end);
  });
}

QString StripSurroundingSpaces(const QString& s) {
  return Guard(ContextName("StripSurroundingSpaces"), Mode::Propagate, [&] {
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin] == Space)
      ++begin;
    while (end > begin && s[end - 1] == Space)
      --end;
    return s.mid(begin, end - begin);
  });
}

QString ConvertNonPrintables(const QString& s, bool keepLineBreaks) {
  return Guard(ContextName("ConvertNonPrintables"), Mode::Propagate, [&] {
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
      const int code = c.unicode();
      // Printable ASCII passes unchanged. Other codes below 256 become AsciiName's text, and
      // higher codes become "<#code>" in decimal: U+2014 becomes "<#8212>".
      if ((code >= 32 && code <= 126) || (keepLineBreaks && (c == u'\r' || c == u'\n')))
        result += c;
      else if (code < 256)
        result += AsciiName(code);
      else
        result += QStringLiteral("<#%1>").arg(code);
    }
    return result;
  });
}

QString StuffAmpersands(const QString& s) {
  return Guard(ContextName("StuffAmpersands"), Mode::Propagate, [&] {
    QString result = s;
    // Each "&" is doubled so that a label shows it rather than taking the next character as a
    // mnemonic: "A&B" becomes "A&&B".
    return result.replace(QStringLiteral("&"), QStringLiteral("&&"));
  });
}

QString ConcatDir(const QString& dir, const QString& fileName) {
  return Guard(ContextName("ConcatDir"), Mode::Propagate, [&] {
    // An empty folder leaves the file name as it is, and a folder already ending in the native
    // separator does not get a second one.
    if (dir.isEmpty())
      return fileName;
    if (dir.endsWith(QDir::separator()))
      return dir + fileName;
    return dir + QDir::separator() + fileName;
  });
}

QChar LastChar(const QString& s) {
  return Guard(ContextName("LastChar"), Mode::Propagate,
               [&] { return s.isEmpty() ? QChar(u'\0') : s.back(); });
}
