#pragma once
// The editor's undo history: snapshots of the text and selection, unbounded,
// no redo. A snapshot keeps only the selection; the text comes back by
// undoing, newest first, the edits the document told since the snapshot was
// taken. Taking one therefore costs nothing, and restoring one costs what
// changed since, whatever the size of the text. A snapshot keeps the removed
// texts of its edits side by side in one string, so that an operation of
// many small edits holds what they removed and little more; once the next
// snapshot is taken, a string of Latin-1 characters only (most mail) is kept
// at one byte a character.

#include "TextDocument.h"

#include <QList>

class TUndoStack : private TTextDocumentListener {
public:
  explicit TUndoStack(TTextDocument& document);
  ~TUndoStack() override;
  TUndoStack(const TUndoStack&) = delete;
  TUndoStack& operator=(const TUndoStack&) = delete;

  // A snapshot of the document as it stands.
  void Push();
  // Puts the document back as the top snapshot holds it (text, then
  // selection) and drops the snapshot; nothing when the stack is empty.
  void Pop();
  bool IsEmpty() const { return nodes_.isEmpty(); }
  int Count() const { return int(nodes_.size()); }
  // Drops every snapshot and leaves the text as it stands.
  void Clear() { nodes_.clear(); }
  // The top snapshot's text, built on demand: a check for tests and tools.
  QString TopText() const;

private:
  // An edit as a snapshot keeps it: its removed text is the last
  // RemovedLength characters of the node's Removed at the time it is undone.
  struct TEditRecord {
    int Start = 0;
    int RemovedLength = 0;
    int InsertedLength = 0;
  };
  struct TStackNode {
    int SelStart = 0;
    int SelLength = 0;
    QList<TEditRecord> EditsSince;  // oldest first
    QString Removed;                // their removed texts, oldest first
    QByteArray Latin1Removed;       // or those, at one byte a character
    // Keeps Removed in Latin-1 if it fits, and takes it back.
    void Compact();
    void Expand();
  };

  void TextReplaced(const TTextEdit& edit) override;

  TTextDocument& document_;
  QList<TStackNode> nodes_;
  bool restoring_ = false;
};
