/*
 * Keeps a settings file as a list of lines, each holding its raw bytes plus a parsed kind, name
 * and value. Every lookup and write first calls Refresh, which reparses only when the file's size
 * or time has changed. A write edits a copy of the list, rebuilds the file from the raw bytes and
 * saves it atomically. It then records the new size and time, so the program's own write does not
 * cause a reread. Section and key lookups scan in order, ignore case, and take the first match.
 */
#include "IniFile.h"

#include "Ascii.h"
#include "AtomicFile.h"
#include "ExceptionUnit.h"
#include "StrFcns.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

TContextName ContextName(const char* name) { return TContextName("TIniFile.", name); }

// A leading UTF-8 byte order mark is remembered and written back, but never parsed as part of the
// first line.
const QByteArray Bom("\xEF\xBB\xBF");
constexpr qsizetype MaxStringLength = 2047;

int DigitValue(QChar c) {
  if (IsAsciiDigit(c))
    return c.unicode() - u'0';
  const char16_t upper = AsciiUpper(c.unicode());
  return upper >= u'A' && upper <= u'F' ? upper - u'A' + 10 : -1;
}

// Stops as soon as the value passes `limit`, so it never overflows: with base 10 and limit
// 2147483647, "2147483648" fails on its last digit. An empty string, or a digit outside the base,
// fails.
bool ParseDigits(QStringView digits, int base, quint64 limit, quint64& value) {
  if (digits.isEmpty())
    return false;
  value = 0;
  for (QChar c : digits) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit >= base)
      return false;
    value = value * base + digit;
    if (value > limit)
      return false;
  }
  return true;
}

// Hexadecimal values are 32-bit patterns ("$FFFFFFFF" is -1); decimal
// values must fit an int.
bool ParseInteger(const QString& s, int& result) {
  quint64 value = 0;
  // The size check requires a digit after "0x". A bare "0x" therefore falls to the decimal path,
  // where 'x' fails. "$" alone reaches ParseDigits with nothing and fails there.
  const bool hex0x = s.size() > 2 && (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0X")));
  if (hex0x || s.startsWith(u'$')) {
    if (!ParseDigits(QStringView(s).mid(hex0x ? 2 : 1), 16, std::numeric_limits<quint32>::max(), value))
      return false;
    result = int(quint32(value));
    return true;
  }
  const bool negative = s.startsWith(u'-');
  const QStringView digits = QStringView(s).mid(negative || s.startsWith(u'+') ? 1 : 0);
  // The negative limit is one larger so that "-2147483648", int's minimum, is accepted while
  // "2147483648" is not.
  const quint64 limit = quint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
  if (!ParseDigits(digits, 10, limit, value))
    return false;
  result = negative ? int(-qint64(value)) : int(value);
  return true;
}

bool HasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

bool EndsWithLineBreak(const QByteArray& raw) { return raw.endsWith('\n') || raw.endsWith('\r'); }

}  // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) {
  return Guard(ContextName("ReadInteger"), Mode::Propagate, [&] {
    QString value;
    int result = 0;
    // A key that is present but whose value does not parse falls back to the default, just as a
    // missing key does.
    return Lookup(section, key, value) && ParseInteger(value, result) ? result : defaultValue;
  });
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) {
  return Guard(ContextName("ReadBool"), Mode::Propagate,
               [&] { return ReadInteger(section, key, defaultValue ? 1 : 0) != 0; });
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) {
  return Guard(ContextName("ReadString"), Mode::Propagate, [&] {
    QString value;
    return Lookup(section, key, value) ? value.left(MaxStringLength) : defaultValue;
  });
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  Guard(ContextName("WriteInteger"), Mode::Propagate, [&] { Write(section, key, QString::number(value)); });
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  Guard(ContextName("WriteBool"), Mode::Propagate,
        [&] { Write(section, key, value ? QStringLiteral("1") : QStringLiteral("0")); });
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Guard(ContextName("WriteString"), Mode::Propagate, [&] { Write(section, key, value); });
}

// Reads the file again only when its size or time differs from what was
// last read or written here.
void TIniFile::Refresh() {
  const QFileInfo info(fileName_);
  // A missing file gives size -1 and a null time, so the file appearing later is seen as a change.
  const qint64 size = info.exists() ? info.size() : -1;
  const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
  if (loaded_ && size == loadedSize_ && time == loadedTime_)
    return;
  QFile file(fileName_);
  // A missing file counts as readable and parses as empty, so a write may create it. An existing
  // file that cannot be opened leaves readable_ false and the line list empty.
  readable_ = size < 0 || file.open(QIODevice::ReadOnly);
  Parse(size < 0 || !readable_ ? QByteArray() : file.readAll());
  loaded_ = readable_;  // an unreadable file is tried again next time
  loadedSize_ = size;
  loadedTime_ = time;
}

