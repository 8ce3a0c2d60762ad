/*
 * Drives the installer window: on first show it fills in the version, proposes a previous
 * installation's directory or the default, and tests whether its own file opens as a ZIP. Clicking
 * the directory label picks another directory, which is created at once. Install extracts the
 * archive under the progress window, checks the extracted program, then runs the shortcuts dialog
 * and may start the editor. The label's full text is the one record of the target directory, and
 * steps append lines to state_.Log, which FormClose writes beside the installer. dialogs_ must be
 * filled through SetDialogs before FormShow or Install use it.
 */
#include "InstallMainUnit.h"

#include "AtomicFile.h"
#include "Cascade.h"
#include "CreateShortcutsUnits.h"
#include "DirectoryDialog.h"
#include "ElidedLabel.h"
#include "ExceptionUnit.h"
#include "ExecUnit.h"
#include "Fileutil.h"
#include "InstallProgressUnit.h"
#include "InstallRecord.h"
#include "MinMax.h"
#include "NamedControl.h"
#include "PrevInstanceUnit.h"
#include "ScreenRect.h"
#include "SearchResultsUnit.h"
#include "StrFcns.h"
#include "Version.h"
#include "ZipArchive.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace {

// Gives every Guard in this file a context name prefixed with "TMainForm.".
TContextName ContextName(const char* name) { return TContextName("TMainForm.", name); }

// The entry looked up in the archive and expected in the installation directory; GetPrevPath also
// joins it onto a previous directory.
const QString InstalledFileName = QStringLiteral("Quillsweep.exe");
const QString NotInstalled = QStringLiteral("Quillsweep was not installed: ");
const QString DirectoryHint = QStringLiteral("Click here to select a different installation directory");

// The installed program must be a file the user can start. A ZIP written on
// Windows stores no mode, so its program extracts as 0644: it gets 0755.
void CheckInstalledProgram(const QString& exe, bool modeStored) {
  Guard(ContextName("CheckInstalledProgram"), Mode::Propagate, [&] {
    // Asked both before changing the mode and after, so a missing entry or a symbolic link is
    // never given new permissions and is refused in the end.
    const auto isProgramFile = [&] {
      const QFileInfo info(exe);
      return info.isFile() && !info.isSymLink();
    };
    constexpr auto rwxr_xr_x = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Only when the archive stored no mode; an entry that stored one keeps it, and the check below
    // then decides.
    if (!modeStored && isProgramFile() && !QFile::setPermissions(exe, rwxr_xr_x))
      RaiseMessage(QStringLiteral("Unable to set the permissions of ") + exe);
    // isExecutable is asked for the current user, so a stored mode without execute rights for this
    // user also fails here.
    if (!isProgramFile() || !QFileInfo(exe).isExecutable())
      RaiseMessage(NotInstalled + exe + QStringLiteral(" is not an executable file"));
  });
}

void CentreHorizontally(QWidget* control, int clientWidth) {
  // Keeps the control's y; with clientWidth 374 and a width of 75 the left edge becomes 187 - 37 =
  // 150.
  control->move(clientWidth / 2 - control->width() / 2, control->y());
}

}  // namespace

