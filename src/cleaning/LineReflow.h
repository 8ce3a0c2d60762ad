#pragma once
// The re-flow of ReflowUnit.h on lines that come by one at a time: each
// line's words go to the wrap loop (WrapLoop.h) as the line arrives, and
// each output line goes on as soon as it is complete. The filter runs it on
// bytes; the editor's Reflow runs it on its lines whenever no List Detected
// question is asked. What the question needs of the whole text (the
// pattern, the widest bullet) is found in passes before (ListDetect.h and
// TBulletWidth).

#include "ByteLines.h"
#include "ListDetect.h"
#include "WrapLoop.h"

#include <string>

// The filter's settings, in the text's encoding.
struct TStreamReflowSettings {
  int WrapWidth = 65;  // N, in characters
  bool PreserveBlankLines = false;
  bool IndentParagraphs = false;
  QByteArray IndentPrefix;  // P, in the text's encoding
  bool LeadingBlankLine = false;
  TByteEncoding Encoding = TByteEncoding::Utf8;
};

// The List Detected question answered for the whole text.
struct TStreamListAnswer {
  bool Accepted = false;
  bool BlankLineBetweenItems = false;
  int HangingIndent = 0;  // 0..20 spaces
  qsizetype PadWidth = 0; // with Accepted: bullets are padded to this width
};

// One pass that finds the width of the widest bullet under a pattern.
class TBulletWidth final : public TLineSink {
public:
  TBulletWidth(const TByteListPattern& pattern, TByteEncoding encoding) : pattern_(pattern), encoding_(encoding) {}
  void Line(QByteArrayView line) override;
  void Finish() override {}
  qsizetype Widest() const { return widest_; }

private:
  const TByteListPattern& pattern_;
  const TByteEncoding encoding_;
  std::string bullet_;
  qsizetype widest_ = 0;
};

template <class View>
class TReflowLinesOf : public TSink<View> {
  using Unit = TextUnits::TUnitOf<View>;
  using TText = TextUnits::TText<Unit>;
  using TPattern = std::conditional_t<sizeof(Unit) == 1, TByteListPattern, TListPattern>;

public:
  // pattern: the detected one (empty when no list was found); with an
  // accepted list, bullets are padded with spaces to padWidth UTF-16
  // units. encoding: of bytes. next must outlive the re-flow.
  TReflowLinesOf(const TWrapSettings<Unit>& wrap, const TPattern& pattern, qsizetype padWidth,
                 TByteEncoding encoding, TSink<View>& next);
  void Line(View line) override;
  void Finish() override;

private:
  // The width in UTF-16 units.
  qsizetype Width(TextUnits::TView<Unit> text) const;
  void Take(TextUnits::TView<Unit> text, TWrapKind kind, bool spaceAfter) {
    loop_.Take(text, Width(text), kind, spaceAfter);
  }

  const TPattern pattern_;
  const bool accepted_;
  const qsizetype padWidth_;
  const TByteEncoding encoding_;
  TWrapLoop<View> loop_;
  std::basic_string<Unit> bullet_;  // built for each line: without calls into Qt
};

extern template class TReflowLinesOf<QByteArrayView>;
extern template class TReflowLinesOf<QStringView>;

// The filter's re-flow.
class TStreamReflow final : public TReflowLinesOf<QByteArrayView> {
public:
  TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                const TStreamListAnswer& answer, TLineSink& next);
};
