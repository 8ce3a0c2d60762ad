// The filter's byte helpers judge a text as the editor's codec does: UTF-8
// exactly when the codec decodes it as UTF-8, as many UTF-16 units as the
// codec's text holds; and a decoded file encodes back to its bytes (with
// its line breaks made CR LF, as the editor keeps them).

#include "ByteLines.h"
#include "FuzzInput.h"
#include "TextFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype nul = all.indexOf('\0');
  const QByteArray bytes = nul < 0 ? all : all.left(nul);
  const TTextFile file = DecodeText(all);
  const bool utf8 = file.encoding != TTextEncoding::Latin1;
  if (IsUtf8(bytes) != utf8)
    std::abort();
  QByteArray crlf;  // every lone CR and LF made CR LF
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      crlf += "\r\n";
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    } else {
      crlf += bytes[i];
    }
  }
  const qsizetype mark = file.encoding == TTextEncoding::Utf8Bom ? 3 : 0;
  if (Utf16Width(QByteArrayView(crlf).sliced(mark), utf8 ? TByteEncoding::Utf8 : TByteEncoding::Latin1) !=
      file.text.size())
    std::abort();
  if (EncodeText(file.text, file.encoding) != crlf)
    std::abort();
  return 0;
}
