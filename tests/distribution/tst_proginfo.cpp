#include "ClickLabel.h"
#include "Controls.h"
#include "ProgInfoUnit.h"
#include "UrlRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestProgInfo : public QObject {
  Q_OBJECT

  static int CentreOf(const QWidget* w) { return w->x() + w->width() / 2; }

private Q_SLOTS:
  // Texts are set at each showing, replacing the form's own, and the
  // version and the address stand centred.
  void textsAndCentring() {
    TProgInfoWindow window;
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window.windowTitle(), QStringLiteral("Program Info"));
    for (int showing = 0; showing < 2; ++showing) {
      QTimer::singleShot(0, &window, [&] { Control<QPushButton>(&window, "OkButton")->click(); });
      QCOMPARE(window.exec(), int(QDialog::Accepted));
      QCOMPARE(window.size(), QSize(313, 249));
      const QLabel* name = Control<QLabel>(&window, "Label1");
      const QLabel* version = Control<QLabel>(&window, "VersionLabel");
      const TClickLabel* mailTo = Control<TClickLabel>(&window, "MailToLabel");
      QCOMPARE(name->text(), QStringLiteral("Quillsweep"));
      QVERIFY(name->font().bold());
      QCOMPARE(name->font().pixelSize(), 16);
      QCOMPARE(version->text(), QStringLiteral("Version 2.06"));
      QCOMPARE(Control<QLabel>(&window, "Label16")->text(), QStringLiteral("Send questions/comments/bug reports to "));
      QCOMPARE(mailTo->text(), QStringLiteral("feedback@quillsweep.example.org"));
      QCOMPARE(Control<TClickLabel>(&window, "MakerLabel")->toolTip(),
               QStringLiteral("https://quillsweep.example.org/"));
      for (const QWidget* label : {static_cast<const QWidget*>(version), static_cast<const QWidget*>(mailTo)})
        QVERIFY2(qAbs(CentreOf(label) - 313 / 2) <= 1, qPrintable(label->objectName()));
      QCOMPARE(version->width(), version->sizeHint().width());
    }
  }

  // A fixed dialog: a title and a close button, nothing to minimise or
  // maximise. A window manager that minimises it anyway (and the editor it
  // blocks with it) gets it back at once.
  void fixedDialog() {
    TProgInfoWindow window;
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    bool minimised = true;
    QTimer::singleShot(0, &window, [&] {
      window.setWindowState(Qt::WindowMinimized);
      QTest::qWait(50);
      minimised = window.isMinimized();
      window.accept();
    });
    window.exec();
    QVERIFY(!minimised);
  }

  // The links hand the desktop the web page and "mailto:" + the address,
  // with no space between them.
  void linksOpen() {
    TUrlRecorder recorder({QStringLiteral("https"), QStringLiteral("mailto")});
    TProgInfoWindow window;
    QTimer::singleShot(0, &window, [&] {
      QTest::mouseClick(Control<TClickLabel>(&window, "MailToLabel"), Qt::LeftButton);
      QTest::mouseClick(Control<TClickLabel>(&window, "MakerLabel"), Qt::LeftButton);
      window.accept();
    });
    window.exec();
    QCOMPARE(recorder.Opened.size(), 2);
    QCOMPARE(recorder.Opened[0].toString(), QStringLiteral("mailto:feedback@quillsweep.example.org"));
    QCOMPARE(recorder.Opened[1].toString(), QStringLiteral("https://quillsweep.example.org/"));
  }
};

QTEST_MAIN(TestProgInfo)
#include "tst_proginfo.moc"
