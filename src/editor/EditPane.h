#pragma once
// The edit pane: a view that paints the text document straight from its
// buffer and turns what the user does into edits of it. It keeps no copy of
// the text: per line only its width or its row count (TPaneGeometry), and it
// shapes only the pieces of lines in view, so a text of megabytes, or a line
// of megabytes, costs little more than a short one. The editor keeps its own
// undo history; the pane has none.

#include "PaneGeometry.h"
#include "TextDocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>

class QMimeData;
class QTextLayout;

class TEditPane : public QAbstractScrollArea, private TTextDocumentListener {
  Q_OBJECT

public:
  explicit TEditPane(TTextDocument& document, QWidget* parent = nullptr);
  ~TEditPane() override;

  enum LineWrapMode { NoWrap, WidgetWidth };
  void setLineWrapMode(LineWrapMode mode);
  LineWrapMode lineWrapMode() const { return wrapMode_; }

  TTextDocument& Document() { return document_; }
  // The caret, and any offset's caret rectangle, in viewport coordinates.
  QRect CaretRect() const;
  QPoint CaretPos() const { return CaretRect().topLeft(); }
  QRect OffsetRect(int offset) const;
  // The document offset nearest to a point of the viewport.
  int OffsetAt(QPoint point) const;
  // The caret's offset, and where a selection made from the keyboard or the
  // mouse started (the other end from the caret).
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  // Every row of the screen, each line's rows in order; the empty line after
  // a final line break is no row.
  QStringList ScreenLines() const;

  void cut();
  void copy();
  void paste();
  void selectAll();
  void ensureCursorVisible();
  // Scrolls the least that brings rect (viewport coordinates) into view,
  // by whole rows vertically.
  void ScrollToShow(const QRect& rect);

Q_SIGNALS:
  void Clicked();          // a left-button click (after the caret moved)
  void MouseReleased();    // any mouse button released over the text
  void selectionChanged(); // the document's selection or caret moved

protected:
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void timerEvent(QTimerEvent* e) override;

private:
  // The room between the pane's edges and the text, as a plain text edit
  // leaves it.
  static constexpr int Margin = 4;
  static constexpr int CaretWidth = 1;

  struct TPlace {  // where an offset shows
    int Line = 0;
    TSegment Segment;
  };

  // Document to screen.
  void TextReplaced(const TTextEdit& edit) override;
  void SelectionChanged() override;
  // Screen to document: the caret moves, with the anchor kept (extend) or
  // brought along; an edit replaces the selection.
  void MoveCaret(int offset, bool extend);
  void Insert(const QString& text);
  void Erase(int from, int to);

  // Layout and scroll bars, brought up to the document when anything asks.
  void ScheduleRelayout();
  void Relayout() const;
  void UpdateScrollBars() const;
  void ApplyWrapWidth();
  int VisibleRows() const;
  QPoint ContentOffset() const;  // content coordinates of the viewport's origin
  TPlace PlaceOf(int offset) const;
  int RowOf(const TPlace& place) const;
  // The offset on row nearest to x (content coordinates).
  int OffsetAtRow(int row, qreal x) const;
  std::unique_ptr<QTextLayout> LayoutOf(int line, const TSegment& segment, int preeditAt = -1) const;
  // Where offset, shown at place, stands (content coordinates).
  qreal XOf(const TPlace& place, int offset) const;

  // Movements, in document offsets.
  int NextPosition(int offset, bool word) const;
  int PreviousPosition(int offset, bool word) const;
  int RowStart(int offset) const;
  int RowEnd(int offset) const;
  int RowsAway(int offset, int rows) const;
  bool MoveByKey(QKeyEvent* e);
  bool EditByKey(QKeyEvent* e);
  void SelectWordAt(int offset);
  void SelectLineAt(int offset);

  void StartBlink();
  void RepaintCaret();
  void AutoScroll(QPoint viewportPoint);
  QMimeData* MimeDataFromSelection() const;
  void InsertFromMimeData(const QMimeData* source, int at);
  void SetPrimarySelection() const;

  TTextDocument& document_;
  TPaneGeometry geometry_;
  LineWrapMode wrapMode_ = NoWrap;
  int anchor_ = 0;
  int caret_ = 0;
  qreal desiredX_ = -1;  // kept while moving up and down
  bool applying_ = false;  // the pane is changing the document itself
  mutable bool relayoutPending_ = false;
  mutable bool revealCaret_ = false;
  QString preedit_;
  int preeditCursor_ = 0;
  bool caretShown_ = false;
  QBasicTimer blinkTimer_;
  QBasicTimer scrollTimer_;
  QBasicTimer relayoutTimer_;
  QPoint lastMousePos_;
  bool selectingWithMouse_ = false;
  bool mayDrag_ = false;
  QPoint pressPos_;
  int dropCaret_ = -1;
  QElapsedTimer sinceDoubleClick_;
  QPointF doubleClickAt_;
};
