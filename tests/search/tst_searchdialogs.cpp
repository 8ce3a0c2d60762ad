/*
 * Tests the find, replace and confirm-replace dialogs on their own, each test under a new home
 * whose settings file and history files the dialogs read and write. WhenShown queues an action
 * that runs inside the modal loop that Execute or ShowModal starts. The action checks what the
 * dialog shows, sets its controls and ends it with a button, the close box or reject. Once Execute
 * returns, the test reads the settings keys and history files to see what was kept. Every error
 * report the dialogs make lands in reports, which is handed to FreshHome.
 */
#include "Cascade.h"
#include "ConfirmTextReplaceUnit.h"
#include "Controls.h"
#include "ExceptionUnit.h"
#include "FindTextUnit.h"
#include "IniFile.h"
#include "RadioGroup.h"
#include "ReplaceTextUnit.h"
#include "SearchHistory.h"
#include "StrFcns.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The three dialogs on their own: captions and sizes, state kept in the
// settings file and the history files, and the chain flags.
class TestSearchDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<TIniFile> ini;
  QStringList reports;

  // Acts on the dialog once its modal loop runs.
  static void WhenShown(QDialog* dialog, std::function<void()> act) {
    // A zero-delay timer fires only once an event loop runs, which here is the dialog's own modal
    // loop; with the dialog as context, the action is dropped if the dialog goes first.
    QTimer::singleShot(0, dialog, [dialog, act] {
      QVERIFY(dialog->isVisible());
      act();
    });
  }
  QString Home(const QString& name) const { return home->filePath(name); }
  // The "<missing>" default tells an absent key apart from one stored empty.
  QString Key(const QString& section, const QString& key) { return ini->ReadString(section, key, "<missing>"); }

  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
      items << box->itemText(i);
    return items;
  }

  // Every control lies inside the client area, and inside its group.
  static void CheckFits(const QWidget* dialog) {
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
      // Only direct children of the dialog and of group boxes are checked against their parent's
      // rectangle; deeper widgets are not.
      if (w->parentWidget() == dialog || qobject_cast<QGroupBox*>(w->parentWidget()))
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
  }

