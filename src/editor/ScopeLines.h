#pragma once
// The lines of an operation's scope as its stages pass them on: views of
// the document's text wherever a line, or a part of one, goes on as it
// stood, and of text kept here wherever a stage made a new one. Each line
// knows the scope's line it came from, where the stage that made it could
// tell. Reading the scope copies nothing, and writing the lines back
// replaces only the runs of lines that changed, so an operation costs
// about what it changes and its undo step holds only what it removed.

#include "LineSink.h"
#include "TextDocument.h"

#include <memory>
#include <span>
#include <vector>

// Lines copied into blocks that never move, each followed by CR LF there, so
// that copied lines that follow each other are one text with its breaks.
class TLineStore {
public:
  // The copy, without its CR LF.
  QStringView Add(QStringView line);
  // The same for a line whose text is handed over, which is kept instead.
  QStringView Keep(QString&& text);
  // Whether the text lies in one of these blocks, followed by CR LF.
  bool HoldsLine(QStringView text) const;
  void Take(TLineStore&& other);

private:
  struct TBlock {
    std::unique_ptr<char16_t[]> chars;  // or
    QString kept;
    const char16_t* begin = nullptr;
    qsizetype size = 0;
  };
  void Insert(TBlock block);
  std::vector<TBlock> blocks_;  // by address, for HoldsLine
  char16_t* free_ = nullptr;
  qsizetype room_ = 0;
};

class TScopeLines final : public TSink<QStringView> {
public:
  TScopeLines() = default;
  TScopeLines(TScopeLines&&) = default;
  TScopeLines& operator=(TScopeLines&&) = default;
  // The lines of [start, start + length) of the document, as the line view
  // splits them. The views hold until the document is next changed.
  static TScopeLines Read(const TTextDocument& document, int start, int length);
  static TScopeLines FromList(const QStringList& lines);

  // What a stage is working on while it passes lines on: a line inside
  // `source` is kept as a view (any other is copied here), and each line
  // counts as coming from the scope's line `origin` (-1: not known).
  QStringView source;
  qsizetype origin = -1;
  void Line(QStringView line) override;
  void TakeLine(QString&& text) override;
  void Finish() override {}

  std::span<const QStringView> Views() const { return lines_; }
  qsizetype Origin(qsizetype line) const { return read_ ? line : origins_[size_t(line)]; }
  bool IsEmpty() const { return lines_.empty(); }
  // Whether some line is a view of a `source` rather than a copy.
  bool ViewsSources() const { return viewsSources_; }
  // Lets go of the lines, keeping the text copied here for lines elsewhere
  // that view it.
  void KeepTextOnly() {
    lines_ = {};
    origins_ = {};
  }
  QStringList ToList() const;

  // The edits that make [start, start + length) of the document, which
  // `stages.front()` (the scope) was read from and which is unchanged
  // since, hold the lines of `stages.back()`, each followed by CR LF: one
  // for each run of lines that differ (or more, where a run's text lies in
  // more than one block). A line stays where it is the same as the scope's
  // line it came from (or, not known, the first one not yet passed). The
  // rewrite keeps the text the stages copied, which its runs view where a
  // run's lines lie there one after another, and copies only the rest; the
  // lines themselves go with `stages`.
  class TRewrite;
  static TRewrite Rewrite(const TTextDocument& document, int start, int length, std::vector<TScopeLines> stages);

private:
  // Whether line is the scope's line from, one not passed yet.
  static bool SameLine(QStringView line, const TScopeLines& scope, qsizetype from, qsizetype passed);

  std::vector<QStringView> lines_;
  std::vector<int> origins_;  // a text holds fewer lines than an int counts
  bool read_ = false;  // the scope's own lines: each its own origin, kept nowhere
  TLineStore copies_;
  bool viewsSources_ = false;
};

class TScopeLines::TRewrite {
public:
  // Makes the edits; returns the length of the span then.
  int Apply(TTextDocument& document) const;
  bool ChangesText() const { return !edits_.empty(); }

private:
  friend class TScopeLines;
  // `Length` characters at `Start` of the span, as it stands before the
  // rewrite, give way to `Text`; the edits of a run after its first insert
  // at its end.
  struct TEdit {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QStringView Text;
  };
  void AddRun(qsizetype start, QStringView replaced, const std::vector<QStringView>& pieces);

  int start_ = 0;
  int length_ = 0;
  std::vector<TEdit> edits_;
  TLineStore texts_;
};
