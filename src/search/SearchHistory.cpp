/*
 * Loads, saves and updates the search histories, each inside a Guard that passes failures on under
 * a "SearchHistory." context name. Loading trims a file to the limit, updating moves a confirmed
 * text to the front, and saving writes the whole list through the atomic writer.
 */
#include "SearchHistory.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"
#include "TextModel.h"
#include "Utf8Lossless.h"

#include <QFile>

namespace {

TContextName ContextName(const char* name) { return TContextName("SearchHistory.", name); }

}  // namespace

QStringList LoadHistory(const QString& fileName) {
  return Guard(ContextName("LoadHistory"), Mode::Propagate, [&] {
    QFile file(fileName);
    if (!file.exists())
      return QStringList();
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage(QStringLiteral("Unable to read ") + fileName);
    const QString text = DecodeUtf8Lossless(file.readAll());
    // A read that fails partway raises instead of returning a partial history.
    if (file.error() != QFileDevice::NoError)
      RaiseMessage(QStringLiteral("Unable to read ") + fileName);
    // One entry a line; a NUL is part of its entry, so the next save keeps
    // every entry. A file grown beyond the limit elsewhere is held to it from
    // now on.
    QStringList entries = SplitLines(text, TNul::IsCharacter);
    if (entries.size() > MaxHistoryEntries)
      entries.resize(MaxHistoryEntries);
    return entries;
  });
}

void SaveHistory(const QString& fileName, const QStringList& entries) {
  Guard(ContextName("SaveHistory"), Mode::Propagate, [&] {
    QByteArray bytes;
    for (const QString& entry : entries)
      bytes += EncodeUtf8Lossless(entry) + "\r\n";
    WriteFileAtomically(fileName, bytes);
  });
}

QStringList UpdateHistory(QStringList entries, const QString& text) {
  return Guard(ContextName("UpdateHistory"), Mode::Propagate, [&] {
    if (text.isEmpty())
      return entries;
    // Only the first case-insensitive match goes, so the new spelling replaces the old one:
    // ["Foo", "bar"] with "BAR" becomes ["BAR", "Foo"].
    for (qsizetype i = 0; i < entries.size(); ++i)
      if (entries[i].compare(text, Qt::CaseInsensitive) == 0) {
        entries.removeAt(i);
        break;
      }
    entries.prepend(text);
    // One removal is enough for a list that held at most 25 entries: 25 plus a new text make 26,
    // and the oldest, now at index 25, goes.
    if (entries.size() > MaxHistoryEntries)
      entries.removeAt(MaxHistoryEntries);
    return entries;
  });
}
