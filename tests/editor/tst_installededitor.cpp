#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The built editor installed where its user may not write, as in /usr/bin:
// it starts without a question or an error, puts its help pages and the
// installer stub into the user's data folder, records that folder as where
// it ran, and writes nothing beside itself. Asked to take in new help pages
// (UPDATEHTML), it does the same and builds nothing: it cannot replace
// itself, and says so in a message box.
class TestInstalledEditor : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void installedCopyKeepsItsFilesInTheDataFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain start") << QStringList();
    QTest::newRow("UPDATEHTML") << QStringList{"UPDATEHTML"};
  }
  void installedCopyKeepsItsFilesInTheDataFolder() {
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const auto path = [&](const QString& name) { return dir.filePath(name); };
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), open));
    for (const char* folder : {"bin", "data", "config", "runtime"})
      QVERIFY(QDir().mkpath(path(folder)));
    QVERIFY(QFile::copy(QS_EDITOR, path("bin/Quillsweep.exe")));
    QVERIFY(QFile::setPermissions(path("bin"), readOnly));
    for (const char* folder : {"data", "config"})
      QVERIFY(QFile::setPermissions(path(folder), open));
    // Qt wants a runtime folder of the user's own, or it warns.
    QVERIFY(QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (geteuid() == 0)
      QCOMPARE(chown(QFile::encodeName(path("runtime")).constData(), 65534, 65534), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("runtime"));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(dir.path());
    // Root may write anywhere: it runs the copy as "nobody".
    if (geteuid() == 0)
      editor.start("setpriv",
                   QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", path("bin/Quillsweep.exe")} +
                       arguments);
    else
      editor.start(path("bin/Quillsweep.exe"), arguments);
    QVERIFY(editor.waitForStarted());
    const QString home = path("data/Quillsweep");
    const QString lastRunDir = path("config/Quillsweep/LastRunDir");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home + "/Help.htm") && QFileInfo::exists(home + "/Kettlewain.exe") &&
                                 QFileInfo::exists(lastRunDir),
                             20000);
    QCOMPARE(editor.state(), QProcess::Running);
    editor.kill();
    editor.waitForFinished();
    QFile::setPermissions(path("bin"), open);

    QCOMPARE(Contents(lastRunDir), (home + "\n").toUtf8());
    QCOMPARE(QDir(path("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Quillsweep.exe"});
    for (const char* name : {"Errors.txt", "Quillsweep.new", "RenameAndRestart.sh"})
      QVERIFY2(!QFileInfo::exists(home + "/" + name), name);
    // Only the offscreen platform's own notice, when a message box shows.
    QString errors = QString::fromLocal8Bit(editor.readAllStandardError());
    errors.remove("This plugin does not support propagateSizeHints()\n");
    QCOMPARE(errors, QString());
  }
};

QTEST_GUILESS_MAIN(TestInstalledEditor)
#include "tst_installededitor.moc"
