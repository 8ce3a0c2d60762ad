#include "QuoteReflowUnit.h"

#include "ExceptionUnit.h"
#include "StrFcns.h"
#include "StripRules.h"

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("QuoteReflowUnit.", name); }

constexpr int NarrowestContent = 10;
const QString Signature = QStringLiteral("-- ");

bool IsBlank(QStringView s) { return StripRules::IsBlank(StripRules::Units(s)); }

QStringView WithoutTrailingSpaces(QStringView s) {
  return TextUnits::ViewOf(TextUnits::WithoutTrailingSpaces(TextUnits::Units(s)));
}

}  // namespace

// One pass over the lines: blocks of equal depth go in one after another,
// and each line goes out as soon as it is done (a run of prose when it
// ends), with its soft flag and its prefix.
class TQuoteReflowLines::TReflow {
public:
  TReflow(const TReflowSettings& settings, const TTextWidth& width, const TListConfirm& confirm, TEmit emit)
      : settings_(settings), width_(width), confirm_(confirm), emit_(std::move(emit)) {}

  void Line(const QString& line) {
    if (inSignature_ || line == Signature) {
      // The signature, from the first line that is exactly "-- " on.
      if (!inSignature_)
        EndBlock();
      inSignature_ = true;
      KeepAsIs(line);
    } else {
      const TQuotePrefix quote = ParseQuotePrefix(line);
      if (!inBlock_ || quote.Depth != depth_) {
        EndBlock();
        BeginBlock(quote.Depth);
      }
      BlockLine(QStringView(line).mid(quote.ContentStart));
    }
    Release();
  }

  void Finish() {
    EndBlock();
    Release();
  }

private:
  void BeginBlock(int depth) {
    inBlock_ = true;
    depth_ = depth;
    prefix_ = QuotePrefix(depth);
    barePrefix_ = QString(u'>').repeated(depth);
    contentWidth_ = ContentWidth();
    if (!settings_.FixedPitch)
      contentXWidth_ = width_(FillString(contentWidth_, u'x'));
    lastBlank_ = false;
    pendingBlank_ = false;
    quotedSignature_ = false;
  }

  void BlockLine(QStringView content) {
    quotedSignature_ = quotedSignature_ || (depth_ > 0 && content == Signature);
    if (quotedSignature_)
      Keep(content.isEmpty() ? barePrefix_ : prefix_ + content.toString());
    else if (IsBlank(content))
      BlankLine();
    else if (!IsProse(content))
      Keep(prefix_ + content.toString());
    else
      ProseLine(content);
  }

  void EndBlock() {
    if (!inBlock_)
      return;
    inBlock_ = false;
    FlushProse();
    if (pendingBlank_)
      EmitBlank();
    pendingBlank_ = false;
  }

  // Appends a line of the block, with a hard break after it.
  void Keep(const QString& line) {
    FlushProse();
    if (pendingBlank_)
      EmitBlank();
    pendingBlank_ = false;
    Emit(line);
    lastBlank_ = false;
  }

  // Appends a line of the signature as it is, shared rather than copied.
  void KeepAsIs(const QString& line) {
    out_.Lines << line;
    out_.Soft << false;
    out_.Prefixes << ParseQuotePrefix(line);
  }

  // Hands on the lines done: every soft flag is final once a line is over.
  void Release() {
    for (qsizetype i = 0; i < out_.Lines.size(); ++i)
      emit_(out_.Lines[i], out_.Soft[i], out_.Prefixes[i]);
    out_.Lines.clear();
    out_.Soft.clear();
    out_.Prefixes.clear();
  }

  bool IsProse(QStringView content) const {
    if (content.startsWith(u"    ") || content.startsWith(u'\t'))
      return false;
    // Re-flowed, its leading spaces would go and its ">" would read as a
    // quote level.
    if (content.trimmed().startsWith(u'>'))
      return false;
    const QStringView word = WithoutTrailingSpaces(content).trimmed();
    if (word.contains(u' '))
      return true;
    if (settings_.FixedPitch)
      return word.size() <= contentWidth_;
    return width_(word.toString()) <= contentXWidth_;
  }

  // The width left beside the prefix, in characters or widths of "x".
  int ContentWidth() const {
    const int whole = settings_.WrapWidth;
    int prefix = int(prefix_.size());
    if (!settings_.FixedPitch && !prefix_.isEmpty()) {
      const int x = std::max(width_(QStringLiteral("x")), 1);
      prefix = (width_(prefix_) + x - 1) / x;
    }
    return std::max(whole - prefix, std::min(whole, NarrowestContent));
  }

  // Blanks at the edge of a run of prose stay, one for a run; those inside
  // are the re-flow's paragraph breaks.
  void BlankLine() {
    if (prose_.isEmpty()) {
      pendingBlank_ = true;
      return;
    }
    prose_ << QString();
    ++trailingBlanks_;
  }

  void ProseLine(QStringView content) {
    if (prose_.isEmpty() && pendingBlank_) {
      EmitBlank();
      pendingBlank_ = false;
    }
    trailingBlanks_ = 0;
    // Trailing spaces are not content: kept, they would become spaces
    // between words or lines of their own.
    prose_ << WithoutTrailingSpaces(content).toString();
  }

