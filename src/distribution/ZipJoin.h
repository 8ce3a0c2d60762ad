#pragma once
// Joins a program file (the stub) and a ZIP archive into one file that is
// itself a valid ZIP archive: the stub's bytes, then the archive's bytes with
// every offset that counts from the start of the archive increased by the
// stub's length (each central-directory record's local-header offset and the
// end record's central-directory offset; nothing else changes, the archive
// comment included). Readers find the end record from the end of the file and
// reach every entry through the rebased offsets, so the program still runs
// and the joined file opens as an ordinary archive.
//
// Used for the install program (installer stub + archive of the editor) and
// for the editor's own program file (editor + archive of its help pages and
// the stub). Build the archive on its own first: libzip drops a stub when it
// writes to a joined file.

#include <QByteArray>
#include <QList>
#include <QString>

// The joined bytes. Raises "Stub must be an executable" when the stub does
// not begin with a program signature ("MZ" or 0x7F "ELF"), "Invalid file -
// not a PKZip file" when the archive does not begin with "PK", and a message
// naming the fault when the archive's directory is damaged, uses ZIP64
// records, or would not fit 32-bit offsets once rebased.
QByteArray JoinStubAndArchive(const QByteArray& stub, const QByteArray& archive);

// A program file with an archive appended, taken apart: the program image
// and the archive on its own, its offsets counting from its own start again
// (the inverse of the join). Raises when the file holds no readable archive.
struct TProgramAndArchive {
  QByteArray program;
  QByteArray archive;
};
TProgramAndArchive SplitProgramAndArchive(const QByteArray& file);

// An entry of an archive's central directory: its stored name and its
// MS-DOS date (high 16 bits) and time (low 16 bits) as stored.
struct TDirectoryEntry {
  QString name;
  qint32 dosDateTime = 0;
};
// The entries of the archive in `file` (plain or appended), in archive
// order, from the file's bytes or from the file at `path`, of which only the
// end is read. Raises when the file holds no readable archive.
QList<TDirectoryEntry> ArchiveDirectory(const QByteArray& file);
QList<TDirectoryEntry> ArchiveDirectory(const QString& path);

// Reads both files, joins them and writes `outPath` atomically with the stub's
// permissions, so a failed join leaves no new or half-written file behind.
// Raises "Cannot open file <path>: <why>" for a file it cannot read.
void JoinStubAndArchiveFiles(const QString& stubPath, const QString& archivePath, const QString& outPath);

// The whole content of a file; raises "Cannot open file <path>: <why>".
QByteArray ReadWholeFile(const QString& path);