void TIniFile::Parse(const QByteArray& bytes) {
  lines_.clear();
  bom_ = bytes.startsWith(Bom);
  // Each parse starts over with CR LF as the break for new lines. That break is kept when the file
  // contains no break at all.
  lineBreak_ = "\r\n";
  bool breakSeen = false;
  qsizetype start = bom_ ? Bom.size() : 0;
  while (start < bytes.size()) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    qsizetype next = end;
    if (next < bytes.size())
      next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
    if (!breakSeen && next > end) {
      lineBreak_ = bytes.mid(end, next - end);  // new lines follow the file's own style
      breakSeen = true;
    }
    lines_ << MakeLine(bytes.mid(start, end - start));
    // MakeLine appends lineBreak_ to raw. Raw is set again here to the exact bytes, so a last line
    // without a break stays without one.
    lines_.last().raw = bytes.mid(start, next - start);
    start = next;
  }
}

TIniFile::TLine TIniFile::MakeLine(const QByteArray& text) const {
  TLine line;
  line.raw = text + lineBreak_;
  const QString decoded = QString::fromUtf8(text);
  const QString trimmed = decoded.trimmed();
  // A trimmed line starting with '[' is a section even without ']', taking the rest of the line as
  // its name. Otherwise the first '=' splits name from value, and any other line is Other.
  if (trimmed.startsWith(u'[')) {
    line.kind = TKind::Section;
    const qsizetype close = trimmed.indexOf(u']');
    line.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
  } else if (const qsizetype equals = decoded.indexOf(u'='); equals >= 0) {
    line.kind = TKind::Entry;
    line.name = decoded.left(equals).trimmed();
    // The value loses only surrounding spaces, while the name loses all surrounding whitespace.
    line.value = StripSurroundingSpaces(decoded.mid(equals + 1));
  }
  return line;
}

qsizetype TIniFile::FindSection(const QString& section) const {
  const QString name = section.trimmed();
  for (qsizetype i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == TKind::Section && lines_[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

qsizetype TIniFile::FindEntry(qsizetype sectionLine, const QString& key) const {
  const QString name = key.trimmed();
  // The scan stops at the next section header, so a key is only found within its own section.
  for (qsizetype i = sectionLine + 1; i < lines_.size() && lines_[i].kind != TKind::Section; ++i)
    if (lines_[i].kind == TKind::Entry && lines_[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

bool TIniFile::Lookup(const QString& section, const QString& key, QString& value) {
  Refresh();
  const qsizetype sectionLine = FindSection(section);
  const qsizetype entry = sectionLine < 0 ? -1 : FindEntry(sectionLine, key);
  if (entry < 0)
    return false;
  value = lines_[entry].value;
  return true;
}

// Updates the entry in place, or adds it after the last non-blank line of
// its section, or adds the section at the end of the file.
void TIniFile::Write(const QString& section, const QString& key, const QString& value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
    RaiseMessage(QStringLiteral("A line break cannot be written to ") + fileName_);
  Refresh();
  if (!readable_)  // writing would replace what could not be read
    RaiseMessage(QStringLiteral("Unable to write to ") + fileName_);
  // The edit works on a copy, and Save assigns lines_ only after the file is written, so a failed
  // save leaves lines_ matching the file on disk.
  QList<TLine> lines = lines_;
  // A last line without a break gets one, so that appended lines do not join it.
  if (!lines.isEmpty() && !EndsWithLineBreak(lines.last().raw))
    lines.last().raw += lineBreak_;
  const TLine entry = MakeLine((key + u'=' + value).toUtf8());
  const qsizetype sectionLine = FindSection(section);
  if (sectionLine < 0) {
    // For example, a file ending "x=1\r\n" that gains section B gets a blank line, then "[B]",
    // then the entry; a file whose last line is already blank gets no extra blank line.
    if (!lines.isEmpty() && !lines.last().raw.trimmed().isEmpty())
      lines << MakeLine({});  // a blank line between sections
    lines << MakeLine((u'[' + section + u']').toUtf8()) << entry;
  } else if (const qsizetype entryLine = FindEntry(sectionLine, key); entryLine >= 0) {
    lines[entryLine] = entry;
  } else {
    qsizetype after = sectionLine;
    // Only the non-blank lines move `after`, so blank lines before the next section stay below the
    // new entry. An empty section gets the entry right after its header.
    for (qsizetype i = sectionLine + 1; i < lines.size() && lines[i].kind != TKind::Section; ++i)
      if (!lines[i].raw.trimmed().isEmpty())
        after = i;
    lines.insert(after + 1, entry);
  }
  Save(lines);
}

void TIniFile::Save(const QList<TLine>& lines) {
  QByteArray bytes = bom_ ? Bom : QByteArray();
  for (const TLine& line : lines)
    bytes += line.raw;
  WriteFileAtomically(fileName_, bytes);
  lines_ = lines;
  const QFileInfo info(fileName_);
  // The size and time of the file just written make the next Refresh skip rereading it.
  loadedSize_ = info.size();
  loadedTime_ = info.lastModified();
}