private Q_SLOTS:
  void init() {
    // Each test starts from a new home, so no settings or history carry over from the test before.
    home = FreshHome(reports);
    ini = std::make_unique<TIniFile>(Home("Quillsweep.ini"));
  }

  void captionsAndSizes() {
    TFindTextDialog find;
    QCOMPARE(find.windowTitle(), QStringLiteral("Find Text"));
    QCOMPARE(find.size(), QSize(330, 149));
    QCOMPARE(Control<QLabel>(&find, "Label1")->text(), QStringLiteral("Find Text"));
    QCOMPARE(Control<QGroupBox>(&find, "GroupBox1")->title(), QStringLiteral("Options"));
    QCOMPARE(Control<QCheckBox>(&find, "CaseSensitiveCheckBox")->text(), QStringLiteral("Case sensitive"));
    QCOMPARE(Control<QCheckBox>(&find, "WholeWordsCheckBox")->text(), QStringLiteral("Whole words only"));
    QCOMPARE(Control<TRadioGroup>(&find, "Direction")->title(), QStringLiteral("Direction"));
    QCOMPARE(Control<TRadioGroup>(&find, "Origin")->title(), QStringLiteral("Origin"));
    const auto captions = [](const QWidget* group) {
      QStringList texts;
      for (const QRadioButton* b : group->findChildren<QRadioButton*>())
        texts << b->text();
      return texts;
    };
    QCOMPARE(captions(Control<TRadioGroup>(&find, "Direction")), QStringList({"Up", "Down"}));
    QCOMPARE(captions(Control<TRadioGroup>(&find, "Origin")), QStringList({"From cursor", "Entire scope"}));
    QCOMPARE(Control<QPushButton>(&find, "OkButton")->text(), QStringLiteral("OK"));
    QCOMPARE(Control<QPushButton>(&find, "CancelButton")->text(), QStringLiteral("Cancel"));
    CheckFits(&find);

    TReplaceTextDialog replace;
    QCOMPARE(replace.windowTitle(), QStringLiteral("Replace Text"));
    QCOMPARE(replace.size(), QSize(331, 198));
    QCOMPARE(Control<QLabel>(&replace, "Label1")->text(), QStringLiteral("Text to find"));
    QCOMPARE(Control<QLabel>(&replace, "Label2")->text(), QStringLiteral("Replace with"));
    QCOMPARE(Control<QCheckBox>(&replace, "PromptCheckBox")->text(), QStringLiteral("Prompt on replace"));
    QCOMPARE(Control<QCheckBox>(&replace, "PromptCheckBox")->parentWidget(), Control<QGroupBox>(&replace, "GroupBox1"));
    QCOMPARE(Control<QPushButton>(&replace, "ReplaceAllButton")->text(), QStringLiteral("Replace All"));
    QCOMPARE(Control<QPushButton>(&replace, "Cancel")->text(), QStringLiteral("Cancel"));
    CheckFits(&replace);

    TConfirmTextReplaceDialog confirm(replace);
    // Constructing the confirm dialog with the replace dialog makes the replace dialog return it
    // as its confirm dialog.
    QCOMPARE(replace.ConfirmDialog(), &confirm);
    QCOMPARE(confirm.windowTitle(), QStringLiteral("Confirm Text Replacement"));
    QCOMPARE(confirm.size(), QSize(266, 66));
    QCOMPARE(Control<QLabel>(&confirm, "Label1")->text(), QStringLiteral("Replace the highlighted instance ?"));
    const QList<QPushButton*> row{
        Control<QPushButton>(&confirm, "AllButton"), Control<QPushButton>(&confirm, "YesButton"),
        Control<QPushButton>(&confirm, "NoButton"), Control<QPushButton>(&confirm, "CancelButton")};
    QStringList buttons;
    for (const QPushButton* b : row)
      buttons << b->text();
    QCOMPARE(buttons, QStringList({"&All", "&Yes", "&No", "&Cancel"}));
    // The buttons must also stand from left to right in the order All, Yes, No, Cancel.
    QVERIFY(row[0]->x() < row[1]->x() && row[1]->x() < row[2]->x() && row[2]->x() < row[3]->x());
    QVERIFY(confirm.windowFlags() & Qt::WindowStaysOnTopHint);
    CheckFits(&confirm);
  }

  void findStateLoadsOnShowAndSavesOnOk() {
    SaveHistory(Home("FindTextDialog.txt"), {"one", "two"});
    ini->WriteString("FindTextDialog", "SearchStr", "two");
    ini->WriteBool("FindTextDialog", "CaseSensitive", true);
    // SearchDown is stored as false, so showing it proves the stored value wins over the default
    // of searching down.
    ini->WriteBool("FindTextDialog", "SearchDown", false);
    TFindTextDialog find;
    WhenShown(&find, [&] {
      QCOMPARE(Items(Control<QComboBox>(&find, "ComboBox1")), QStringList({"one", "two"}));
      QCOMPARE(find.GetSearchStr(), QStringLiteral("two"));  // the stored text, not the first entry
      QVERIFY(find.GetCaseSensitive() && !find.GetWholeWordsOnly() && !find.GetSearchDown() &&
              find.GetSearchFromCursor());
      // While it is shown, the dialog is the top of the form cascade, and after Execute the
      // cascade is empty again.
      QCOMPARE(FormCascade().Top(), &find);
      find.SetSearchStr("three");
      find.SetWholeWordsOnly(true);
      find.SetSearchFromCursor(false);
      QTest::mouseClick(Control<QPushButton>(&find, "OkButton"), Qt::LeftButton);
    });
    QVERIFY(find.Execute(*ini));
    QCOMPARE(FormCascade().Top(), nullptr);
    // OK puts the new text at the front of the history, ahead of the older entries.
    QCOMPARE(LoadHistory(Home("FindTextDialog.txt")), QStringList({"three", "one", "two"}));
    QCOMPARE(Key("FindTextDialog", "SearchStr"), QStringLiteral("three"));
    // Booleans are stored as "1" and "0".
    QCOMPARE(Key("FindTextDialog", "CaseSensitive"), QStringLiteral("1"));
    QCOMPARE(Key("FindTextDialog", "WholeWords"), QStringLiteral("1"));
    QCOMPARE(Key("FindTextDialog", "SearchFromCursor"), QStringLiteral("0"));
    QCOMPARE(Key("FindTextDialog", "SearchDown"), QStringLiteral("0"));
    QVERIFY(reports.isEmpty());
  }

  // Cancel and the close box keep the options and the typed text for the
  // next opening, but the history does not gain the text.
  void cancelSavesStateButNotHistory_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }
  void cancelSavesStateButNotHistory() {
    QFETCH(bool, closeBox);
    TFindTextDialog find;
    WhenShown(&find, [&] {
      // No settings are stored yet, so the dialog opens with its defaults.
      QCOMPARE(find.GetSearchStr(), QString());  // defaults of a first start
      QVERIFY(find.GetSearchDown() && find.GetSearchFromCursor() && !find.GetCaseSensitive());
      find.SetSearchStr("typed");
      if (closeBox)
        find.close();
      else
        QTest::mouseClick(Control<QPushButton>(&find, "CancelButton"), Qt::LeftButton);
    });
    QVERIFY(!find.Execute(*ini));
    QCOMPARE(Key("FindTextDialog", "SearchStr"), QStringLiteral("typed"));
    QCOMPARE(LoadHistory(Home("FindTextDialog.txt")), QStringList());
    // A second opening shows the text kept by the cancelled one, and reject then ends it.
    WhenShown(&find, [&] {
      QCOMPARE(find.GetSearchStr(), QStringLiteral("typed"));
      find.reject();
    });
    find.Execute(*ini);
  }

  void replaceOkAddsBothHistoriesReplaceAllNeither() {
    TReplaceTextDialog replace;
    WhenShown(&replace, [&] {
      replace.SetSearchStr("cat");
      replace.SetReplaceStr("dog");
      replace.SetPromptOnReplace(true);
      QTest::mouseClick(Control<QPushButton>(&replace, "OkButton"), Qt::LeftButton);
    });
    QVERIFY(replace.Execute(*ini));
    // OK leaves ReplaceAll false; only the Replace All button sets it.
    QVERIFY(!replace.ReplaceAll);
    QCOMPARE(LoadHistory(Home("ReplaceTextDialog-SearchStrs.txt")), QStringList({"cat"}));
    QCOMPARE(LoadHistory(Home("ReplaceTextDialog-ReplaceStrs.txt")), QStringList({"dog"}));
    QCOMPARE(Key("ReplaceTextDialog", "ReplaceStr"), QStringLiteral("dog"));
    QCOMPARE(Key("ReplaceTextDialog", "PromptOnReplace"), QStringLiteral("1"));

    WhenShown(&replace, [&] {
      QCOMPARE(replace.GetReplaceStr(), QStringLiteral("dog"));
      QVERIFY(replace.GetPromptOnReplace());
      replace.SetSearchStr("bird");
      replace.SetReplaceStr("fish");
      QTest::mouseClick(Control<QPushButton>(&replace, "ReplaceAllButton"), Qt::LeftButton);
    });
    QVERIFY(replace.Execute(*ini));
    QVERIFY(replace.ReplaceAll);
    // Replace All adds to neither history, although its search and replace texts are still stored
    // in the settings file.
    QCOMPARE(LoadHistory(Home("ReplaceTextDialog-SearchStrs.txt")), QStringList({"cat"}));
    QCOMPARE(LoadHistory(Home("ReplaceTextDialog-ReplaceStrs.txt")), QStringList({"dog"}));
    QCOMPARE(Key("ReplaceTextDialog", "SearchStr"), QStringLiteral("bird"));
    QCOMPARE(Key("ReplaceTextDialog", "ReplaceStr"), QStringLiteral("fish"));
  }

  // A history file that cannot be read or written is reported, and the
  // dialog still opens and closes with its result.
  void unwritableHistoryIsReported() {
    // A folder with the history file's name makes both reading and writing that file fail.
    QVERIFY(QDir(home->path()).mkdir("FindTextDialog.txt"));
    TFindTextDialog find;
    WhenShown(&find, [&] {
      find.SetSearchStr("x");
      QTest::mouseClick(Control<QPushButton>(&find, "OkButton"), Qt::LeftButton);
    });
    QVERIFY(find.Execute(*ini));
    // The failed read is reported while the dialog is showing and the failed write when it closes;
    // each report begins with the dialog and handler name, then CR LF.
    QCOMPARE(reports.size(), 2);
    QVERIFY(reports[0].startsWith("FindTextDialog.FormShow\r\n"));
    QVERIFY(reports[0].contains("Unable to read "));
    QVERIFY(reports[1].startsWith("FindTextDialog.FormClose\r\n"));
    QVERIFY(reports[1].contains("Unable to write to "));
    QVERIFY(!find.isVisible());
    QCOMPARE(FormCascade().Top(), nullptr);
  }

  void pastedLineBreaksEndTheText() {
    TReplaceTextDialog replace;
    replace.SetSearchStr("first\r\nsecond");
    replace.SetReplaceStr("one\ntwo");
    // Both CR LF and a bare LF end the text at the first line.
    QCOMPARE(replace.GetSearchStr(), QStringLiteral("first"));
    QCOMPARE(replace.GetReplaceStr(), QStringLiteral("one"));
  }

  void confirmButtonsSetTheFlags_data() {
    QTest::addColumn<QString>("button");  // object name, or "close" for the close box
    QTest::addColumn<bool>("replaceAllBefore");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("replaceAll");
    QTest::addColumn<bool>("allConfirmed");
    QTest::newRow("All after OK turns it into a chain")
        << "AllButton" << false << int(QMessageBox::Yes) << true << false;
    QTest::newRow("All in a chain confirms the rest")
        << "AllButton" << true << int(QMessageBox::Yes) << true << true;
    QTest::newRow("Yes") << "YesButton" << true << int(QMessageBox::Yes) << true << false;
    QTest::newRow("No keeps the chain going") << "NoButton" << true << int(QMessageBox::No) << true << false;
    QTest::newRow("Cancel ends the chain") << "CancelButton" << true << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("the close box ends the chain") << "close" << true << int(QMessageBox::Cancel) << false << false;
  }
  void confirmButtonsSetTheFlags() {
    QFETCH(QString, button);
    QFETCH(bool, replaceAllBefore);
    QFETCH(int, result);
    QFETCH(bool, replaceAll);
    QFETCH(bool, allConfirmed);
    TReplaceTextDialog replace;
    TConfirmTextReplaceDialog confirm(replace);
    // Presetting ReplaceAll tells the confirm dialog whether it opens inside a replace chain or
    // after a plain OK.
    replace.ReplaceAll = replaceAllBefore;
    WhenShown(&confirm, [&] {
      QCOMPARE(confirm.pos(), QPoint(120, 80));
      if (button == "close")
        confirm.close();
      else
        QTest::mouseClick(confirm.findChild<QPushButton*>(button), Qt::LeftButton);
    });
    // ShowModal places the dialog at the given point and returns a QMessageBox button value;
    // Cancel and the close box both give Cancel and end the chain.
    QCOMPARE(int(confirm.ShowModal(120, 80)), result);
    QCOMPARE(replace.ReplaceAll, replaceAll);
    QCOMPARE(replace.AllConfirmed, allConfirmed);
  }
};

QTEST_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
