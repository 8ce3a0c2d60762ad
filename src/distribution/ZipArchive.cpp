/*
 * Wraps libzip to write and read the archives carried by the program files, and converts between
 * file times and the two times a zip entry may hold. TZipWriter opens or creates an archive and
 * loads the times already stored. It then adds or replaces files through PutFile, which stamps
 * each entry with its MS-DOS time, an extended UTC time and Unix permissions; nothing reaches disk
 * until Save closes the archive. TZipReader checks every entry's path, type and size in
 * CheckedEntries before Extract writes any of them. Extract inflates each entry into memory
 * against its stated size and writes it atomically. CompareFileTime and SetFileEntryTime prefer
 * the UTC time and fall back to the MS-DOS one.
 */
#include "ZipArchive.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"
#include "ZipJoin.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <exception>
#include <limits>

#include <sys/stat.h>
#include <zip.h>

namespace {

TContextName ContextName(const char* name) { return TContextName("ZipArchive.", name); }

QString LibzipError(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

// Turns a libzip error code, such as one returned by zip_open or zip_fclose, into text; the error
// structure is finalised afterwards.
QString LibzipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

QString Quoted(const QString& name) { return QStringLiteral("\"") + name + QStringLiteral("\""); }

// Declared noreturn so that callers can rely on a refusal ending the current path.
[[noreturn]] void Refuse(const QString& name, const QString& why) {
  RaiseMessage(QStringLiteral("Refused to extract ") + Quoted(name) + QStringLiteral(": ") + why);
}

struct TProgressState {
  // Save shares this with ProgressCallback through libzip's state pointer; it lives on Save's
  // stack for the whole of zip_close.
  const TZipProgress* progress;
  QString name;
  std::exception_ptr failure;  // raised again once libzip has returned
};

// Called from libzip's C code, which an exception must not cross.
void ProgressCallback(zip_t*, double fraction, void* state) {
  auto* s = static_cast<TProgressState*>(state);
  // After the first failure, further progress is dropped; only that first exception is raised
  // again.
  if (s->failure)
    return;
  // The fraction is truncated to a whole percent, so 0.499 reports 49.
  try {
    (*s->progress)(s->name, int(fraction * 100.0));
  } catch (...) {
    s->failure = std::current_exception();
  }
}

QFile::Permissions PermissionsOf(mode_t mode) {
  // Maps only the nine read, write and execute bits. 0644 gives ReadOwner, WriteOwner, ReadGroup
  // and ReadOther; set-id and type bits are ignored.
  const std::pair<mode_t, QFile::Permission> bits[] = {
      {S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner}, {S_IXUSR, QFile::ExeOwner},
      {S_IRGRP, QFile::ReadGroup}, {S_IWGRP, QFile::WriteGroup}, {S_IXGRP, QFile::ExeGroup},
      {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}, {S_IXOTH, QFile::ExeOther}};
  QFile::Permissions permissions;
  for (const auto& [bit, permission] : bits)
    if (mode & bit)
      permissions |= permission;
  return permissions;
}

// An empty total counts as complete: Percent(0, 0) is 100, and Percent(50, 200) is 25.
int Percent(qint64 done, qint64 total) { return total > 0 ? int(done * 100 / total) : 100; }

// Gives -1, 0 or 1, the sign of the difference.
int Sign(qint64 difference) { return (difference > 0) - (difference < 0); }

// Info-ZIP's extended timestamp: a flags byte whose bit 0 says that the
// modification time follows, as signed 32-bit seconds since 1970 UTC.
constexpr zip_uint16_t ExtendedTimestampId = 0x5455;

// The file's time as the field holds it; none when it does not fit.
std::optional<qint64> ExtendedTime(const QFileInfo& file) {
  const qint64 seconds = file.lastModified().toSecsSinceEpoch();
  // Times before 1901 or after 2038 do not fit signed 32 bits, so such a file keeps only its
  // MS-DOS time.
  if (seconds < std::numeric_limits<qint32>::min() || seconds > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return seconds;
}

// Gives the entry one extended timestamp holding `utc`, or none. A replaced
// entry would keep the old one besides.
bool SetExtendedTime(zip_t* archive, zip_uint64_t index, std::optional<qint64> utc) {
  const zip_flags_t both = ZIP_FL_LOCAL | ZIP_FL_CENTRAL;
  // Every extended timestamp is removed from both the local and the central header before the new
  // one is set.
  if (zip_file_extra_field_delete_by_id(archive, index, ExtendedTimestampId, ZIP_EXTRA_FIELD_ALL, both) != 0)
    return false;
  if (!utc)
    return true;
  // Stored little-endian after a flags byte of 1, so 0x12345678 becomes 01 78 56 34 12. A negative
  // time keeps its two's-complement bits through the casts.
  const quint32 v = quint32(qint32(*utc));
  const zip_uint8_t field[5] = {1, zip_uint8_t(v), zip_uint8_t(v >> 8), zip_uint8_t(v >> 16), zip_uint8_t(v >> 24)};
  return zip_file_extra_field_set(archive, index, ExtendedTimestampId, ZIP_EXTRA_FIELD_NEW, field, sizeof field,
                                  both) == 0;
}

// The UTC time of the entry's central-directory record, if it has one.
std::optional<qint64> StoredExtendedTime(zip_t* archive, zip_uint64_t index) {
  zip_uint16_t length = 0;
  const zip_uint8_t* field =
      zip_file_extra_field_get_by_id(archive, index, ExtendedTimestampId, 0, &length, ZIP_FL_CENTRAL);
  // Only the first such field in the central directory is read; a field shorter than five bytes,
  // or without bit 0 set, counts as absent.
  if (!field || length < 5 || !(field[0] & 1))
    return std::nullopt;
  // Reassembled little-endian and sign-extended through qint32, so the bytes FF FF FF FF give -1.
  return qint64(qint32(quint32(field[1]) | quint32(field[2]) << 8 | quint32(field[3]) << 16 |
                       quint32(field[4]) << 24));
}

// The entries of the archive open from `path`: libzip reads the extended
// timestamps, but gives MS-DOS times only converted, so those come from the
// directory as stored.
QList<TDatedEntry> DatedEntries(zip_t* archive, const QString& path) {
  return Guard(ContextName("DatedEntries"), Mode::Propagate, [&] {
    const QList<TDirectoryEntry> directory = ArchiveDirectory(path);
    // Entries are paired by position, the i-th directory record with libzip index i, so the two
    // counts must agree.
    if (directory.size() != zip_get_num_entries(archive, 0))
      RaiseMessage(QStringLiteral("The archive ") + path + QStringLiteral(" is damaged: its directory changed"));
    QList<TDatedEntry> entries;
    for (qsizetype i = 0; i < directory.size(); ++i)
      entries.append({directory[i].name,
                      {directory[i].dosDateTime, StoredExtendedTime(archive, zip_uint64_t(i))}});
    return entries;
  });
}

QDateTime ModificationTime(const QString& path) {
  return Guard(ContextName("ModificationTime"), Mode::Propagate, [&] {
    const QFileInfo info(path);
    // Raises for a missing file instead of returning an invalid time.
    if (!info.exists())
      RaiseMessage(QStringLiteral("Cannot open file ") + path + QStringLiteral(": No such file"));
    return info.lastModified();
  });
}

void SetModificationTime(const QString& path, const QDateTime& time) {
  Guard(ContextName("SetModificationTime"), Mode::Propagate, [&] {
    QFile file(path);
    // The file is opened for writing because setting its time needs an open file; a file that
    // cannot be opened this way, or an invalid time, raises.
    if (!time.isValid() || !file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(time, QFileDevice::FileModificationTime))
      RaiseMessage(QStringLiteral("Unable to set the time of ") + path);
  });
}

}  // namespace

// One checked entry. relativePath is the cleaned path from SafeEntryPath, and directory comes from
// a trailing slash or a Unix directory type. permissions always include owner read and write, and
// size is zero for a directory.
struct TZipReader::TEntry {
  zip_uint64_t index = 0;
  QString name;
  QString relativePath;
  bool directory = false;
  bool unixMode = false;
  QFile::Permissions permissions;
  qint64 size = 0;
};

qint32 FileDosDateTime(const QString& path) {
  return Guard(ContextName("FileDosDateTime"), Mode::Propagate, [&] {
    // MS-DOS times start in 1980 and count seconds in twos.
    const QDateTime t = qMax(ModificationTime(path), QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    const QDate d = t.date();
    const QTime h = t.time();
    return qint32(quint32(d.year() - 1980) << 25 | quint32(d.month()) << 21 | quint32(d.day()) << 16 |
                  quint32(h.hour()) << 11 | quint32(h.minute()) << 5 | quint32(h.second() / 2));
  });
}

void SetFileDosDateTime(const QString& path, qint32 dosDateTime) {
  Guard(ContextName("SetFileDosDateTime"), Mode::Propagate, [&] {
    const quint32 v = quint32(dosDateTime);
    // The reverse of FileDosDateTime, read as local time. A zero month or day makes an invalid
    // date, which SetModificationTime refuses.
    SetModificationTime(path, QDateTime(QDate(int(v >> 25) + 1980, int(v >> 21 & 0xF), int(v >> 16 & 0x1F)),
                                        QTime(int(v >> 11 & 0x1F), int(v >> 5 & 0x3F), int(v & 0x1F) * 2)));
  });
}

int CompareFileTime(const QString& path, const TEntryTime& time) {
  return Guard(ContextName("CompareFileTime"), Mode::Propagate, [&] {
    // A positive result means the file is newer. With a UTC time the seconds are compared exactly.
    // Otherwise the file's time is first cut to MS-DOS precision, so 10:30:45 on disk equals an
    // entry at 10:30:44.
    if (time.utc)
      return Sign(ModificationTime(path).toSecsSinceEpoch() - *time.utc);
    return Sign(qint64(FileDosDateTime(path)) - time.dosDateTime);
  });
}

void SetFileEntryTime(const QString& path, const TEntryTime& time) {
  Guard(ContextName("SetFileEntryTime"), Mode::Propagate, [&] {
    // Restores the exact UTC second where the entry has one, so a later CompareFileTime against
    // the same entry gives 0.
    if (time.utc)
      SetModificationTime(path, QDateTime::fromSecsSinceEpoch(*time.utc, Qt::UTC));
    else
      SetFileDosDateTime(path, time.dosDateTime);
  });
}

TZipWriter::TZipWriter(const QString& archivePath, bool startNew) : path_(archivePath) {
  Guard(TContextName("TZipWriter.", "Create"), Mode::Propagate, [&] {
    int code = 0;
    // A new archive truncates whatever the file held. Otherwise the existing archive is opened and
    // its entries' times are loaded for FreshenFiles.
    archive_ = zip_open(QFile::encodeName(archivePath).constData(), startNew ? ZIP_CREATE | ZIP_TRUNCATE : 0, &code);
    if (!archive_)
      RaiseMessage(QStringLiteral("Cannot write archive ") + archivePath + QStringLiteral(": ") + LibzipError(code));
    if (!startNew)
      for (const TDatedEntry& entry : DatedEntries(archive_, archivePath))
        storedTimes_.insert(entry.name, entry.time);
  });
}

TZipWriter::~TZipWriter() {
  // archive_ is still set when Save was never called or zip_close failed; in that case all pending
  // changes are dropped.
  if (archive_)
    zip_discard(archive_);
}

void TZipWriter::Fail(const QString& why) {
  RaiseMessage(QStringLiteral("Cannot write archive ") + path_ + QStringLiteral(": ") + why);
}

void TZipWriter::PutFile(const QString& sourcePath, const QString& storedName, qint64 replacing) {
  Guard(TContextName("TZipWriter.", "PutFile"), Mode::Propagate, [&] {
    const QFileInfo source(sourcePath);
    if (!source.isFile() || !source.isReadable())
      RaiseMessage(QStringLiteral("Cannot open file ") + sourcePath + QStringLiteral(": ") +
                   (source.exists() ? QStringLiteral("it is not a readable file") : QStringLiteral("No such file")));
    struct stat st {};
    if (::stat(QFile::encodeName(sourcePath).constData(), &st) != 0)
      Fail(QStringLiteral("cannot read the attributes of ") + sourcePath);
    const TEntryTime time{FileDosDateTime(sourcePath), ExtendedTime(source)};
    // libzip reads the source file when the archive is closed, so the file must still be there
    // when Save runs.
    zip_source_t* data = zip_source_file(archive_, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!data)
      Fail(LibzipError(archive_));
    zip_int64_t index = replacing;
    // A negative replacing adds a new entry; otherwise the entry at that index is replaced and
    // keeps its index.
    if (replacing < 0)
      index = zip_file_add(archive_, storedName.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
    else if (zip_file_replace(archive_, zip_uint64_t(replacing), data, 0) != 0)
      index = -1;
    if (index < 0) {
      // libzip did not take the source, so it is freed here before raising.
      zip_source_free(data);
      Fail(LibzipError(archive_));
    }
    // The DOS value's low 16 bits are the time and its high 16 bits the date. The external
    // attributes carry S_IFREG and the mode's permission bits in their top half, so a mode of 0644
    // stores 0100644 << 16, which CheckedEntries reads back.
    if (zip_set_file_compression(archive_, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(archive_, zip_uint64_t(index), zip_uint16_t(quint32(time.dosDateTime) & 0xFFFF),
                             zip_uint16_t(quint32(time.dosDateTime) >> 16), 0) != 0 ||
        !SetExtendedTime(archive_, zip_uint64_t(index), time.utc) ||
        zip_file_set_external_attributes(archive_, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | (st.st_mode & 07777)) << 16) != 0)
      Fail(LibzipError(archive_));
    // Recording the time just stored makes a later FreshenFiles on this writer see the file as
    // unchanged.
    storedTimes_.insert(storedName, time);
  });
}

void TZipWriter::AddFile(const QString& sourcePath, const QString& storedName) {
  Guard(TContextName("TZipWriter.", "AddFile"), Mode::Propagate, [&] {
    // An existing name is left alone, so adding never replaces an entry, and a repeated call does
    // nothing.
    if (zip_name_locate(archive_, storedName.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
      PutFile(sourcePath, storedName, -1);
  });
}

QStringList TZipWriter::MatchingFiles(const QString& mask) const {
  return Guard(TContextName("TZipWriter.", "MatchingFiles"), Mode::Propagate, [&] {
    // Plain files only, taken from baseDirectory_ without entering subdirectories and sorted by
    // name, so entries are added in a stable order.
    return QDir(baseDirectory_).entryList({mask}, QDir::Files, QDir::Name);
  });
}

void TZipWriter::AddFiles(const QString& mask) {
  Guard(TContextName("TZipWriter.", "AddFiles"), Mode::Propagate, [&] {
    for (const QString& name : MatchingFiles(mask))
      AddFile(QDir(baseDirectory_).filePath(name), name);
  });
}

void TZipWriter::FreshenFiles(const QString& mask) {
  Guard(TContextName("TZipWriter.", "FreshenFiles"), Mode::Propagate, [&] {
    for (const QString& name : MatchingFiles(mask)) {
      const QString file = QDir(baseDirectory_).filePath(name);
      const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
      // Only names already in the archive are considered. A file whose time differs from the
      // stored one in either direction is replaced.
      if (index >= 0 && CompareFileTime(file, storedTimes_.value(name)) != 0)
        PutFile(file, name, index);
    }
  });
}

void TZipWriter::Save(const TZipProgress& progress, const QString& progressName) {
  Guard(TContextName("TZipWriter.", "Save"), Mode::Propagate, [&] {
    TProgressState state{&progress, progressName, {}};
    // Progress is reported in steps of about one percent of the write.
    if (progress)
      zip_register_progress_callback_with_state(archive_, 0.01, ProgressCallback, nullptr, &state);
    if (zip_close(archive_) != 0)
      Fail(LibzipError(archive_));
    // Cleared only after a successful close, so the destructor never discards an archive that has
    // already been written.
    archive_ = nullptr;
    if (state.failure)
      std::rethrow_exception(state.failure);
    if (progress)
      progress(progressName, 100);
  });
}

void ZipSingleFile(const QString& archivePath, const QString& sourcePath, const QString& storedName,
                   const TZipProgress& progress) {
  Guard(ContextName("ZipSingleFile"), Mode::Propagate, [&] {
    TZipWriter writer(archivePath, true);
    writer.AddFile(sourcePath, storedName);
    writer.Save(progress, storedName);
  });
}

QString SafeEntryPath(const QString& name) {
  return Guard(ContextName("SafeEntryPath"), Mode::Propagate, [&] {
    QString path = name;
    // Example: "./pics//a.gif" becomes "pics/a.gif". "a\..\b" turns into "a/../b" and is refused,
    // and "C:x", "/x" and "" are refused too.
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/'))
      Refuse(name, QStringLiteral("its name is an absolute path"));
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
      Refuse(name, QStringLiteral("its name starts with a drive"));
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
      if (part == QStringLiteral(".."))
        Refuse(name, QStringLiteral("its name leads outside the installation directory"));
      if (part != QStringLiteral("."))
        parts.append(part);
    }
    if (parts.isEmpty())
      Refuse(name, QStringLiteral("its name is empty"));
    return parts.join(u'/');
  });
}

TZipReader::TZipReader(const QString& path) : path_(path) {
  Guard(TContextName("TZipReader.", "Create"), Mode::Propagate, [&] {
    int code = 0;
    // Opened read-only with a consistency check, so a file without a valid archive fails here.
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_)
      RaiseMessage(QStringLiteral("Cannot open archive ") + path + QStringLiteral(": ") + LibzipError(code));
  });
}

TZipReader::~TZipReader() {
  if (archive_)
    zip_discard(archive_);
}

QStringList TZipReader::Names() const {
  return Guard(TContextName("TZipReader.", "Names"), Mode::Propagate, [&] {
    QStringList names;
    // Every entry is counted, directories included; names are decoded using libzip's encoding
    // guess.
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i)
      names.append(QString::fromUtf8(zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS)));
    return names;
  });
}

QList<TDatedEntry> TZipReader::Entries() const {
  return Guard(TContextName("TZipReader.", "Entries"), Mode::Propagate, [&] { return DatedEntries(archive_, path_); });
}

QList<TZipReader::TEntry> TZipReader::CheckedEntries(qint64 maxEntrySize) const {
  return Guard(TContextName("TZipReader.", "CheckedEntries"), Mode::Propagate, [&] {
    QList<TEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    // Every entry is checked, and a single refusal raises for the whole archive, so Extract never
    // starts on an archive that holds a bad entry.
    for (zip_int64_t i = 0; i < count; ++i) {
      TEntry entry;
      entry.index = zip_uint64_t(i);
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive_, entry.index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
          !(st.valid & ZIP_STAT_SIZE))
        RaiseMessage(QStringLiteral("The archive ") + path_ + QStringLiteral(" is damaged: ") + LibzipError(archive_));
      entry.name = QString::fromUtf8(st.name);
      entry.relativePath = SafeEntryPath(entry.name);
      entry.directory = entry.name.endsWith(u'/');
      zip_uint8_t system = 0;
      zip_uint32_t attributes = 0;
      zip_file_get_external_attributes(archive_, entry.index, 0, &system, &attributes);
      // Entries without Unix attributes get 0755 for a directory and 0644 for a file.
      mode_t mode = entry.directory ? 0755 : 0644;
      entry.unixMode = system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0;
      if (entry.unixMode) {
        // Example: attributes of 0100755 << 16 give type S_IFREG and mode 0755; a type of 0 is
        // accepted as a plain entry.
        const mode_t stored = mode_t(attributes >> 16);
        const mode_t type = stored & S_IFMT;
        if (type == S_IFLNK)
          Refuse(entry.name, QStringLiteral("it is a symbolic link"));
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
          Refuse(entry.name, QStringLiteral("it is not a regular file"));
        entry.directory = entry.directory || type == S_IFDIR;
        mode = stored & 0777;  // set-id and sticky bits are never restored
      }
      entry.permissions = PermissionsOf(mode) | QFile::ReadOwner | QFile::WriteOwner;
      // The limit applies to files only and uses the size the archive states; Inflate then holds
      // the entry to that size.
      if (!entry.directory && st.size > zip_uint64_t(maxEntrySize))
        Refuse(entry.name, QStringLiteral("it would inflate to %1 bytes, more than the %2 allowed")
                               .arg(st.size)
                               .arg(maxEntrySize));
      entry.size = entry.directory ? 0 : qint64(st.size);
      entries.append(entry);
    }
    return entries;
  });
}

QByteArray TZipReader::Inflate(const TEntry& entry, qint64 doneBefore, qint64 total,
                               const TZipProgress& archiveProgress, const TZipProgress& itemProgress) const {
  return Guard(TContextName("TZipReader.", "Inflate"), Mode::Propagate, [&] {
    const auto damaged = [&](const QString& why) {
      RaiseMessage(QStringLiteral("The archive ") + path_ + QStringLiteral(" is damaged: ") + Quoted(entry.name) +
                   QStringLiteral(": ") + why);
    };
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file)
      damaged(LibzipError(archive_));
    QByteArray bytes;
    bytes.reserve(entry.size);
    char chunk[65536];
    for (;;) {
      // One byte more than stated is enough to catch an entry that lies.
      const zip_int64_t want = qMin<qint64>(sizeof chunk, entry.size - bytes.size() + 1);
      const zip_int64_t got = zip_fread(file, chunk, zip_uint64_t(want));
      if (got < 0) {
        const QString why = QString::fromUtf8(zip_file_strerror(file));
        zip_fclose(file);
        damaged(why);
      }
      if (got == 0)
        break;
      if (bytes.size() + got > entry.size) {
        zip_fclose(file);
        damaged(QStringLiteral("it inflates past its stated size of %1 bytes").arg(entry.size));
      }
      bytes.append(chunk, qsizetype(got));
      // Both callbacks run after each chunk; the archive percentage adds the bytes of earlier
      // entries through doneBefore.
      if (itemProgress)
        itemProgress(entry.name, Percent(bytes.size(), entry.size));
      if (archiveProgress)
        archiveProgress(path_, Percent(doneBefore + bytes.size(), total));
    }
    const int closed = zip_fclose(file);
    // A failure reported by zip_fclose counts as damage too.
    if (closed != 0)
      damaged(LibzipError(closed));
    // A short read is damage as well: the entry must inflate to exactly its stated size.
    if (bytes.size() != entry.size)
      damaged(QStringLiteral("it holds %1 of its %2 bytes").arg(bytes.size()).arg(entry.size));
    return bytes;
  });
}

