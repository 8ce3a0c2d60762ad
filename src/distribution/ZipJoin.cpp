#include "ZipJoin.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"

#include <QFile>

namespace {

TContextName ContextName(const char* name) { return TContextName("ZipJoin.", name); }

constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 LocalSignature = 0x04034b50;
constexpr int EndRecordSize = 22;
constexpr int CentralRecordSize = 46;
constexpr int MaxCommentSize = 0xFFFF;

quint16 Read16(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

quint32 Read32(const QByteArray& b, qsizetype at) { return quint32(Read16(b, at)) | quint32(Read16(b, at + 2)) << 16; }

void Write32(QByteArray& b, qsizetype at, quint32 value) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = char((value >> (8 * i)) & 0xFF);
}

[[noreturn]] void Damaged(const QString& why) { RaiseMessage(QStringLiteral("Invalid file - ") + why); }

// The end record is the last one whose comment reaches exactly to the end of
// the file; a signature inside the comment does not qualify.
qsizetype FindEndRecord(const QByteArray& archive) {
  const qsizetype last = archive.size() - EndRecordSize;
  const qsizetype first = qMax<qsizetype>(0, last - MaxCommentSize);
  for (qsizetype at = last; at >= first; --at)
    if (Read32(archive, at) == EndSignature && at + EndRecordSize + Read16(archive, at + 20) == archive.size())
      return at;
  Damaged(QStringLiteral("no end of central directory record"));
}

qint64 Rebased(quint32 offset, qint64 shift) {
  const qint64 moved = qint64(offset) + shift;
  if (moved >= qint64(0xFFFFFFFFu))
    RaiseMessage(QStringLiteral("The joined file would exceed 4 GB, which a ZIP archive without ZIP64 cannot address"));
  if (moved < 0)
    Damaged(QStringLiteral("an offset points before the archive"));
  return moved;
}

bool IsProgramFile(const QByteArray& stub) { return stub.startsWith("MZ") || stub.startsWith("\x7f" "ELF"); }

// The central directory of `bytes`, whose offsets count from the start of
// the file `bytes` end (a plain archive, or a program file with its archive
// rebased); `bytes` begin `base` bytes into the file. Positions are the
// file's.
struct TDirectory {
  qsizetype endAt = 0;
  quint32 offset = 0;
  QList<qsizetype> records;  // where each central-directory record starts
};

TDirectory ReadDirectory(const QByteArray& tail, qint64 base = 0) {
  return Guard(ContextName("ReadDirectory"), Mode::Propagate, [&] {
    if (tail.size() < EndRecordSize)
      Damaged(QStringLiteral("the archive is truncated"));
    // The file's bytes at file positions.
    const auto At16 = [&](qint64 at) { return Read16(tail, at - base); };
    const auto At32 = [&](qint64 at) { return Read32(tail, at - base); };
    TDirectory dir;
    dir.endAt = base + FindEndRecord(tail);
    const quint16 entries = At16(dir.endAt + 10);
    const quint32 directorySize = At32(dir.endAt + 12);
    dir.offset = At32(dir.endAt + 16);
    if (At16(dir.endAt + 4) != 0 || At16(dir.endAt + 6) != 0 || At16(dir.endAt + 8) != entries)
      Damaged(QStringLiteral("multi-part archives are not supported"));
    if (entries == 0xFFFF || dir.offset == 0xFFFFFFFFu || directorySize == 0xFFFFFFFFu)
      Damaged(QStringLiteral("ZIP64 archives are not supported"));
    const qint64 directoryEnd = qint64(dir.offset) + directorySize;
    if (directoryEnd > dir.endAt || dir.offset < base)
      Damaged(QStringLiteral("the central directory lies outside the archive"));
    qsizetype at = dir.offset;
    for (int i = 0; i < entries; ++i) {
      if (at + CentralRecordSize > directoryEnd || At32(at) != CentralSignature)
        Damaged(QStringLiteral("central directory record %1 is damaged").arg(i + 1));
      if (At32(at + 42) >= dir.offset)
        Damaged(QStringLiteral("central directory record %1 points past the file data").arg(i + 1));
      dir.records.append(at);
      at += CentralRecordSize + At16(at + 28) + At16(at + 30) + At16(at + 32);
    }
    if (at > directoryEnd)
      Damaged(QStringLiteral("the central directory is longer than its end record says"));
    return dir;
  });
}

// `bytes` from `from` on, with every offset moved by `shift`.
QByteArray ShiftedArchive(const QByteArray& bytes, const TDirectory& dir, qsizetype from, qint64 shift) {
  QByteArray moved = bytes.mid(from);
  for (qsizetype at : dir.records)
    Write32(moved, at - from + 42, quint32(Rebased(Read32(bytes, at + 42), shift)));
  Write32(moved, dir.endAt - from + 16, quint32(Rebased(dir.offset, shift)));
  return moved;
}

QList<TDirectoryEntry> DirectoryEntries(const QByteArray& tail, qint64 base) {
  return Guard(ContextName("ArchiveDirectory"), Mode::Propagate, [&] {
    QList<TDirectoryEntry> entries;
    for (const qint64 record : ReadDirectory(tail, base).records) {
      const qsizetype at = record - base;
      const quint16 nameLength = Read16(tail, at + 28);
      const QByteArray name = tail.mid(at + CentralRecordSize, nameLength);
      // Bit 11 marks a UTF-8 name; others are code page 437, whose ASCII
      // part is all a help page's name needs.
      const bool utf8 = Read16(tail, at + 8) & 0x0800;
      entries.append({utf8 ? QString::fromUtf8(name) : QString::fromLatin1(name),
                      qint32(quint32(Read16(tail, at + 14)) << 16 | Read16(tail, at + 12))});
    }
    return entries;
  });
}

}  // namespace