// Builds every control at a fixed place; Install stays disabled until FormShow finds the archive,
// and the directory label's clicks and hint are handled in eventFilter.
TMainForm::TMainForm(const QString& ownPath) : ownPath_(ownPath) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Quillsweep Installation"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // UpdateProgDirLabel later replaces the width; the height of 150 is kept from here on.
  setFixedSize(374, 150);

  titlePanel_ = Named(new QWidget(this), "Panel1");
  titlePanel_->setGeometry(78, 8, 218, 53);
  auto* icon = new QLabel(titlePanel_);
  icon->setGeometry(8, 10, 32, 32);
  icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
  auto* name = new QLabel(QStringLiteral("Quillsweep"), titlePanel_);
  QFont big = name->font();
  big.setPixelSize(24);
  big.setBold(true);
  name->setFont(big);
  name->setGeometry(48, 2, 166, 30);
  versionLabel_ = Named(new QLabel(titlePanel_), "VersionLabel");
  versionLabel_->setGeometry(50, 32, 160, 15);

  idLabel_ = Named(new QLabel(QStringLiteral("Installation Directory"), this), "IDLabel");
  idLabel_->adjustSize();
  // x is 0 for now, as UpdateProgDirLabel centres this label, the title panel, the path label and
  // Install horizontally.
  idLabel_->move(0, 70);
  progDirLabel_ = Named(new TElidedLabel(this), "ProgDirLabel");
  // Plain text, so a path holding markup characters shows as typed.
  progDirLabel_->setTextFormat(Qt::PlainText);
  progDirLabel_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
  progDirLabel_->setCursor(Qt::PointingHandCursor);
  progDirLabel_->setToolTip(DirectoryHint);
  progDirLabel_->move(0, 88);
  // The form filters the label's events so that it acts like a link.
  progDirLabel_->installEventFilter(this);
  installButton_ = Named(new QPushButton(QStringLiteral("Install"), this), "InstallButton");
  installButton_->setGeometry(0, 115, 75, 25);
  installButton_->setEnabled(false);
  connect(installButton_, &QPushButton::clicked, this, &TMainForm::InstallButtonClick);
}

// The label's hint shows at once and stays until the pointer leaves, so the
// user learns that the directory can be changed.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Events of any other watched object go straight to the base handler.
  if (watched != progDirLabel_)
    return QWidget::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::MouseButtonRelease:
    // Other buttons fall through to the base handler.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
      break;
    ProgDirLabelClick();
    return true;
  case QEvent::Enter:
    // Shown on Enter instead of waiting for Qt's tooltip delay; the largest int timeout leaves the
    // hiding to Leave.
    QToolTip::showText(QCursor::pos(), progDirLabel_->toolTip(), progDirLabel_, {}, std::numeric_limits<int>::max());
    return true;
  case QEvent::Leave:
    QToolTip::hideText();
    return true;
  // Qt's own delayed tooltip event is swallowed so it cannot replace or re-time the hint shown on
  // Enter.
  case QEvent::ToolTip:
    return true;
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}

// The start-up runs once the form is on screen, since it may open dialogs.
void TMainForm::showEvent(QShowEvent* event) {
  // Centred only on the first showing, before the base class makes it visible; later showings keep
  // the form where it is.
  if (!shown_)
    Guard(ContextName("FormShow"), Mode::Final, [&] { move(CentredOn(ScreenRect(), frameGeometry().size())); });
  QWidget::showEvent(event);
  if (shown_)
    return;
  shown_ = true;
  // shown_ limits this to one run; the zero timer starts FormShow from the event loop after this
  // event has returned.
  QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    versionLabel_->setText(QStringLiteral("Version ") + ProgramVersionText());
    const QString prev = GetPrevPath();
    state_.Log.append(QStringLiteral("PrevPath='") + prev + QStringLiteral("'"));
    // A previous path names the program file, so its directory is proposed; an empty one proposes
    // the default directory.
    UpdateProgDirLabel(prev.isEmpty() ? DefaultInstallDir() : QFileInfo(prev).absolutePath());
    try {
      // Opening its own file as a ZIP is the whole test: the reader is discarded, and any
      // exception means no archive.
      TZipReader own(ownPath_);
      state_.SelfExtracting = true;
    } catch (const std::exception&) {
      state_.SelfExtracting = false;  // a stub without its archive: nothing to install
    }
    state_.Log.append(QStringLiteral("SelfExtracting=") + (state_.SelfExtracting ? u'1' : u'0'));
    installButton_->setEnabled(state_.SelfExtracting);
    if (!state_.SelfExtracting)
      FormCascade().MsgDlg(QFileInfo(ownPath_).fileName() +
                               QStringLiteral(" is disabled because it has not yet been converted into a "
                                              "self-extracting archive."),
                           QMessageBox::Critical, QMessageBox::Ok);
  });
}

