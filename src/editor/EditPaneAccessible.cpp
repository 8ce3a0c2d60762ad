#include "EditPaneAccessible.h"

#include "EditPane.h"
#include "ExceptionUnit.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Names each guarded call for Guard as the class name followed by the method.
TContextName ContextName(const char* name) { return TContextName("TEditPaneAccessible.", name); }

// Characters, words and sentences are looked for this far either side of
// an offset: far more than any of them takes in a message, and little to
// copy on a line of megabytes.
constexpr int Window = 4096;
// An edit larger than this is told without its texts: megabytes on the
// accessibility bus help no reader, and a reader asks for what it needs.
constexpr int LargeChange = 65536;

// CR LF becomes LF, so a returned text has as many characters as its span of positions.
QString SingleBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Only boundaries that start or end an item count; any other boundary the finder reports is
// skipped.
bool IsItemEdge(const QTextBoundaryFinder& finder) {
  return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// The last edge of an item (a character, word or sentence) at or before at,
// the start at least.
int EdgeAtOrBefore(QTextBoundaryFinder& finder, int at) {
  finder.setPosition(at);
  while (finder.position() > 0 && !IsItemEdge(finder))
    finder.toPreviousBoundary();
  return int(std::max<qsizetype>(finder.position(), 0));
}

// The first edge of an item after at, the end at most.
int EdgeAfter(QTextBoundaryFinder& finder, int at, int size) {
  finder.setPosition(at);
  while (at < size) {
    at = int(finder.toNextBoundary());
    if (IsItemEdge(finder))
      break;
  }
  return at;
}

}  // namespace

TEditPaneAccessible::TEditPaneAccessible(TEditPane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

// The static local runs its initializer once, so the factory is installed only on the first of the
// calls each new pane makes. Objects that are not edit panes get nullptr, which leaves them to
// Qt's other factories.
void TEditPaneAccessible::Register() {
  static const bool registered = [] {
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      auto* pane = qobject_cast<TEditPane*>(object);
      return pane ? new TEditPaneAccessible(pane) : nullptr;
    });
    return true;
  }();
  Q_UNUSED(registered);
}

TEditPane* TEditPaneAccessible::Pane() const { return static_cast<TEditPane*>(widget()); }

TTextDocument& TEditPaneAccessible::Document() const { return Pane()->Document(); }

int TEditPaneAccessible::ToDocument(int position) const {
  // Positions outside the text are clamped before conversion.
  return Document().FromSingleBreakPos(std::clamp(position, 0, characterCount()));
}

int TEditPaneAccessible::ToPosition(int offset) const { return Document().ToSingleBreakPos(offset); }

QAccessible::State TEditPaneAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.multiLine = true;
  state.selectableText = true;
  state.focusable = true;
  return state;
}

void* TEditPaneAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface)
    return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// Reading.

int TEditPaneAccessible::characterCount() const { return Document().Length() - Document().BreakCount(); }

// An end of -1 is the text's end, as tools ask for the rest of the text.
QString TEditPaneAccessible::text(int startOffset, int endOffset) const {
  // characterCount counts each break once: "ab\r\ncd" has length 6 with one break, so it has 5
  // positions.
  const int count = characterCount();
  startOffset = std::clamp(startOffset, 0, count);
  // Any other end is clamped between the start and the count, so a reversed range reads as empty.
  endOffset = endOffset == -1 ? count : std::clamp(endOffset, startOffset, count);
  const int from = ToDocument(startOffset);
  return SingleBreaks(Document().Mid(from, ToDocument(endOffset) - from));
}

QString TEditPaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
  return TextAround(offset, boundaryType, TWhich::Before, startOffset, endOffset);
}

QString TEditPaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
  return TextAround(offset, boundaryType, TWhich::At, startOffset, endOffset);
}

QString TEditPaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  return TextAround(offset, boundaryType, TWhich::After, startOffset, endOffset);
}

