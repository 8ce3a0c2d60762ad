#pragma once
// The editor's text apart from any widget: the whole text with CR LF after
// each line break, offsets that count a CR LF as two characters, the
// selection, and one way to change the text (Replace) whose every use is
// told to the listeners. The edit pane shows the document; undo, search and
// the scope protocol work on it.
//
// The text lies in a gap buffer, and the line breaks in a second one that
// follows it, so an edit costs in proportion to its size plus the distance
// from the edit before (a chain of edits moving through the text costs one
// pass in all), and mapping an offset to its line is a binary search.
//
// Line breaks are CR LF pairs only: Replace turns every lone CR, lone LF
// and CR LF it inserts into CR LF. No offset ever stands between the CR and
// the LF of a pair: such an offset is taken as the one before the CR, the
// end of its line. Every other character is kept as it is, U+2029 and
// noncharacters included.

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// One change of the text, told after it was made: `Removed` stood at
// `Start` and `InsertedLength` characters stand there now.
struct TTextEdit {
  int Start = 0;
  QString Removed;
  int InsertedLength = 0;
};

class TTextDocumentListener {
public:
  virtual ~TTextDocumentListener() = default;
  virtual void TextReplaced(const TTextEdit&) {}
  virtual void SelectionChanged() {}
};

class TTextDocument {
public:
  TTextDocument() = default;
  TTextDocument(const TTextDocument&) = delete;
  TTextDocument& operator=(const TTextDocument&) = delete;

  int Length() const { return int(buffer_.size()) - GapLength(); }
  QString Text() const;
  QString Mid(int start, int length) const;
  QChar At(int offset) const;
  // The characters [start, start + length) side by side. May move the gap,
  // which costs its distance; valid until the next edit or the next view
  // that moves the gap. A view of the whole text leaves the gap at an end,
  // where no view moves it until the next edit.
  QStringView View(int start, int length) const;

  // Lines as the line view counts them: a final line break adds no line.
  int BreakCount() const { return int(breaks_.size()) - BreakGapLength(); }
  // The line holding offset (0-based): the number of line breaks before it.
  int LineOfOffset(int offset) const;
  // The offset where line starts; line BreakCount() may be empty.
  int LineStart(int line) const;
  // Offset of line break index (its CR).
  int BreakAt(int index) const;

  // Offsets where a line break counts as one character, as a screen shows
  // them, and back.
  int ToSingleBreakPos(int offset) const;
  int FromSingleBreakPos(int pos) const;

  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  QString SelText() const { return Mid(selStart_, selLength_); }
  // Clamped to the text; tells the listeners when the selection moved.
  void Select(int start, int length);

  // Replaces [start, start + length) by text (its line breaks made CR LF);
  // the caret then stands after the inserted text. Tells the listeners of
  // the edit, then of the selection. Raises when the span lies outside.
  // The text must not be a view of the document itself.
  void Replace(int start, int length, QStringView text);
  void Replace(int start, int length, const QString& text) { Replace(start, length, QStringView(text)); }
  // The selection replaced, the caret after the inserted text.
  void ReplaceSelection(const QString& text) { Replace(selStart_, selLength_, text); }
  // The same text changes nothing, the selection included. A different one
  // is told as one edit of the span where the two differ, puts the caret at
  // 0, and becomes the buffer itself (its line breaks made CR LF), so that a
  // whole text passed in by move is not copied.
  void SetText(QString text);
  // The same for a text whose every line break is CR LF, with the offsets
  // of their CRs, ascending, as whoever made the text found them (a file's
  // decoder does): the document takes them as they are.
  void SetText(QString text, std::vector<int> breaks);
  // Counts every edit, so that a caller can tell whether the text changed
  // since it last looked.
  quint64 Revision() const { return revision_; }

  void AddListener(TTextDocumentListener* listener);
  void RemoveListener(TTextDocumentListener* listener);

private:
  int GapLength() const { return gapEnd_ - gapStart_; }
  int BreakGapLength() const { return breakGapEnd_ - breakGapStart_; }
  void MoveGap(int offset) const;
  void EnsureGap(int needed);
  // Replace for a text whose every line break is CR LF already.
  void ReplaceWithCrLf(int start, int length, QStringView inserted);
  void Adopt(QString text, std::vector<int> breaks);
  // For writing: a buffer still shared with a caller's string is copied first.
  char16_t* Chars() const { return reinterpret_cast<char16_t*>(buffer_.data()); }
  int Snap(int offset) const;
  void Notify(const TTextEdit& edit);
  void NotifySelection();

  // buffer_[0, gapStart_) and buffer_[gapEnd_, size) hold the text.
  // A QString, so that SetText can take a text's own storage, and the room
  // it has beyond the text becomes the gap.
  mutable QString buffer_;
  mutable int gapStart_ = 0;
  mutable int gapEnd_ = 0;
  // Offsets of each line break's CR, ascending. Those of breaks before the
  // gap are absolute; those after it are stored less the text's length, so
  // that an edit at the gap leaves them right.
  mutable std::vector<int> breaks_;
  mutable int breakGapStart_ = 0;
  mutable int breakGapEnd_ = 0;

  int selStart_ = 0;
  int selLength_ = 0;
  quint64 revision_ = 0;
  QList<TTextDocumentListener*> listeners_;
};
