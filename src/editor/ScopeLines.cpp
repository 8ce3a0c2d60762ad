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

constexpr char16_t CrLfChars[] = u"\r\n";

std::uintptr_t Address(const char16_t* p) { return std::uintptr_t(p); }

const char16_t* End(QStringView text) { return text.utf16() + text.size(); }

bool Inside(QStringView part, QStringView whole) {
  const auto p = Address(part.utf16()), w = Address(whole.utf16());
  const auto bytes = [](QStringView view) { return sizeof(char16_t) * size_t(view.size()); };
  return !whole.isNull() && p >= w && p + bytes(part) <= w + bytes(whole);
}

}  // namespace

void TLineStore::Insert(TBlock block) {
  const auto at = std::upper_bound(blocks_.begin(), blocks_.end(), Address(block.begin),
                                   [](std::uintptr_t p, const TBlock& b) { return p < Address(b.begin); });
  blocks_.insert(at, std::move(block));
}

QStringView TLineStore::Add(QStringView line) {
  const qsizetype needed = line.size() + 2;
  if (needed > room_) {
    room_ = std::max(needed, BlockSize);
    TBlock block;
    block.chars = std::make_unique_for_overwrite<char16_t[]>(size_t(room_));
    block.begin = free_ = block.chars.get();
    block.size = room_;
    Insert(std::move(block));
  }
  std::copy_n(line.utf16(), line.size(), free_);
  std::copy_n(CrLfChars, 2, free_ + line.size());
  const QStringView copy(free_, line.size());
  free_ += needed;
  room_ -= needed;
  return copy;
}

QStringView TLineStore::Keep(QString&& text) {
  const qsizetype length = text.size();
  text.reserve(length + 2);
  text.append(QStringView(CrLfChars, 2));
  TBlock block;
  block.kept = std::move(text);
  block.begin = reinterpret_cast<const char16_t*>(block.kept.constData());
  block.size = block.kept.size();
  const QStringView line(block.begin, length);
  Insert(std::move(block));
  return line;
}

// Every view of a copied line lies within the line and its CR LF, so the
// two characters after it are in the block and written.
bool TLineStore::HoldsLine(QStringView text) const {
  const std::uintptr_t p = Address(text.utf16());
  const auto after = std::upper_bound(blocks_.cbegin(), blocks_.cend(), p,
                                      [](std::uintptr_t q, const TBlock& b) { return q < Address(b.begin); });
  if (after == blocks_.cbegin())
    return false;
  const TBlock& block = *std::prev(after);
  if (p + sizeof(char16_t) * size_t(text.size() + 2) > Address(block.begin + block.size))
    return false;
  return text.utf16()[text.size()] == u'\r' && text.utf16()[text.size() + 1] == u'\n';
}

void TLineStore::Take(TLineStore&& other) {
  for (TBlock& block : other.blocks_)
    Insert(std::move(block));
  other = TLineStore();
}

bool TScopeLines::SameLine(QStringView line, const TScopeLines& scope, qsizetype from, qsizetype passed) {
  if (from < passed || from >= qsizetype(scope.lines_.size()))
    return false;
  const QStringView same = scope.lines_[size_t(from)];
  return line.size() == same.size() && (line.data() == same.data() || line == same);
}

