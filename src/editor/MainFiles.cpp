// Files, the pane font and its pitch, and the wrap column shown above it.
#include "EditPane.h"
#include "IniFile.h"
#include "MainUnit.h"
#include "StrFcns.h"
#include "TextModel.h"
#include "WaitCursor.h"
#include "WordWrapPanel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>

namespace {

const QString Options = QStringLiteral("Options");
const QString FontSection = QStringLiteral("Font");

QString DirectoryOf(const QString& fileName) {
  return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

int TextWidth(const QWidget& pane, const QString& s) { return QFontMetrics(pane.font()).horizontalAdvance(s); }

}  // namespace

void TMainWindow::LoadFile(const QString& fileName) { ShowFile(fileName, ReadTextFile(fileName)); }

// The file's text replaces the pane's, and is saved back the way it came.
// A NUL ends the text; the user is told, so that saving over the file does
// not lose the rest unawares.
void TMainWindow::ShowFile(const QString& fileName, TTextFile file) {
  model_.Document.SetText(std::move(file.text), std::move(file.breaks));
  currentEncoding_ = file.encoding;
  if (file.endedAtNul)
    QMessageBox::warning(this, QStringLiteral("Quillsweep"),
                         fileName + QStringLiteral(" holds a NUL character: only the text before it is shown. "
                                                   "Saving over the file would lose the rest."));
}

// File > Open and File > Save: the dialog starts in the folder last used,
// or at the file being saved.
void TMainWindow::FileMenuItemClick(bool save) {
  Guard(ContextName(save ? "SaveMenuItemClick" : "OpenMenuItemClick"), Mode::Final, [&] {
    const QString fileDir = Settings().ReadString(Options, QStringLiteral("FileDir"), HomeDir());
    if (save) {
      const QString start = currentFileName_.isEmpty() ? fileDir : currentFileName_;
      const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save"), start, QString(), nullptr,
                                                            QFileDialog::DontConfirmOverwrite);
      if (!fileName.isEmpty())
        SaveFile(fileName);
    } else {
      const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), fileDir,
                                                            QStringLiteral("Text files (*.txt);;All files (*)"));
      if (!fileName.isEmpty())
        OpenFile(fileName);
    }
  });
}

void TMainWindow::OpenFile(const QString& fileName) {
  const TWaitCursor wait;
  currentFileName_ = fileName;
  LoadFile(fileName);
  Settings().WriteString(Options, QStringLiteral("FileDir"), DirectoryOf(fileName));
}

void TMainWindow::SaveFile(const QString& fileName) {
  const TWaitCursor wait;
  currentFileName_ = fileName;
  WriteTextFile(fileName, model_.Document.Text(), currentEncoding_);
  Settings().WriteString(Options, QStringLiteral("FileDir"), DirectoryOf(fileName));
}

// A font chosen in the dialog is used without bold, italic, underline or
// strike-out, and stored at once.
void TMainWindow::Font1Click() {
  Guard(ContextName("Font1Click"), Mode::Final, [&] {
    // The dialog lists real faces only, so it is preset with the face the
    // pane shows, not with a name that only an alias resolves.
    QFont shown = pane_->font();
    shown.setFamilies({QFontInfo(shown).family()});
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, shown, this, QStringLiteral("Font"));
    if (!ok)
      return;
    Settings().WriteString(FontSection, QStringLiteral("Name"), font.family());
    // A style name such as "Bold Italic" would win over the cleared flags.
    font.setStyleName(QString());
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    pane_->setFont(font);
    Settings().WriteBool(FontSection, QStringLiteral("Bold"), false);
    Settings().WriteBool(FontSection, QStringLiteral("Italic"), false);
    Settings().WriteBool(FontSection, QStringLiteral("Underline"), false);
    Settings().WriteBool(FontSection, QStringLiteral("Strikeout"), false);
    Settings().WriteInteger(FontSection, QStringLiteral("Size"), qRound(font.pointSizeF()));
    UpdateFontPitchLabel();
    WidenDisplayIfNecessary();
  });
}

void TMainWindow::UpdateFontPitchLabel() {
  Guard(ContextName("UpdateFontPitchLabel"), Mode::Propagate, [&] {
    wordWrapPanel_->ShowPitch(TextWidth(*pane_, QStringLiteral("|")) == TextWidth(*pane_, QStringLiteral("W")));
  });
}

void TMainWindow::WidenDisplayIfNecessary() {
  Guard(ContextName("WidenDisplayIfNecessary"), Mode::Propagate, [&] {
    const int widest = Guard(ContextName("GetGreatestTextWidth"), Mode::Propagate, [&] {
      const QFontMetrics metrics(pane_->font());
      int most = 0;
      for (const QString& line : SplitLines(model_.Document.View(0, model_.Document.Length())))
        most = qMax(most, metrics.horizontalAdvance(line));
      return most;
    });
    const int wanted = widest + 60;
    if (wanted > width())
      resize(wanted, height());
  });
}