// The item before, at or after offset (-1: the end), as Qt's own text
// interfaces count items; nothing, at -1 to -1, where there is none.
QString TEditPaneAccessible::TextAround(int offset, QAccessible::TextBoundaryType boundaryType, TWhich which,
                                        int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -1)
    offset = count;
  *startOffset = *endOffset = -1;
  // These cases have no item: an empty text, an offset outside it, nothing before the start or
  // after the end, and no character at the very end. Both offsets stay -1.
  if (count == 0 || offset < 0 || offset > count || (which == TWhich::Before && offset == 0) ||
      (which == TWhich::After && offset == count) ||
      (which == TWhich::At && offset == count && boundaryType == QAccessible::CharBoundary))
    return QString();

  // Characters are grapheme clusters, so a base letter and its combining marks count as one.
  QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      break;
    case QAccessible::WordBoundary:
      kind = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      kind = QTextBoundaryFinder::Sentence;
      break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
      // Lines and paragraphs are the same here: the text between breaks.
      return LineAround(offset, which, startOffset, endOffset);
    case QAccessible::NoBoundary:
      // With no boundary the whole text is the one item, and only an At query finds it.
      if (which != TWhich::At)
        return QString();
      *startOffset = 0;
      *endOffset = count;
      return text(0, count);
  }

  // Only up to Window characters either side are copied. At offset 10000 in a 20000-character
  // text, the window is 5904 to 14096, the finder works at 4096, and results are shifted back by
  // from. An item reaching past the window is cut at the window's edge.
  const int from = std::max(0, offset - Window);
  const QString window = text(from, std::min(count, offset + Window));
  const int size = int(window.size());
  QTextBoundaryFinder finder(kind, window);
  int start = 0, end = 0;
  switch (which) {
    case TWhich::Before:
      // The item before ends at the last edge at or before offset and starts at the edge before
      // that. An end of 0 means nothing precedes it in the window.
      end = EdgeAtOrBefore(finder, offset - from);
      if (end == 0)
        return QString();
      start = EdgeAtOrBefore(finder, end - 1);
      break;
    case TWhich::At:
      // The item at offset runs from the edge at or before it to the next edge.
      start = EdgeAtOrBefore(finder, offset - from);
      end = EdgeAfter(finder, start, size);
      break;
    case TWhich::After:
      start = EdgeAfter(finder, offset - from, size);
      // start equal to end means no item follows in the window.
      end = EdgeAfter(finder, start, size);
      if (start == end)
        return QString();
      break;
  }
  *startOffset = from + start;
  *endOffset = from + end;
  return window.mid(start, end - start);
}

// A line is the text between line breaks, its own break included.
QString TEditPaneAccessible::LineAround(int position, TWhich which, int* startOffset, int* endOffset) const {
  const TTextDocument& document = Document();
  // Before and After move one line up or down from the line holding the position.
  const int line = document.LineOfOffset(ToDocument(position)) + (which == TWhich::Before  ? -1
                                                                   : which == TWhich::After ? 1
                                                                                            : 0);
  // The offsets are -1 on this return only because TextAround set them so before calling.
  if (line < 0 || line > document.BreakCount())
    return QString();
  *startOffset = ToPosition(document.LineStart(line));
  *endOffset = line < document.BreakCount() ? ToPosition(document.LineStart(line + 1)) : characterCount();
  return text(*startOffset, *endOffset);
}

// One font for all the text: no runs to tell apart.
QString TEditPaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const int count = characterCount();
  // The offsets span the whole text for any offset in it, the end included; otherwise they are -1.
  const bool inside = offset >= 0 && offset <= count;
  *startOffset = inside ? 0 : -1;
  *endOffset = inside ? count : -1;
  return QString();
}

// The caret and the selection.

int TEditPaneAccessible::cursorPosition() const { return ToPosition(Pane()->Caret()); }

// A zero-length Select collapses the selection. The document's SelectionChanged then puts the
// pane's anchor and caret at that position.
void TEditPaneAccessible::setCursorPosition(int position) { Document().Select(ToDocument(position), 0); }

int TEditPaneAccessible::selectionCount() const { return Document().SelLength() > 0 ? 1 : 0; }

void TEditPaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const TTextDocument& document = Document();
  // Only index 0 exists, and only while the selection is not empty.
  const bool exists = selectionIndex == 0 && document.SelLength() > 0;
  *startOffset = exists ? ToPosition(document.SelStart()) : -1;
  *endOffset = exists ? ToPosition(document.SelStart() + document.SelLength()) : -1;
}

// There is one selection at most: a new one takes its place.
void TEditPaneAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TEditPaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0)
    return;
  const int from = ToDocument(std::min(startOffset, endOffset));
  Document().Select(from, ToDocument(std::max(startOffset, endOffset)) - from);
}

void TEditPaneAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0)
    Document().Select(Pane()->Caret(), 0);
}

// Screen coordinates.

// A character's width is the distance to the next one on its row; one at
// the end of a row (a line break among them) gets an average width.
QRect TEditPaneAccessible::characterRect(int offset) const {
  const int count = characterCount();
  // count itself is a valid position, after the last character.
  if (offset < 0 || offset > count)
    return QRect();
  const TEditPane* pane = Pane();
  const QRect at = pane->OffsetRect(ToDocument(offset));
  const QRect next = pane->OffsetRect(ToDocument(std::min(offset + 1, count)));
  // When the next position is on the same row, the width is the gap between the two. Taking the
  // smaller left keeps the width positive for a right-to-left pair.
  QRect rect(at.left(), at.top(), pane->fontMetrics().averageCharWidth(), at.height());
  if (offset < count && next.top() == at.top())
    rect = QRect(std::min(at.left(), next.left()), at.top(), std::abs(next.left() - at.left()), at.height());
  // OffsetRect is in viewport coordinates; the viewport's global origin converts it to screen
  // coordinates.
  return rect.translated(pane->viewport()->mapToGlobal(QPoint(0, 0)));
}

