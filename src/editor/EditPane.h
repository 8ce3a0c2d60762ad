#pragma once
// The edit pane: a QPlainTextEdit that shows a text document and turns what
// the user does in it into edits of that document. The document holds the
// text; the pane's own copy is only what the screen shows, with one block
// per line and the characters a text layout would take as structure
// (U+2028, U+2029, U+FDD0, U+FDD1, U+FFFC) shown as U+FFFD, one for one, so
// that offsets stay the same and those characters stay in the document.
// No other code reads the pane's text. The pane's own undo is off: the
// editor keeps its own history.

#include "TextDocument.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>

class TEditPane : public QPlainTextEdit, private TTextDocumentListener {
  Q_OBJECT

public:
  explicit TEditPane(TTextDocument& document, QWidget* parent = nullptr);
  ~TEditPane() override;

  // A line longer than this keeps its shaped glyphs and draws only what is
  // in view.
  static constexpr int LongLine = 100000;

  TTextDocument& Document() { return document_; }
  // Caret position in pane (viewport) coordinates.
  QPoint CaretPos() const;
  // The text the screen shows for a span of the document. A long span
  // parts most of its lines with line separators unless asked not to.
  static QString ScreenText(QStringView modelText, bool groupLines = true);

  // While held (calls nest), the screen takes the document's edits without
  // laying out the lines at each, and its caret waits: a chain of thousands
  // of edits costs one layout, at the release. Catch up shows the state so
  // far and goes on holding.
  void Hold();
  void Release();
  void CatchUp();
  // Puts a selection the document made while held on the screen now.
  void ShowSelection();

Q_SIGNALS:
  void Clicked();          // a left-button click (after the caret moved)
  void MouseReleased();    // any mouse button released over the text

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  // Document to screen.
  void TextReplaced(const TTextEdit& edit) override;
  void SelectionChanged() override;
  // Screen to document.
  void ScreenContentsChange(int position, int removed, int added);
  void ScreenCursorMoved();
  void Resynchronise();

  TTextDocument& document_;
  bool applying_ = false;  // the screen is being changed from the document
  int holds_ = 0;
  bool selectionPending_ = false;
  QTextCursor holdCursor_;  // keeps one edit block open while held
  QElapsedTimer sinceDoubleClick_;
  QPointF doubleClickAt_;
};
