// File > Print: the printer is chosen first, then the Print Preview dialog
// works beside the main window on the pane's lines as the pane shows them.
#include "EditPane.h"
#include "MainUnit.h"
#include "PrintPreviewUnit.h"

#include <QAbstractTextDocumentLayout>
#include <QPrintDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Every screen line of the pane: one per text line when the pane scrolls
// sideways, one per wrapped piece when it wraps. Asking the layout for a
// block's rectangle lays out blocks the pane has not painted yet. The empty
// block after a final line break is no line of its own.
QStringList ScreenLines(const QPlainTextEdit& pane) {
  const QTextDocument& document = *pane.document();
  QAbstractTextDocumentLayout& layout = *document.documentLayout();
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (!block.next().isValid() && text.isEmpty())
      break;
    layout.blockBoundingRect(block);
    const QTextLayout* blockLayout = block.layout();
    if (!blockLayout || blockLayout->lineCount() < 2) {
      lines << text;
      continue;
    }
    for (int i = 0; i < blockLayout->lineCount(); ++i) {
      const QTextLine line = blockLayout->lineAt(i);
      lines << text.mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}

}  // namespace

QStringList TMainWindow::PrintLines() const {
  return Guard(ContextName("PrintLines"), Mode::Propagate, [&] { return ScreenLines(*EditPane); });
}

TPrintSource TMainWindow::PrintSource() {
  return {[this] { return PrintLines(); }, [this] { return EditPane->font(); },
          [this]() -> TIniFile& { return Settings(); }};
}

// While the preview is open it only comes to the front: the printer is
// chosen before it opens.
void TMainWindow::PrintMenuItemClick() {
  Guard(ContextName("PrintMenuItemClick"), Mode::Final, [&] {
    if (!PrintPreviewDialog->isVisible()) {
      QPrintDialog dialog(&PrintPreviewDialog->Printer, this);
      if (dialog.exec() != QDialog::Accepted)
        return;
    }
    PrintPreviewDialog->ShowPreview();
  });
}
