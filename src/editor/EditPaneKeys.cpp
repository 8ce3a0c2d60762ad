// The pane's keyboard: the platform's keys for moving, selecting and
// deleting, typed text, and which keys the pane keeps from the window's
// shortcuts.
#include "EditPane.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Grapheme clusters are short: a window this wide around an offset holds
// the cluster boundaries next to it.
constexpr int ClusterWindow = 32;

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark(); }

// The next grapheme boundary after at in text (at is one).
qsizetype NextCluster(QStringView text, qsizetype at) {
  const QStringView window = text.sliced(at, std::min<qsizetype>(ClusterWindow, text.size() - at));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), int(window.size()));
  const qsizetype next = finder.toNextBoundary();
  return at + (next > 0 ? next : window.size());
}

qsizetype PreviousCluster(QStringView text, qsizetype at) {
  const qsizetype from = std::max<qsizetype>(0, at - ClusterWindow);
  const QStringView window = text.sliced(from, at - from);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), int(window.size()));
  finder.toEnd();
  const qsizetype previous = finder.toPreviousBoundary();
  return from + std::max<qsizetype>(previous, 0);
}

// A word move goes over one word (or one run of other signs) and the spaces
// after it; backwards over the spaces first.
qsizetype NextWord(QStringView text, qsizetype at) {
  const auto skip = [&](auto belongs) {
    while (at < text.size() && belongs(text[at]))
      ++at;
  };
  if (IsWordChar(text[at]))
    skip(IsWordChar);
  else if (!text[at].isSpace())
    skip([](QChar c) { return !IsWordChar(c) && !c.isSpace(); });
  skip([](QChar c) { return c.isSpace(); });
  return at;
}

qsizetype PreviousWord(QStringView text, qsizetype at) {
  const auto skip = [&](auto belongs) {
    while (at > 0 && belongs(text[at - 1]))
      --at;
  };
  skip([](QChar c) { return c.isSpace(); });
  if (at > 0 && IsWordChar(text[at - 1]))
    skip(IsWordChar);
  else
    skip([](QChar c) { return !IsWordChar(c) && !c.isSpace(); });
  return at;
}

}  // namespace

// Over a line break in one step, else by grapheme cluster or by word.
int TEditPane::NextPosition(int offset, bool word) const {
  const int line = document_.LineOfOffset(offset);
  const QStringView text = geometry_.LineText(line);
  const int at = offset - document_.LineStart(line);
  if (at >= text.size())
    return line < document_.BreakCount() ? offset + 2 : offset;
  return offset + int((word ? NextWord(text, at) : NextCluster(text, at)) - at);
}

int TEditPane::PreviousPosition(int offset, bool word) const {
  const int line = document_.LineOfOffset(offset);
  const int at = offset - document_.LineStart(line);
  if (at == 0)
    return line > 0 ? offset - 2 : offset;
  const QStringView text = geometry_.LineText(line);
  return offset - int(at - (word ? PreviousWord(text, at) : PreviousCluster(text, at)));
}

int TEditPane::RowStart(int offset) const {
  const TPlace place = PlaceOf(offset);
  return document_.LineStart(place.Line) + (geometry_.Wraps() ? place.Segment.Start : 0);
}

// The end of a wrapped row is before its last character, which the next
// row's start would otherwise show on the row below.
int TEditPane::RowEnd(int offset) const {
  const TPlace place = PlaceOf(offset);
  const int lineStart = document_.LineStart(place.Line);
  const int lineLength = int(geometry_.LineText(place.Line).size());
  if (!geometry_.Wraps() || place.Segment.End() >= lineLength)
    return lineStart + lineLength;
  return lineStart + std::max(place.Segment.Start, place.Segment.End() - 1);
}

// A page away stops at the first or last row; a row away from either edge
// stays where it is.
int TEditPane::RowsAway(int offset, int rows) const {
  const int row = RowOf(PlaceOf(offset)) + rows;
  if (std::abs(rows) == 1 && (row < 0 || row >= geometry_.RowCount()))
    return offset;
  return OffsetAtRow(std::clamp(row, 0, geometry_.RowCount() - 1), desiredX_);
}

