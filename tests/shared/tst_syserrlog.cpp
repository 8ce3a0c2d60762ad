/*
 * Checks TSysErrLogLines, the line store behind the error log. It covers how a stamped report
 * becomes log lines, and how repeats and the 250-line cap reshape the list. It also covers loading
 * the list from Errors.txt and saving it there, in the home directory that SetHomeDir sets. Each
 * test builds its own log after init has removed any file an earlier one left, and reports reach
 * Add already stamped, so expected lines are built from Stamp and Indent. Save and load failures
 * are observed through the handlers, Busy and Loading.
 */
#include "ExceptionUnit.h"
#include "FullDisk.h"
#include "StrFcns.h"
#include "SysErrLogLines.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Continuation lines are indented by exactly a stamp's width: "01/02/2026 10:00:01 " is 20
// characters, so every line of an entry starts its text in the same column.
const QString Indent(20, u' ');
// The stamp expected when a date cannot be shown; it is also 20 characters wide, so entries keep
// their column.
const QString Unknown = QStringLiteral("?\?/?\?/?\?\?\? ?\?:?\?:?\? ");  // no trigraphs

// Pads the second to two digits, so Stamp(3) gives "01/02/2026 10:00:03 "; the trailing space
// separates the stamp from the report's first line.
QString Stamp(int second) { return QStringLiteral("01/02/2026 10:00:%1 ").arg(second, 2, 10, QChar(u'0')); }

// An unreadable file gives a text no log holds, so a missing file never compares equal to an empty
// one.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed open records the failure and returns from this helper only; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

class TestSysErrLog : public QObject {
  Q_OBJECT

  QTemporaryDir home;

private Q_SLOTS:
  // The temporary directory lives as long as the test object, so a log file left by one test is
  // removed here before the next runs; SetHomeDir points HomeDirFileName and each new log at it.
  void init() {
    QVERIFY(home.isValid());
    QFile::remove(home.filePath("Errors.txt"));
    SetHomeDir(home.path());
  }

