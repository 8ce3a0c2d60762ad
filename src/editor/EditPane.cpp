#include "EditPane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

const QChar Replacement(0xFFFD);

// A long text goes to the screen with LinesPerBlock lines to a block, the
// lines inside one parted by line separators: the screen's cost of a text
// grows with its blocks far more than with its characters.
constexpr int GroupFrom = 4096;
constexpr int LinesPerBlock = 32;

// Characters a text layout takes as block, line or frame structure.
bool Structural(char16_t c) {
  return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC;
}

// A very long line would be shaped again for the caret and at every
// repaint after its layout (each blink of the caret asks for one): the
// layouts of the long lines just inserted at position keep their glyphs.
// Called before the edit block ends, so the first shaping is kept.
void KeepGlyphsOfLongLines(QTextDocument* screen, int position, QStringView inserted) {
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i <= inserted.size(); ++i) {
    if (i < inserted.size() && inserted[i] != u'\n' && inserted[i] != QChar::LineSeparator)
      continue;
    // The first and last lines join what the block held around them.
    const bool edge = lineStart == 0 || i == inserted.size();
    if (edge || i - lineStart > TEditPane::LongLine) {
      const QTextBlock block = screen->findBlock(position + int(lineStart));
      if (block.length() > TEditPane::LongLine && block.layout())
        block.layout()->setCacheEnabled(true);
    }
    lineStart = i + 1;
  }
}

// A span of the screen's text, its block breaks as "\n".
QString ScreenSpan(QTextDocument* screen, int position, int length) {
  QTextCursor cursor(screen);
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

}  // namespace

TEditPane::TEditPane(TTextDocument& document, QWidget* parent) : QPlainTextEdit(parent), document_(document) {
  setUndoRedoEnabled(false);
  setObjectName(QStringLiteral("EditPane"));
  setPlainText(ScreenText(document_.View(0, document_.Length())));
  document_.AddListener(this);
  connect(QPlainTextEdit::document(), &QTextDocument::contentsChange, this, &TEditPane::ScreenContentsChange);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TEditPane::ScreenCursorMoved);
  connect(this, &QPlainTextEdit::selectionChanged, this, &TEditPane::ScreenCursorMoved);
}

TEditPane::~TEditPane() { document_.RemoveListener(this); }

QString TEditPane::ScreenText(QStringView modelText, bool groupLines) {
  QString screen(modelText.size(), Qt::Uninitialized);
  QChar* out = screen.data();
  const bool group = groupLines && modelText.count(u'\r') >= GroupFrom;
  int breaks = 0;
  for (qsizetype i = 0; i < modelText.size(); ++i) {
    const char16_t c = modelText[i].unicode();
    if (c == u'\r') {
      *out++ = group && ++breaks % LinesPerBlock != 0 ? QChar(QChar::LineSeparator) : QChar(u'\n');
      if (i + 1 < modelText.size() && modelText[i + 1] == u'\n')
        ++i;
    } else {
      *out++ = Structural(c) ? Replacement : QChar(c);
    }
  }
  screen.truncate(out - screen.constData());
  return screen;
}

void TEditPane::TextReplaced(const TTextEdit& edit) {
  if (applying_)
    return;  // the screen made this edit itself
  const int position = document_.ToSingleBreakPos(edit.Start);
  const int removed = int(edit.Removed.size() - edit.Removed.count(u'\r'));
  applying_ = true;
  QTextCursor cursor(QPlainTextEdit::document());
  cursor.setPosition(position);
  cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
  const QString inserted = ScreenText(document_.View(edit.Start, edit.InsertedLength));
  // One edit block: the layout hears of the change once, not line by line.
  cursor.beginEditBlock();
  cursor.insertText(inserted);
  KeepGlyphsOfLongLines(QPlainTextEdit::document(), position, inserted);
  cursor.endEditBlock();
  applying_ = false;
}

void TEditPane::SelectionChanged() {
  if (applying_)
    return;
  selectionPending_ = true;
  if (holds_ == 0)
    ShowSelection();
}