int TEditPaneAccessible::offsetAtPoint(const QPoint& point) const {
  const QWidget* viewport = Pane()->viewport();
  const QPoint local = viewport->mapFromGlobal(point);
  return viewport->rect().contains(local) ? ToPosition(Pane()->OffsetAt(local)) : -1;
}

// The whole span where it fits, else its start.
void TEditPaneAccessible::scrollToSubstring(int startIndex, int endIndex) {
  TEditPane* pane = Pane();
  const QRect first = pane->OffsetRect(ToDocument(startIndex));
  // The max keeps a reversed pair from reaching before the start.
  QRect wanted = first.united(pane->OffsetRect(ToDocument(std::max(startIndex, endIndex))));
  const QRect view = pane->viewport()->rect();
  if (wanted.height() > view.height() || wanted.width() > view.width())
    wanted = first;
  pane->ScrollToShow(wanted);
}

// Editing.

void TEditPaneAccessible::Replace(int startOffset, int endOffset, const QString& text) {
  const int from = ToDocument(std::min(startOffset, endOffset));
  const int to = ToDocument(std::max(startOffset, endOffset));
  // A call that would replace nothing with nothing makes no edit.
  if (from != to || !text.isEmpty())
    Document().Replace(from, to - from, text);
}

void TEditPaneAccessible::insertText(int offset, const QString& text) {
  // Each editing call from a tool runs Replace inside Guard, named through ContextName.
  Guard(ContextName("insertText"), Mode::Boundary, [&] { Replace(offset, offset, text); });
}

void TEditPaneAccessible::deleteText(int startOffset, int endOffset) {
  Guard(ContextName("deleteText"), Mode::Boundary, [&] { Replace(startOffset, endOffset, QString()); });
}

void TEditPaneAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Guard(ContextName("replaceText"), Mode::Boundary, [&] { Replace(startOffset, endOffset, text); });
}

// Events.

void TEditPaneAccessible::TellEdit(TEditPane* pane, const TTextEdit& edit) {
  // No event is sent when EditEvent finds nothing to tell.
  if (const auto event = EditEvent(pane, edit))
    QAccessible::updateAccessibility(event.get());
}

void TEditPaneAccessible::TellSelection(TEditPane* pane) {
  for (const auto& event : SelectionEvents(pane))
    QAccessible::updateAccessibility(event.get());
}

// The document has changed already; what stood before the edit's start
// has not, so its position is the same before and after.
std::unique_ptr<QAccessibleEvent> TEditPaneAccessible::EditEvent(TEditPane* pane, const TTextEdit& edit) {
  const TTextDocument& document = pane->Document();
  const int at = document.ToSingleBreakPos(edit.Start);
  // When either side exceeds LargeChange characters, an update event at the position carries empty
  // texts.
  if (edit.Removed.size() > LargeChange || edit.InsertedLength > LargeChange)
    return std::make_unique<QAccessibleTextUpdateEvent>(pane, at, QString(), QString());
  const QString removed = SingleBreaks(edit.Removed);
  // The removed text comes with the edit; the inserted text is read back from the document, which
  // already holds it.
  const QString inserted = SingleBreaks(document.Mid(edit.Start, edit.InsertedLength));
  if (removed.isEmpty() && inserted.isEmpty())
    return nullptr;
  if (removed.isEmpty())
    return std::make_unique<QAccessibleTextInsertEvent>(pane, at, inserted);
  if (inserted.isEmpty())
    return std::make_unique<QAccessibleTextRemoveEvent>(pane, at, removed);
  return std::make_unique<QAccessibleTextUpdateEvent>(pane, at, removed, inserted);
}

std::vector<std::unique_ptr<QAccessibleEvent>> TEditPaneAccessible::SelectionEvents(TEditPane* pane) {
  // Asks Qt for the pane's interface, which the factory supplies. Any other kind of interface
  // gives no events.
  auto* self = dynamic_cast<TEditPaneAccessible*>(QAccessible::queryAccessibleInterface(pane));
  return self ? self->CaretAndSelectionEvents() : std::vector<std::unique_ptr<QAccessibleEvent>>();
}

std::vector<std::unique_ptr<QAccessibleEvent>> TEditPaneAccessible::CaretAndSelectionEvents() {
  std::vector<std::unique_ptr<QAccessibleEvent>> events;
  int start = -1, end = -1;
  selection(0, &start, &end);
  const int caret = cursorPosition();
  // The told fields remember what was last reported, so only a changed selection or a moved caret
  // is sent. No selection is reported as -1 to -1, and the selection event carries the caret too.
  if (start != toldSelectionStart_ || end != toldSelectionEnd_) {
    toldSelectionStart_ = start;
    toldSelectionEnd_ = end;
    auto event = std::make_unique<QAccessibleTextSelectionEvent>(this, start, end);
    event->setCursorPosition(caret);
    events.push_back(std::move(event));
  }
  if (caret != toldCaret_) {
    toldCaret_ = caret;
    events.push_back(std::make_unique<QAccessibleTextCursorEvent>(this, caret));
  }
  return events;
}
