// Stripping, for any choice and order of operations, gives what the plain
// step-by-step rules give: on the editor's lines and streamed line by line
// over bytes, as the filter runs it.

#include "FuzzInput.h"
#include "NaiveStripping.h"
#include "StreamPaths.h"

using namespace StreamPaths;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  TCase c;
  c.reflow = false;
  const int count = input.Below(8);
  for (int i = 0; i < count; ++i)
    c.ops << TStripOp(input.Below(7));
  const QStringList lines = FuzzLines(input.Rest());
  const QList<QByteArray> expected = Encode(NaiveStripOps(c.ops, lines), TByteEncoding::Latin1);
  RequireSame(Encode(WholeText(lines, c), TByteEncoding::Latin1), expected);
  RequireSame(Streamed(Encode(lines, TByteEncoding::Latin1), c, TByteEncoding::Latin1, 1 << 14), expected);
  return 0;
}
