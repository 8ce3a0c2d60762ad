#pragma once
// List detection: the first five tokens of every line, position by position.
// Position 1 asks whether a clear share of all lines start with the same
// text, a number or a single letter; each later position looks only at the
// lines that matched so far and asks whether nearly all of them agree. The
// positions that agree form the list pattern. The editor and the filter
// detect with the same passes (ListDetect.h).

#include "TokensUnit.h"

#include <span>

// The outcome of list detection over a block of lines.
struct TListDetection {
  bool Detected = false;        // position 1 found a common item
  TListPattern Pattern;         // positions 1 to 5; the set ones first
  TListType Dominant = ltNone;  // the highest type over the five positions
};

// Runs list detection on the lines. Never fails on any text; raises only
// when memory runs out.
TListDetection DetectList(const QStringList& lines);
TListDetection DetectList(std::span<const QStringView> lines);

// "bulleted", "numbered" or "lettered" for 1 to 3, "invalid" otherwise.
QString DominantListTypeStr(int listType);

// The order of the entries: UTF-16 units compared with ASCII letters
// folded to upper case; negative, zero or positive.
int CompareIgnoringCase(QStringView a, QStringView b);

// Whether text converts to a signed 32-bit integer: a run of ASCII digits
// whose value is at most 2147483647.
bool IsInt32Text(QStringView text);