TScopeLines TScopeLines::Read(const TTextDocument& document, int start, int length) {
  return Guard(ContextName("Read"), Mode::Propagate, [&] {
    TScopeLines lines;
    lines.read_ = true;
    // A view of the whole text puts the gap at one end, where no view
    // reaches across it: the lines then hold even when something reads the
    // text before they are written back (the pane, while a dialog is open).
    (void)document.View(0, document.Length());
    const size_t count = size_t(document.LineOfOffset(start + length) - document.LineOfOffset(start) + 1);
    lines.lines_.reserve(count);
    ForEachLine(document.View(start, length), TNul::EndsText, [&](QStringView line) { lines.lines_.push_back(line); });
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
  origins_.push_back(int(origin));
  const bool view = Inside(line, source);
  viewsSources_ = viewsSources_ || view;
  lines_.push_back(view ? line : copies_.Add(line));
}

void TScopeLines::TakeLine(QString&& text) {
  origins_.push_back(int(origin));
  lines_.push_back(copies_.Keep(std::move(text)));
}

QStringList TScopeLines::ToList() const {
  QStringList list;
  list.reserve(qsizetype(lines_.size()));
  for (QStringView line : lines_)
    list << line.toString();
  return list;
}

// A run's text is viewed where it lies in the stages' copies, one line
// after another; lines that lie elsewhere (the document's text moves under
// its views at the first edit) are copied.
TScopeLines::TRewrite TScopeLines::Rewrite(const TTextDocument& document, int start, int length,
                                           std::vector<TScopeLines> stages) {
  return Guard(ContextName("Rewrite"), Mode::Propagate, [&] {
    const TScopeLines& scope = stages.front();
    const TScopeLines& result = stages.back();
    TRewrite rewrite;
    rewrite.start_ = start;
    rewrite.length_ = length;
    for (TScopeLines& stage : stages)
      rewrite.texts_.Take(std::move(stage.copies_));
    TLineStore& texts = rewrite.texts_;
    const QStringView text = document.View(start, length);
    const char16_t* const base = text.utf16();
    qsizetype passed = 0;  // the scope's lines before it are matched or in a run
    qsizetype kept = 0;    // and the text before it
    std::vector<QStringView> runText;  // the open run's, in pieces
    const auto addText = [&](QStringView piece) {
      if (!runText.empty() && End(runText.back()) == piece.utf16())
        runText.back() = QStringView(runText.back().utf16(), runText.back().size() + piece.size());
      else
        runText.push_back(piece);
    };
    const auto closeRun = [&](qsizetype end) {
      rewrite.AddRun(kept, text.sliced(kept, end - kept), runText);
      runText.clear();
    };
    for (size_t i = 0; i < result.lines_.size(); ++i) {
      const QStringView line = result.lines_[i];
      // A line a stage held back (double blank lines holds a blank one)
      // goes on with the origin of the line after it.
      qsizetype from = result.Origin(qsizetype(i)) < 0 ? passed : result.Origin(qsizetype(i));
      if (!SameLine(line, scope, from, passed) && !SameLine(line, scope, --from, passed)) {
        // Viewed where it lies when it starts a run or goes on from the
        // line before or to the line after, else copied, so that a run
        // comes in few pieces.
        const bool lone = LoneBreaks(line) != 0;
        const bool inPlace = !lone && texts.HoldsLine(line) &&
                             (runText.empty() || End(runText.back()) == line.utf16() ||
                              (i + 1 < result.lines_.size() && End(line) + 2 == result.lines_[i + 1].utf16()));
        QStringView stored = line;
        if (!inPlace)
          stored = lone ? texts.Add(CrLfBreaks(line.toString())) : texts.Add(line);
        addText(QStringView(stored.utf16(), stored.size() + 2));
        continue;
      }
      const QStringView same = scope.lines_[size_t(from)];
      const qsizetype at = same.utf16() - base;
      closeRun(at);
      passed = from + 1;
      kept = at + same.size();
      // A CR LF after the line stays; none (the line ends the text, or a
      // NUL ends the lines) becomes one.
      if (kept + 1 < text.size() && base[kept] == u'\r' && base[kept + 1] == u'\n')
        kept += 2;
      else
        addText(QStringView(CrLfChars, 2));
    }
    closeRun(text.size());
    return rewrite;
  });
}

// A run whose text is what it replaces changes nothing.
void TScopeLines::TRewrite::AddRun(qsizetype start, QStringView replaced, const std::vector<QStringView>& pieces) {
  qsizetype compared = 0;
  bool same = true;
  for (QStringView piece : pieces) {
    same = same && compared + piece.size() <= replaced.size() && replaced.sliced(compared, piece.size()) == piece;
    compared += piece.size();
  }
  if (same && compared == replaced.size())
    return;
  edits_.push_back({start, replaced.size(), pieces.empty() ? QStringView() : pieces.front()});
  for (size_t i = 1; i < pieces.size(); ++i)
    edits_.push_back({start + replaced.size(), 0, pieces[i]});
}

int TScopeLines::TRewrite::Apply(TTextDocument& document) const {
  return Guard(ContextName("Apply"), Mode::Propagate, [&] {
    qsizetype shift = 0;
    for (const TEdit& edit : edits_) {
      document.Replace(int(start_ + edit.Start + shift), int(edit.Length), edit.Text);
      shift += edit.Text.size() - edit.Length;
    }
    return int(length_ + shift);
  });
}
