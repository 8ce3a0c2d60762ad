#pragma once
// The re-flow of ReflowUnit.h on lines of bytes that come by one at a time,
// for a fixed pitch: the wrap loop (WrapLoop.h) takes each line's tokens as
// the line arrives and passes each output line on as soon as it is complete. What
// the List Detected question needs of the whole text (the pattern, the
// widest bullet) is found in passes before (StreamListDetect.h and
// TBulletWidth).

#include "ByteLines.h"
#include "ListDetect.h"

#include "WrapLoop.h"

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
  QByteArray bullet_;
  qsizetype widest_ = 0;
};

// The bullet a line starts with under the pattern, its components joined
// with single spaces where the source had spaces (MarkListBullets); false
// when the line starts with none. pos is left after the bullet.
bool LineBullet(QByteArrayView line, const TByteListPattern& pattern, qsizetype& pos, QByteArray& bullet);

class TStreamReflow final : public TLineSink {
public:
  // pattern: the detected one (empty when no list was found); next must
  // outlive the re-flow.
  TStreamReflow(const TStreamReflowSettings& settings, const TByteListPattern& pattern,
                const TStreamListAnswer& answer, TLineSink& next);
  void Line(QByteArrayView line) override;
  void Finish() override;

private:
  qsizetype Width(QByteArrayView text) const { return Utf16Width(text, settings_.Encoding); }
  void Take(QByteArrayView text, TWrapKind kind, bool spaceAfter) {
    loop_.Take(TextUnits::Units(text), Width(text), kind, spaceAfter);
  }

  const TStreamReflowSettings settings_;
  const TByteListPattern pattern_;
  const TStreamListAnswer answer_;
  TWrapLoop<QByteArrayView> loop_;
  QByteArray bullet_;
};
