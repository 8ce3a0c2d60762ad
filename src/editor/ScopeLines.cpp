#include "ScopeLines.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

#include <algorithm>
#include <cstdint>

namespace {

TContextName ContextName(const char* name) { return TContextName("TScopeLines.", name); }

// Copied lines are kept in blocks of this many characters (a longer line
// gets a block of its own), large enough to come straight from the system,
// which takes them back when the lines go.
constexpr qsizetype BlockSize = 1 << 18;

bool Inside(QStringView part, QStringView whole) {
  const auto p = std::uintptr_t(part.utf16()), w = std::uintptr_t(whole.utf16());
  const auto bytes = [](QStringView view) { return sizeof(char16_t) * size_t(view.size()); };
  return !whole.isNull() && p >= w && p + bytes(part) <= w + bytes(whole);
}

}  // namespace

bool TScopeLines::SameLine(QStringView line, const TScopeLines& scope, qsizetype from, qsizetype passed) {
  if (from < passed || from >= qsizetype(scope.lines_.size()))
    return false;
  const QStringView same = scope.lines_[size_t(from)];
  return line.size() == same.size() && (line.data() == same.data() || line == same);
}

TScopeLines TScopeLines::Read(const TTextDocument& document, int start, int length) {
  return Guard(ContextName("Read"), Mode::Propagate, [&] {
    TScopeLines lines;
    // A view of the whole text puts the gap at one end, where no view
    // reaches across it: the lines then hold even when something reads the
    // text before they are written back (the pane, while a dialog is open).
    (void)document.View(0, document.Length());
    const size_t count = size_t(document.LineOfOffset(start + length) - document.LineOfOffset(start) + 1);
    lines.lines_.reserve(count);
    lines.origins_.reserve(count);
    ForEachLine(document.View(start, length), TNul::EndsText, [&](QStringView line) {
      lines.origins_.push_back(qsizetype(lines.lines_.size()));
      lines.lines_.push_back(line);
    });
    return lines;
  });
}

TScopeLines TScopeLines::FromList(const QStringList& list) {
  TScopeLines lines;
  lines.lines_.reserve(size_t(list.size()));
  lines.origins_.reserve(size_t(list.size()));
  for (const QString& line : list)
    lines.Line(line);
  return lines;
}

void TScopeLines::Line(QStringView line) {
  origins_.push_back(origin);
  if (Inside(line, source)) {
    lines_.push_back(line);
    return;
  }
  if (line.size() > room_) {
    room_ = std::max(line.size(), BlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(room_)));
    free_ = blocks_.back().get();
  }
  std::copy_n(line.utf16(), line.size(), free_);
  lines_.emplace_back(free_, line.size());
  free_ += line.size();
  room_ -= line.size();
}

QStringList TScopeLines::ToList() const {
  QStringList list;
  list.reserve(qsizetype(lines_.size()));
  for (QStringView line : lines_)
    list << line.toString();
  return list;
}

// The runs' texts are copied, for the first edit moves the document's text
// under the views.
TScopeLines::TRewrite TScopeLines::Rewrite(const TTextDocument& document, int start, int length,
                                           const TScopeLines& scope) const {
  return Guard(ContextName("Rewrite"), Mode::Propagate, [&] {
    const QStringView text = document.View(start, length);
    const char16_t* const base = text.utf16();
    TRewrite rewrite;
    rewrite.start_ = start;
    rewrite.length_ = length;
    QString& inserted = rewrite.inserted_;
    std::vector<TRewrite::TRun>& runs = rewrite.runs_;
    qsizetype passed = 0;    // the scope's lines before it are matched or in a run
    qsizetype kept = 0;      // and the text before it
    qsizetype textFrom = 0;  // where the open run's text starts
    for (size_t i = 0; i < lines_.size(); ++i) {
      const QStringView line = lines_[i];
      // A line a stage held back (double blank lines holds a blank one)
      // goes on with the origin of the line after it.
      qsizetype from = origins_[i] < 0 ? passed : origins_[i];
      if (!SameLine(line, scope, from, passed) && !SameLine(line, scope, --from, passed)) {
        if (LoneBreaks(line) == 0)
          inserted += line;
        else
          inserted += CrLfBreaks(line.toString());
        inserted += CrLf;
        continue;
      }
      const QStringView same = scope.lines_[size_t(from)];
      const qsizetype at = same.utf16() - base;
      if (at > kept || inserted.size() > textFrom)
        runs.push_back({kept, at - kept, textFrom, inserted.size() - textFrom});
      passed = from + 1;
      kept = at + same.size();
      textFrom = inserted.size();
      // A CR LF after the line stays; none (the line ends the text, or a
      // NUL ends the lines) becomes one.
      if (kept + 1 < text.size() && base[kept] == u'\r' && base[kept + 1] == u'\n')
        kept += 2;
      else
        inserted += CrLf;
    }
    if (kept < text.size() || inserted.size() > textFrom)
      runs.push_back({kept, text.size() - kept, textFrom, inserted.size() - textFrom});
    // A run whose text is what it replaces changes nothing.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const TRewrite::TRun& run) {
                                return text.mid(run.Start, run.Length) == rewrite.Text(run);
                              }),
               runs.end());
    return rewrite;
  });
}

int TScopeLines::TRewrite::Apply(TTextDocument& document) const {
  return Guard(ContextName("Apply"), Mode::Propagate, [&] {
    qsizetype shift = 0;
    for (const TRun& run : runs_) {
      document.Replace(int(start_ + run.Start + shift), int(run.Length), Text(run));
      shift += run.TextLength - run.Length;
    }
    return int(length_ + shift);
  });
}
