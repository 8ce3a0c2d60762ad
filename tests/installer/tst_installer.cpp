/*
 * Drives the editor and its installer end to end as Qt Test slots that share one temporary
 * directory, which also serves as HOME. The slots run in declaration order, and order matters:
 * makeInstallProgram writes the install program that independentReaders,
 * installsIntoTheDefaultDirectory and proposesThePreviousDirectory use, and installedEditorStarts
 * runs the editor the install put in place. Each installer test builds a TInstaller holding the
 * real windows and answers their modal dialogs from DrivingModals callbacks while a body runs.
 * Failures that reach the final reporter are collected in reports, which init clears along with
 * the record of the last run directory. Other slots build their own install programs from fixture
 * archives, each in its own subfolder.
 */
#include "Application.h"
#include "Cascade.h"
#include "Controls.h"
#include "CreateShortcutsUnits.h"
#include "DesktopEntry.h"
#include "ElidedLabel.h"
#include "ExceptionUnit.h"
#include "InstallMainUnit.h"
#include "InstallProgressUnit.h"
#include "InstallRecord.h"
#include "MainUnit.h"
#include "MakeInstallProgramUnit.h"
#include "ModalDriver.h"
#include "PrevInstanceUnit.h"
#include "ScreenRect.h"
#include "SearchResultsUnit.h"
#include "SelectDrivesUnit.h"
#include "StrFcns.h"
#include "TestFiles.h"
#include "ZipFixtures.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// End to end: the built editor makes the install program through its
// dialog, independent ZIP readers accept it, and the installer built from it
// installs the editor into a temporary HOME.
class TestInstaller : public QObject {
  Q_OBJECT

  QTemporaryDir temp;
  // editorDir holds copies of the built editor and the stub. editorBytesPath is the editor copy
  // whose bytes an install must reproduce. installProgram is where the make dialog is expected to
  // write its result.
  QString editorDir, editorBytesPath, installProgram;
  // Texts passed to the final reporter that initTestCase installs. init empties it, so each test
  // counts only its own failures.
  QStringList reports;

  // The installer's windows, made in their start-up order.
  struct TInstaller {
    // Members are constructed in declaration order, so the form exists before the dialogs take it
    // as parent, and selectDrives exists before searchResults takes its address.
    explicit TInstaller(const QString& ownPath)
        : form(ownPath), progress(&form), shortcuts(&form), prevInstance(&form), selectDrives(&form),
          searchResults(&selectDrives, &form) {
      // Wires the search chain from the earlier-installation dialog to drive selection and then to
      // results, the path searchChainYieldsTheChosenCopy drives.
      prevInstance.SetSelectDrivesDialog(&selectDrives);
      selectDrives.SetSearchResultsDialog(&searchResults);
      form.SetDialogs({&progress, &shortcuts, &prevInstance, &searchResults});
    }
    TMainForm form;
    TInstallProgressWindow progress;
    TCreateShortcutsDialog shortcuts;
    TPrevInstanceDialog prevInstance;
    TSelectDrivesDialog selectDrives;
    TSearchResultsDialog searchResults;
  };

