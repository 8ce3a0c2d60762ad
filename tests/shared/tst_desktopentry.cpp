/*
 * Tests DesktopEntryText and WriteDesktopEntry. Text rows compare the whole generated entry, with
 * its quoted Exec and its Path, for targets holding shell, escape and field-code characters. The
 * file tests check that a second write replaces Quillsweep.desktop and leaves it executable. They
 * also check that a missing folder raises an error naming the file.
 */
#include "DesktopEntry.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

// Desktop entries: the text, quoting that survives odd paths, and the file.
class TestDesktopEntry : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void text_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/opt/q/Quillsweep.exe" << "\"/opt/q/Quillsweep.exe\"" << "/opt/q/";
    QTest::newRow("spaces") << "/home/a b/Program Files/Quillsweep.exe" << "\"/home/a b/Program Files/Quillsweep.exe\""
                            << "/home/a b/Program Files/";
    // Inside the quotes ", `, $ and \ take a backslash; as a string value
    // every backslash is doubled; % is doubled as a field code.
    QTest::newRow("shell characters") << "/t/$x`y\"z/Quillsweep.exe" << "\"/t/\\\\$x\\\\`y\\\\\"z/Quillsweep.exe\""
                                      << "/t/$x`y\"z/";
    // Trace for "a\b%c": the backslash gets a backslash inside the quotes (two), then string
    // escaping doubles each (four); % becomes %%. Path gets only the string escaping, so two
    // backslashes and a single %.
    QTest::newRow("backslash and percent") << "/t/a\\b%c/Quillsweep.exe" << "\"/t/a\\\\\\\\b%%c/Quillsweep.exe\""
                                           << "/t/a\\\\b%c/";
    // A line break is written as backslash and n in both fields, so the entry keeps one line per
    // key.
    QTest::newRow("line break") << "/t/a\nb/Quillsweep.exe" << "\"/t/a\\nb/Quillsweep.exe\"" << "/t/a\\nb/";
    // For a target in the root, Path is just "/".
    QTest::newRow("in the root") << "/Quillsweep.exe" << "\"/Quillsweep.exe\"" << "/";
  }
  void text() {
    QFETCH(QString, target);
    QFETCH(QString, exec);
    QFETCH(QString, path);
    QCOMPARE(DesktopEntryText(target), "[Desktop Entry]\nType=Application\nName=Quillsweep\nExec=" + exec +
                                           "\nPath=" + path + "\n");
  }

  void writesAnExecutableFileAndReplacesIt() {
    QTemporaryDir dir;
    WriteDesktopEntry(dir.path(), "/first/Quillsweep.exe");
    // The second write replaces the first file's contents rather than failing or appending.
    WriteDesktopEntry(dir.path(), "/second/Quillsweep.exe");
    const QString file = dir.filePath("Quillsweep.desktop");
    QCOMPARE(Contents(file), DesktopEntryText("/second/Quillsweep.exe").toUtf8());
    QVERIFY(QFileInfo(file).isExecutable());
  }

  void missingFolderIsReported() {
    QTemporaryDir dir;
    // The folder is not created; the raised error's first line is the context name, and the
    // message follows in later lines.
    const QStringList lines = RaisedLines([&] { WriteDesktopEntry(dir.filePath("Desktop"), "/q/Quillsweep.exe"); });
    QCOMPARE(lines.value(0), QString("DesktopEntry.WriteDesktopEntry"));
    QVERIFY2(lines.join('\n').contains("Unable to write to " + dir.filePath("Desktop/Quillsweep.desktop") +
                                       ": the folder does not exist"),
             qPrintable(lines.join('\n')));
  }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
