#pragma once
// Find, F3 and the replace chain over the editor's text, apart from any
// window: every step pushes one undo snapshot before it searches, a search
// always covers the whole text, and a replace operation reads the Replace
// Text dialog's values afresh at every step (the dialog keeps its state in
// its controls). Nothing found is not an error and shows no message.

#include "InstancesUnit.h"

#include <QString>

#include <functional>
#include <optional>

// What a search works on: the text, and the editor's undo and scope.
class TSearchTarget {
public:
  virtual ~TSearchTarget() = default;
  virtual TTextDocument& TextDocument() = 0;
  virtual void Push() = 0;
  virtual void SelectText(int start, int length) = 0;
  virtual void FollowSelection() = 0;
};

struct TSearchOptions {
  QString SearchStr;
  bool CaseSensitive = false;
  bool WholeWordsOnly = false;
  bool SearchDown = true;
  bool SearchFromCursor = true;
};

enum class TPromptAnswer { Yes, No, Cancel };

// The Replace Text dialog as a replace operation sees it: its current
// values, its confirmation beside the selected instance ("&Yes" and "&All"
// answer Yes), and the two flags that carry a chain.
class TReplaceAnswers {
public:
  virtual ~TReplaceAnswers() = default;
  virtual TSearchOptions GetSearchOptions() const = 0;
  virtual QString GetReplaceStr() const = 0;
  virtual bool GetPromptOnReplace() const = 0;
  virtual TPromptAnswer ReplacePrompt() = 0;

  // Each step of the current operation is followed by the next one.
  bool ReplaceAll = false;
  // No further confirmation is asked in the current chain.
  bool AllConfirmed = false;
  void ClearFlags() { ReplaceAll = AllConfirmed = false; }
};

class TSearchSteps {
public:
  explicit TSearchSteps(TSearchTarget& target);

  // A confirmed Find Text: the first instance from the caret, or from the
  // end the search starts at; without one the caret goes to the end the
  // search ran to.
  void Find(const TSearchOptions& options);
  // F3 after a find: the next instance, passing over the one at the caret.
  void FindNextInstance(const TSearchOptions& options);
  // A confirmed Replace Text (OK or Replace All): the first step and, while
  // ReplaceAll stays set, the chain. However it ends, both flags are clear.
  void Replace(TReplaceAnswers& dialog);
  // F3 after a replace: one step, which "&All" may turn into a chain.
  void ReplaceNext(TReplaceAnswers& dialog);

  // False after a confirmed Find Text, true after a confirmed Replace Text:
  // what F3 repeats.
  bool LastSearchWasReplace = false;
  // Told after every replacement of an operation, with their count so far,
  // so that a long chain can show its progress.
  std::function<void(int replaced)> Progress;
  TInstances Instances;

private:
  int StartSearch(const TSearchOptions& options);
  void InitInstances(const TSearchOptions& options);
  void SelectFound(int offset, bool searchDown);
  void ReplaceNextInstance(TReplaceAnswers& dialog);
  void ReplaceStep(int offset, TReplaceAnswers& dialog);
  void RunReplaceChain(TReplaceAnswers& dialog);
  // The length of the text the last step inserted at the caret, or -1 when
  // it replaced nothing or the text changed since.
  int InsertedLength() const;

  TSearchTarget& target_;
  TTextDocument& document_;
  struct TInserted {
    int Start = 0;
    int Length = 0;
    quint64 Revision = 0;
  };
  std::optional<TInserted> lastInserted_;
  int replaced_ = 0;
};
