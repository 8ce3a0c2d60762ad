// The streamed re-flow (list detection in passes, the List Detected answer,
// indentation, double blank lines after) gives the editor's result, in
// UTF-8 and in Latin-1, whether list detection follows every text or only
// the frequent ones; and list detection gives what the sorted statistics
// give.

#include "FuzzInput.h"
#include "SortedTokens.h"
#include "StreamPaths.h"

using namespace StreamPaths;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  TCase c;
  const uint8_t ops = input.Byte();
  for (int op = 0; op < 7; ++op)
    if (ops & (1 << op))
      c.ops << TStripOp(op);
  c.settings.WrapWidth = 20 + input.Below(81);
  c.settings.PreserveBlankLines = input.Bit();
  c.settings.IndentParagraphs = input.Bit();
  if (input.Bit()) {
    static const QString characters = QStringLiteral(" >|#\u00bb");
    c.settings.IndentPrefix = QString(input.Below(21), characters.at(input.Below(5)));
    if (input.Bit() && !c.settings.IndentPrefix.isEmpty())
      c.settings.IndentPrefix += u' ';
    c.settings.LeadingBlankLine = input.Bit();
  }
  c.listYes = input.Bit();
  if (input.Bit())
    c.listIndent = input.Below(21);
  c.listBlankLine = input.Bit();
  const qsizetype maxGroups = input.Bit() ? 1 << 14 : input.Below(4);
  const QByteArray text = input.Rest();

  // As UTF-8 when it is, always as Latin-1.
  const QStringList latin1 = FuzzLines(text);
  const TListDetection detected = DetectList(latin1), expected = SortedDetectList(latin1);
  if (detected.Detected != expected.Detected || detected.Dominant != expected.Dominant)
    std::abort();
  for (size_t p = 0; p < expected.Pattern.size(); ++p)
    if (detected.Pattern[p].ListType != expected.Pattern[p].ListType ||
        (expected.Pattern[p].ListType == ltBulleted && detected.Pattern[p].Text != expected.Pattern[p].Text))
      std::abort();
  const QList<QByteArray> bytes = Encode(latin1, TByteEncoding::Latin1);
  RequireSame(Streamed(bytes, c, TByteEncoding::Latin1, maxGroups), Encode(WholeText(latin1, c), TByteEncoding::Latin1));
  if (IsUtf8(text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0')))) {
    const QStringList utf8 = Decode(bytes, TByteEncoding::Utf8);
    RequireSame(Streamed(bytes, c, TByteEncoding::Utf8, maxGroups), Encode(WholeText(utf8, c), TByteEncoding::Utf8));
  }
  return 0;
}
