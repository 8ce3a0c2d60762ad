#include "Filter.h"

#include "ExceptionUnit.h"
#include "InputText.h"
#include "ListWrapUnit.h"
#include "OutputText.h"
#include "StreamReflow.h"
#include "StreamStripping.h"

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("Filter.", name); }

QList<TStripOp> StripOps(const TFilterOptions& options) {
  return options.strip ? SelectedStripOps(*options.strip) : QList<TStripOp>();
}

// List detection on the stripped lines, in as many passes as it needs. Its
// first pass may read the input for the first time: it writes nothing.
TByteListDetection DetectInPasses(TInputText& input, const QList<TStripOp>& ops) {
  TStreamListDetector detector;
  while (detector.NeedsPass()) {
    TStripChain chain(ops, detector);
    input.Pass(chain, true);
    detector.EndPass(input.Encoding());
  }
  return detector.Result();
}

// The break that ends output lines: the input's first one (CR LF, LF or a
// lone CR), LF when it has none, unless an option forces one.
QByteArray LineBreak(TLineEnd choice, const TInputText& input) {
  if (choice == TLineEnd::CrLf)
    return "\r\n";
  if (choice == TLineEnd::Lf || input.FirstLineBreak().isEmpty())
    return "\n";
  return input.FirstLineBreak();
}

// The List Detected dialog answered from the command line: Yes pads the
// bullets to the widest, and the default indent is that width (20 at most),
// as the dialog's Yes button and scroll bar make them.
TStreamListAnswer ListAnswer(TInputText& input, const QList<TStripOp>& ops, const TFilterOptions& options,
                             const TByteListDetection& detection) {
  if (!options.listYes || !detection.Detected)
    return {};
  TBulletWidth widest(detection.Pattern, input.Encoding());
  TStripChain chain(ops, widest);
  input.Pass(chain);
  const int indent = options.listIndent.value_or(int(std::min<qsizetype>(widest.Widest(), MaxListItemIndent)));
  return TStreamListAnswer{true, options.listBlankLine, indent, widest.Widest()};
}

QByteArray Encoded(const QString& text, TByteEncoding encoding) {
  return encoding == TByteEncoding::Utf8 ? text.toUtf8() : text.toLatin1();
}

}  // namespace

QString FilterIndentPrefix(const QString& character, int depth, bool pad) {
  return Guard(ContextName("FilterIndentPrefix"), Mode::Propagate, [&] {
    QString prefix = character.repeated(std::max(depth, 0));
    if (pad && !prefix.isEmpty())
      prefix += u' ';
    return prefix;
  });
}

void RunFilter(TInputText& input, const TFilterOptions& options) {
  Guard(ContextName("RunFilter"), Mode::Propagate, [&] {
    const QList<TStripOp> ops = StripOps(options);
    if (!options.wrap && !options.indentChar) {
      input.Check(false);
      TOutputText out(LineBreak(options.lineEnd, input), input.ByteOrderMark());
      TStripChain chain(ops, out);
      input.Pass(chain);
      return;
    }
    TStreamReflowSettings settings;
    settings.WrapWidth = options.width;
    settings.PreserveBlankLines = options.preserveBlankLines;
    settings.IndentParagraphs = options.indentParagraphs;
    QString prefix;
    if (options.indentChar) {
      prefix = FilterIndentPrefix(*options.indentChar, options.depth, options.pad);
      // A Latin-1 text that gains characters Latin-1 cannot hold goes out as
      // UTF-8, as the editor saves it.
      if (std::any_of(prefix.begin(), prefix.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
        input.Check();
        input.WidenToUtf8();
      }
      settings.LeadingBlankLine = options.leadingBlankLine;
    }
    const TByteListDetection detection = DetectInPasses(input, ops);
    const TStreamListAnswer answer = ListAnswer(input, ops, options, detection);
    settings.Encoding = input.Encoding();
    settings.IndentPrefix = Encoded(prefix, input.Encoding());
    TOutputText out(LineBreak(options.lineEnd, input), input.ByteOrderMark());
    TStripChain doubleBlankLines({TStripOp::DoubleBlankLines}, out);
    TStreamReflow reflow(settings, detection.Detected ? detection.Pattern : TByteListPattern(), answer,
                         doubleBlankLines);
    TStripChain chain(ops, reflow);
    input.Pass(chain);
  });
}
