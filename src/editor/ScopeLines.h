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
  void Finish() override {}

  std::span<const QStringView> Views() const { return lines_; }
  qsizetype Origin(qsizetype line) const { return origins_[size_t(line)]; }
  bool IsEmpty() const { return lines_.empty(); }
  QStringList ToList() const;

  // The edits that make [start, start + length) of the document, which
  // `scope` was read from and which is unchanged since, hold these lines,
  // each followed by CR LF: one for each run of lines that differ. A line
  // stays where it is the same as the scope's line it came from (or, not
  // known, the first one not yet passed). The rewrite keeps its own copy
  // of the runs' texts, so that the lines may go before it is made.
  class TRewrite;
  TRewrite Rewrite(const TTextDocument& document, int start, int length, const TScopeLines& scope) const;

private:
  // Whether line is the scope's line from, one not passed yet.
  static bool SameLine(QStringView line, const TScopeLines& scope, qsizetype from, qsizetype passed);

  std::vector<QStringView> lines_;
  std::vector<qsizetype> origins_;
  // Copied lines lie in blocks that never move.
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  char16_t* free_ = nullptr;
  qsizetype room_ = 0;
};

class TScopeLines::TRewrite {
public:
  // Makes the edits; returns the length of the span then.
  int Apply(TTextDocument& document) const;
  bool ChangesText() const { return !runs_.empty(); }

private:
  friend class TScopeLines;
  // A run of lines that changed: `Length` characters at `Start` of the
  // span give way to the run's text.
  struct TRun {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype TextFrom = 0;
    qsizetype TextLength = 0;
  };
  QStringView Text(const TRun& run) const { return QStringView(inserted_).mid(run.TextFrom, run.TextLength); }

  int start_ = 0;
  int length_ = 0;
  QString inserted_;
  std::vector<TRun> runs_;
};
