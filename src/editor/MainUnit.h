#pragma once
// The editor's main window: it wires the edit pane, the three tool panels,
// the scope buttons, the menus and the dialogs to the model. The work is
// done by the model and the engines; the panels own their controls.

#include "ExceptionUnit.h"
#include "MainModel.h"
#include "TextFile.h"

#include <QMainWindow>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QMenu;
class QRadioButton;
class TCharStrippingPanel;
class TEditPane;
class TFindTextDialog;
class TIndentationPanel;
class TIniFile;
class TListWrapDialog;
class TCreateShortcutsDialog;
class TMakeInstallProgramDialog;
class TPrintPreviewDialog;
class TProgInfoWindow;
class TReplaceTextDialog;
class TWordWrapPanel;
enum class TPanelKind;
enum class TStripOp;
struct TPrintSource;
struct TReflowSettings;

// How the program was started. A window made without a program file skips
// the start-up check of the help pages carried in it.
struct TEditorStartup {
  QString File;  // shown, not taken as the file to save to
  QString ProgramFile;
  bool UpdateHtml = false;
  // Set when the script could not swap a rebuilt program file in and started
  // this one again: mv's message.
  std::optional<QString> RenameFailure;
  // The File, read and decoded on another core while the window is made,
  // when the program started that; otherwise the window reads it.
  std::shared_ptr<std::future<TTextFile>> FileText;
};

class TMainWindow : public QMainWindow {
  Q_OBJECT

public:
  explicit TMainWindow(TEditorStartup startup = {}, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // The text, its undo history, the scope and the search steps.
  TMainModel& Model() { return model_; }
  // File > Open and Save once the dialog has named the file.
  void OpenFile(const QString& fileName);
  void SaveFile(const QString& fileName);
  const QString& CurrentFileName() const { return currentFileName_; }
  // The screen rectangle of the selected text, beside which the replace
  // confirmation opens.
  QRect SelTextBoundsRect();
  // The document printed: the pane's lines as the pane shows them.
  QStringList PrintLines() const;
  // Shows whether the pane's font is of fixed pitch.
  void UpdateFontPitchLabel();
  // The start-up check of the help pages carried in the program file.
  void CheckHTMLFiles();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  static TContextName ContextName(const char* name) { return {"TMainWindow.", name}; }
  // Lifecycle and settings.
  void FormCreate();
  void MakeDialogs();
  void FormShow();
  void FormClose();
  void ReadiniFileOptions();
  TIniFile& Settings();
  // Tool area and menus.
  QWidget* BuildToolArea(QWidget* parent);
  void ConnectPanels();
  void ShowPanel(TPanelKind kind);
  void BuildMenus();
  void AddClipboardItems(QMenu* menu);
  void AddProgramItems(QMenu* menu);
  void ShowScope();
  void HorzScrollCheckBoxClick();
  void UpdateUndoItems();
  // Text operations on the scope.
  void StripButtonClick(TStripOp op, bool byUser);
  void AllSelectedItemsButtonClick(bool byUser);
  void ApplyWordWrapButtonClick(bool indentation);
  void QuoteReflowMenuItemClick();
  void InsertParagraphPopUpMenuItemClick();
  void EditPaneMouseUp();
  TReflowSettings ReflowSettings(bool indentation);
  // Files and font.
  void FileMenuItemClick(bool save);
  void LoadFile(const QString& fileName);
  void ShowFile(const QString& fileName, TTextFile file);
  void Font1Click();
  void WidenDisplayIfNecessary();
  // Find, replace and print.
  void Search(bool replace, bool dialog);
  void PrintMenuItemClick();

  TEditorStartup startup_;
  TMainModel model_;
  TEditPane* pane_ = nullptr;
  std::unique_ptr<TIniFile> iniFile_;  // open from creation to close
  QString currentFileName_;
  TTextEncoding currentEncoding_ = TTextEncoding::Utf8;
  bool shown_ = false;
  qint64 lastProgressShown_ = 0;

  TCharStrippingPanel* charStrippingPanel_ = nullptr;
  TWordWrapPanel* wordWrapPanel_ = nullptr;
  TIndentationPanel* indentationPanel_ = nullptr;
  QRadioButton* selTextButton_ = nullptr;
  QRadioButton* allTextButton_ = nullptr;
  QCheckBox* horzScrollCheckBox_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* undoMenuItem_ = nullptr;
  QAction* undoPopUpMenuItem_ = nullptr;

  TListWrapDialog* listWrapDialog_ = nullptr;
  TFindTextDialog* findTextDialog_ = nullptr;
  TReplaceTextDialog* replaceTextDialog_ = nullptr;
  TPrintPreviewDialog* printPreviewDialog_ = nullptr;
  TCreateShortcutsDialog* createShortcutsDialog_ = nullptr;
  TMakeInstallProgramDialog* makeInstallProgramDialog_ = nullptr;
  TProgInfoWindow* progInfoWindow_ = nullptr;
};
