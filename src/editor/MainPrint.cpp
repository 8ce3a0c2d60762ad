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

// Every screen line of the pane: each line of the layout, so one per text
// line when the pane scrolls sideways and one per wrapped piece when it
// wraps, whether a block holds one text line or several parted by line
// separators. Asking for a block's rectangle lays out blocks the pane has
// not painted yet. The empty line after a final line break is no line.
QStringList ScreenLines(const QPlainTextEdit& pane) {
  const QTextDocument& document = *pane.document();
  QAbstractTextDocumentLayout& layout = *document.documentLayout();
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    layout.blockBoundingRect(block);
    const QString text = block.text();
    const QTextLayout* blockLayout = block.layout();
    const int count = blockLayout ? blockLayout->lineCount() : 0;
    if (count == 0) {
      lines << text;
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const QTextLine line = blockLayout->lineAt(i);
      QString piece = text.mid(line.textStart(), line.textLength());
      if (piece.endsWith(QChar::LineSeparator))
        piece.chop(1);
      lines << piece;
    }
  }
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

}  // namespace

QStringList TMainWindow::PrintLines() const {
  return Guard(ContextName("PrintLines"), Mode::Propagate, [&] { return ScreenLines(*pane_); });
}

// While the preview is open it only comes to the front: the printer is
// chosen before it opens.
void TMainWindow::PrintMenuItemClick() {
  Guard(ContextName("PrintMenuItemClick"), Mode::Final, [&] {
    if (!printPreviewDialog_->isVisible()) {
      QPrintDialog dialog(&printPreviewDialog_->Printer(), this);
      dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);  // every page is printed
      if (dialog.exec() != QDialog::Accepted)
        return;
    }
    printPreviewDialog_->ShowPreview();
  });
}