  // Runs body; the message boxes it shows are answered with OK and their
  // texts returned.
  static QStringList AnsweringBoxes(const std::function<void()>& body) {
    // Modals that are not message boxes are ignored by this callback and stay open.
    QStringList shown;
    DrivingModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.append(box->text());
            box->accept();
          }
        },
        body);
    return shown;
  }

  // Shows the form and waits for its start-up.
  QStringList Start(TInstaller& installer) {
    // Start-up is taken as finished when the form's log has two lines: the PrevPath and
    // SelfExtracting lines that the saved logs below begin with.
    return AnsweringBoxes([&] {
      installer.form.show();
      QTRY_COMPARE(installer.form.State().Log.size(), 2);
    });
  }

  // With no name this gives the home folder itself, which initTestCase exports as HOME.
  QString Home(const QString& name = {}) const { return temp.filePath("home/" + name); }
  // XDG_DATA_HOME is unset, so the default installation directory lies under HOME's .local/share.
  QString InstallDir() const { return Home(".local/share/Quillsweep"); }

  // Returns standard output, or "failed: " followed by standard error when the process does not
  // finish within 30 seconds or exits non-zero. That text then fails the content checks, and
  // QVERIFY2 prints it.
  static QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
      return "failed: " + process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // An install program in a folder of its own, `name`, whose archive holds
  // `entries`, with an empty folder "target" beside it to install into.
  QString InstallProgramOf(const QString& name, const QList<TFixtureEntry>& entries) {
    // The target folder starts empty, so the tests can list exactly what an install put there.
    const QString dir = temp.filePath(name);
    QDir().mkpath(dir + "/target");
    WriteArchive(dir + "/a.zip", entries);
    // The stub's bytes come first and the archive follows them, which is the layout the make
    // dialog produces.
    WriteJoined(dir + "/QuillsweepInstall.exe", Contents(QS_STUB), dir + "/a.zip");
    // Removing the intermediate archive leaves only the program and target in the folder, as
    // hostileArchiveIsRefused checks.
    QFile::remove(dir + "/a.zip");
    return dir + "/QuillsweepInstall.exe";
  }

