#include "DirectoryDialog.h"

#include "ExceptionUnit.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

namespace {

TContextName ContextName(const char* name) { return TContextName("TDirectoryDialog.", name); }

}  // namespace

TDirectoryDialog::TDirectoryDialog(QWidget* parent, const QString& caption, const QString& directory)
    : QFileDialog(parent, caption) {
  Guard(ContextName("FormCreate"), Mode::Propagate, [&] {
    // The desktop's own dialog may refuse a directory that does not exist.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    const QString wanted = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    QString existing = wanted;
    while (!QFileInfo(existing).isDir())
      existing = QFileInfo(existing).path();  // ends at the root, which exists
    setDirectory(existing);
    if (existing != wanted)
      selectFile(QDir(existing).relativeFilePath(wanted));
    // Qt disables Choose for a path that does not exist yet; it is kept
    // enabled, as Return takes such a path too.
    if (auto* buttons = findChild<QDialogButtonBox*>())
      chooseButton_ = buttons->button(QDialogButtonBox::Open);
    if (!chooseButton_)
      return;
    chooseButton_->installEventFilter(this);
    KeepChooseEnabled();  // Qt has disabled it for the rest typed in already
  });
}

void TDirectoryDialog::KeepChooseEnabled() {
  Guard(ContextName("KeepChooseEnabled"), Mode::Propagate, [&] {
    if (!chooseButton_->isEnabled() && NewDirectoryTyped())
      chooseButton_->setEnabled(true);
  });
}

QString TDirectoryDialog::Chosen() const {
  return Guard(ContextName("Chosen"), Mode::Propagate, [&] { return selectedFiles().value(0); });
}

bool TDirectoryDialog::NewDirectoryTyped() const {
  return Guard(ContextName("NewDirectoryTyped"), Mode::Propagate, [&] {
    const QString chosen = Chosen();
    return !chosen.isEmpty() && !QFileInfo(chosen).exists() && !QFileInfo(chosen).isSymLink();
  });
}

// Qt's dialog answers a directory that does not exist with "Directory not
// found"; here it is taken, and made once the dialog has closed.
void TDirectoryDialog::accept() {
  Guard(ContextName("accept"), Mode::Final, [&] {
    if (NewDirectoryTyped())
      QDialog::accept();
    else
      QFileDialog::accept();
  });
}

bool TDirectoryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chooseButton_ && event->type() == QEvent::EnabledChange)
    Guard(ContextName("ChooseButtonEnabledChange"), Mode::Final, [&] { KeepChooseEnabled(); });
  return QFileDialog::eventFilter(watched, event);
}
