#include "ReflowUnit.h"

#include "ExceptionUnit.h"
#include "LineReflow.h"
#include "StrFcns.h"
#include "WrapLoop.h"

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

// The stream for the question is built in parts of this many lines.
constexpr qsizetype LinesPerPart = 4096;

TWrapSettings<char16_t> WrapSettings(const TReflowSettings& settings, const TTextWidth& width,
                                     const TListAnswer& answer) {
  TWrapSettings<char16_t> wrap;
  wrap.WrapWidth = settings.WrapWidth;
  wrap.PreserveBlankLines = settings.PreserveBlankLines;
  wrap.IndentParagraphs = settings.IndentParagraphs;
  wrap.IndentPrefix = settings.IndentPrefix;
  wrap.PrefixWidth = settings.IndentPrefix.size();
  wrap.FirstLineIndent = FirstLineIndent(settings.FixedPitch);
  wrap.LeadingBlankLine = settings.LeadingBlankLine;
  wrap.KeepQuoteLevels = settings.KeepQuoteLevels;
  wrap.CountFlowedStuffing = settings.CountFlowedStuffing;
  wrap.ListAccepted = answer.Accepted;
  wrap.BlankLineBetweenItems = answer.Accepted && answer.BlankLineBetweenItems;
  wrap.HangingIndent = answer.HangingIndent;
  if (!settings.FixedPitch) {
    wrap.Measure = &width;
    wrap.XWidth = width(FillString(settings.WrapWidth, u'x'));
  }
  return wrap;
}

// The wrap loop over the token stream, which it takes from the front.
class TTokenWrap {
public:
  TTokenWrap(const TReflowSettings& settings, const TTextWidth& width, const TListAnswer& answer)
      : loop_(WrapSettings(settings, width, answer), out_) {}

  // Takes every token of the stream, which is left empty.
  void Consume(TTokens& stream) {
    while (!stream.IsEmpty()) {
      const QStringView text = stream.TextView(0);
      const TTokenInfo info = stream.GetInfoAtIndex(0);
      const TWrapKind kind = info.Kind == tkBlankLine    ? TWrapKind::BlankLine
                             : info.Kind == tkListBullet ? TWrapKind::Bullet
                                                         : TWrapKind::Word;
      loop_.Take(TextUnits::Units(text), text.size(), kind, info.SpaceAfter);
      stream.DeleteFirst();
    }
  }

  QStringList Finish() {
    loop_.Finish();
    return std::move(out_.lines);
  }

private:
  TCollectLines out_;
  TWrapLoop<QStringView> loop_;
};

}  // namespace

int FirstLineIndent(bool fixedPitch) { return fixedPitch ? 4 : 8; }

QStringList Reflow(QStringList lines, const TReflowSettings& settings, const TTextWidth& width,
                   const TListConfirm& confirm) {
  return Guard(ContextName("ApplyWordWrapButtonClick"), Mode::Propagate, [&] {
    if (!settings.FixedPitch && !width)
      RaiseMessage(QStringLiteral("No text width measure was given for a variable-pitch font"));
    const TListDetection detection = DetectList(lines);
    // Lines the caller gave up are freed once taken.
    const auto release = [&](qsizetype first, qsizetype count) {
      if (lines.isDetached())
        for (qsizetype i = first; i < first + count; ++i)
          lines[i] = QString();
    };
    if (!detection.Detected || !confirm) {
      // Nothing to ask: the lines are wrapped one at a time, as the filter
      // wraps them.
      TCollectLines out;
      TReflowLinesOf<QStringView> reflow(WrapSettings(settings, width, TListAnswer()),
                                         detection.Detected ? detection.Pattern : TListPattern(), 0,
                                         TByteEncoding::Utf8, out);
      for (qsizetype i = 0; i < lines.size(); ++i) {
        reflow.Line(lines.at(i));
        release(i, 1);
      }
      reflow.Finish();
      return std::move(out.lines);
    }
    // The question is about the whole stream: the widest bullet, padding.
    // The stream is built a part of the lines at a time: parsing, marking
    // bullets and joining word pieces never reach across a line end.
    TTokens stream, part;
    for (qsizetype first = 0; first < lines.size(); first += LinesPerPart) {
      const qsizetype count = std::min(LinesPerPart, lines.size() - first);
      part.Parse(lines, first, count);
      release(first, count);
      part.MarkListBullets(detection.Pattern);
      part.Concatenate();
      stream.Append(part);
    }
    const TListAnswer answer = confirm(stream, detection);
    if (!answer.Accepted)
      stream.RemoveListBullets();
    TTokenWrap loop(settings, width, answer);
    loop.Consume(stream);
    return loop.Finish();
  });
}
