#pragma once
// The two calls of the cleaning engine that must agree: the editor's (a list
// of lines in, a list out, the List Detected question answered on its token
// stream) and the filter's, whose stages take bytes and are run over the
// same lines in as many passes as they ask for. Shared by the comparison
// test and the fuzz targets.

#include "ListWrapUnit.h"
#include "ReflowUnit.h"
#include "SortedTokensUnit.h"
#include "LineReflow.h"
#include "StripChain.h"
#include "Stripping.h"

#include <optional>

namespace StreamPaths {

inline int Chars(const QString& s) { return int(s.size()); }

// Collects what a stage passes on.
class TCollect final : public TLineSink {
public:
  QList<QByteArray> lines;
  int finished = 0;
  void Line(QByteArrayView line) override { lines << line.toByteArray(); }
  void Finish() override { ++finished; }
};

inline void Feed(const QList<QByteArray>& lines, TLineSink& sink) {
  for (const QByteArray& line : lines)
    sink.Line(line);
  sink.Finish();
}

inline QList<QByteArray> Encode(const QStringList& lines, TByteEncoding encoding) {
  QList<QByteArray> bytes;
  for (const QString& line : lines)
    bytes << (encoding == TByteEncoding::Utf8 ? line.toUtf8() : line.toLatin1());
  return bytes;
}

inline QStringList Decode(const QList<QByteArray>& lines, TByteEncoding encoding) {
  QStringList text;
  for (const QByteArray& line : lines)
    text << (encoding == TByteEncoding::Utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line));
  return text;
}

struct TCase {
  QList<TStripOp> ops;
  TReflowSettings settings;
  bool reflow = true;
  bool listYes = false;
  std::optional<int> listIndent;
  bool listBlankLine = true;
};

// The whole-text path: what the editor's Apply does with a fixed pitch.
inline QStringList WholeText(QStringList lines, const TCase& c) {
  lines = ApplyStripOps(c.ops, std::move(lines));
  if (!c.reflow)
    return lines;
  TListConfirm confirm;
  if (c.listYes)
    confirm = [&c](TTokens& stream, const TListDetection&) {
      const int indent = c.listIndent.value_or(DefaultListItemIndent(LongestListBullet(stream, Chars), Chars));
      PadBullets(stream, Chars);
      return TListAnswer{true, c.listBlankLine, indent};
    };
  return ApplyStripOp(TStripOp::DoubleBlankLines, Reflow(std::move(lines), c.settings, Chars, confirm));
}

// The streamed path, as the filter runs it: passes over the same lines.
inline QList<QByteArray> Streamed(const QList<QByteArray>& lines, const TCase& c, TByteEncoding encoding,
                           qsizetype maxGroups) {
  TCollect out;
  if (!c.reflow) {
    TStripChain chain(c.ops, out);
    Feed(lines, chain);
    return out.lines;
  }
  TStreamListDetector detector(maxGroups);
  while (detector.NeedsPass()) {
    TStripChain chain(c.ops, detector);
    Feed(lines, chain);
    detector.EndPass(encoding);
  }
  const TByteListDetection detection = detector.Result();
  TStreamListAnswer answer;
  if (c.listYes && detection.Detected) {
    TBulletWidth widest(detection.Pattern, encoding);
    TStripChain chain(c.ops, widest);
    Feed(lines, chain);
    const int indent = c.listIndent.value_or(int(std::min<qsizetype>(widest.Widest(), MaxListItemIndent)));
    answer = TStreamListAnswer{true, c.listBlankLine, indent, widest.Widest()};
  }
  TStreamReflowSettings settings;
  settings.WrapWidth = c.settings.WrapWidth;
  settings.PreserveBlankLines = c.settings.PreserveBlankLines;
  settings.IndentParagraphs = c.settings.IndentParagraphs;
  settings.IndentPrefix =
      encoding == TByteEncoding::Utf8 ? c.settings.IndentPrefix.toUtf8() : c.settings.IndentPrefix.toLatin1();
  settings.LeadingBlankLine = c.settings.LeadingBlankLine;
  settings.Encoding = encoding;
  TStripChain doubleBlankLines({TStripOp::DoubleBlankLines}, out);
  TStreamReflow reflow(settings, detection.Detected ? detection.Pattern : TByteListPattern(), answer,
                       doubleBlankLines);
  TStripChain chain(c.ops, reflow);
  Feed(lines, chain);
  return out.lines;
}

}  // namespace StreamPaths
