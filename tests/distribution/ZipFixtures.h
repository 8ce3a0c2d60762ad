#pragma once
// Archives the distribution tests build: small programs, joined files and
// hand-made hostile entries, all through libzip itself.

#include "TestFiles.h"
#include "ZipArchive.h"
#include "ZipJoin.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <zip.h>

// A fake program: a program signature, then enough varied bytes to deflate.
inline QByteArray FakeProgram(int size = 200000) {
  QByteArray bytes("\x7f" "ELF");
  for (int i = 0; bytes.size() < size; ++i)
    bytes += QByteArray::number(i * 7919 % 100003) + ' ';
  return bytes.left(size);
}

struct TFixtureEntry {
  QByteArray name;
  QByteArray data;
  // Unix type and permission bits; 0 stores none, as a ZIP written on
  // Windows does (MS-DOS attributes only).
  zip_uint32_t mode = S_IFREG | 0644;
};

Q_DECLARE_METATYPE(QList<TFixtureEntry>)

// The Unix type and permission bits of a file.
inline mode_t FileMode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The entries as libzip writes them (names as given).
inline void WriteEntries(const QString& path, const QList<TFixtureEntry>& entries) {
  if (entries.isEmpty()) {
    // libzip writes no file for an archive without entries: the bare end record.
    SetContents(path, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    return;
  }
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  QVERIFY(archive);
  for (const TFixtureEntry& entry : entries) {
    // libzip frees the source with the archive; the bytes must outlive it.
    void* copy = std::malloc(size_t(entry.data.size()) + 1);
    std::memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
    zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(entry.data.size()), 1);
    const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
    QVERIFY(index >= 0);
    constexpr zip_uint32_t dosArchiveBit = 0x20;
    QCOMPARE(entry.mode ? zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                           entry.mode << 16)
                        : zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS,
                                                           dosArchiveBit),
             0);
  }
  QCOMPARE(zip_close(archive), 0);
}

// Writes an archive of `entries` at `path`, with `comment` as its archive
// comment.
inline void WriteArchive(const QString& path, const QList<TFixtureEntry>& entries, const QByteArray& comment = {}) {
  WriteEntries(path, entries);
  if (comment.isEmpty())
    return;
  // libzip takes only printable comments; this one goes in by hand.
  QByteArray bytes = Contents(path);
  const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
  bytes[end + 20] = char(comment.size() & 0xff);
  bytes[end + 21] = char(comment.size() >> 8);
  SetContents(path, bytes.left(end + 22) + comment);
}

// The stub followed by the archive, written at `path`.
inline void WriteJoined(const QString& path, const QByteArray& stub, const QString& archivePath) {
  SetContents(path, JoinStubAndArchive(stub, Contents(archivePath)));
}

// Every file and directory under `dir`, relative to it, sorted.
inline QStringList Tree(const QString& dir) {
  QStringList found;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    found.append(QDir(dir).relativeFilePath(it.next()));
  found.sort();
  return found;
}
