/*
 * Runs Find, F3 and replace steps against a TSearchTarget, each inside a Guard that passes
 * failures on. A step pushes an undo snapshot, rebuilds Instances from the current options, picks
 * an offset and then selects or replaces it. lastInserted_ remembers the text the last replacement
 * left at the caret, so that the next step can pass over it. A replace operation repeats steps
 * while the dialog's ReplaceAll flag stays set, and a scope guard clears the flags on every way
 * out.
 */
#include "SearchSteps.h"

#include "ExceptionUnit.h"
#include "ReplaceChain.h"

#include <QScopeGuard>

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

TSearchSteps::TSearchSteps(TSearchTarget& target)
    : Instances(target.TextDocument()), target_(target), document_(target.TextDocument()) {}

void TSearchSteps::InitInstances(const TSearchOptions& options) {
  Guard(ContextName("InitInstances"), Mode::Propagate,
        [&] { Instances.Init(options.SearchStr, options.CaseSensitive, options.WholeWordsOnly); });
}

int TSearchSteps::StartSearch(const TSearchOptions& options) {
  return Guard(ContextName("StartSearch"), Mode::Propagate, [&] {
    target_.Push();
    // A new search starts fresh, so no earlier replacement is passed over.
    lastInserted_.reset();
    InitInstances(options);
    const bool down = options.SearchDown;
    // From the cursor the search starts at SelStart; otherwise it starts at 0 going down and at
    // Length going up.
    const int start = options.SearchFromCursor ? document_.SelStart() : down ? 0 : document_.Length();
    return down ? Instances.NextInstance(start) : Instances.PrevInstance(start);
  });
}

// Nothing found leaves the caret at the end the search ran to, without
// wrapping around.
void TSearchSteps::SelectFound(int offset, bool searchDown) {
  Guard(ContextName("SelectFound"), Mode::Propagate, [&] {
    if (offset >= 0)
      target_.SelectText(offset, Instances.SearchLength());
    else
      target_.SelectText(searchDown ? document_.Length() : 0, 0);
  });
}

void TSearchSteps::Find(const TSearchOptions& options) {
  Guard(ContextName("Find1Click"), Mode::Propagate, [&] {
    LastSearchWasReplace = false;
    SelectFound(StartSearch(options), options.SearchDown);
  });
}

void TSearchSteps::FindNextInstance(const TSearchOptions& options) {
  Guard(ContextName("FindNextInstance"), Mode::Propagate, [&] {
    target_.Push();
    lastInserted_.reset();
    InitInstances(options);
    const bool down = options.SearchDown;
    const int start = document_.SelStart();
    // Going down, start + 1 passes over an instance that begins at the caret: a find that selected
    // offset 10 searches on from 11.
    SelectFound(down ? Instances.NextInstance(start + 1) : Instances.PrevInstance(start), down);
  });
}

void TSearchSteps::Replace(TReplaceAnswers& dialog) {
  Guard(ContextName("ReplaceText1Click"), Mode::Propagate, [&] {
    // Runs on every way out, including nothing found and a raised error, so no flag outlives the
    // operation.
    const auto end = qScopeGuard([&] { dialog.ClearFlags(); });
    LastSearchWasReplace = true;
    replaced_ = 0;
    const int found = StartSearch(dialog.GetSearchOptions());
    // Unlike Find, a replace that finds nothing leaves the caret where it was and starts no chain.
    if (found < 0)
      return;
    ReplaceStep(found, dialog);
    RunReplaceChain(dialog);
  });
}

void TSearchSteps::ReplaceNext(TReplaceAnswers& dialog) {
  Guard(ContextName("FindReplacenextinstance1Click"), Mode::Propagate, [&] {
    const auto end = qScopeGuard([&] { dialog.ClearFlags(); });
    replaced_ = 0;
    ReplaceNextInstance(dialog);
    RunReplaceChain(dialog);
  });
}

void TSearchSteps::RunReplaceChain(TReplaceAnswers& dialog) {
  Guard(ContextName("RunReplaceChain"), Mode::Propagate, [&] {
    // Stops once ReplaceNextInstance finds nothing and clears the flags, or once ReplaceAll is
    // cleared during a step.
    while (dialog.ReplaceAll)
      ReplaceNextInstance(dialog);
  });
}

int TSearchSteps::InsertedLength() const {
  // Counts only while the revision, the caret and the empty selection all still match what
  // ReplaceStep left. Any edit or caret move gives -1, and then nothing is passed over.
  const bool current = lastInserted_ && lastInserted_->Revision == document_.Revision() &&
                       document_.SelStart() == lastInserted_->Start && document_.SelLength() == 0;
  return current ? lastInserted_->Length : -1;
}

void TSearchSteps::ReplaceNextInstance(TReplaceAnswers& dialog) {
  Guard(ContextName("ReplaceNextInstance"), Mode::Propagate, [&] {
    target_.Push();
    const TSearchOptions options = dialog.GetSearchOptions();
    InitInstances(options);
    const int found = NextReplaceInstance(Instances, options.SearchDown, document_.SelStart(), InsertedLength());
    if (found >= 0) {
      ReplaceStep(found, dialog);
      return;
    }
    // Clearing ReplaceAll here is what ends RunReplaceChain's loop.
    dialog.ClearFlags();
    lastInserted_.reset();
    SelectFound(-1, options.SearchDown);
    target_.FollowSelection();
  });
}

// One instance: select it, ask when asked to, replace it and leave the
// caret at the start of the inserted text.
void TSearchSteps::ReplaceStep(int offset, TReplaceAnswers& dialog) {
  Guard(ContextName("ReplaceStep"), Mode::Propagate, [&] {
    target_.SelectText(offset, Instances.SearchLength());
    // The prompt is asked only when prompting is on and the chain is not yet confirmed for all
    // instances.
    const bool replace = !dialog.GetPromptOnReplace() || dialog.AllConfirmed ||
                         dialog.ReplacePrompt() == TPromptAnswer::Yes;
    // A declined instance leaves no inserted text to pass over.
    lastInserted_.reset();
    if (replace) {
      document_.ReplaceSelection(dialog.GetReplaceStr());
      // The document's line breaks may make the inserted text longer.
      lastInserted_ = TInserted{offset, document_.SelStart() - offset, document_.Revision()};
      // An empty selection at the start of the inserted text is the state InsertedLength checks
      // for.
      target_.SelectText(offset, 0);
      // The count restarts with each operation, because Replace and ReplaceNext zero replaced_.
      if (Progress)
        Progress(++replaced_);
    }
    target_.FollowSelection();
  });
}
