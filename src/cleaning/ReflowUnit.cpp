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
  TTokenWrap(const TReflowSettings& settings, const TTextWidth& width, const TListAnswer& answer,
             TSink<QStringView>& out)
      : loop_(WrapSettings(settings, width, answer), out) {}

  // Takes every token of the stream, which is left empty; reached(line) is
  // told when the first token of a line is next.
  void Consume(TTokens& stream, const std::function<void(qsizetype line)>& reached) {
    qint32 line = -1;
    while (!stream.IsEmpty()) {
      const QStringView text = stream.TextView(0);
      const TTokenInfo info = stream.GetInfoAtIndex(0);
      if (info.Line > line) {
        line = info.Line;
        reached(line);
      }
      const TWrapKind kind = info.Kind == tkBlankLine    ? TWrapKind::BlankLine
                             : info.Kind == tkListBullet ? TWrapKind::Bullet
                                                         : TWrapKind::Word;
      loop_.Take(TextUnits::Units(text), text.size(), kind, info.SpaceAfter);
      stream.DeleteFirst();
    }
  }

  void Finish() { loop_.Finish(); }

private:
  TWrapLoop<QStringView> loop_;
};

template <class Lines>
void ReflowLines(const Lines& lines, const TReflowSettings& settings, const TTextWidth& width,
                 const TListConfirm& confirm, TSink<QStringView>& out,
                 const std::function<void(qsizetype first, qsizetype count)>& taken) {
  Guard(ContextName("ApplyWordWrapButtonClick"), Mode::Propagate, [&] {
    if (!settings.FixedPitch && !width)
      RaiseMessage(QStringLiteral("No text width measure was given for a variable-pitch font"));
    const TListDetection detection = DetectList(lines);
    const qsizetype count = qsizetype(lines.size());
    if (!detection.Detected || !confirm) {
      // Nothing to ask: the lines are wrapped one at a time, as the filter
      // wraps them.
      TReflowLinesOf<QStringView> reflow(WrapSettings(settings, width, TListAnswer()),
                                         detection.Detected ? detection.Pattern : TListPattern(), 0,
                                         TByteEncoding::Utf8, out);
      for (qsizetype i = 0; i < count; ++i) {
        reflow.Line(lines[i]);
        taken(i, 1);
      }
      reflow.Finish();
      return;
    }
    // The question is about the whole stream: the widest bullet, padding.
    // The stream is built a part of the lines at a time: parsing, marking
    // bullets and joining word pieces never reach across a line end.
    TTokens stream, part;
    for (qsizetype first = 0; first < count; first += LinesPerPart) {
      const qsizetype partCount = std::min(LinesPerPart, count - first);
      part.Parse(lines, first, partCount);
      taken(first, partCount);
      part.MarkListBullets(detection.Pattern);
      part.Concatenate();
      stream.Append(part);
    }
    const TListAnswer answer = confirm(stream, detection);
    if (!answer.Accepted)
      stream.RemoveListBullets();
    TTokenWrap loop(settings, width, answer, out);
    loop.Consume(stream, [&](qsizetype line) { taken(line, 0); });
    loop.Finish();
  });
}

}  // namespace

int FirstLineIndent(bool fixedPitch) { return fixedPitch ? 4 : 8; }

// Lines the caller gave up are freed once taken.
QStringList Reflow(QStringList lines, const TReflowSettings& settings, const TTextWidth& width,
                   const TListConfirm& confirm) {
  TCollectLines out;
  ReflowLines(lines, settings, width, confirm, out, [&](qsizetype first, qsizetype count) {
    if (lines.isDetached())
      for (qsizetype i = first; i < first + count; ++i)
        lines[i] = QString();
  });
  return std::move(out.lines);
}

void Reflow(std::span<const QStringView> lines, const TReflowSettings& settings, const TTextWidth& width,
            const TListConfirm& confirm, TSink<QStringView>& out,
            const std::function<void(qsizetype first, qsizetype count)>& taken) {
  ReflowLines(lines, settings, width, confirm, out, taken);
}
