#pragma once
// The start-up check of the help pages and the installer stub carried in
// the program file: their extraction beside the program, their insertion
// into a new program file, and the script that swaps it in.

#include "ExceptionUnit.h"

#include <QString>

#include <optional>

class QWidget;
struct TEditorStartup;

class THelpCheck {
public:
  // window owns the message boxes and is closed for the swap.
  THelpCheck(QWidget& window, const TEditorStartup& startup) : window_(window), startup_(startup) {}

  void CheckHTMLFiles();

private:
  static TContextName ContextName(const char* name) { return {"TMainWindow.", name}; }
  void UpdateHelpFilesIfNecessary();
  void InsertNewHelpFiles();
  void InsertHelpFilesAndKettlewain();
  void RenameAndRestart();
  void CreateAndRunRenameAndRestartBat();

  QWidget& window_;
  const TEditorStartup& startup_;
};
