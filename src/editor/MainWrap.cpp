// Word wrap and indentation: both Apply buttons re-flow the scope; the
// Indentation panel adds its prefix. Re-flow Keeping Quote Levels, the
// automatic indent depth and Insert Paragraph.
#include "CharStrippingPanel.h"
#include "EditPane.h"
#include "IndentUnit.h"
#include "IndentationPanel.h"
#include "ListWrapDialog.h"
#include "MainUnit.h"
#include "QuoteReflowUnit.h"
#include "WaitCursor.h"
#include "WordWrapPanel.h"
#include "WrapStages.h"

namespace {

// Widths in the pane's font, and a detected list put to the user in the List
// Detected dialog.
struct TReflowTools {
  std::function<int(const QString&)> Width;
  TListConfirm Confirm;
};

TReflowTools Tools(const TEditPane& pane, TListWrapDialog& dialog, const std::function<TIniFile&()>& settings) {
  return {[&pane](const QString& s) { return QFontMetrics(pane.font()).horizontalAdvance(s); },
          [&pane, &dialog, settings](TTokens& stream, const TListDetection& detection) {
            return dialog.Ask(stream, detection, pane.font(), settings());
          }};
}

}  // namespace

TReflowSettings TMainWindow::ReflowSettings(bool indentation) {
  TReflowSettings settings = wordWrapPanel_->Settings();
  if (indentation) {
    const TIndentSettings indent = indentationPanel_->Settings();
    settings.IndentPrefix = indent.Prefix();
    settings.LeadingBlankLine = indent.InsertBlankLine;
  }
  return settings;
}

// One snapshot covers the whole operation, the stripping before it included.
// The stripping, the re-flow and the removal of double blank lines work on
// the loaded lines and the pane is filled once; a step that empties a
// selection leaves the rest to the whole text.
void TMainWindow::ApplyWordWrapButtonClick(bool indentation) {
  Guard(ContextName("ApplyWordWrapButtonClick"), Mode::Final, [&] {
    const TWaitCursor wait;
    std::optional<TStripSelection> stripFirst;
    if (wordWrapPanel_->StripFirst()) {
      stripFirst = charStrippingPanel_->Selection();
      stripFirst->preserveBlankLines = wordWrapPanel_->PreserveBlankLines();
    }
    const TReflowTools tools = Tools(*pane_, *listWrapDialog_, [this]() -> TIniFile& { return Settings(); });
    const QList<TLineStage> stages = WordWrapStages(
        stripFirst, [&] { return ReflowSettings(indentation); }, tools.Width, tools.Confirm);
    model_.ApplyToScope(stages);
    pane_->setFocus();
  });
}

// The Word Wrap panel's width and options. No stripping runs first: the
// selected items would take the quote marks this command keeps apart.
void TMainWindow::QuoteReflowMenuItemClick() {
  Guard(ContextName("QuoteReflowMenuItemClick"), Mode::Final, [&] {
    const TWaitCursor wait;
    const TReflowTools tools = Tools(*pane_, *listWrapDialog_, [this]() -> TIniFile& { return Settings(); });
    model_.ApplyToScope({[&](QStringList lines) {
      return QuoteReflow(lines, ReflowSettings(false), tools.Width, tools.Confirm).Lines;
    }});
    pane_->setFocus();
  });
}

// A selection over several lines sets the depth to its deepest quote level.
void TMainWindow::EditPaneMouseUp() {
  Guard(ContextName("EditPaneMouseUp"), Mode::Final, [&] {
    model_.FollowSelection();
    const QString selected = model_.Document.SelText();
    if (selected.contains(u'\r'))
      indentationPanel_->SetIndentDepth(LongestIndentStr(selected));
  });
}

void TMainWindow::InsertParagraphPopUpMenuItemClick() {
  Guard(ContextName("InsertParagraphPopUpMenuItemClick"), Mode::Final, [&] {
    model_.Push();
    TTextDocument& document = model_.Document;
    if (const auto inserted = InsertParagraph(document.Text(), document.SelStart())) {
      document.SetText(inserted->Text);
      model_.SelectText(int(inserted->Caret), 0);
    }
  });
}
