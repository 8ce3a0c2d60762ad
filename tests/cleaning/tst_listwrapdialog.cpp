#include "Controls.h"
#include "ExceptionUnit.h"
#include "IniFile.h"
#include "ListWrapDialog.h"
#include "ScreenRect.h"
#include "SortedTokensUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The List Detected dialog on screen: the whole sample is shown, and Yes and
// No stay on the screen whatever the pane font.
class TestListWrapDialog : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QStringList reports;

  // Shows the dialog for a numbered list with the pane font at `points`;
  // `look` runs while it is on screen, then the dialog is answered No.
  void WhileShown(int points, const std::function<void(TListWrapDialog&)>& look) {
    const QStringList lines{"Things to do", "1. first item", "2. second item", "3. third item"};
    TTokens stream;
    stream.Parse(lines);
    const TListDetection detection = DetectList(lines);
    QVERIFY(detection.Detected);
    stream.MarkListBullets(detection.Pattern);
    stream.Concatenate();
    QFont pane(QStringLiteral("Courier New"), points);
    pane.setHintingPreference(QFont::PreferFullHinting);
    TIniFile settings(dir.filePath("Quillsweep.ini"));
    TListWrapDialog dialog;
    bool looked = false;
    QTimer::singleShot(0, this, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      look(dialog);
      looked = true;
      dialog.reject();
    });
    dialog.Ask(stream, detection, pane, settings);
    QVERIFY(looked);
  }

private Q_SLOTS:
  void init() {
    reports.clear();
    SetFinalReporter([this](const QString& r) { reports << r; });
  }
  void cleanup() { QVERIFY2(reports.isEmpty(), qPrintable(reports.join("\n"))); }

  // The label is as tall as the text it draws: the last line's ink, found
  // by drawing the same text in a label with room to spare, lies inside it.
  void sampleShowsItsLastLine_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("indent");
    QTest::newRow("8 pt, no indent") << 8 << 0;
    QTest::newRow("8 pt, indent 20") << 8 << 20;
    QTest::newRow("12 pt, indent 4") << 12 << 4;
    QTest::newRow("20 pt, indent 20") << 20 << 20;
  }
  void sampleShowsItsLastLine() {
    QFETCH(int, points);
    QFETCH(int, indent);
    WhileShown(points, [&](TListWrapDialog& dialog) {
      Control<QScrollBar>(&dialog, "ScrollBar1")->setValue(indent);
      const QLabel* sample = Control<QLabel>(&dialog, "SampleLabel");
      QLabel roomy;
      roomy.setFont(sample->font());
      roomy.setAlignment(sample->alignment());
      roomy.setText(sample->text());
      roomy.resize(sample->width(), sample->height() * 2 + 100);
      const QImage image = roomy.grab().toImage();
      int inkBottom = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128)
            inkBottom = y;
      QVERIFY(inkBottom > 0);
      QVERIFY2(inkBottom < sample->height(),
               qPrintable(QStringLiteral("ink down to %1, label %2 high").arg(inkBottom).arg(sample->height())));
      const QCheckBox* blankLine = Control<QCheckBox>(&dialog, "BlankLineBetweenListItemsCheckBox");
      QVERIFY(sample->geometry().bottom() < blankLine->geometry().top());
    });
  }

  // A form that would be taller than the screen gives up sample lines and
  // shows its bottom edge, Yes and No with it.
  void buttonsStayOnScreen_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("8 pt") << 8;
    QTest::newRow("28 pt") << 28;
    QTest::newRow("36 pt") << 36;
  }
  void buttonsStayOnScreen() {
    QFETCH(int, points);
    WhileShown(points, [&](TListWrapDialog& dialog) {
      const QRect screen = ScreenRect();
      for (const char* name : {"YesButton", "NoButton"}) {
        const QPushButton* button = Control<QPushButton>(&dialog, name);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(screen.contains(onScreen), qPrintable(button->text()));
      }
      // The whole form fits: a window manager may keep its title bar from
      // going above the screen.
      QVERIFY(screen.contains(dialog.frameGeometry()));
      // Moving the scroll bar lays the form out again under the same rule.
      auto* indent = Control<QScrollBar>(&dialog, "ScrollBar1");
      indent->setValue(indent->value() == 0 ? 20 : 0);
      const QPushButton* no = Control<QPushButton>(&dialog, "NoButton");
      QVERIFY(screen.contains(QRect(no->mapToGlobal(QPoint(0, 0)), no->size())));
    });
  }
};

QTEST_MAIN(TestListWrapDialog)
#include "tst_listwrapdialog.moc"
