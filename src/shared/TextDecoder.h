#pragma once
// The bytes of a text file made into the editor's text as they are read,
// piece by piece: as far as the first NUL, UTF-8 while every byte so far is
// UTF-8 and Latin-1 (one character per byte) from the start once one is
// not, every lone CR and lone LF made CR LF. Only the text is ever as large
// as the file, and the line breaks are found in the same pass.

#include "TextFile.h"
#include "TextModel.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

// Where a piece of UTF-8 may end without cutting a sequence: before one
// that its last bytes start but do not finish.
qsizetype WholeUtf8Sequences(QByteArrayView bytes);

class TTextDecoder {
public:
  // expectedBytes: the file's size if known, else 0; the text takes room
  // for twice as many characters (every byte a lone line break) at once.
  explicit TTextDecoder(qint64 expectedBytes);
  TTextDecoder(const TTextDecoder&) = delete;
  TTextDecoder& operator=(const TTextDecoder&) = delete;

  // A piece that ends where WholeUtf8Sequences allows, or the last one.
  // False once a NUL has ended the text: the rest is not wanted.
  bool Feed(QByteArrayView piece);
  TTextFile Finish();

private:
  void FeedLatin1(QByteArrayView bytes);

  qint64 expectedBytes_;
  std::unique_ptr<TCrLfWriter> out_;
  QString decoded_;  // a piece, decoded
  bool latin1_ = false;
  bool bom_ = false;  // the UTF-8 text began with a byte-order mark, kept out of it
  bool endedAtNul_ = false;
};