  void timeStamp_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    // For 7 March 2026 both locales keep the month before the day and take only the separator, so
    // German gives "03.07.2026", not "07.03.2026".
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
    QTest::newRow("US separators") << when << QLocale(QLocale::English, QLocale::UnitedStates) << "03/07/2026 09:05:02 ";
    QTest::newRow("German date separator") << when << QLocale(QLocale::German, QLocale::Germany) << "03.07.2026 09:05:02 ";
    // The year is padded to four digits: 987 becomes "0987".
    QTest::newRow("midnight, early year") << QDateTime(QDate(987, 12, 31), QTime(0, 0, 0))
                                          << QLocale(QLocale::English, QLocale::UnitedStates) << "12/31/0987 00:00:00 ";
    // An invalid date and a five-digit year both give the placeholder rather than a wider stamp.
    QTest::newRow("invalid date") << QDateTime() << QLocale::c() << Unknown;
    QTest::newRow("five-digit year") << QDateTime(QDate(12345, 1, 1), QTime(1, 2, 3)) << QLocale::c()
                                     << Unknown;
  }
  void timeStamp() {
    QFETCH(QDateTime, when);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(TimeStamp(when, locale), expected);
    // Whatever the clock says, the current stamp has the 20-character width of Indent.
    QCOMPARE(CurrentTimeStamp().size(), 20);
  }

  void entryShape_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("expected");
    // The first line keeps its stamp, each later line gets Indent, a trailing line break adds no
    // line, and an empty end line closes the entry; where the last line is already blank, as in
    // the third row, no end line is added.
    QTest::newRow("three lines and the end line")
        << "TMainWindow.RGTButtonClick\r\nStrFcns.StripChars\r\nAccess violation\r\n"
        << QStringList{Stamp(1) + "TMainWindow.RGTButtonClick", Indent + "StrFcns.StripChars",
                       Indent + "Access violation", ""};
    QTest::newRow("empty middle line is 20 spaces")
        << "A.B\r\n\r\nlast"
        << QStringList{Stamp(1) + "A.B", Indent, Indent + "last", ""};
    QTest::newRow("blank last line, no end line")
        << "A.B\r\n   \r\n" << QStringList{Stamp(1) + "A.B", Indent + "   "};
    QTest::newRow("tab kept as is") << "A.B\r\na\tb" << QStringList{Stamp(1) + "A.B", Indent + "a\tb", ""};
  }
  void entryShape() {
    QFETCH(QString, report);
    QFETCH(QStringList, expected);
    TSysErrLogLines log;
    log.Add(Stamp(1) + report);
    QCOMPARE(log.Lines(), expected);
  }

  // Each row adds its reports (stamped 1, 2, 3, ...) to an empty log.
  void repeats_data() {
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("expected");
    // A repeat is a report whose lines, stamps aside, equal an older entry's: the older entry is
    // taken out and the new one added at the end. Here report 3 equals report 1, so entry 1 goes
    // and the list reads entry 2 then entry 3.
    QTest::newRow("identical failure moves to the end with the newest stamp")
        << QStringList{"A.Click\r\nboom", "B.Click\r\nother", "A.Click\r\nboom"}
        << QStringList{Stamp(2) + "B.Click", Indent + "other", "", Stamp(3) + "A.Click", Indent + "boom", ""};
    QTest::newRow("different context name stays")
        << QStringList{"A.Click\r\nboom", "A.Other\r\nboom"}
        << QStringList{Stamp(1) + "A.Click", Indent + "boom", "", Stamp(2) + "A.Other", Indent + "boom", ""};
    QTest::newRow("different message line stays")
        << QStringList{"A.Click\r\nboom", "A.Click\r\nbang"}
        << QStringList{Stamp(1) + "A.Click", Indent + "boom", "", Stamp(2) + "A.Click", Indent + "bang", ""};
    QTest::newRow("longer report with same start stays")
        << QStringList{"A.Click\r\nboom", "A.Click\r\nboom\r\nmore"}
        << QStringList{Stamp(1) + "A.Click", Indent + "boom", "", Stamp(2) + "A.Click", Indent + "boom",
                       Indent + "more", ""};
    // Comparison stops at the first empty line inside the report, so the two differing details
    // still count as the same failure.
    QTest::newRow("empty middle line ends the comparison")
        << QStringList{"A.Click\r\n\r\ndetail one", "A.Click\r\n\r\ndetail two"}
        << QStringList{Stamp(2) + "A.Click", Indent, Indent + "detail two", ""};
    // The older entry is removed with all its lines, here both "one" and "two", though the new
    // report ends sooner.
    QTest::newRow("shorter repeat takes the whole older entry out")
        << QStringList{"A.Click\r\n\r\none\r\ntwo", "B.Click\r\nx", "A.Click\r\n\r\nthree"}
        << QStringList{Stamp(2) + "B.Click", Indent + "x", "", Stamp(3) + "A.Click", Indent, Indent + "three", ""};
    QTest::newRow("longer repeat leaves the next entry whole")
        << QStringList{"A.Click\r\n\r\none", "B.Click\r\nx", "A.Click\r\n\r\ntwo\r\nthree"}
        << QStringList{Stamp(2) + "B.Click", Indent + "x", "", Stamp(3) + "A.Click", Indent, Indent + "two",
                       Indent + "three", ""};
    // Matching begins at an entry's stamped line, so a report equal to the tail of an older entry
    // is a new entry.
    QTest::newRow("report matching the middle of an older one")
        << QStringList{"W.ApplyClick\r\nW.RDBLClick\r\nboom", "W.RDBLClick\r\nboom"}
        << QStringList{Stamp(1) + "W.ApplyClick", Indent + "W.RDBLClick", Indent + "boom", "",
                       Stamp(2) + "W.RDBLClick", Indent + "boom", ""};
    // An empty report leaves a line holding only the stamp, so it still gets an end line; the
    // third report repeats the first, which goes, leaving Stamp(3) as an entry of its own.
    QTest::newRow("empty reports collapse")
        << QStringList{"", "A.Click\r\nboom", ""}
        << QStringList{Stamp(2) + "A.Click", Indent + "boom", "", Stamp(3), ""};
  }
  void repeats() {
    QFETCH(QStringList, reports);
    QFETCH(QStringList, expected);
    TSysErrLogLines log;
    for (int i = 0; i < reports.size(); ++i)
      log.Add(Stamp(i + 1) + reports[i]);
    QCOMPARE(log.Lines(), expected);
  }

  // 125 one-line entries, each a line and an end line, fill the 250 lines exactly. The four-line
  // entry then pushes out the oldest four lines, so the rest shift down by four.
  void capAt250Lines() {
    TSysErrLogLines log;
    for (int i = 0; i < 125; ++i)
      log.Add(Stamp(0) + QStringLiteral("Entry %1").arg(i));
    QCOMPARE(log.Lines().size(), 250);
    const QStringList before = log.Lines();
    log.Add(Stamp(1) + "A.Click\r\nB.Run\r\nboom");
    QCOMPARE(log.Lines().size(), 250);
    QCOMPARE(log.Lines().mid(0, 246), before.mid(4));
    QCOMPARE(log.Lines().mid(246), QStringList({Stamp(1) + "A.Click", Indent + "B.Run", Indent + "boom", ""}));
  }

  // A longer log from elsewhere is cut to the cap when loaded, its oldest
  // lines first, and then held there.
  void longerLoadedLogIsCutToTheCap() {
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
      bytes += QStringLiteral("%1Line %2\r\n").arg(Stamp(0)).arg(i).toUtf8();
    WriteFile(HomeDirFileName("Errors.txt"), bytes);
    TSysErrLogLines log;
    log.Init();
    QCOMPARE(log.Lines().size(), 250);
    QCOMPARE(log.Lines().first(), Stamp(0) + "Line 50");
    log.Add(Stamp(1) + "A.Click");
    QCOMPARE(log.Lines().size(), 250);
    QCOMPARE(log.Lines().first(), Stamp(0) + "Line 52");
    log.Add(Stamp(2) + "A.Click");  // a repeat neither grows nor shrinks it
    QCOMPARE(log.Lines().size(), 250);
    QCOMPARE(log.Lines().first(), Stamp(0) + "Line 52");
  }

  void failureInsideAddLeavesItBusy() {
    TSysErrLogLines log;
    bool fail = true;
    // The changed handler raises inside Add; the error comes out with TSysErrorLog.Add as its
    // outermost context.
    log.SetChangedHandler([&] {
      if (fail)
        RaiseMessage("view gone");
    });
    try {
      log.Add(Stamp(1) + "A.Click\r\nboom");
      QFAIL("not raised");
    } catch (const TError& e) {
      QVERIFY2(e.Message().startsWith("TSysErrorLog.Add\r\n"), qPrintable(e.Message()));
      QVERIFY(e.Message().contains("view gone"));
    }
    // After that failure Busy stays true, and a later Add, with the handler no longer raising,
    // changes nothing.
    QVERIFY(log.Busy());
    fail = false;
    const QStringList after = log.Lines();
    log.Add(Stamp(2) + "Other.Click\r\nbang");
    QCOMPARE(log.Lines(), after);
  }

  void savesWholeLogAndLoadsItBack() {
    TSysErrLogLines log;
    // Non-ASCII text checks that the file is written as UTF-8 with CR LF after every line; the end
    // line gives the closing "\r\n\r\n".
    log.Add(Stamp(1) + "A.Click\r\nna\u00efve \u20ac");
    QCOMPARE(log.FileName(), QDir::toNativeSeparators(home.filePath("Errors.txt")));
    QCOMPARE(ReadFile(log.FileName()),
             (Stamp(1) + "A.Click\r\n" + Indent + "na\u00efve \u20ac\r\n\r\n").toUtf8());
    TSysErrLogLines again;
    again.Init();
    QCOMPARE(again.Lines(), log.Lines());
    QVERIFY(!again.Loading());
    // Clear empties the file as well as the list: the read gives an empty array, not the
    // unreadable text.
    again.Clear();
    QVERIFY(again.Lines().isEmpty());
    QCOMPARE(ReadFile(log.FileName()), QByteArray());
  }

  // A log grown past the cap elsewhere is read from its end: whole lines
  // the file ends with, as many as the cap keeps where they are short. The
  // file in the last row is 64 GiB, mostly a hole: reading it whole would
  // never end.
  void loadKeepsTheLastLines_data() {
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<qint64>("hole");
    QTest::addColumn<int>("kept");
    QTest::newRow("10,000 short lines") << 40 << qint64(0) << TSysErrLogLines::MaxLines;
    QTest::newRow("lines of 20,000 characters") << 20000 << qint64(0) << 50;
    QTest::newRow("a 64 GiB file") << 40 << (qint64(64) << 30) << TSysErrLogLines::MaxLines;
  }
  void loadKeepsTheLastLines() {
    QFETCH(int, lineLength);
    QFETCH(qint64, hole);
    QFETCH(int, kept);
    QByteArray bytes;
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
      // The seconds wrap at 60 so every stamp is a valid time; with 40 characters the longest
      // prefix, "...Report 9999 ", is 32 long, so the padding is never negative.
      QByteArray line = Stamp(i % 60).toUtf8() + "Report " + QByteArray::number(i) + ' ';
      line += QByteArray(lineLength - line.size(), '.');
      // Odd lines end in CR LF and even ones in LF, so the read from the end must split on both.
      bytes += line + (i % 2 ? "\r\n" : "\n");
      lines << QString::fromUtf8(line);
    }
    QFile file(HomeDirFileName("Errors.txt"));
    // resize makes the file hole bytes long and the lines go after it; in the last row that is 64
    // << 30 = 68,719,476,736 bytes before the first line.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(hole) && file.seek(hole));
    QVERIFY(file.write(bytes) == bytes.size());
    file.close();
    TSysErrLogLines log;
    log.Init();
    // Long lines may leave fewer than the cap but never fewer than kept; 50 lines of 20,000
    // characters are about a million bytes.
    QVERIFY2(log.Lines().size() >= kept && log.Lines().size() <= TSysErrLogLines::MaxLines,
             qPrintable(QString::number(log.Lines().size())));
    // Whatever the count, the lines kept must be the file's last ones, whole and in order.
    QCOMPARE(log.Lines(), lines.mid(lines.size() - log.Lines().size()));
  }

  void loadAcceptsAnyLineBreak() {
    WriteFile(HomeDirFileName("Errors.txt"), "one\ntwo\rthree\r\nfour");
    TSysErrLogLines log;
    int changes = 0;
    log.SetChangedHandler([&] { ++changes; });
    log.Init();
    QCOMPARE(log.Lines(), QStringList({"one", "two", "three", "four"}));
    // A load reports one change for the whole file, not one per line.
    QCOMPARE(changes, 1);
    QCOMPARE(ReadFile(log.FileName()), QByteArray("one\ntwo\rthree\r\nfour"));  // loading saves nothing
  }

  // Stray bytes in the log are written back as they were, not as U+FFFD,
  // so the file does not grow at every save.
  void strayBytesSurviveEverySave() {
    // The bytes \xe9, \xff and \xc3 are not valid UTF-8 where they stand.
    const QByteArray old = "01/01/2026 09:00:00 A.Click\r\n" + Indent.toUtf8() + "caf\xe9 \xff\xc3\r\n\r\n";
    WriteFile(HomeDirFileName("Errors.txt"), old);
    TSysErrLogLines log;
    log.Init();
    log.Add(Stamp(1) + "B.Click\r\nboom");
    log.Add(Stamp(2) + "C.Click\r\nbang");
    const QByteArray saved = ReadFile(log.FileName());
    QVERIFY2(saved.startsWith(old), saved.constData());
    // Each new entry is 20 + 7 + 2 + 20 + 4 + 4 = 57 ASCII bytes, so the file grows by 114 and the
    // old bytes ahead of them are unchanged.
    QCOMPARE(saved.size(), old.size() + (Stamp(1) + "B.Click\r\n" + Indent + "boom\r\n\r\n").size() * 2);
  }

  void saveFailure_data() {
    QTest::addColumn<bool>("readOnly");
    // Both rows expect the same message.
    QTest::newRow("missing directory") << false;
    QTest::newRow("read-only directory") << true;
  }
  void saveFailure() {
    QFETCH(bool, readOnly);
    const QString dir = home.filePath(readOnly ? "locked" : "missing");
    if (readOnly) {
      QVERIFY(QDir().mkpath(dir));
      QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    }
    SetHomeDir(dir);
    const QStringList seen = AsUnprivilegedUser(home.path(), [&] {
      TSysErrLogLines log;
      QStringList shown;
      log.SetSaveFailedHandler([&](const QString& message) { shown << message; });
      log.Add(Stamp(1) + "A.Click\r\nboom");
      // The handler's messages, the line count and Busy are gathered inside the call and returned,
      // so they can be compared after permissions are restored.
      return shown << QString::number(log.Lines().size()) << (log.Busy() ? "busy" : "idle");
    });
    // Write permission comes back before any check, so a failed comparison still leaves the
    // directory removable.
    if (readOnly)
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The message joins its two parts with a CR; the entry's three lines stay in memory and the
    // log is not left busy.
    QCOMPARE(seen, QStringList({"Error writing to " + QDir::toNativeSeparators(dir + "/Errors.txt") +
                                    "\rSome other program has claimed exclusive access to this file.",
                                "3", "idle"}));
  }

  // Logging a report on a full disk says so and keeps the log file whole.
  void fullDiskKeepsTheLog() {
    TFullDisk disk;
    if (!disk.Mounted())
      QSKIP("mounting a small file system needs root");
    SetHomeDir(disk.Path());
    const QByteArray old = Stamp(1).toUtf8() + "A.Click\r\n" + Indent.toUtf8() + "boom\r\n\r\n";
    WriteFile(disk.FilePath("Errors.txt"), old);
    // The file holds one three-line entry before the disk is filled; Init reads it, and the save
    // inside Add then fails.
    QVERIFY(disk.Fill());
    TSysErrLogLines log;
    QStringList shown;
    log.SetSaveFailedHandler([&](const QString& message) { shown << message; });
    log.Init();
    log.Add(Stamp(2) + "B.Click\r\nbang");
    // The handler runs once, with the log's own message; the file keeps its old bytes, and memory
    // holds both entries, 3 + 3 lines.
    QCOMPARE(shown, QStringList{log.SaveFailedMessage()});
    QCOMPARE(ReadFile(disk.FilePath("Errors.txt")), old);
    QCOMPARE(log.Lines().size(), 6);
  }

  void unreadableFileStopsSavingForTheRun() {
    QVERIFY(QDir(home.path()).mkdir("Errors.txt"));  // exists, cannot be read as a file
    TSysErrLogLines log;
    QStringList shown;
    log.SetSaveFailedHandler([&](const QString& message) { shown << message; });
    try {
      log.Init();
      QFAIL("not raised");
    } catch (const TError& e) {
      QVERIFY2(e.Message().startsWith("TSysErrorLog.Init\r\n"), qPrintable(e.Message()));
    }
    // Loading stays true after the failed load; Add still keeps the entry in memory, two lines,
    // but nothing is saved and no failure is shown.
    QVERIFY(log.Loading());
    log.Add(Stamp(1) + "A.Click");
    QCOMPARE(log.Lines().size(), 2);
    QVERIFY(shown.isEmpty());
    // The directory is removed here because init only removes a file, and a directory left behind
    // would break the next test.
    QVERIFY(QDir(home.path()).rmdir("Errors.txt"));
  }
};

QTEST_GUILESS_MAIN(TestSysErrLog)
#include "tst_syserrlog.moc"
