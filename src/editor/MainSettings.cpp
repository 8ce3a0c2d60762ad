// "Quillsweep.ini": the window's bounds, which panel shows, the
// horizontal-scroll switch; each panel reads and writes its own options.
#include "CharStrippingPanel.h"
#include "IndentationPanel.h"
#include "IniFile.h"
#include "MainUnit.h"
#include "ScreenRect.h"
#include "WordWrapPanel.h"

#include <QCheckBox>
#include <QScreen>

namespace {

// Section for the window-level keys; each panel reads and writes its own options itself.
const QString Options = QStringLiteral("Options");

}  // namespace

// Calls RaiseMessage before dereferencing when no settings file is open.
TIniFile& TMainWindow::Settings() {
  if (!iniFile_)
    RaiseMessage(QStringLiteral("The settings file is not open"));
  return *iniFile_;
}

// Defaults are the current geometry, so missing keys leave the window as it is. KeptOnScreen also
// gets the screen's available area and the current size.
void TMainWindow::ReadiniFileOptions() {
  Guard(ContextName("ReadiniFileOptions"), Mode::Propagate, [&] {
    TIniFile& settings = Settings();
    const QRect bounds = geometry();
    const QPoint topLeft(settings.ReadInteger(Options, QStringLiteral("Left"), bounds.left()),
                         settings.ReadInteger(Options, QStringLiteral("Top"), bounds.top()));
    const QSize size(settings.ReadInteger(Options, QStringLiteral("Width"), bounds.width()),
                     settings.ReadInteger(Options, QStringLiteral("Height"), bounds.height()));
    setGeometry(KeptOnScreen(topLeft, size, screen()->availableGeometry(), bounds.size()));
    // Each panel's visibility is read on its own. With no keys only Char Stripping shows.
    charStrippingPanel_->setVisible(settings.ReadBool(Options, QStringLiteral("CharStrippingMode"), true));
    wordWrapPanel_->setVisible(settings.ReadBool(Options, QStringLiteral("WordWrapMode"), false));
    indentationPanel_->setVisible(settings.ReadBool(Options, QStringLiteral("IndentationMode"), false));
    wordWrapPanel_->ReadSettings(settings);
    charStrippingPanel_->ReadSettings(settings);
    indentationPanel_->ReadSettings(settings);
    horzScrollCheckBox_->setChecked(settings.ReadBool(Options, QStringLiteral("HorzScroll"), true));
  });
}

// A refused write stops here: the keys after it are not written.
void TMainWindow::FormClose() {
  // The Guard block writes each key; iniFile_ is reset after it returns, outside the block.
  Guard(ContextName("FormClose"), Mode::Final, [&] {
    // With no file open nothing is written and the window still closes.
    if (!iniFile_)
      return;
    TIniFile& settings = Settings();
    const QRect bounds = geometry();
    settings.WriteInteger(Options, QStringLiteral("Left"), bounds.left());
    settings.WriteInteger(Options, QStringLiteral("Top"), bounds.top());
    settings.WriteInteger(Options, QStringLiteral("Width"), bounds.width());
    settings.WriteInteger(Options, QStringLiteral("Height"), bounds.height());
    settings.WriteBool(Options, QStringLiteral("CharStrippingMode"), charStrippingPanel_->isVisible());
    settings.WriteBool(Options, QStringLiteral("WordWrapMode"), wordWrapPanel_->isVisible());
    settings.WriteBool(Options, QStringLiteral("IndentationMode"), indentationPanel_->isVisible());
    charStrippingPanel_->WriteSettings(settings);
    wordWrapPanel_->WriteSettings(settings);
    indentationPanel_->WriteSettings(settings);
    settings.WriteBool(Options, QStringLiteral("HorzScroll"), horzScrollCheckBox_->isChecked());
  });
  // Releases the settings file; Settings() raises from here on.
  iniFile_.reset();
}
