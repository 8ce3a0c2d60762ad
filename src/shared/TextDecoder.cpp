#include "TextDecoder.h"

#include "TextModel.h"

#include <QStringDecoder>

#include <algorithm>

qsizetype WholeUtf8Sequences(QByteArrayView bytes) {
  for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const uchar byte = uchar(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80)
      continue;  // a continuation byte: its sequence started further back
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

TTextDecoder::TTextDecoder(qint64 expectedBytes)
    : expectedBytes_(expectedBytes), out_(std::make_unique<TCrLfWriter>(2 * expectedBytes)) {}

bool TTextDecoder::Feed(QByteArrayView piece) {
  if (endedAtNul_)
    return false;
  if (const qsizetype nul = piece.indexOf('\0'); nul >= 0) {
    piece = piece.first(nul);
    endedAtNul_ = true;
  }
  if (latin1_) {
    FeedLatin1(piece);
    return !endedAtNul_;
  }
  // A decoder of its own for each piece: its error is this piece's alone.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  decoded_.resize(utf8.requiredSpace(piece.size()));
  QStringView decoded(decoded_.constData(), utf8.appendToBuffer(decoded_.data(), piece));
  if (!utf8.hasError()) {
    if (out_->Written().isEmpty() && !out_->PendingCr() && !bom_ && decoded.startsWith(QChar(0xFEFF))) {
      bom_ = true;
      decoded = decoded.sliced(1);
    }
    out_->Append(decoded);
    return !endedAtNul_;
  }
  // Not UTF-8 after all. The text so far came from valid UTF-8, so encoding
  // it again gives back its bytes, lone line breaks made CR LF as Latin-1
  // makes them too.
  QByteArray before = QByteArray(bom_ ? "\xEF\xBB\xBF" : "") + out_->Written().toUtf8();
  if (out_->PendingCr())
    before += '\r';
  out_ = std::make_unique<TCrLfWriter>(2 * expectedBytes_);
  latin1_ = true;
  FeedLatin1(before);
  FeedLatin1(piece);
  return !endedAtNul_;
}

void TTextDecoder::FeedLatin1(QByteArrayView bytes) {
  for (qsizetype start = 0; start < bytes.size(); start += DecodePiece) {
    const QByteArrayView part = bytes.sliced(start, std::min(DecodePiece, bytes.size() - start));
    decoded_.resize(part.size());
    std::transform(part.begin(), part.end(), decoded_.begin(), [](char c) { return QChar(uchar(c)); });
    out_->Append(decoded_);
  }
}

TTextFile TTextDecoder::Finish() {
  TTextFile file;
  file.text = out_->Finish(file.breaks);
  file.encoding = latin1_ ? TTextEncoding::Latin1 : bom_ ? TTextEncoding::Utf8Bom : TTextEncoding::Utf8;
  file.endedAtNul = endedAtNul_;
  return file;
}
