#include "ExceptionUnit.h"
#include "HelpFiles.h"
#include "MainUnit.h"
#include "ModalDriver.h"
#include "StrFcns.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "UrlRecorder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The editor's side of the help pages: Help › Help, the question of a
// program file without its archive, and the real program at start.
class TestHelp : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  QStringList reports;

  QString Path(const QString& name) const { return home->filePath(name); }

  // A program file in `folder` carrying the stub and a page, as the build
  // makes it.
  QString MakeProgram(const QString& folder) {
    const QString source = Path("source");
    QDir().mkpath(source);
    SetContents(source + "/Kettlewain.exe", "\x7f" "ELF stub");
    SetContents(source + "/Help.htm", "<html>help</html>");
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath("Quillsweep.exe");
    SetContents(program, "\x7f" "ELF program image");
    InsertHelpFiles(program, source, program);
    return program;
  }

  // Runs the event loop, where a new window's start-up check runs as main
  // starts it, answering each message box with its default button; returns
  // their texts once the help page is in place.
  QStringList StartupMessages() {
    QStringList told;
    DrivingModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told << box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
          }
        },
        [&] { QTRY_VERIFY(QFileInfo::exists(Path("Help.htm"))); });
    return told;
  }

private Q_SLOTS:
  void init() {
    home = FreshHome(reports);
  }

  // F1 opens the program directory's page, whatever the working directory.
  void helpOpensPageOfProgramDirectory() {
    TUrlRecorder recorder({"file"});
    QTemporaryDir elsewhere;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    TMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QDir::setCurrent(saved);
    QCOMPARE(recorder.Opened, QList<QUrl>({QUrl::fromLocalFile(Path("Help.htm"))}));
    QVERIFY(reports.isEmpty());
  }

  // A program file without an archive asks; No leaves everything as it was,
  // Yes without the stub reports the failure and writes no script.
  void questionWithoutArchive() {
    QByteArray program("\x7f" "ELF program image");
    SetContents(Path("Quillsweep.exe"), program);
    TEditorStartup startup;
    startup.ProgramFile = Path("Quillsweep.exe");
    TMainWindow window(startup);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      QString asked;
      DrivingModals(
          [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
              asked = box->text();
              box->button(answer)->click();
            }
          },
          [&] { window.CheckHTMLFiles(); });
      QCOMPARE(asked, QString("The HTML help files have not been inserted into the EXE file.\n"
                              "Do you want to insert them now?"));
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].startsWith("TMainWindow.InsertHelpFilesAndKettlewain"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains("Kettlewain.exe"), qPrintable(reports[0]));
    QVERIFY(!QFileInfo::exists(Path("Quillsweep.new")));
    QVERIFY(!QFileInfo::exists(Path("RenameAndRestart.sh")));
    QCOMPARE(Contents(Path("Quillsweep.exe")), program);
  }

  // The script could not rename the rebuilt program and started this one
  // again: it says why, then starts as usual.
  void restartAfterFailedRenameSaysWhy() {
    TEditorStartup startup;
    startup.ProgramFile = MakeProgram(Path(""));
    startup.RenameFailure = "mv: cannot move 'Quillsweep.new' to 'Quillsweep.exe': Operation not permitted";
    TMainWindow window(startup);
    QCOMPARE(StartupMessages(),
             QStringList{"Quillsweep.new could not replace Quillsweep.exe, so this is still the Quillsweep that ran "
                         "before.\n\nmv: cannot move 'Quillsweep.new' to 'Quillsweep.exe': Operation not permitted"});
    QVERIFY(reports.isEmpty());
  }

  // UPDATEHTML on a copy that keeps its files in another folder than its
  // own (an installed one) says it cannot replace itself and where edited
  // pages go, then starts as usual: nothing is built, nothing restarts.
  void updateHtmlOnInstalledCopyIsRefused() {
    TEditorStartup startup;
    startup.ProgramFile = MakeProgram(Path("bin"));
    startup.UpdateHtml = true;
    TMainWindow window(startup);
    const QStringList told = StartupMessages();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith("An installed copy of Quillsweep cannot replace itself: this one is in " +
                                Path("bin") + " and keeps its files in " + home->path() + "."),
             qPrintable(told[0]));
    for (const char* made : {"Quillsweep.new", "bin/Quillsweep.new", "RenameAndRestart.sh", "bin/RenameAndRestart.sh"})
      QVERIFY2(!QFileInfo::exists(Path(made)), made);
    QVERIFY(reports.isEmpty());
  }

#ifdef QS_EDITOR
  // Independent readers list the built program's archive in its order: the
  // stub, the pages, the pictures, each entry with its UTC time.
  void builtProgramArchiveOrder() {
    QStringList expected{"Kettlewain.exe"};
    for (const char* mask : {"*.htm", "*.gif"})
      expected += QDir(QS_HELP_DIR).entryList({mask}, QDir::Files, QDir::Name);
    QProcess python;
    python.start("python3", {"-c", "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                   "assert z.testzip() is None; "
                                   "assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist()); "
                                   "assert all(i.extra.startswith(b'UT\\x05\\x00\\x01') for i in z.infolist()); "
                                   "print('\\n'.join(z.namelist()))",
                             QS_EDITOR});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), expected);
    QProcess unzip;
    unzip.start("unzip", {"-tq", QS_EDITOR});
    QVERIFY(unzip.waitForFinished(30000));
    QVERIFY2(unzip.exitCode() == 0, unzip.readAll().constData());
  }

  // The built program carries its help: started from another directory it
  // puts its pages and the stub beside itself without asking, and a page
  // deleted there comes back at the next start.
  void builtProgramExtractsItsHelp() {
    QVERIFY(QFile::copy(QS_EDITOR, Path("Quillsweep.exe")));
    QTemporaryDir elsewhere;
    for (int start = 0; start < 2; ++start) {
      QFile::remove(Path("Help.htm"));
      QProcess editor;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("QT_QPA_PLATFORM", "offscreen");
      env.insert("XDG_RUNTIME_DIR", Path(""));
      editor.setProcessEnvironment(env);
      editor.setWorkingDirectory(elsewhere.path());
      editor.start(Path("Quillsweep.exe"));
      QVERIFY(editor.waitForStarted());
      QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Path("Help.htm")) && QFileInfo::exists(Path("Kettlewain.exe")), 10000);
      QCOMPARE(Contents(Path("Help.htm")), Contents(QS_HELP_DIR "/Help.htm"));
      editor.kill();
      editor.waitForFinished();
    }
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(!QFileInfo::exists(Path("Quillsweep.new")));
  }
#endif
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
