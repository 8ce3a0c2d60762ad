#include "TextFile.h"

#include "AtomicFile.h"
#include "ExceptionUnit.h"
#include "TextDecoder.h"
#include "TextModel.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("TextFile.", name); }

QString SizeText(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + " MiB"; }

[[noreturn]] void RaiseTooLarge(const QString& path) {
  RaiseMessage(path + " is too large to edit (more than " + SizeText(MaxTextFileSize) + ")");
}

// The text of `size` bytes (0 when unknown) that read(into, most) gives,
// up to `most` bytes at a time and none at the end.
template <class Read>
TTextFile Decode(qint64 size, Read read) {
  TTextDecoder decoder(size);
  QByteArray buffer(DecodePiece + 3, Qt::Uninitialized);
  qsizetype held = 0;  // the start of a UTF-8 sequence that the last piece cut
  for (;;) {
    const qsizetype count = read(buffer.data() + held, DecodePiece);
    const QByteArrayView bytes(buffer.constData(), held + count);
    if (count == 0) {
      decoder.Feed(bytes);
      break;
    }
    const qsizetype whole = WholeUtf8Sequences(bytes);
    if (!decoder.Feed(bytes.first(whole)))
      break;  // a NUL ended the text
    held = bytes.size() - whole;
    std::copy_n(bytes.data() + whole, held, buffer.data());
  }
  return decoder.Finish();
}

}  // namespace

TTextFile DecodeText(const QByteArray& bytes) {
  return Guard(ContextName("DecodeText"), Mode::Propagate, [&] {
    qsizetype at = 0;
    return Decode(bytes.size(), [&](char* into, qsizetype most) {
      const qsizetype count = std::min(most, bytes.size() - at);
      std::copy_n(bytes.constData() + at, count, into);
      at += count;
      return count;
    });
  });
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding) {
  return Guard(ContextName("EncodeText"), Mode::Propagate, [&] {
    // Characters typed into a Latin-1 file that Latin-1 cannot hold would
    // turn into "?"; the whole file goes out as UTF-8 instead, losing nothing.
    if (encoding == TTextEncoding::Latin1 && FitsLatin1(text))
      return text.toLatin1();
    if (encoding == TTextEncoding::Utf8Bom)
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return text.toUtf8();
  });
}

TTextFile ReadTextFile(const QString& path) {
  return Guard(ContextName("ReadTextFile"), Mode::Propagate, [&] {
    const QFileInfo info(path);
    if (!info.exists())
      RaiseMessage("File not found: " + path);
    if (info.isDir())
      RaiseMessage(path + " is a directory, not a file");
    if (info.size() > MaxTextFileSize)
      RaiseTooLarge(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      RaiseMessage("Unable to open " + path + ": " + file.errorString());
    // The cap holds for devices and pipes too, which report no size.
    qint64 total = 0;
    return Decode(info.size(), [&](char* into, qsizetype most) {
      const qint64 count = file.read(into, most);
      if (count < 0)
        RaiseMessage("Unable to read " + path + ": " + file.errorString());
      total += count;
      if (total > MaxTextFileSize)
        RaiseTooLarge(path);
      return qsizetype(count);
    });
  });
}

void WriteTextFile(const QString& path, const QString& text, TTextEncoding encoding) {
  Guard(ContextName("WriteTextFile"), Mode::Propagate, [&] {
    if (QFileInfo(path).isDir())
      RaiseMessage(path + " is a directory, not a file");
    WriteFileAtomically(path, EncodeText(text, encoding));
  });
}
