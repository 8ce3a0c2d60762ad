#include "MainModel.h"

#include "ExceptionUnit.h"
#include "StripChain.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

TMainModel::TMainModel() { Document.AddListener(this); }

TMainModel::~TMainModel() { Document.RemoveListener(this); }

void TMainModel::SetScope(const TScope& scope) {
  const bool changed =
      scope.SelectionAvailable != scope_.SelectionAvailable || scope.SelectionOnly != scope_.SelectionOnly;
  scope_ = scope;
  if (changed && ScopeChanged)
    ScopeChanged();
}

TLineStage TLineStage::OverViews(TViewStep step) {
  TLineStage stage;
  stage.views_ = std::move(step);
  return stage;
}

TLineStage TLineStage::Stripping(TStripOp op, TContextName context) {
  TLineStage stage;
  stage.strip_ = op;
  stage.context_ = std::move(context);
  return stage;
}

// Each stage's lines are kept until the rewrite is made: a stage may pass
// on views of the lines it was given. When the lines of a selection run out
// before the last stage, they are written back (the selection deleted), and
// the stages after work on the whole text.
void TMainModel::ApplyToScope(const QList<TLineStage>& stages, TUndoStep undo) {
  if (undo == TUndoStep::Snapshot)
    Push();
  for (qsizetype next = 0; next < stages.size();) {
    TScopeSpan span;
    std::vector<TScopeLines> lines;
    lines.push_back(SaveSelTextVals(span));
    while (next < stages.size()) {
      TScopeLines out;
      const qsizetype last = RunStages(stages, next, lines.back(), out);
      // A stage's lines, once the next stage has passed them on, are only
      // text that later lines may view, and none does when that stage
      // copied what it passed on; the scope's the rewrite reads.
      if (!out.ViewsSources())
        lines.resize(1);
      else if (lines.size() > 1)
        lines.back().KeepTextOnly();
      lines.push_back(std::move(out));
      next = last + 1;
      if (lines.back().IsEmpty() && scope_.SelectionOnly && next < stages.size())
        break;
    }
    // The lines go before the text is written: the rewrite holds what it needs.
    const TScopeLines::TRewrite rewrite = TScopeLines::Rewrite(Document, span.Start, span.Length, std::move(lines));
    RestoreSelTextVals(rewrite, span);
  }
}

namespace {

// Counts the lines a stage passes on.
class TCounted final : public TSink<QStringView> {
public:
  explicit TCounted(TSink<QStringView>& next) : next_(next) {}
  qsizetype count = 0;
  void Line(QStringView line) override {
    ++count;
    next_.Line(line);
  }
  void TakeLine(QString&& text) override {
    ++count;
    next_.TakeLine(std::move(text));
  }
  void Finish() override { next_.Finish(); }

private:
  TSink<QStringView>& next_;
};

}  // namespace

// A run of stripping stages is one pass: each stage a chain of its own,
// counted, so that the first whose lines ran out is known. A stage alone
// reports under its own context.
qsizetype TMainModel::RunStages(const QList<TLineStage>& stages, qsizetype first, const TScopeLines& in,
                                TScopeLines& out) {
  const TLineStage& stage = stages[first];
  if (stage.list_) {
    out = TScopeLines::FromList(stage.list_(in.ToList()));
    return first;
  }
  if (stage.views_) {
    stage.views_(in, out);
    return first;
  }
  qsizetype last = first;
  while (last + 1 < stages.size() && stages[last + 1].strip_)
    ++last;
  const TContextName context = last == first ? stage.context_ : TContextName("Stripping.", "ApplyStripOps");
  return Guard(context, Mode::Propagate, [&] {
    std::vector<std::unique_ptr<TCounted>> counts;
    std::vector<std::unique_ptr<TTextStripChain>> chains;
    TSink<QStringView>* head = &out;
    for (qsizetype i = last; i >= first; --i) {
      counts.push_back(std::make_unique<TCounted>(*head));
      chains.push_back(std::make_unique<TTextStripChain>(QList<TStripOp>{*stages[i].strip_}, *counts.back()));
      head = chains.back().get();
    }
    const std::span<const QStringView> lines = in.Views();
    for (size_t i = 0; i < lines.size(); ++i) {
      out.source = lines[i];
      out.origin = in.Origin(qsizetype(i));
      head->Line(lines[i]);
    }
    out.source = QStringView();
    head->Finish();
    for (qsizetype i = first; i < last; ++i)
      if (counts[size_t(last - i)]->count == 0)
        return i;
    return last;
  });
}

TScopeLines TMainModel::SaveSelTextVals(TScopeSpan& span) {
  return Guard(ContextName("SaveSelTextVals"), Mode::Propagate, [&] {
    span = scope_.SelectionOnly ? TScopeSpan{Document.SelStart(), Document.SelLength()}
                                : TScopeSpan{0, Document.Length()};
    return TScopeLines::Read(Document, span.Start, span.Length);
  });
}

void TMainModel::RestoreSelTextVals(const TScopeLines::TRewrite& rewrite, const TScopeSpan& span) {
  Guard(ContextName("RestoreSelTextVals"), Mode::Propagate, [&] {
    // The edits set the scope by the caret they leave.
    const bool selectionOnly = scope_.SelectionOnly;
    const int length = rewrite.Apply(Document);
    if (selectionOnly)
      SelectText(span.Start, length);
    else if (rewrite.ChangesText())
      Document.Select(0, 0);
    FollowSelection();
  });
}

void TMainModel::FollowSelection() {
  Guard(ContextName("ConfigRadioButtons"), Mode::Propagate, [&] {
    const bool selection = Document.SelLength() != 0;
    SetScope({selection, selection});
  });
}

void TMainModel::SelectText(int start, int length) {
  Guard(ContextName("SelectText"), Mode::Propagate, [&] {
    Document.Select(start, length);
    FollowSelection();
  });
}

void TMainModel::UseSelection(bool selectionOnly) {
  Guard(ContextName(selectionOnly ? "SelTextButtonClick" : "AllTextButtonClick"), Mode::Propagate,
        [&] { SetScope({scope_.SelectionAvailable, selectionOnly && scope_.SelectionAvailable}); });
}

void TMainModel::Push() {
  Guard(ContextName("Push"), Mode::Propagate, [&] {
    UndoStack.Push();
    if (UndoChanged)
      UndoChanged();
  });
}

void TMainModel::Pop() {
  Guard(ContextName("Pop"), Mode::Propagate, [&] {
    if (UndoStack.IsEmpty())
      return;
    UndoStack.Pop();
    FollowSelection();
    if (UndoChanged)
      UndoChanged();
  });
}

void TMainModel::ClearStack() {
  Guard(ContextName("ClearStack"), Mode::Propagate, [&] {
    while (!UndoStack.IsEmpty())
      Pop();
  });
}
