#pragma once
// The installer's main form: proposes a directory (the previous
// installation's, else the default), lets the user choose another, and on
// Install extracts the editor from the archive appended to this program's
// own file, offers shortcuts and starting it, and keeps "InstallLog.txt".

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class TCreateShortcutsDialog;
class TElidedLabel;
class TInstallProgressWindow;
class TPrevInstanceDialog;
class TSearchResultsDialog;

class TMainForm : public QWidget {
  Q_OBJECT

public:
  // `ownPath`: the installer's own program file, which carries the archive.
  explicit TMainForm(const QString& ownPath);

  // The windows made after this one at start-up.
  struct TDialogs {
    TInstallProgressWindow* progress = nullptr;
    TCreateShortcutsDialog* createShortcuts = nullptr;
    TPrevInstanceDialog* prevInstance = nullptr;
    TSearchResultsDialog* searchResults = nullptr;
  };
  void SetDialogs(const TDialogs& dialogs) { dialogs_ = dialogs; }

  // What the form found at its first showing and what it has done since.
  struct TState {
    bool SelfExtracting = false;  // its own file carries the archive
    QStringList Log;              // the lines of "InstallLog.txt"
  };
  const TState& State() const { return state_; }

  void FormShow();
  void UpdateProgDirLabel(const QString& directory);
  QString GetPrevPath();
  QString FindPrevInstance();
  void ProgDirLabelClick();
  // The part of ProgDirLabelClick after the directory dialog: creates a
  // directory that does not exist yet, refuses the root.
  void ChooseDirectory(const QString& directory);
  void InstallButtonClick();
  void UnZipperArchiveProgress(const QString& archive, int progress);
  void UnZipperArchiveItemProgress(const QString& item, int progress);
  void FormClose();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString ownPath_;
  TDialogs dialogs_;
  TState state_;
  QWidget* titlePanel_;
  QLabel* versionLabel_;
  QLabel* idLabel_;
  TElidedLabel* progDirLabel_;
  QPushButton* installButton_;
  bool shown_ = false;
};
