#include "Application.h"
#include "Controls.h"
#include "CreateShortcutsUnits.h"
#include "DesktopEntry.h"
#include "ModalDriver.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// The Create Shortcuts dialog with HOME in a temporary directory.
class TestCreateShortcuts : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  TCreateShortcutsDialog* dialog = nullptr;
  QString errorShown;

  QString Desktop() const { return home->filePath("Desktop/Quillsweep.desktop"); }
  QString Menu() const { return home->filePath(".local/share/applications/Quillsweep.desktop"); }

  // Shows the dialog for `target`, sets the boxes and presses `button`;
  // an error box that follows is read and closed.
  int Run(const QString& target, bool desktop, bool menu, const char* button) {
    errorShown.clear();
    int result = -1;
    DrivingModals(
        [&](QWidget* modal) {
          if (modal == dialog) {
            Control<QCheckBox>(dialog, "CreateDesktopShortcutCheckBox")->setChecked(desktop);
            Control<QCheckBox>(dialog, "CreateStartMenuShortcutCheckbox")->setChecked(menu);
            Control<QPushButton>(dialog, button)->click();
          } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            errorShown = box->text();
            box->accept();
          }
        },
        [&] { result = dialog->ShowModal(target); });
    return result;
  }

private Q_SLOTS:
  void init() {
    home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(home->path()));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(home->filePath("Desktop")));
    dialog = new TCreateShortcutsDialog;
  }
  void cleanup() { delete dialog; }

  // Wide enough for window managers to show the caption whole beside an
  // icon and three title buttons (at 176 pixels it read "Crea…cuts"), with
  // the controls in the middle.
  void startsCheckedAndFitsItsCaption() {
    QVERIFY(Control<QCheckBox>(dialog, "CreateDesktopShortcutCheckBox")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, "CreateStartMenuShortcutCheckbox")->isChecked());
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    QVERIFY(dialog->width() >= QFontMetrics(title).horizontalAdvance(dialog->windowTitle()) + 90);
    QCOMPARE(dialog->height(), 97);
    const QPushButton* ok = Control<QPushButton>(dialog, "OKButton");
    const QPushButton* cancel = Control<QPushButton>(dialog, "CancelButton");
    QVERIFY(qAbs(ok->x() - (dialog->width() - cancel->geometry().right() - 1)) <= 1);
  }

  // Desktop first, then the menu folder, made with its parents.
  void okWritesTheCheckedEntries_data() {
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("menu");
    QTest::newRow("both") << true << true;
    QTest::newRow("desktop only") << true << false;
    QTest::newRow("menu only") << false << true;
    QTest::newRow("neither") << false << false;
  }
  void okWritesTheCheckedEntries() {
    QFETCH(bool, desktop);
    QFETCH(bool, menu);
    const QString target = "/opt/Quill sweep/Quillsweep.exe";
    QCOMPARE(Run(target, desktop, menu, "OKButton"), int(QDialog::Accepted));
    QCOMPARE(errorShown, QString());
    QCOMPARE(QFile::exists(Desktop()), desktop);
    QCOMPARE(QFile::exists(Menu()), menu);
    if (desktop)
      QCOMPARE(Contents(Desktop()), DesktopEntryText(target).toUtf8());
    if (menu)
      QCOMPARE(Contents(Menu()), DesktopEntryText(target).toUtf8());
  }

  void cancelWritesNothingAndBoxesAreKept() {
    QCOMPARE(Run("/q/Quillsweep.exe", false, true, "CancelButton"), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(Desktop()));
    QVERIFY(!QFile::exists(Menu()));
    QVERIFY(!Control<QCheckBox>(dialog, "CreateDesktopShortcutCheckBox")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, "CreateStartMenuShortcutCheckbox")->isChecked());
  }

  // A new user on a minimal system has no desktop folder yet: it is made,
  // as xdg-user-dirs would, with its parents.
  void missingDesktopIsMade() {
    QVERIFY(QDir(home->filePath("Desktop")).removeRecursively());
    QCOMPARE(Run("/q/Quillsweep.exe", true, true, "OKButton"), int(QDialog::Accepted));
    QCOMPARE(errorShown, QString());
    QCOMPARE(Contents(Desktop()), DesktopEntryText("/q/Quillsweep.exe").toUtf8());
    QCOMPARE(Contents(Menu()), DesktopEntryText("/q/Quillsweep.exe").toUtf8());
  }

  // A folder that cannot be made costs only its own entry: the other one is
  // still written, and the failure reaches the default error display after
  // the dialog closed with OK.
  void oneFailureKeepsTheOtherEntry_data() {
    QTest::addColumn<QString>("blocked");
    QTest::newRow("desktop") << "Desktop";
    QTest::newRow("menu") << ".local/share/applications";
  }
  void oneFailureKeepsTheOtherEntry() {
    QFETCH(QString, blocked);
    QVERIFY(QDir(home->filePath("Desktop")).removeRecursively());
    QVERIFY(QDir().mkpath(QFileInfo(home->filePath(blocked)).path()));
    SetContents(home->filePath(blocked), "a file in the way");
    QCOMPARE(Run("/q/Quillsweep.exe", true, true, "OKButton"), int(QDialog::Accepted));
    QVERIFY2(errorShown.startsWith("CreateShortcutsDialog.OKButtonClick"), qPrintable(errorShown));
    QVERIFY2(errorShown.contains("Unable to create directory " + home->filePath(blocked)), qPrintable(errorShown));
    QCOMPARE(QFile::exists(Desktop()), blocked != "Desktop");
    QCOMPARE(QFile::exists(Menu()), blocked == "Desktop");
  }
};

int main(int argc, char** argv) {
  TApplication app(argc, argv);  // errors that leave a handler end in its default display
  TestCreateShortcuts test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_createshortcuts.moc"
