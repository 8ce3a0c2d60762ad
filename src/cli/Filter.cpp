#include "Filter.h"

#include "ExceptionUnit.h"
#include "FlowedText.h"
#include "IndentUnit.h"
#include "InputText.h"
#include "ListWrapUnit.h"
#include "OutputText.h"
#include "QuoteReflowUnit.h"
#include "LineReflow.h"
#include "StripChain.h"

#include <algorithm>
#include <optional>

namespace {

TContextName ContextName(const char* name) { return TContextName("Filter.", name); }

QList<TStripOp> StripOps(const TFilterOptions& options) {
  return options.strip ? SelectedStripOps(*options.strip) : QList<TStripOp>();
}

// What every pass starts with: format=flowed soft breaks joined when asked,
// then the stripping.
class TInputStages final : public TLineSink {
public:
  TInputStages(const TFilterOptions& options, const QList<TStripOp>& ops, TLineSink& next) : strip_(ops, next) {
    if (options.fromFlowed)
      join_.emplace(strip_);
  }
  void Line(QByteArrayView line) override { join_ ? join_->Line(line) : strip_.Line(line); }
  void Finish() override { join_ ? join_->Finish() : strip_.Finish(); }

private:
  TStripChain strip_;
  std::optional<TFlowedJoin> join_;
};

// The lines decoded, for the re-flow that keeps quote levels.
class TDecodeLines final : public TLineSink {
public:
  TDecodeLines(TByteEncoding encoding, TQuoteReflowLines& next) : encoding_(encoding), next_(next) {}
  void Line(QByteArrayView line) override {
    next_.Line(encoding_ == TByteEncoding::Utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line));
  }
  void Finish() override { next_.Finish(); }

private:
  const TByteEncoding encoding_;
  TQuoteReflowLines& next_;
};

// List detection on the stripped lines, in as many passes as it needs. Its
// first pass may read the input for the first time: it writes nothing.
TByteListDetection DetectInPasses(TInputText& input, const TFilterOptions& options, const QList<TStripOp>& ops) {
  TStreamListDetector detector;
  while (detector.NeedsPass()) {
    TInputStages chain(options, ops, detector);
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
  TInputStages chain(options, ops, widest);
  input.Pass(chain);
  const int indent = options.listIndent.value_or(int(std::min<qsizetype>(widest.Widest(), MaxListItemIndent)));
  return TStreamListAnswer{true, options.listBlankLine, indent, widest.Widest()};
}

QByteArray Encoded(const QString& text, TByteEncoding encoding) {
  return encoding == TByteEncoding::Utf8 ? text.toUtf8() : text.toLatin1();
}

// The List Detected dialog answered from the command line for a run of
// quoted prose, as ListAnswer answers it for the whole text.
TListConfirm QuotesListConfirm(const TFilterOptions& options) {
  return [&options](TTokens& stream, const TListDetection&) {
    if (!options.listYes)
      return TListAnswer();
    const TTextWidth length = [](const QString& s) { return int(s.size()); };
    PadBullets(stream, length);
    const int indent = options.listIndent.value_or(DefaultListItemIndent(LongestListBullet(stream, length), length));
    return TListAnswer{true, options.listBlankLine, indent};
  };
}

// The re-flow that keeps quote levels, streamed: only the run of prose
// being gathered is held.
void RunQuotes(TInputText& input, const TFilterOptions& options, const QList<TStripOp>& ops) {
  Guard(ContextName("RunQuotes"), Mode::Propagate, [&] {
    input.Check();
    TReflowSettings settings;
    settings.WrapWidth = options.width;
    settings.PreserveBlankLines = options.preserveBlankLines;
    settings.IndentParagraphs = options.indentParagraphs;
    settings.CountFlowedStuffing = options.flowed;
    TOutputText out(LineBreak(options.lineEnd, input), input.ByteOrderMark());
    TFlowedWriter flowed(out);
    const TListConfirm confirm = QuotesListConfirm(options);
    TQuoteReflowLines reflow(settings, TTextWidth(), confirm,
                             [&](const QString& text, bool soft, const TQuotePrefix& prefix) {
                               // The prefix is ASCII: its end counts the same in bytes.
                               const QByteArray line = Encoded(text, input.Encoding());
                               if (options.flowed)
                                 flowed.Write(line, prefix, soft);
                               else
                                 out.Line(line);
                             });
    TDecodeLines decode(input.Encoding(), reflow);
    TInputStages chain(options, ops, decode);
    input.Pass(chain);
    out.Finish();
  });
}

}  // namespace

void RunFilter(TInputText& input, const TFilterOptions& options) {
  Guard(ContextName("RunFilter"), Mode::Propagate, [&] {
    const QList<TStripOp> ops = StripOps(options);
    if (options.quotes) {
      RunQuotes(input, options, ops);
      return;
    }
    if (!options.wrap && !options.indentChar) {
      input.Check(false);
      TOutputText out(LineBreak(options.lineEnd, input), input.ByteOrderMark());
      TFlowedWriter flowed(out);
      TInputStages chain(options, ops, options.flowed ? static_cast<TLineSink&>(flowed) : out);
      input.Pass(chain);
      return;
    }
    TStreamReflowSettings settings;
    settings.WrapWidth = options.width;
    settings.PreserveBlankLines = options.preserveBlankLines;
    settings.IndentParagraphs = options.indentParagraphs;
    QString prefix;
    if (options.indentChar) {
      prefix = IndentPrefix(options.depth, *options.indentChar, options.pad);
      // A Latin-1 text that gains characters Latin-1 cannot hold goes out as
      // UTF-8, as the editor saves it.
      if (std::any_of(prefix.begin(), prefix.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
        input.Check();
        input.WidenToUtf8();
      }
      settings.LeadingBlankLine = options.leadingBlankLine;
    }
    const TByteListDetection detection = DetectInPasses(input, options, ops);
    const TStreamListAnswer answer = ListAnswer(input, ops, options, detection);
    settings.Encoding = input.Encoding();
    settings.IndentPrefix = Encoded(prefix, input.Encoding());
    TOutputText out(LineBreak(options.lineEnd, input), input.ByteOrderMark());
    TStripChain doubleBlankLines({TStripOp::DoubleBlankLines}, out);
    TStreamReflow reflow(settings, detection.Detected ? detection.Pattern : TByteListPattern(), answer,
                         doubleBlankLines);
    TInputStages chain(options, ops, reflow);
    input.Pass(chain);
  });
}
