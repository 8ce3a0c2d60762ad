#pragma once
// ZIP archives through libzip: writing archives (the one-entry archive of a
// program file, the archive of help pages) and extracting an archive safely
// into a directory.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Progress from 0 to 100 of the named item or of the whole archive.
using TZipProgress = std::function<void(const QString& name, int percent)>;

// Writes a new archive at `archivePath` (replacing any) holding `sourcePath`
// as one deflated entry stored under `storedName`, with the file's
// modification time and its Unix permission bits, and no archive comment.
// `progress` hears the entry's stored name and the percentage, 100 at the
// end. Raises "Cannot open file <path>: <why>" when the source is not a
// readable file and "Cannot write archive <path>: <why>" when libzip fails.
void ZipSingleFile(const QString& archivePath, const QString& sourcePath, const QString& storedName,
                   const TZipProgress& progress);

// A file's modification time (local) as MS-DOS date (high 16 bits) and time
// (low 16 bits), as a ZIP entry stores it; times before 1980 give 1980.
qint32 FileDosDateTime(const QString& path);
// Sets the file's modification time to an MS-DOS date and time; raises
// "Unable to set the time of <path>" when it cannot or the value is no date.
void SetFileDosDateTime(const QString& path, qint32 dosDateTime);

// When an entry's file was last modified: the MS-DOS date and time, local to
// whoever wrote the entry, and, where the entry has an extended timestamp
// (extra field "UT"), the same moment in seconds since 1970 UTC, which a
// change of time zone leaves alone.
struct TEntryTime {
  qint32 dosDateTime = 0;
  std::optional<qint64> utc;
};
// An entry's stored name and time.
struct TDatedEntry {
  QString name;
  TEntryTime time;
};

// How the file's modification time compares with the entry's: by UTC
// seconds where the entry has them, otherwise by MS-DOS date and time as a
// signed number. Negative when the file is older, 0 when they are the same.
int CompareFileTime(const QString& path, const TEntryTime& time);
// Gives the file the entry's time, the UTC one where there is one; raises
// "Unable to set the time of <path>".
void SetFileEntryTime(const QString& path, const TEntryTime& time);

// An archive being written, with bare stored names chosen by the caller.
// Nothing reaches the file before Save; dropping an unsaved writer leaves the
// file as it was. Works on a plain archive only: libzip drops a program stub
// in front of an archive it rewrites.
class TZipWriter {
public:
  // Starts a new archive (replacing any at Save) or opens an existing one.
  // Raises "Cannot write archive <path>: <why>".
  TZipWriter(const QString& archivePath, bool startNew);
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  // Where AddFiles and FreshenFiles look for files.
  void SetBaseDirectory(const QString& dir) { baseDirectory_ = dir; }
  // Adds a file as one deflated entry with its MS-DOS time, its UTC time
  // (an extended timestamp) and its Unix permission bits, unless an entry
  // of that name is stored already.
  void AddFile(const QString& sourcePath, const QString& storedName);
  // Adds the base directory's files matching `mask` ("*.htm", any case), in
  // name order, under their bare names, skipping names already stored.
  void AddFiles(const QString& mask);
  // Replaces each stored entry matching a file of `mask` whose modification
  // time differs from the entry's (see CompareFileTime).
  void FreshenFiles(const QString& mask);
  // Writes the archive; `progress` hears `progressName` and the percentage.
  void Save(const TZipProgress& progress = {}, const QString& progressName = {});

private:
  void PutFile(const QString& sourcePath, const QString& storedName, qint64 replacing);
  QStringList MatchingFiles(const QString& mask) const;
  [[noreturn]] void Fail(const QString& why);

  QString path_;
  QString baseDirectory_;
  QHash<QString, TEntryTime> storedTimes_;
  struct zip* archive_ = nullptr;
};

// Largest entry the installer inflates: far above any program it installs,
// far below what would fill a disk or memory.
inline constexpr qint64 DefaultMaxEntrySize = qint64(512) << 20;

// The relative path an entry name stands for, "/" and "\" both read as
// separators and "." parts dropped ("./Quillsweep.exe" gives
// "Quillsweep.exe"). Raises, naming the entry, when the name is empty,
// absolute, starts with a drive, or has a ".." part: such an entry could land
// outside the directory it is extracted into.
QString SafeEntryPath(const QString& name);

// An archive open for reading, possibly behind a program stub (offsets
// rebased); closed when destroyed.
class TZipReader {
public:
  // Raises "Cannot open archive <path>: <why>" when the file is missing or
  // holds no consistent ZIP archive.
  explicit TZipReader(const QString& path);
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  QStringList Names() const;
  // Every entry's name and time, in archive order.
  QList<TDatedEntry> Entries() const;

  // Whether the archive holds a file (not a directory) that extracts to
  // `relativePath` (as SafeEntryPath gives it), and whether its entry stores
  // Unix permission bits: a ZIP written on Windows stores none, and its files
  // extract as 0644. Raises as ExtractAll does for an archive it refuses.
  struct TFileEntry {
    bool found = false;
    bool unixMode = false;
  };
  TFileEntry FindFile(const QString& relativePath) const;

  // Extracts every entry under `baseDir`, creating directories, replacing
  // existing files through a temporary file and a rename, and restoring
  // Unix permission bits. The whole archive is checked before anything is
  // written: an unsafe name (see SafeEntryPath), a symbolic link or other
  // special file, or an entry larger than `maxEntrySize` refuses it. A
  // damaged entry, one that inflates past its stated size, or a directory on
  // the way that is a symbolic link stops extraction with a message naming the
  // entry; files extracted before stay.
  void ExtractAll(const QString& baseDir, const TZipProgress& archiveProgress, const TZipProgress& itemProgress,
                  qint64 maxEntrySize = DefaultMaxEntrySize);
  // Extracts the entries of these stored names the same way, in one pass;
  // the whole archive is checked first as above.
  void ExtractNamed(const QStringList& names, const QString& baseDir);

private:
  struct TEntry;
  QList<TEntry> CheckedEntries(qint64 maxEntrySize) const;
  void Extract(const QList<TEntry>& entries, const QString& baseDir, const TZipProgress& archiveProgress,
               const TZipProgress& itemProgress);
  QByteArray Inflate(const TEntry& entry, qint64 doneBefore, qint64 total, const TZipProgress& archiveProgress,
                     const TZipProgress& itemProgress) const;

  QString path_;
  struct zip* archive_ = nullptr;
};