  void FlushProse() {
    if (prose_.isEmpty())
      return;
    prose_.resize(prose_.size() - trailingBlanks_);
    pendingBlank_ = trailingBlanks_ > 0;
    trailingBlanks_ = 0;
    TReflowSettings settings = settings_;
    settings.IndentPrefix.clear();
    settings.LeadingBlankLine = false;
    settings.WrapWidth = contentWidth_;
    settings.KeepQuoteLevels = true;
    settings.CountFlowedStuffing = settings_.CountFlowedStuffing && depth_ == 0;
    // A list item's lines stay apart: a mail reader that joins soft breaks
    // would run its hanging indent into the text.
    bool listAccepted = false;
    TListConfirm confirm;
    if (confirm_)
      confirm = [&](TTokens& stream, const TListDetection& detection) {
        const TListAnswer answer = confirm_(stream, detection);
        listAccepted = answer.Accepted;
        return answer;
      };
    const QStringList wrapped = Reflow(std::move(prose_), settings, width_, confirm);
    prose_.clear();
    const qsizetype firstOut = out_.Lines.size();
    for (const QString& line : wrapped) {
      const QStringView text = WithoutTrailingSpaces(line);
      if (text.isEmpty())
        EmitBlank();
      else {
        Emit(prefix_ + text.toString());
        lastBlank_ = false;
      }
    }
    if (listAccepted)
      return;
    // A break is soft between two lines of text unless the next one starts
    // with an indent (a paragraph's first line).
    for (qsizetype i = firstOut; i + 1 < out_.Lines.size(); ++i) {
      const QString& next = out_.Lines[i + 1];
      out_.Soft[i] = out_.Lines[i].size() > barePrefix_.size() && next.size() > prefix_.size() &&
                     next[prefix_.size()] != u' ';
    }
  }

  void EmitBlank() {
    if (!lastBlank_)
      Emit(barePrefix_);
    lastBlank_ = true;
  }

  void Emit(const QString& line) {
    out_.Lines << line;
    out_.Soft << false;
    out_.Prefixes << TQuotePrefix{depth_, std::min(prefix_.size(), line.size())};
  }

  const TReflowSettings settings_;
  const TTextWidth width_;
  const TListConfirm confirm_;
  const TEmit emit_;

  bool inBlock_ = false;
  bool inSignature_ = false;
  bool quotedSignature_ = false;
  int depth_ = 0;
  QString prefix_;
  QString barePrefix_;
  int contentWidth_ = 0;
  int contentXWidth_ = 0;
  QStringList prose_;
  qsizetype trailingBlanks_ = 0;
  bool pendingBlank_ = false;
  bool lastBlank_ = false;
  TReflowedText out_;  // the lines not handed on yet
};

namespace {

// The same on characters and on bytes: the quote run is ASCII, which UTF-8
// and Latin-1 keep as it is.
template <class View>
TQuotePrefix QuotePrefixOf(View line) {
  return Guard(ContextName("ParseQuotePrefix"), Mode::Propagate, [&] {
    TQuotePrefix prefix;
    qsizetype lastGT = -1;
    for (qsizetype i = 0; i < line.size() && (line[i] == u'>' || (line[i] == u' ' && lastGT >= 0)); ++i)
      if (line[i] == u'>') {
        ++prefix.Depth;
        lastGT = i;
      }
    if (lastGT >= 0) {
      prefix.ContentStart = lastGT + 1;
      if (prefix.ContentStart < line.size() && line[prefix.ContentStart] == u' ')
        ++prefix.ContentStart;
    }
    return prefix;
  });
}

}  // namespace

TQuotePrefix ParseQuotePrefix(QStringView line) { return QuotePrefixOf(line); }
TQuotePrefix ParseQuotePrefix(QByteArrayView line) { return QuotePrefixOf(line); }

QString QuotePrefix(int depth) {
  return Guard(ContextName("QuotePrefix"), Mode::Propagate, [&] {
    return depth > 0 ? QString(u'>').repeated(depth) + u' ' : QString();
  });
}

TQuoteReflowLines::TQuoteReflowLines(const TReflowSettings& settings, const TTextWidth& width,
                                     const TListConfirm& confirm, TEmit emit) {
  Guard(ContextName("QuoteReflow"), Mode::Propagate, [&] {
    if (!settings.FixedPitch && !width)
      RaiseMessage(QStringLiteral("No text width measure was given for a variable-pitch font"));
    reflow_ = std::make_unique<TReflow>(settings, width, confirm, std::move(emit));
  });
}

TQuoteReflowLines::~TQuoteReflowLines() = default;

void TQuoteReflowLines::Line(const QString& line) {
  Guard(ContextName("QuoteReflow"), Mode::Propagate, [&] { reflow_->Line(line); });
}

void TQuoteReflowLines::Finish() {
  Guard(ContextName("QuoteReflow"), Mode::Propagate, [&] { reflow_->Finish(); });
}

TReflowedText QuoteReflow(const QStringList& lines, const TReflowSettings& settings, const TTextWidth& width,
                          const TListConfirm& confirm) {
  return Guard(ContextName("QuoteReflow"), Mode::Propagate, [&] {
    TReflowedText text;
    const auto collect = [&](const QString& line, bool soft, const TQuotePrefix& prefix) {
      text.Lines << line;
      text.Soft << soft;
      text.Prefixes << prefix;
    };
    TQuoteReflowLines reflow(settings, width, confirm, collect);
    for (const QString& line : lines)
      reflow.Line(line);
    reflow.Finish();
    return text;
  });
}