private Q_SLOTS:
  void initTestCase() {
    // Pointing HOME into the temporary directory and unsetting the XDG variables keeps the desktop
    // entries, application entries and default install directory inside it.
    qputenv("HOME", QFile::encodeName(Home()));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(QDir().mkpath(Home("Desktop")));
    editorDir = temp.filePath("editor");
    QVERIFY(QDir().mkpath(editorDir));
    QVERIFY(QFile::copy(QS_EDITOR, editorDir + "/Quillsweep.exe"));
    // The stub sits beside the editor under the name whose absence makeInstallProgram's first
    // attempt reports.
    QVERIFY(QFile::copy(QS_STUB, editorDir + "/Kettlewain.exe"));
    editorBytesPath = editorDir + "/Quillsweep.exe";
    installProgram = editorDir + "/QuillsweepInstall.exe";
    SetHomeDir(editorDir);
    // Failure reports are captured here, so the tests can read them instead of seeing them shown.
    SetFinalReporter([this](const QString& report) { reports.append(report); });
  }
  void init() {
    reports.clear();
    // Without the last-run record, each test meets no earlier installation unless it writes a
    // record itself.
    QFile::remove(LastRunDirFileName());
  }

  // Program > Make Install Program from the editor's main window; without
  // the stub the failure names it and no install program appears.
  void makeInstallProgram() {
    TMainWindow window;
    TMakeInstallProgramDialog& dialog = *window.findChild<TMakeInstallProgramDialog*>();
    window.show();
    // Showing the main window records the editor's folder as the last run directory.
    QCOMPARE(ReadLastRunDir(), std::optional<QString>(editorDir));
    QFile::remove(LastRunDirFileName());  // the installer below meets no earlier installation
    // The menu item is found by its text, including the accelerator ampersand.
    QAction* item = nullptr;
    for (QAction* action : window.findChildren<QAction*>())
      if (action->text() == "&Make Install Program")
        item = action;
    QVERIFY(item && item->isEnabled());

    // Hiding the stub makes the first attempt fail.
    QVERIFY(QFile::rename(editorDir + "/Kettlewain.exe", editorDir + "/stub"));
    DrivingModals(
        [&](QWidget* modal) {
          // OK is clicked while no report has arrived. Once the failure is reported, the dialog is
          // still modal, so the next call cancels it and trigger returns.
          if (modal == &dialog)
            Control<QPushButton>(&dialog, reports.isEmpty() ? "OKButton" : "CancelButton")->click();
        },
        [&] { item->trigger(); });
    // The stub is restored before the second, successful attempt.
    QVERIFY(QFile::rename(editorDir + "/stub", editorDir + "/Kettlewain.exe"));
    QCOMPARE(reports.size(), 1);
    // A report begins with the name of the handler that failed, followed by CRLF.
    QVERIFY2(reports[0].startsWith("TMakeInstallProgramDialog.OKButtonClick\r\n"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains("Cannot open file " + editorDir + "/Kettlewain.exe"), qPrintable(reports[0]));
    QVERIFY(!QFile::exists(installProgram));

    QString message, progressAtEnd;
    reports.clear();
    // The box text and the progress label are read while the box is open, because the dialog is
    // hidden once it is answered.
    DrivingModals(
        [&](QWidget* modal) {
          if (modal == &dialog) {
            Control<QPushButton>(&dialog, "OKButton")->click();
          } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text();
            progressAtEnd = Control<QLabel>(&dialog, "ProgressLabel")->text();
            box->accept();
          }
        },
        [&] { item->trigger(); });
    QCOMPARE(reports, QStringList());
    // The single archive entry ends at 100%.
    QCOMPARE(progressAtEnd, QString("./Quillsweep.exe 100%"));
    QCOMPARE(message, "A new installation program has been created. Its path and name is :\n" + installProgram +
                          "\nYou may distribute this file freely.");
    QVERIFY(!dialog.isVisible());
    QVERIFY(QFileInfo(installProgram).isExecutable());
    // The intermediate archive stays in the editor folder.
    QVERIFY(QFile::exists(editorDir + "/Quillsweep.zip"));
  }

  // Other readers see exactly one entry, its bytes, its mode, and a first
  // local header right after the stub.
  void independentReaders() {
    // unzip warns when the archive's offsets do not account for the bytes in front of it, so a
    // listing without warnings means the offsets were adjusted for the stub.
    const QString listing = Run("unzip", {"-l", installProgram});
    QVERIFY2(listing.contains("./Quillsweep.exe") && listing.contains(" 1 file"), qPrintable(listing));
    QVERIFY2(!listing.contains("warning"), qPrintable(listing));
    // The script prints the entry count, name, local header offset, compression method, Unix mode
    // (taken from the upper 16 bits of the external attributes), SHA-256 of the extracted bytes,
    // and the archive comment.
    const QString python = Run("python3", {"-c",
                                           "import zipfile, sys, hashlib\n"
                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                           "i = z.infolist()\n"
                                           "print(len(i), i[0].filename, i[0].header_offset, i[0].compress_type,"
                                           " oct(i[0].external_attr >> 16), hashlib.sha256(z.read(i[0])).hexdigest(),"
                                           " repr(z.comment))",
                                           installProgram});
    const QByteArray editor = Contents(editorBytesPath);
    // An offset equal to the stub size places the first local header right after the stub. Method
    // 8 is deflate, and 0o100755 is a regular file with rwxr-xr-x. The archive comment is expected
    // to be empty.
    QCOMPARE(python.trimmed(), QString("1 ./Quillsweep.exe %1 8 0o100755 %2 b''")
                                   .arg(QFileInfo(QS_STUB).size())
                                   .arg(QString(QCryptographicHash::hash(editor, QCryptographicHash::Sha256).toHex())));
  }

  // No earlier installation: the default directory is proposed; Install puts
  // the editor there, makes both shortcuts, asks, and closes with the log.
  void installsIntoTheDefaultDirectory() {
    TInstaller installer(installProgram);
    // A fresh start shows no message boxes.
    QCOMPARE(Start(installer), QStringList());
    QCOMPARE(Control<TElidedLabel>(&installer.form, "ProgDirLabel")->text(), InstallDir());
    QVERIFY(Control<QPushButton>(&installer.form, "InstallButton")->isEnabled());
    QCOMPARE(Control<QLabel>(&installer.form, "VersionLabel")->text(), QString("Version 2.06"));

    QString question;
    // The shortcuts dialog is accepted with its defaults, and the final question is answered No so
    // the installed editor is not started.
    DrivingModals(
        [&](QWidget* modal) {
          if (modal == &installer.shortcuts) {
            Control<QPushButton>(&installer.shortcuts, "OKButton")->click();
          } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
          }
        },
        [&] { Control<QPushButton>(&installer.form, "InstallButton")->click(); });
    QCOMPARE(reports, QStringList());
    QCOMPARE(question, QString("Installation complete. Do you want to start Quillsweep now?"));
    QVERIFY(!installer.form.isVisible());
    QVERIFY(!installer.progress.isVisible());
    // Gauge2 and Label2 track the archive entry; Label1 shows the install program being read.
    QCOMPARE(Control<QProgressBar>(&installer.progress, "Gauge2")->value(), 100);
    QCOMPARE(Control<QLabel>(&installer.progress, "Label2")->text(), QString("./Quillsweep.exe"));
    QCOMPARE(Control<QLabel>(&installer.progress, "Label1")->text(), installProgram);

    const QString exe = InstallDir() + "/Quillsweep.exe";
    QCOMPARE(Contents(exe), Contents(editorBytesPath));
    QVERIFY(QFileInfo(exe).isExecutable());
    // Only the executable is extracted.
    QCOMPARE(Tree(InstallDir()), QStringList{"Quillsweep.exe"});
    // Exec quotes the program path, and Path ends with a slash.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Quillsweep\nExec=\"" + exe.toUtf8() +
                             "\"\nPath=" + InstallDir().toUtf8() + "/\n";
    QCOMPARE(Contents(Home("Desktop/Quillsweep.desktop")), entry);
    QCOMPARE(Contents(Home(".local/share/applications/Quillsweep.desktop")), entry);
    QVERIFY(QFileInfo(Home("Desktop/Quillsweep.desktop")).isExecutable());
    // The log is written beside the running install program, here the editor folder, with CRLF
    // line ends. PrevPath is empty because init removed the last-run record.
    QCOMPARE(Contents(editorDir + "/InstallLog.txt"),
             "PrevPath=''\r\nSelfExtracting=1\r\nInstalling to : " + InstallDir().toUtf8() +
                 "\r\nInstallation Complete\r\n");
  }

  // The installed editor runs and records where it runs from.
  void installedEditorStarts() {
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", temp.path());  // its single-instance lock stays ours
    editor.setProcessEnvironment(env);
    editor.start(InstallDir() + "/Quillsweep.exe", {});
    QVERIFY(editor.waitForStarted());
    // Polls for up to 10 seconds until the editor has written its own directory to the last-run
    // record.
    QTRY_COMPARE_WITH_TIMEOUT(ReadLastRunDir(), std::optional<QString>(InstallDir()), 10000);
    // Still running, so it did not start and then quit.
    QCOMPARE(editor.state(), QProcess::Running);
    // The process is killed and reaped, so it does not outlive this slot.
    editor.kill();
    editor.waitForFinished();
  }

  // The record of the last run gives the proposal; a record without a
  // directory and nothing at the default place starts the search chain.
  void proposesThePreviousDirectory() {
    // The recorded folder does not exist, yet it is still proposed, and the log names the
    // executable path inside it.
    WriteLastRunDir(temp.filePath("old place"));
    TInstaller installer(installProgram);
    Start(installer);
    QCOMPARE(Control<TElidedLabel>(&installer.form, "ProgDirLabel")->text(), temp.filePath("old place"));
    QCOMPARE(installer.form.State().Log.first(), "PrevPath='" + temp.filePath("old place/Quillsweep.exe") + "'");
  }

  void searchChainYieldsTheChosenCopy() {
    const QString tree = temp.filePath("search");
    // Three copies are planted, one of them under the hidden folder .old. The status expects two
    // copies, so that one is not expected among the results.
    for (const QString& copy : {tree + "/x/Quillsweep.exe", tree + "/x/.old/Quillsweep.exe", tree + "/y/z/Quillsweep.exe"}) {
      QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
      SetContents(copy, "program");
    }
    TInstaller installer(installProgram);
    // Each lambda looks its control up anew on every call.
    const auto drives = [&] { return Control<QListWidget>(&installer.selectDrives, "ListBox"); };
    const auto results = [&] { return Control<QListWidget>(&installer.searchResults, "ListBox1"); };
    const auto resultsOk = [&] { return Control<QPushButton>(&installer.searchResults, "OkButton"); };
    const auto resultsStatus = [&] { return Control<QLabel>(&installer.searchResults, "Label1"); };
    QString status;
    bool replaced = false;
    DrivingModals(
        [&](QWidget* modal) {
          if (modal == &installer.prevInstance) {
            // Find leads on to drive selection.
            Control<QPushButton>(&installer.prevInstance, "FindButton")->click();
          } else if (modal == &installer.selectDrives) {
            // The drive list is expected to offer the root first, already checked.
            QCOMPARE(drives()->item(0)->text(), QString("/"));
            QCOMPARE(drives()->item(0)->checkState(), Qt::Checked);
            if (!replaced) {  // search the planted tree, not the whole machine
              // The flag makes any later showing of drive selection pass untouched.
              replaced = true;
              drives()->clear();
              auto* item = new QListWidgetItem(tree, drives());
              item->setCheckState(Qt::Checked);
              Control<QPushButton>(&installer.selectDrives, "OKButton")->click();
            }
          } else if (modal == &installer.searchResults && resultsOk()->isEnabled() && results()->count() > 0) {
            status = resultsStatus()->text();
            resultsOk()->click();
          }
        },
        [&] { QCOMPARE(installer.form.FindPrevInstance(), tree + "/x/Quillsweep.exe"); });
    QCOMPARE(status, QString("2 copies of Quillsweep.exe found"));
    const QStringList lines{results()->item(0)->text(), results()->item(1)->text()};
    // Each result line is a yyyy-MM-dd modification date, two spaces, then the path.
    const QString date = QFileInfo(tree + "/x/Quillsweep.exe").lastModified().toString("yyyy-MM-dd") + "  ";
    QVERIFY2(lines[0].startsWith(date) && lines[0].endsWith("  " + tree + "/x/Quillsweep.exe"), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith("  " + tree + "/y/z/Quillsweep.exe"), qPrintable(lines[1]));
    // The 10-character date plus two spaces puts the path at index 12 or later.
    QVERIFY(lines[0].indexOf(tree) >= 12);

    // No drive checked: nothing found, OK disabled.
    drives()->item(0)->setCheckState(Qt::Unchecked);
    // Calling the timer slot directly reruns the search with the now-unchecked drive list.
    installer.searchResults.Timer1Timer();
    QCOMPARE(resultsStatus()->text(), QString("Quillsweep.exe not found on the selected drive(s)"));
    QVERIFY(!resultsOk()->isEnabled());
  }

  void directoryChoice_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    // The root is refused with a box, and the label keeps its previous text.
    QTest::newRow("root refused") << "/" << "Root directory not allowed";
    // A directory that does not exist yet is made together with its parents, and no box appears.
    QTest::newRow("missing directory made with its parents") << temp.filePath("choice/new/sub") << "";
  }
  void directoryChoice() {
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    TInstaller installer(installProgram);
    Start(installer);
    const QString before = Control<TElidedLabel>(&installer.form, "ProgDirLabel")->text();
    QString shown;
    DrivingModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
          }
        },
        [&] { installer.form.ChooseDirectory(chosen); });
    // An empty message means no box was shown.
    QCOMPARE(shown, message);
    QCOMPARE(Control<TElidedLabel>(&installer.form, "ProgDirLabel")->text(), message.isEmpty() ? chosen : before);
    // Both rows end with a directory: the root already exists, and the other row's directory is
    // created.
    QCOMPARE(QFileInfo(chosen).isDir(), true);
  }

  // The directory dialog, driven by keys, opens at the proposed folder (in
  // its nearest existing parent with the rest typed in when it is not made
  // yet), and Return takes a new directory typed in, made with its parents.
  void directoryDialog_data() {
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("opensIn");
    QTest::addColumn<QString>("typedIn");
    QTest::newRow("proposed folder exists") << temp.filePath("dialog/exists") << temp.filePath("dialog/exists") << "";
    QTest::newRow("proposed folder not made yet") << temp.filePath("dialog/later/Quillsweep") << temp.filePath("dialog")
                                                  << "later/Quillsweep";
  }
  void directoryDialog() {
    QFETCH(QString, proposed);
    QFETCH(QString, opensIn);
    QFETCH(QString, typedIn);
    QVERIFY(QDir().mkpath(temp.filePath("dialog/exists")));
    // The data tag makes the typed path differ per row, so each row creates a fresh directory; the
    // path also contains a space.
    const QString typed = temp.filePath("dialog/") + QTest::currentDataTag() + "/Chosen Place/deep";
    TInstaller installer(installProgram);
    Start(installer);
    // The proposal is set before the dialog opens, so the dialog starts from it.
    installer.form.UpdateProgDirLabel(proposed);
    QString openedIn, typedAtFirst;
    bool chooseEnabledAtFirst = false, chooseEnabled = false;
    DrivingModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Any box is recorded in reports, so the later check for an empty list catches it.
            reports.append(box->text());
            box->accept();
            return;
          }
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          // The callback relies on Qt's widget-based file dialog, whose file name edit carries
          // this object name.
          auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
          QVERIFY(dialog && edit);
          QPushButton* choose = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
          openedIn = dialog->directory().absolutePath();
          typedAtFirst = edit->text();
          chooseEnabledAtFirst = choose->isEnabled();
          // Ctrl+A selects any prefilled text, so the typed path replaces it.
          QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(edit, typed);
          chooseEnabled = choose->isEnabled();
          // Return accepts the typed directory even though it does not exist yet.
          QTest::keyClick(edit, Qt::Key_Return);
          if (modal->isVisible())  // left open: let the test fail, not hang
            dialog->reject();
        },
        [&] { installer.form.ProgDirLabelClick(); });
    QCOMPARE(openedIn, opensIn);
    QCOMPARE(typedAtFirst, typedIn);
    QVERIFY(chooseEnabledAtFirst);
    QVERIFY(chooseEnabled);
    QCOMPARE(reports, QStringList());
    QCOMPARE(Control<TElidedLabel>(&installer.form, "ProgDirLabel")->text(), typed);
    QVERIFY(QFileInfo(typed).isDir());
  }

  // The form is as wide as the directory needs, from 250 pixels up to the
  // screen width less 32, with its controls centred. A directory wider than
  // that shows both its ends with the middle elided, and whole in the hint.
  void width_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("wide");
    QTest::newRow("short: 250 pixels") << "/q" << false;
    // 400 'w' characters make the path wider than any screen width, so the cap applies.
    QTest::newRow("long: screen width less 32") << "/start" + QString(400, 'w') + "/end" << true;
  }
  void width() {
    QFETCH(QString, directory);
    QFETCH(bool, wide);
    TInstaller installer(installProgram);
    Start(installer);
    installer.form.UpdateProgDirLabel(directory);
    // A short path gives the minimum of 250 pixels; a long one gives the screen width less 32.
    QCOMPARE(installer.form.width(), wide ? ScreenRect().width() - 32 : 250);
    for (const char* name : {"InstallButton", "Panel1", "ProgDirLabel"})
      QVERIFY(qAbs(Control<QWidget>(&installer.form, name)->geometry().center().x() - installer.form.width() / 2) <= 1);
    const TElidedLabel* label = Control<TElidedLabel>(&installer.form, "ProgDirLabel");
    QCOMPARE(label->text(), directory);
    // The label must stay inside the form.
    QVERIFY(label->x() >= 0 && label->geometry().right() < installer.form.width());
    const QString shown = label->ShownText();
    const QString hint = "Click here to select a different installation directory";
    if (!wide) {
      QCOMPARE(shown, directory);
      QCOMPARE(label->toolTip(), hint);
      return;
    }
    // U+2026 is the ellipsis character. Both ends of the path survive, and the middle is dropped.
    QVERIFY2(shown.startsWith("/startw") && shown.endsWith("w/end") && shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    // The tooltip carries the directory HTML-escaped, together with the hint.
    QVERIFY2(label->toolTip().contains(directory.toHtmlEscaped()) && label->toolTip().contains(hint),
             qPrintable(label->toolTip()));
  }

  // A hostile archive is refused in the System Error window and the log;
  // nothing lands outside the chosen directory, the form stays open and
  // Install may be pressed again.
  void hostileArchiveIsRefused() {
    // The second entry's name climbs out of the target with "../".
    const QString program = InstallProgramOf("hostile", {{"./Quillsweep.exe", "data"}, {"../evil", "data"}});
    const QString dir = QFileInfo(program).path();
    TInstaller installer(program);
    Start(installer);
    QVERIFY(installer.form.State().SelfExtracting);
    installer.form.ChooseDirectory(dir + "/target");
    Control<QPushButton>(&installer.form, "InstallButton")->click();
    // The second press shows the form is usable after a failure. Each press yields one report and
    // one "Installing to" log line.
    Control<QPushButton>(&installer.form, "InstallButton")->click();
    QCOMPARE(reports.size(), 2);
    QVERIFY2(reports[0].startsWith("TMainForm.InstallButtonClick\r\n"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains("Refused to extract \"../evil\": its name leads outside the installation directory"),
             qPrintable(reports[0]));
    QVERIFY(installer.form.isVisible());
    QCOMPARE(installer.form.State().Log.filter("Installing to : ").size(), 2);
    // Nothing lands beside the install program, and no log file exists yet: the log is written
    // when the form closes, and it is read below only after close().
    QCOMPARE(Tree(dir), QStringList({"QuillsweepInstall.exe", "target"}));
    installer.form.close();
    const QStringList log = QString::fromUtf8(Contents(dir + "/InstallLog.txt")).split("\r\n");
    // Both attempts are logged as starting and failing, and none as complete.
    QCOMPARE(log.filter("Installing to : " + dir + "/target").size(), 2);
    QCOMPARE(log.filter("Installation Failed").size(), 2);
    QVERIFY(log.filter("Installation Complete").isEmpty());
  }

  // Shortcuts and "complete" come only after a program that runs: an
  // install program without one fails in the System Error window and the
  // log, asks nothing and makes no shortcuts. A program from a ZIP written on
  // Windows, which stores no mode, is made executable.
  void installedProgramIsChecked_data() {
    QTest::addColumn<QList<TFixtureEntry>>("entries");
    QTest::addColumn<QString>("failure");
    const QString none = "holds no Quillsweep.exe";
    QTest::newRow("empty archive") << QList<TFixtureEntry>{} << none;
    QTest::newRow("only a read-me") << QList<TFixtureEntry>{{"./ReadMe.txt", "read me"}} << none;
    // A directory entry with a trailing slash and a directory mode carries the program's name.
    QTest::newRow("a directory named like the program")
        << QList<TFixtureEntry>{{"./Quillsweep.exe/", {}, S_IFDIR | 0755}} << none;
    QTest::newRow("program stored without execute bits")
        << QList<TFixtureEntry>{{"./Quillsweep.exe", FakeProgram(), S_IFREG | 0644}}
        << "Quillsweep.exe is not an executable file";
    QTest::newRow("written on Windows: made executable")
        << QList<TFixtureEntry>{{"./Quillsweep.exe", FakeProgram(), 0}} << "";
  }
  void installedProgramIsChecked() {
    QFETCH(QList<TFixtureEntry>, entries);
    QFETCH(QString, failure);
    // The data tag names the folder, so rows do not share files.
    const QString program = InstallProgramOf(QString("checked/") + QTest::currentDataTag(), entries);
    const QString target = QFileInfo(program).path() + "/target";
    TInstaller installer(program);
    Start(installer);
    installer.form.ChooseDirectory(target);
    QStringList asked;
    DrivingModals(
        [&](QWidget* modal) {
          if (modal == &installer.shortcuts) {
            asked.append("Create Shortcuts");
            Control<QPushButton>(&installer.shortcuts, "CancelButton")->click();
          } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked.append(box->text());
            box->button(QMessageBox::No)->click();
          }
        },
        [&] { Control<QPushButton>(&installer.form, "InstallButton")->click(); });
    const QString exe = target + "/Quillsweep.exe";
    if (failure.isEmpty()) {
      QCOMPARE(reports, QStringList());
      QCOMPARE(asked, QStringList({"Create Shortcuts", "Installation complete. Do you want to start Quillsweep now?"}));
      // An entry stored with mode 0 ends up as a regular file with mode 0755.
      QCOMPARE(FileMode(exe), mode_t(S_IFREG | 0755));
      QCOMPARE(installer.form.State().Log.last(), QString("Installation Complete"));
      return;
    }
    QCOMPARE(asked, QStringList());
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].startsWith("TMainForm.InstallButtonClick\r\n"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains("Quillsweep was not installed: ") && reports[0].contains(failure),
             qPrintable(reports[0]));
    QVERIFY(installer.form.isVisible());
    if (failure.startsWith("holds no"))
      QCOMPARE(Tree(target), QStringList());  // the check comes before anything is extracted
    installer.form.close();
    const QString log = QString::fromUtf8(Contents(QFileInfo(program).path() + "/InstallLog.txt"));
    QVERIFY2(log.contains("\r\nInstallation Failed\r\n") && log.contains(failure) &&
                 !log.contains("Installation Complete"),
             qPrintable(log));
  }

  // A log that cannot be saved is shown in a box the user answers before the
  // installer ends, not only in a file the user never sees. A folder in its
  // place stands in for a read-only folder, which does not stop root.
  void unsavedLogIsShown() {
    const QString program = InstallProgramOf("unsaved log", {{"./Quillsweep.exe", FakeProgram(), S_IFREG | 0755}});
    // A directory where the log file would go makes writing the log fail.
    QVERIFY(QDir().mkpath(QFileInfo(program).path() + "/InstallLog.txt"));
    TInstaller installer(program);
    Start(installer);
    // Closing the form is what writes the log. In this box the handler name is followed by LF
    // rather than CRLF.
    const QStringList shown = AnsweringBoxes([&] { installer.form.close(); });
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("TMainForm.FormClose\n") &&
                 shown[0].contains("Unable to write to " + QFileInfo(program).path() + "/InstallLog.txt"),
             qPrintable(shown[0]));
  }

  void stubAloneIsDisabled() {
    const QString dir = temp.filePath("stub");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::copy(QS_STUB, dir + "/Kettlewain.exe"));
    // The stub run under its own name has no archive appended to it.
    TInstaller installer(dir + "/Kettlewain.exe");
    QCOMPARE(Start(installer), QStringList{"Kettlewain.exe is disabled because it has not yet been converted into a "
                                           "self-extracting archive."});
    QVERIFY(!Control<QPushButton>(&installer.form, "InstallButton")->isEnabled());
    installer.form.close();
    // The log holds only the two start-up lines, because Install was never possible.
    QCOMPARE(Contents(dir + "/InstallLog.txt"), QByteArray("PrevPath=''\r\nSelfExtracting=0\r\n"));
  }

  void progressWindowStartsEmpty() {
    TInstallProgressWindow window;
    window.Show();
    // Gauge1 follows the archive and Gauge2 the entry inside it.
    window.UpdateGauge1("archive", 70);
    window.UpdateGauge2("./Quillsweep.exe", 50);
    QCOMPARE(Control<QProgressBar>(&window, "Gauge1")->value(), 70);
    QCOMPARE(Control<QLabel>(&window, "Label2")->text(), QString("./Quillsweep.exe"));
    window.close();
    window.close();  // the flow's close after the user's: nothing more to pop
    // After closing, the window is no longer on top of the form cascade.
    QCOMPARE(FormCascade().Top(), nullptr);
    // Showing the window again starts it with cleared gauges and labels and at its fixed size.
    window.Show();
    QCOMPARE(Control<QProgressBar>(&window, "Gauge1")->value(), 0);
    QCOMPARE(Control<QProgressBar>(&window, "Gauge2")->value(), 0);
    QCOMPARE(Control<QLabel>(&window, "Label1")->text(), QString());
    QCOMPARE(Control<QLabel>(&window, "Label2")->text(), QString());
    QCOMPARE(window.size(), QSize(372, 113));
    window.close();
  }
};

int main(int argc, char** argv) {
  // The application object is built before the test object, because the tests create widgets;
  // qExec then runs the slots in declaration order.
  TApplication app(argc, argv);
  TestInstaller test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_installer.moc"