void TEditPane::ShowSelection() {
  if (!selectionPending_)
    return;
  selectionPending_ = false;
  applying_ = true;
  QTextCursor cursor(QPlainTextEdit::document());
  cursor.setPosition(document_.ToSingleBreakPos(document_.SelStart()));
  cursor.setPosition(document_.ToSingleBreakPos(document_.SelStart() + document_.SelLength()),
                     QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
  applying_ = false;
}

// What the user typed, deleted or dropped becomes an edit of the document.
// Qt may report a span wider than what changed, so the parts of it that
// still show what the document holds are left alone: a character shown as
// U+FFFD keeps its own value there.
void TEditPane::ScreenContentsChange(int position, int removed, int added) {
  if (applying_)
    return;
  const int oldLength = document_.ToSingleBreakPos(document_.Length());
  const int newLength = QPlainTextEdit::document()->characterCount() - 1;
  position = std::clamp(position, 0, oldLength);
  removed = std::clamp(removed, 0, oldLength - position);
  added = std::clamp(added, 0, newLength - position);
  if (added - removed != newLength - oldLength) {
    // A report that does not add up: compare the whole texts instead.
    position = 0;
    removed = oldLength;
    added = newLength;
  }
  const int start = document_.FromSingleBreakPos(position);
  // Both sides with "\n" for every line break, as ScreenSpan reads them.
  const QString before =
      ScreenText(document_.View(start, document_.FromSingleBreakPos(position + removed) - start), false);
  const QString after = ScreenSpan(QPlainTextEdit::document(), position, added);
  const qsizetype limit = std::min(before.size(), after.size());
  qsizetype prefix = 0;
  while (prefix < limit && before[prefix] == after[prefix])
    ++prefix;
  qsizetype suffix = 0;
  while (suffix < limit - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const int from = document_.FromSingleBreakPos(position + int(prefix));
  const int to = document_.FromSingleBreakPos(position + removed - int(suffix));
  if (from == to && prefix + suffix == after.size())
    return;  // the span shows what the document holds
  applying_ = true;
  document_.Replace(from, to - from, after.mid(prefix, after.size() - prefix - suffix));
  applying_ = false;
  ScreenCursorMoved();
}

void TEditPane::ScreenCursorMoved() {
  if (applying_)
    return;
  const QTextCursor cursor = textCursor();
  const int start = document_.FromSingleBreakPos(cursor.selectionStart());
  const int end = document_.FromSingleBreakPos(cursor.selectionEnd());
  applying_ = true;
  document_.Select(start, end - start);
  applying_ = false;
}

QPoint TEditPane::CaretPos() const { return cursorRect().topLeft(); }

void TEditPane::Hold() {
  if (holds_++ == 0) {
    holdCursor_ = QTextCursor(QPlainTextEdit::document());
    holdCursor_.beginEditBlock();
  }
}

void TEditPane::Release() {
  if (holds_ == 0 || --holds_ > 0)
    return;
  applying_ = true;  // the screen now tells of the edits it took from the document
  holdCursor_.endEditBlock();
  applying_ = false;
  holdCursor_ = QTextCursor();
  ShowSelection();
}

void TEditPane::CatchUp() {
  if (holds_ == 0)
    return;
  applying_ = true;
  holdCursor_.endEditBlock();
  applying_ = false;
  ShowSelection();
  holdCursor_.beginEditBlock();
}

// Standard editing keys must reach the window's menu actions (which carry
// the same shortcuts) instead of the pane's built-in handling, so that paste
// removes tabs and Ctrl+Z runs the editor's own undo.
bool TEditPane::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    for (auto standard : {QKeySequence::Undo, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Copy,
                          QKeySequence::SelectAll})
      if (key->matches(standard)) {
        e->ignore();
        return false;
      }
  }
  return QPlainTextEdit::event(e);
}

// Shift+Enter would insert a line separator inside the line; the text has
// only one kind of line break.
void TEditPane::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
    QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
    QPlainTextEdit::keyPressEvent(&plain);
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

// A third click selects the line with its line break, as in any editor;
// the screen's own rule would take the whole block, which may hold many
// lines of a long text.
void TEditPane::mousePressEvent(QMouseEvent* e) {
  const bool third = e->button() == Qt::LeftButton && sinceDoubleClick_.isValid() &&
                     sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
                     (e->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
  sinceDoubleClick_.invalidate();
  if (!third) {
    QPlainTextEdit::mousePressEvent(e);
    return;
  }
  const int offset = document_.FromSingleBreakPos(cursorForPosition(e->position().toPoint()).position());
  const int line = document_.LineOfOffset(offset);
  const int end = line < document_.BreakCount() ? document_.LineStart(line + 1) : document_.Length();
  document_.Select(document_.LineStart(line), end - document_.LineStart(line));
}

void TEditPane::mouseDoubleClickEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseDoubleClickEvent(e);
  sinceDoubleClick_.start();
  doubleClickAt_ = e->position();
}

void TEditPane::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton)
    Q_EMIT Clicked();
  Q_EMIT MouseReleased();
}

// The selection as the document holds it: CR LF line ends, every character
// its own.
QMimeData* TEditPane::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(document_.SelText());
  return mime;
}

bool TEditPane::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

// Only plain text comes in, whatever the source offers, and it goes into the
// document, which shows it here.
void TEditPane::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText())
    return;
  ScreenCursorMoved();
  document_.ReplaceSelection(source->text());
  ensureCursorVisible();
}