QString TMainForm::GetPrevPath() {
  // Three outcomes of ReadLastRunDir: no value gives an empty path; a non-empty directory gives
  // the program path in it, unchecked; an empty directory looks at the default directory first,
  // then asks the user.
  return Guard(ContextName("GetPrevPath"), Mode::Propagate, [&]() -> QString {
    const std::optional<QString> lastRunDir = ReadLastRunDir();
    if (!lastRunDir)
      return {};
    if (!lastRunDir->isEmpty())
      return ConcatDir(*lastRunDir, InstalledFileName);
    const QString atDefault = ConcatDir(DefaultInstallDir(), InstalledFileName);
    if (QFileInfo::exists(atDefault))
      return atDefault;
    // Empty when the user does not accept the previous-instance dialog.
    return FindPrevInstance();
  });
}

QString TMainForm::FindPrevInstance() {
  return Guard(ContextName("FindPrevInstance"), Mode::Propagate, [&] {
    // Both pointers start null, so SetDialogs must have run; on accept the path is read from the
    // search results dialog, not from the dialog that was run.
    return dialogs_.prevInstance->exec() == QDialog::Accepted ? dialogs_.searchResults->ChosenPath() : QString();
  });
}

void TMainForm::UpdateProgDirLabel(const QString& directory) {
  Guard(ContextName("UpdateProgDirLabel"), Mode::Propagate, [&] {
    progDirLabel_->setText(directory);
    progDirLabel_->adjustSize();
    const QRect screen = ScreenRect();
    // The label's natural width plus a 32-pixel margin is passed to MinMaxInt together with the
    // title panel's width plus 32 and the screen's width less 32.
    const int clientWidth = MinMaxInt(progDirLabel_->width() + 32, titlePanel_->width() + 32, screen.width() - 32);
    // A directory too wide for the form shows both ends, and whole in the hint.
    progDirLabel_->resize(std::min(progDirLabel_->width(), clientWidth - 32), progDirLabel_->height());
    // When the elided text differs from the path, the hint carries the whole path, HTML-escaped
    // since the <p> wrapper makes the hint rich text.
    progDirLabel_->setToolTip(progDirLabel_->ShownText() == directory
                                 ? DirectoryHint
                                 : QStringLiteral("<p>") + directory.toHtmlEscaped() + QStringLiteral("<br>") +
                                       DirectoryHint + QStringLiteral("</p>"));
    // Only the width changes; the height set in the constructor stays.
    setFixedSize(clientWidth, height());
    // frameExtra is the window frame's added width, so the whole frame, not just the client area,
    // is centred on the screen.
    const int frameExtra = frameGeometry().width() - width();
    move(screen.x() + screen.width() / 2 - (clientWidth + frameExtra) / 2, y());
    for (QWidget* control : {static_cast<QWidget*>(progDirLabel_), titlePanel_, static_cast<QWidget*>(idLabel_),
                             static_cast<QWidget*>(installButton_)})
      CentreHorizontally(control, clientWidth);
  });
}

void TMainForm::ProgDirLabelClick() {
  Guard(ContextName("ProgDirLabelClick"), Mode::Final, [&] {
    // Opens at the label's path, which may name a directory that does not exist yet.
    TDirectoryDialog dialog(this, QStringLiteral("Select Directory"), progDirLabel_->text());
    // An empty choice is ignored, the same as a cancel.
    if (dialog.exec() == QDialog::Accepted && !dialog.Chosen().isEmpty())
      ChooseDirectory(dialog.Chosen());
  });
}

void TMainForm::ChooseDirectory(const QString& directory) {
  Guard(ContextName("ChooseDirectory"), Mode::Propagate, [&] {
    // The root is refused before anything is created, and the label keeps its old directory.
    if (QDir(directory).isRoot()) {
      FormCascade().MsgDlg(QStringLiteral("Root directory not allowed"), QMessageBox::Critical, QMessageBox::Ok);
      return;
    }
    // Created at choice time; a failure raises before the label changes, so the label never shows
    // a directory that could not be made.
    ForceDirsIfNecessary(directory);
    UpdateProgDirLabel(QDir::cleanPath(directory));
  });
}

