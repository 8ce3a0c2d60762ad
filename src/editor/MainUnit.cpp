#include "MainUnit.h"

#include "CharStrippingPanel.h"
#include "ConfirmTextReplaceUnit.h"
#include "CreateShortcutsUnits.h"
#include "EditPane.h"
#include "FindTextUnit.h"
#include "HelpCheck.h"
#include "IndentationPanel.h"
#include "IniFile.h"
#include "InstallRecord.h"
#include "ListWrapDialog.h"
#include "MakeInstallProgramUnit.h"
#include "PleaseWaitUnit.h"
#include "PrintPreviewUnit.h"
#include "ProgInfoUnit.h"
#include "ReplaceTextUnit.h"
#include "SampleMessage.h"
#include "StrFcns.h"
#include "WordWrapPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

const QString FontSection = QStringLiteral("Font");
constexpr int DefaultPaneFontSize = 8;

QFont ReadPaneFont(TIniFile& settings) {
  QFont font(settings.ReadString(FontSection, QStringLiteral("Name"), QStringLiteral("Courier New")));
  font.setBold(settings.ReadBool(FontSection, QStringLiteral("Bold"), false));
  font.setItalic(settings.ReadBool(FontSection, QStringLiteral("Italic"), false));
  font.setUnderline(settings.ReadBool(FontSection, QStringLiteral("Underline"), false));
  font.setStrikeOut(settings.ReadBool(FontSection, QStringLiteral("Strikeout"), false));
  // A size of 0 or below, written by hand, takes the default.
  const int size = settings.ReadInteger(FontSection, QStringLiteral("Size"), DefaultPaneFontSize);
  font.setPointSize(size > 0 ? size : DefaultPaneFontSize);
  // Whole-pixel advances, so that "|" and "W" of a fixed-pitch face agree.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

TMainWindow::TMainWindow(TEditorStartup startup, QWidget* parent)
    : QMainWindow(parent), startup_(std::move(startup)) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Quillsweep"));
  resize(606, 458);
  setMinimumSize(481, 458);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  model_.Document.SetText(SampleMessage());
  pane_ = new TEditPane(model_.Document, central);
  pane_->setObjectName(QStringLiteral("EditPane"));
  // Both bars until the Horizontal Scroll setting is applied.
  pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(BuildToolArea(central));
  layout->addWidget(pane_, 1);
  setCentralWidget(central);
  BuildMenus();
  model_.ScopeChanged = [this] { ShowScope(); };
  model_.UndoChanged = [this] { UpdateUndoItems(); };
  ShowScope();
  connect(pane_, &TEditPane::MouseReleased, this, &TMainWindow::EditPaneMouseUp);
  connect(pane_, &TEditPane::Clicked, this,
          [this] { Guard(ContextName("EditPaneClick"), Mode::Final, [&] { model_.Push(); }); });
  ConnectPanels();

  // The start-up timer: it fires once, as soon as the message loop runs.
  auto* timer1 = new QTimer(this);
  timer1->setInterval(1);
  timer1->setSingleShot(true);
  connect(timer1, &QTimer::timeout, this, [this] {
    Guard(ContextName("Timer1Timer"), Mode::Boundary, [&] {
      if (!startup_.ProgramFile.isEmpty())
        CheckHTMLFiles();
    });
  });
  timer1->start();

  FormCreate();
  MakeDialogs();
}

// The pane shows the model, which goes before the window's children do.
TMainWindow::~TMainWindow() { delete pane_; }

// Runs before the error window exists, so a failure gets a plain message box
// and start-up goes on without the remaining steps.
void TMainWindow::FormCreate() {
  try {
    iniFile_ = std::make_unique<TIniFile>(HomeDirFileName(QStringLiteral("Quillsweep.ini")));
    pane_->setFont(ReadPaneFont(Settings()));
    UpdateFontPitchLabel();
    pane_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu_->popup(pane_->viewport()->mapToGlobal(at)); });
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Quillsweep"),
                          ContextName("FormCreate").ToString() + QStringLiteral(" ") + ErrorMessage(error));
  }
}

// The dialogs live as long as the window, made in the order of start-up;
// each reads its settings when it is shown.
void TMainWindow::MakeDialogs() {
  progInfoWindow_ = new TProgInfoWindow(this);
  createShortcutsDialog_ = new TCreateShortcutsDialog(this);
  listWrapDialog_ = new TListWrapDialog(this);
  makeInstallProgramDialog_ = new TMakeInstallProgramDialog(this);
  findTextDialog_ = new TFindTextDialog(this);
  replaceTextDialog_ = new TReplaceTextDialog(this);
  new TConfirmTextReplaceDialog(*replaceTextDialog_, this);
  replaceTextDialog_->SetInstanceRect([this] { return SelTextBoundsRect(); });
  printPreviewDialog_ = new TPrintPreviewDialog(
      this, {[this] { return PrintLines(); }, [this] { return pane_->font(); },
             [this]() -> TIniFile& { return Settings(); },
             [this] { return QFileInfo(currentFileName_).fileName(); }});
  printPreviewDialog_->SetPleaseWaitDialog(new TPleaseWaitDialog(this));
  // F3 before the first Find repeats the search the dialog last closed with,
  // not the dialog's empty design state.
  Guard(ContextName("SetSearchDialogs"), Mode::Final, [&] { findTextDialog_->ReadSettings(Settings()); });
}

void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_)
    return;
  shown_ = true;
  FormShow();
  // Stored bounds give the size; the window always opens centred, its title
  // bar on the screen even when its frame makes it wider than the screen.
  const QRect desktop = screen()->availableGeometry();
  const QPoint centred = desktop.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2);
  move(std::max(centred.x(), desktop.left()), std::max(centred.y(), desktop.top()));
}

void TMainWindow::FormShow() {
  Guard(ContextName("FormShow"), Mode::Boundary, [&] {
    // Kept as the directory is (no lower case: Linux paths are
    // case-sensitive). A record that cannot be written is reported and
    // start-up goes on; only a later installation's proposal depends on it.
    Guard(ContextName("RecordLastRunDir"), Mode::Final, [&] { WriteLastRunDir(HomeDir()); });
    model_.FollowSelection();
    ReadiniFileOptions();
    HorzScrollCheckBoxClick();
    // A file named on the command line is shown but not taken as the file
    // to save to.
    if (startup_.FileText)
      ShowFile(startup_.File, startup_.FileText->get());
    else if (!startup_.File.isEmpty() && QFileInfo(startup_.File).isFile())
      LoadFile(startup_.File);
  });
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  FormClose();
  QMainWindow::closeEvent(event);
}

void TMainWindow::CheckHTMLFiles() { THelpCheck(*this, startup_).CheckHTMLFiles(); }
