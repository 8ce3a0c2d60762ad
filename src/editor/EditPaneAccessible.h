#pragma once
// The edit pane as screen readers and other assistive tools see it: an
// editable multi-line text whose line breaks count as one character ("\n"),
// as a plain text edit offers its text, read and changed through the
// document. Every answer costs what it returns, or a window around its
// offset, never the whole text, so that a text or a line of megabytes stays
// as cheap to read as a short one.

#include <QAccessibleWidget>

#include <memory>
#include <vector>

class TEditPane;
class TTextDocument;
struct TTextEdit;

class TEditPaneAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
  explicit TEditPaneAccessible(TEditPane* pane);

  // Lets Qt ask this class for every pane; the first call does it.
  static void Register();
  // Tell listening tools of an edit of the pane's document (after it), and
  // of its caret and selection. The pane calls them only while a tool
  // listens (QAccessible::isActive()), so that they cost nothing otherwise.
  static void TellEdit(TEditPane* pane, const TTextEdit& edit);
  static void TellSelection(TEditPane* pane);
  // What they tell: an edit's event (none for an edit that changed
  // nothing), and the events of the caret and the selection that moved
  // since they were told last.
  static std::unique_ptr<QAccessibleEvent> EditEvent(TEditPane* pane, const TTextEdit& edit);
  static std::vector<std::unique_ptr<QAccessibleEvent>> SelectionEvents(TEditPane* pane);

  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;
  using QAccessibleWidget::text;

  // Reading.
  int characterCount() const override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // The caret and the selection (one at most).
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  int selectionCount() const override;
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  void addSelection(int startOffset, int endOffset) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;

  // Screen coordinates.
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;

  // Editing: one edit of the document each, as typing makes.
  void insertText(int offset, const QString& text) override;
  void deleteText(int startOffset, int endOffset) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
  enum class TWhich { Before, At, After };

  TEditPane* Pane() const;
  TTextDocument& Document() const;
  // Offsets as tools count them (a line break one character) to the
  // document's and back; the first clamps to the text.
  int ToDocument(int position) const;
  int ToPosition(int offset) const;
  QString TextAround(int offset, QAccessible::TextBoundaryType boundaryType, TWhich which, int* startOffset,
                     int* endOffset) const;
  QString LineAround(int position, TWhich which, int* startOffset, int* endOffset) const;
  void Replace(int startOffset, int endOffset, const QString& text);
  std::vector<std::unique_ptr<QAccessibleEvent>> CaretAndSelectionEvents();

  // What the tools were told last, so that only changes go out.
  int toldCaret_ = -1;
  int toldSelectionStart_ = -1;
  int toldSelectionEnd_ = -1;
};