QByteArray JoinStubAndArchive(const QByteArray& stub, const QByteArray& archive) {
  return Guard(ContextName("JoinStubAndArchive"), Mode::Propagate, [&] {
    if (!IsProgramFile(stub))
      RaiseMessage(QStringLiteral("Stub must be an executable"));
    if (!archive.startsWith("PK"))
      RaiseMessage(QStringLiteral("Invalid file - not a PKZip file"));
    const TDirectory dir = ReadDirectory(archive);
    return stub + ShiftedArchive(archive, dir, 0, stub.size());
  });
}

TProgramAndArchive SplitProgramAndArchive(const QByteArray& file) {
  return Guard(ContextName("SplitProgramAndArchive"), Mode::Propagate, [&] {
    const TDirectory dir = ReadDirectory(file);
    // The archive starts at its first local header, or at its directory when
    // it has no entries.
    qsizetype start = dir.offset;
    for (qsizetype at : dir.records)
      start = qMin<qsizetype>(start, Read32(file, at + 42));
    if (!dir.records.isEmpty() && Read32(file, start) != LocalSignature)
      Damaged(QStringLiteral("the archive's offsets do not match its place in the file"));
    return TProgramAndArchive{file.left(start), ShiftedArchive(file, dir, start, -qint64(start))};
  });
}

QList<TDirectoryEntry> ArchiveDirectory(const QByteArray& file) { return DirectoryEntries(file, 0); }

// Only the end of the file is read: the program before its archive may be
// tens of megabytes, and the editor looks at its help archive at every start.
QList<TDirectoryEntry> ArchiveDirectory(const QString& path) {
  return Guard(ContextName("ArchiveDirectory"), Mode::Propagate, [&] {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage(QStringLiteral("Cannot open file ") + path + QStringLiteral(": ") + file.errorString());
    const auto readFrom = [&](qint64 from) {
      QByteArray bytes;
      if (file.seek(from))
        bytes = file.readAll();
      if (file.error() != QFileDevice::NoError)
        RaiseMessage(QStringLiteral("Cannot read file ") + path + QStringLiteral(": ") + file.errorString());
      return bytes;
    };
    qint64 base = qMax<qint64>(0, file.size() - EndRecordSize - MaxCommentSize);
    QByteArray tail = readFrom(base);
    if (tail.size() >= EndRecordSize) {
      const quint32 offset = Read32(tail, FindEndRecord(tail) + 16);
      if (offset < base) {
        base = offset;
        tail = readFrom(base);
      }
    }
    return DirectoryEntries(tail, base);
  });
}

QByteArray ReadWholeFile(const QString& path) {
  return Guard(ContextName("ReadWholeFile"), Mode::Propagate, [&] {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage(QStringLiteral("Cannot open file ") + path + QStringLiteral(": ") + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
      RaiseMessage(QStringLiteral("Cannot read file ") + path + QStringLiteral(": ") + file.errorString());
    return bytes;
  });
}

void JoinStubAndArchiveFiles(const QString& stubPath, const QString& archivePath, const QString& outPath) {
  Guard(ContextName("JoinStubAndArchiveFiles"), Mode::Propagate, [&] {
    const QByteArray stub = ReadWholeFile(stubPath);
    const QByteArray joined = JoinStubAndArchive(stub, ReadWholeFile(archivePath));
    WriteFileAtomically(outPath, joined);
    // The joined file is a program: it runs with the stub's permissions.
    QFile::setPermissions(outPath, QFile::permissions(stubPath) | QFile::ReadOwner | QFile::WriteOwner);
  });
}
