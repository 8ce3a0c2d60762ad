/*
 * Adapts the shared TextUnits comparison and integer checks to Qt string views, and runs list
 * detection over a QStringList or a span of views through one template. Detection repeats full
 * passes over the lines until the detector needs none, then reads its result. Errors propagate
 * under a named context.
 */
#include "SortedTokensUnit.h"

#include "ExceptionUnit.h"
#include "ListDetect.h"
#include "TextUnits.h"

namespace {

TContextName DetectName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

int CompareIgnoringCase(QStringView a, QStringView b) {
  return TextUnits::CompareIgnoringCase(TextUnits::Units(a), TextUnits::Units(b));
}

bool IsInt32Text(QStringView text) { return TextUnits::IsInt32(TextUnits::Units(text)); }

namespace {

template <class Lines>
TListDetection Detect(const Lines& lines) {
  return Guard(DetectName("DetectList"), Mode::Propagate, [&] {
    TListDetectorOf<QStringView> detector;
    // Every pass feeds all lines in order, and the detector alone decides how many passes it
    // needs.
    while (detector.NeedsPass()) {
      for (const auto& line : lines)
        detector.Line(line);
      detector.EndPass();
    }
    return detector.Result();
  });
}

}  // namespace

TListDetection DetectList(const QStringList& lines) { return Detect(lines); }

TListDetection DetectList(std::span<const QStringView> lines) { return Detect(lines); }

QString DominantListTypeStr(int listType) {
  return Guard(DetectName("DominantListTypeStr"), Mode::Propagate, [&] {
    switch (listType) {
      case ltBulleted:
        return QStringLiteral("bulleted");
      case ltNumbered:
        return QStringLiteral("numbered");
      case ltLettered:
        return QStringLiteral("lettered");
      default:
        return QStringLiteral("invalid");
    }
  });
}
