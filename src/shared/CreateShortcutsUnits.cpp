#include "CreateShortcutsUnits.h"

#include "DesktopEntry.h"
#include "ExceptionUnit.h"
#include "ScreenRect.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>

namespace {

TContextName ContextName(const char* name) { return TContextName("CreateShortcutsDialog.", name); }

}  // namespace

TCreateShortcutsDialog::TCreateShortcutsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CreateShortcutsDialog"));
  setWindowTitle(QStringLiteral("Create Shortcuts"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(176, 97);
  CreateStartMenuShortcutCheckbox = new QCheckBox(QStringLiteral("Create Start Menu Shortcut"), this);
  CreateStartMenuShortcutCheckbox->setGeometry(8, 8, 160, 17);
  CreateStartMenuShortcutCheckbox->setChecked(true);
  CreateDesktopShortcutCheckBox = new QCheckBox(QStringLiteral("Create Desktop Shortcut"), this);
  CreateDesktopShortcutCheckBox->setGeometry(8, 32, 160, 17);
  CreateDesktopShortcutCheckBox->setChecked(true);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(8, 64, 75, 25);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(93, 64, 75, 25);
  // The dialog takes its OK result first, so it closes even when making a
  // shortcut fails.
  connect(OKButton, &QPushButton::clicked, this, [this] {
    accept();
    OKButtonClick();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TCreateShortcutsDialog::showEvent(QShowEvent* event) {
  Guard(ContextName("FormShow"), Mode::Final, [&] { move(CentredOn(ScreenRect(), frameGeometry().size())); });
  QDialog::showEvent(event);
}

int TCreateShortcutsDialog::ShowModal(const QString& target) {
  return Guard(ContextName("ShowModal"), Mode::Propagate, [&] {
    target_ = target;
    return exec();
  });
}

void TCreateShortcutsDialog::OKButtonClick() {
  Guard(ContextName("OKButtonClick"), Mode::Boundary, [&] {
    if (CreateDesktopShortcutCheckBox->isChecked())
      WriteDesktopEntry(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), target_);
    if (CreateStartMenuShortcutCheckbox->isChecked()) {
      const QString menu = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
      if (menu.isEmpty() || !QDir().mkpath(menu))
        RaiseMessage(QStringLiteral("Unable to create directory ") + menu);
      WriteDesktopEntry(menu, target_);
    }
  });
}