bool TEditPane::MoveByKey(QKeyEvent* e) {
  struct TMove {
    QKeySequence::StandardKey Move, Select;
    std::function<int()> Target;
    bool Vertical = false;
  };
  const bool selection = caret_ != anchor_;
  const int page = VisibleRows();
  const QList<TMove> moves = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, [&] { return NextPosition(caret_, false); }},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
       [&] { return PreviousPosition(caret_, false); }},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, [&] { return NextPosition(caret_, true); }},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
       [&] { return PreviousPosition(caret_, true); }},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, [&] { return RowsAway(caret_, 1); }, true},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, [&] { return RowsAway(caret_, -1); }, true},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, [&] { return RowsAway(caret_, page); }, true},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, [&] { return RowsAway(caret_, -page); },
       true},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, [&] { return RowStart(caret_); }},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, [&] { return RowEnd(caret_); }},
      {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock,
       [&] { return document_.LineStart(document_.LineOfOffset(caret_)); }},
      {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock,
       [&] {
         const int line = document_.LineOfOffset(caret_);
         return document_.LineStart(line) + int(geometry_.LineText(line).size());
       }},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, [] { return 0; }},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, [&] { return document_.Length(); }},
  };
  for (const TMove& move : moves) {
    const bool extend = e->matches(move.Select);
    if (!extend && !e->matches(move.Move))
      continue;
    if (move.Vertical && desiredX_ < 0)
      desiredX_ = XOf(PlaceOf(caret_), caret_);
    const qreal keptX = desiredX_;
    // Left and Right over a selection stop at its edge, as text fields do.
    int target = move.Target();
    if (selection && !extend && (move.Move == QKeySequence::MoveToNextChar ||
                                 move.Move == QKeySequence::MoveToPreviousChar))
      target = move.Move == QKeySequence::MoveToNextChar ? std::max(anchor_, caret_) : std::min(anchor_, caret_);
    if (move.Move == QKeySequence::MoveToNextPage || move.Move == QKeySequence::MoveToPreviousPage)
      verticalScrollBar()->setValue(verticalScrollBar()->value() + (move.Move == QKeySequence::MoveToNextPage ? page : -page));
    MoveCaret(target, extend);
    desiredX_ = move.Vertical ? keptX : -1;
    return true;
  }
  return false;
}

bool TEditPane::EditByKey(QKeyEvent* e) {
  const bool selection = caret_ != anchor_;
  if (e->matches(QKeySequence::Delete) || (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier))) {
    if (selection)
      Insert(QString());
    else if (e->key() == Qt::Key_Backspace) {
      // One code point back (a surrogate pair as one), so that a mark
      // typed last goes and its letter stays.
      const int line = document_.LineOfOffset(caret_);
      const int at = caret_ - document_.LineStart(line);
      const QStringView text = geometry_.LineText(line);
      const int back = at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? 2 : 1;
      Erase(at == 0 ? PreviousPosition(caret_, false) : caret_ - back, caret_);
    } else
      Erase(caret_, NextPosition(caret_, false));
    return true;
  }
  if (e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord)) {
    if (selection)
      Insert(QString());
    else
      Erase(caret_, e->matches(QKeySequence::DeleteEndOfWord) ? NextPosition(caret_, true)
                                                               : PreviousPosition(caret_, true));
    return true;
  }
  // Shift+Enter too: the text has only one kind of line break.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Insert(QStringLiteral("\r\n"));
    return true;
  }
  const QString text = e->text();
  const bool control = (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                       !(e->modifiers() & Qt::AltModifier);  // AltGr types
  if (!control && !text.isEmpty() && (text[0].isPrint() || text[0] == u'\t')) {
    Insert(text);
    return true;
  }
  return false;
}

void TEditPane::keyPressEvent(QKeyEvent* e) {
  if (MoveByKey(e) || EditByKey(e)) {
    e->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

// Standard editing keys must reach the window's menu actions (which carry
// the same shortcuts), so that paste removes tabs and Ctrl+Z runs the
// editor's own undo; the keys the pane moves and types with stay here.
bool TEditPane::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    for (auto standard : {QKeySequence::Undo, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Copy,
                          QKeySequence::SelectAll})
      if (key->matches(standard)) {
        e->ignore();
        return false;
      }
    // Alt with a letter stays a menu's mnemonic.
    const bool typed = !key->text().isEmpty() && key->text()[0].isPrint() &&
                       !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                         key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                         (key->key() >= Qt::Key_Home && key->key() <= Qt::Key_PageDown);
    if (typed || editing) {
      e->accept();
      return true;
    }
  }
  // Tab types a tab instead of moving the focus.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab &&
      !(static_cast<QKeyEvent*>(e)->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QAbstractScrollArea::event(e);
}

void TEditPane::SelectWordAt(int offset) {
  const int line = document_.LineOfOffset(offset);
  const QStringView text = geometry_.LineText(line);
  const int lineStart = document_.LineStart(line);
  qsizetype from = offset - lineStart, to = from;
  if (to < text.size() && IsWordChar(text[to])) {
    while (from > 0 && IsWordChar(text[from - 1]))
      --from;
    while (to < text.size() && IsWordChar(text[to]))
      ++to;
  } else if (to < text.size()) {
    to = NextCluster(text, to);
  }
  anchor_ = lineStart + int(from);
  MoveCaret(lineStart + int(to), true);
}

// A line with its line break, as in any editor.
void TEditPane::SelectLineAt(int offset) {
  const int line = document_.LineOfOffset(offset);
  anchor_ = document_.LineStart(line);
  MoveCaret(line < document_.BreakCount() ? document_.LineStart(line + 1) : document_.Length(), true);
}