void TMainForm::InstallButtonClick() {
  Guard(ContextName("InstallButtonClick"), Mode::Final, [&] {
    try {
      // The label's full text, not the elided text it shows, is the target.
      const QString dir = progDirLabel_->text();
      ForceDirsIfNecessary(dir);
      state_.Log.append(QStringLiteral("Installing to : ") + dir);
      const QString exe = ConcatDir(dir, InstalledFileName);
      // Set from the archive entry below; unixMode is taken as a truth value, so a stored mode
      // means the executable's permissions are left as extracted.
      bool modeStored = false;
      {
        // The reader lives only in this block, which ends before the extracted program is checked.
        TZipReader unZipper(ownPath_);
        // Asked before anything is written: without the program there is
        // nothing to install, and a program left by an earlier installation
        // must not pass for this one.
        const TZipReader::TFileEntry program = unZipper.FindFile(InstalledFileName);
        if (!program.found)
          RaiseMessage(NotInstalled + ownPath_ + QStringLiteral(" holds no ") + InstalledFileName);
        modeStored = program.unixMode;
        dialogs_.progress->Show();
        // The top gauge starts at 0 under the installer's own path before the first callback
        // reports.
        dialogs_.progress->UpdateGauge1(ownPath_, 0);
        // The two callbacks feed the progress window's top and bottom gauges through the member
        // functions below.
        unZipper.ExtractAll(
            dir, [this](const QString& archive, int progress) { UnZipperArchiveProgress(archive, progress); },
            [this](const QString& item, int progress) { UnZipperArchiveItemProgress(item, progress); });
        // Closed before the shortcuts dialog and the message box appear.
        dialogs_.progress->close();
      }
      CheckInstalledProgram(exe, modeStored);
      // The shortcuts dialog is modal and receives the installed program's path.
      dialogs_.createShortcuts->ShowModal(exe);
      if (FormCascade().MsgDlg(QStringLiteral("Installation complete. Do you want to start Quillsweep now?"),
                               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        Exec(exe);
      state_.Log.append(QStringLiteral("Installation Complete"));
      // close() leads to closeEvent, which writes the log with this line already in it.
      close();
    } catch (const std::exception& error) {
      // The log tells why this press ended without "Installation Complete".
      state_.Log.append(QStringLiteral("Installation Failed"));
      state_.Log.append(ErrorMessage(error));
      // Rethrown to the enclosing Guard once the two lines are in the log.
      throw;
    }
  });
}

// Forwards the whole archive's progress to the top gauge and its label.
void TMainForm::UnZipperArchiveProgress(const QString& archive, int progress) {
  Guard(ContextName("UnZipperArchiveProgress"), Mode::Propagate,
        [&] { dialogs_.progress->UpdateGauge1(archive, progress); });
}

// Forwards the current entry's progress to the lower gauge and its label.
void TMainForm::UnZipperArchiveItemProgress(const QString& item, int progress) {
  Guard(ContextName("UnZipperArchiveItemProgress"), Mode::Propagate,
        [&] { dialogs_.progress->UpdateGauge2(item, progress); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Runs before the base handler, so the log is written on each close of this form, whether or not
  // Install ran.
  FormClose();
  QWidget::closeEvent(event);
}

// The installer ends with this form, and a System Error window would go with
// it unread: a failure to save the log ends in the modal default display.
void TMainForm::FormClose() {
  Guard(ContextName("FormClose"), Mode::Boundary, [&] {
    // The log is saved beside the installer's own file, lines joined by CRLF with one at the end,
    // as UTF-8.
    WriteFileAtomically(QFileInfo(ownPath_).dir().filePath(QStringLiteral("InstallLog.txt")),
                        (state_.Log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  });
}
