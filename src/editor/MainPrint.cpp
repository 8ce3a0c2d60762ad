// File > Print: the printer is chosen first, then the Print Preview dialog
// works beside the main window on the pane's lines as the pane shows them.
#include "EditPane.h"
#include "MainUnit.h"
#include "PrintPreviewUnit.h"

#include <QPrintDialog>

QStringList TMainWindow::PrintLines() const {
  return Guard(ContextName("PrintLines"), Mode::Propagate, [&] { return pane_->ScreenLines(); });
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
