#include "CreateShortcutsUnits.h"

#include "DesktopEntry.h"
#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ScreenRect.h"

#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("CreateShortcutsDialog.", name); }

const QSize DesignSize(176, 97);

// Window managers draw the caption in their own bold title font beside an
// icon and up to three buttons, so the designed 176 pixels cut "Create
// Shortcuts" short. The system's title font is the best guess of theirs.
int WidthForCaption(const QString& caption) {
  return Guard(ContextName("WidthForCaption"), Mode::Propagate, [&] {
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    constexpr int iconAndButtons = 100;
    return QFontMetrics(title).horizontalAdvance(caption) + iconAndButtons;
  });
}

// The folder is made with its parents first: a new user's desktop folder
// may not exist yet, which xdg-user-dirs would make at the first login.
void WriteShortcut(QStandardPaths::StandardLocation where, const QString& target) {
  Guard(ContextName("WriteShortcut"), Mode::Propagate, [&] {
    const QString folder = QStandardPaths::writableLocation(where);
    if (folder.isEmpty() || !QDir().mkpath(folder))
      RaiseMessage(QStringLiteral("Unable to create directory ") + folder);
    WriteDesktopEntry(folder, target);
  });
}

}  // namespace

TCreateShortcutsDialog::TCreateShortcutsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CreateShortcutsDialog"));
  setWindowTitle(QStringLiteral("Create Shortcuts"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(std::max(DesignSize.width(), WidthForCaption(windowTitle())), DesignSize.height());
  const int left = (width() - DesignSize.width()) / 2;  // the designed controls, centred
  startMenuCheckBox_ =
      Named(new QCheckBox(QStringLiteral("Create Start Menu Shortcut"), this), "CreateStartMenuShortcutCheckbox");
  startMenuCheckBox_->setGeometry(left + 8, 8, 160, 17);
  startMenuCheckBox_->setChecked(true);
  desktopCheckBox_ =
      Named(new QCheckBox(QStringLiteral("Create Desktop Shortcut"), this), "CreateDesktopShortcutCheckBox");
  desktopCheckBox_->setGeometry(left + 8, 32, 160, 17);
  desktopCheckBox_->setChecked(true);
  okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  okButton_->setGeometry(left + 8, 64, 75, 25);
  okButton_->setDefault(true);
  cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
  cancelButton_->setGeometry(left + 93, 64, 75, 25);
  // The dialog takes its OK result first, so it closes even when making a
  // shortcut fails.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    accept();
    OKButtonClick();
  });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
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

// Each checked entry is tried, the menu's even when the desktop's failed;
// the failures are told together afterwards.
void TCreateShortcutsDialog::OKButtonClick() {
  Guard(ContextName("OKButtonClick"), Mode::Boundary, [&] {
    QStringList failures;
    const auto make = [&](QStandardPaths::StandardLocation where) {
      try {
        WriteShortcut(where, target_);
      } catch (const std::exception& error) {
        failures.append(ErrorMessage(error));
      }
    };
    if (desktopCheckBox_->isChecked())
      make(QStandardPaths::DesktopLocation);
    if (startMenuCheckBox_->isChecked())
      make(QStandardPaths::ApplicationsLocation);
    if (!failures.isEmpty())
      RaiseMessage(failures.join(QStringLiteral("\r\n")));
  });
}