namespace {

// Creates the directories from `base` down to `dir`, refusing to pass through
// a symbolic link, which could lead anywhere.
void MakeDirsUnder(const QString& base, const QString& relativeDir, const QString& entryName) {
  Guard(ContextName("MakeDirsUnder"), Mode::Propagate, [&] {
    // The base directory itself is not checked; each component below it is created only when
    // absent.
    QString dir = base;
    for (const QString& part : relativeDir.split(u'/', Qt::SkipEmptyParts)) {
      dir = QDir(dir).filePath(part);
      const QFileInfo info(dir);
      if (info.isSymLink())
        Refuse(entryName, dir + QStringLiteral(" is a symbolic link"));
      if (info.exists() && !info.isDir())
        Refuse(entryName, dir + QStringLiteral(" is a file, not a directory"));
      if (!info.exists() && !QDir().mkdir(dir))
        RaiseMessage(QStringLiteral("Unable to create directory ") + dir);
    }
  });
}

}  // namespace

TZipReader::TFileEntry TZipReader::FindFile(const QString& relativePath) const {
  return Guard(TContextName("TZipReader.", "FindFile"), Mode::Propagate, [&] {
    TFileEntry found;
    // Goes through CheckedEntries, so a damaged or refused entry anywhere raises instead of giving
    // a not-found result.
    for (const TEntry& entry : CheckedEntries(DefaultMaxEntrySize))
      if (!entry.directory && entry.relativePath == relativePath)
        found = {true, entry.unixMode};  // the last one is what extraction leaves
    return found;
  });
}

