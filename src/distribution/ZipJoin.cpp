#include "ZipJoin.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"

#include <QFile>

namespace {

TContextName ContextName(const char* name) { return TContextName("ZipJoin.", name); }

constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 CentralSignature = 0x02014b50;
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

quint32 Rebased(quint32 offset, qsizetype shift) {
  const quint64 moved = quint64(offset) + quint64(shift);
  if (moved >= 0xFFFFFFFFu)
    RaiseMessage(QStringLiteral("The joined file would exceed 4 GB, which a ZIP archive without ZIP64 cannot address"));
  return quint32(moved);
}

bool IsProgramFile(const QByteArray& stub) { return stub.startsWith("MZ") || stub.startsWith("\x7f" "ELF"); }

}  // namespace

QByteArray JoinStubAndArchive(const QByteArray& stub, const QByteArray& archive) {
  return Guard(ContextName("JoinStubAndArchive"), Mode::Propagate, [&] {
    if (!IsProgramFile(stub))
      RaiseMessage(QStringLiteral("Stub must be an executable"));
    if (!archive.startsWith("PK"))
      RaiseMessage(QStringLiteral("Invalid file - not a PKZip file"));
    if (archive.size() < EndRecordSize)
      Damaged(QStringLiteral("the archive is truncated"));
    const qsizetype end = FindEndRecord(archive);
    const quint16 entries = Read16(archive, end + 10);
    const quint32 directorySize = Read32(archive, end + 12);
    const quint32 directoryOffset = Read32(archive, end + 16);
    if (Read16(archive, end + 4) != 0 || Read16(archive, end + 6) != 0 || Read16(archive, end + 8) != entries)
      Damaged(QStringLiteral("multi-part archives are not supported"));
    if (entries == 0xFFFF || directoryOffset == 0xFFFFFFFFu || directorySize == 0xFFFFFFFFu)
      Damaged(QStringLiteral("ZIP64 archives are not supported"));
    if (quint64(directoryOffset) + directorySize > quint64(end))
      Damaged(QStringLiteral("the central directory lies outside the archive"));

    const qsizetype shift = stub.size();
    QByteArray joined;
    joined.reserve(stub.size() + archive.size());
    joined.append(stub).append(archive);
    qsizetype at = directoryOffset;
    for (int i = 0; i < entries; ++i) {
      if (at + CentralRecordSize > qsizetype(directoryOffset) + directorySize || Read32(archive, at) != CentralSignature)
        Damaged(QStringLiteral("central directory record %1 is damaged").arg(i + 1));
      const quint32 local = Read32(archive, at + 42);
      if (local >= directoryOffset)
        Damaged(QStringLiteral("central directory record %1 points past the file data").arg(i + 1));
      Write32(joined, shift + at + 42, Rebased(local, shift));
      at += CentralRecordSize + Read16(archive, at + 28) + Read16(archive, at + 30) + Read16(archive, at + 32);
    }
    if (at > qsizetype(directoryOffset) + directorySize)
      Damaged(QStringLiteral("the central directory is longer than its end record says"));
    Write32(joined, shift + end + 16, Rebased(directoryOffset, shift));
    return joined;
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