void TZipReader::ExtractAll(const QString& baseDir, const TZipProgress& archiveProgress,
                            const TZipProgress& itemProgress, qint64 maxEntrySize) {
  Guard(TContextName("TZipReader.", "ExtractAll"), Mode::Propagate,
        [&] { Extract(CheckedEntries(maxEntrySize), baseDir, archiveProgress, itemProgress); });
}

void TZipReader::ExtractNamed(const QStringList& names, const QString& baseDir) {
  Guard(TContextName("TZipReader.", "ExtractNamed"), Mode::Propagate, [&] {
    // Matches by the raw stored name, not the cleaned path, and reports no progress.
    const QSet<QString> wanted(names.begin(), names.end());
    QList<TEntry> entries;
    for (const TEntry& entry : CheckedEntries(DefaultMaxEntrySize))
      if (wanted.contains(entry.name))
        entries.append(entry);
    Extract(entries, baseDir, {}, {});
  });
}

void TZipReader::Extract(const QList<TEntry>& entries, const QString& baseDir, const TZipProgress& archiveProgress,
                         const TZipProgress& itemProgress) {
  Guard(TContextName("TZipReader.", "Extract"), Mode::Propagate, [&] {
    // The total is summed first, so the archive percentage runs across all the entries.
    qint64 total = 0;
    for (const TEntry& entry : entries)
      total += entry.size;
    if (!QFileInfo(baseDir).isDir())
      RaiseMessage(QStringLiteral("Unable to extract into ") + baseDir + QStringLiteral(": it is not a directory"));
    qint64 done = 0;
    for (const TEntry& entry : entries) {
      if (entry.directory) {
        MakeDirsUnder(baseDir, entry.relativePath, entry.name);
        continue;
      }
      // The parent directories are made and checked for links before the file's own path is
      // checked.
      MakeDirsUnder(baseDir, QFileInfo(entry.relativePath).path(), entry.name);
      const QString target = QDir(baseDir).filePath(entry.relativePath);
      // The atomic writer would follow a link and write wherever it points.
      if (QFileInfo(target).isSymLink())
        Refuse(entry.name, target + QStringLiteral(" is a symbolic link"));
      if (itemProgress)
        itemProgress(entry.name, 0);
      // Each entry is held whole in memory, written atomically and only then given its
      // permissions.
      const QByteArray bytes = Inflate(entry, done, total, archiveProgress, itemProgress);
      WriteFileAtomically(target, bytes);
      if (!QFile::setPermissions(target, entry.permissions))
        RaiseMessage(QStringLiteral("Unable to set the permissions of ") + target);
      done += entry.size;
    }
    if (archiveProgress)
      archiveProgress(path_, 100);
  });
}
