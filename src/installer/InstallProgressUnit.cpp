/*
 * Builds the Extracting Files window from two label-and-gauge pairs and keeps it on the form
 * cascade while it is shown: showEvent pushes it, and closeEvent pops it only when it is on top.
 * Show resets the pairs, centres the window and waits until the display has exposed it; the two
 * update methods each set one label and one 0 to 100 bar, then repaint.
 */
#include "InstallProgressUnit.h"

#include "Cascade.h"
#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ScreenRect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QWindow>
#include <QLabel>
#include <QProgressBar>

namespace {

TContextName ContextName(const char* name) { return TContextName("TInstallProgressWindow.", name); }

// Both gauges run from 0 to 100 and sit 353 pixels wide at x 8; only top differs between them.
QProgressBar* MakeGauge(QWidget* parent, int top) {
  auto* gauge = new QProgressBar(parent);
  gauge->setGeometry(8, top, 353, 25);
  gauge->setRange(0, 100);
  gauge->setAlignment(Qt::AlignCenter);
  return gauge;
}

QLabel* MakeLabel(QWidget* parent, int top) {
  auto* label = new QLabel(parent);
  label->setGeometry(8, top, 353, 15);
  // Plain text, since the labels show file paths and entry names.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TInstallProgressWindow::TInstallProgressWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InstallProgressWindow"));
  setWindowTitle(QStringLiteral("Extracting Files"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(372, 113);
  archiveLabel_ = Named(MakeLabel(this, 8), "Label1");
  archiveGauge_ = Named(MakeGauge(this, 24), "Gauge1");
  itemLabel_ = Named(MakeLabel(this, 64), "Label2");
  itemGauge_ = Named(MakeGauge(this, 80), "Gauge2");
}

void TInstallProgressWindow::Show() {
  Guard(ContextName("Show"), Mode::Propagate, [&] {
    archiveGauge_->setValue(0);
    itemGauge_->setValue(0);
    archiveLabel_->clear();
    itemLabel_->clear();
    move(CentredOn(ScreenRect(), frameGeometry().size()));
    show();
    // Repaints draw only on a window the display has exposed; extraction
    // holds the thread from now on, so wait for that here (briefly).
    QElapsedTimer waited;
    waited.start();
    // Waits at most 2000 ms, handling events in slices of up to 20 ms with user input left queued,
    // so no click acts during the wait.
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  });
}

void TInstallProgressWindow::UpdateGauge1(const QString& text, int value) {
  Guard(ContextName("UpdateGauge1"), Mode::Propagate, [&] {
    archiveLabel_->setText(text);
    archiveGauge_->setValue(value);
    // repaint draws before returning, whereas update would wait for an event loop that extraction
    // does not run.
    repaint();
  });
}

void TInstallProgressWindow::UpdateGauge2(const QString& text, int value) {
  Guard(ContextName("UpdateGauge2"), Mode::Propagate, [&] {
    itemLabel_->setText(text);
    itemGauge_->setValue(value);
    repaint();
  });
}

void TInstallProgressWindow::showEvent(QShowEvent* event) {
  // Pushed onto the cascade only after the base class has shown the window.
  QDialog::showEvent(event);
  FormShow();
}

void TInstallProgressWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  FormClose();
}

void TInstallProgressWindow::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] { FormCascade().Push(this); });
}

// A second close (the flow's, after the user's) finds itself off the stack
// and leaves the dialogs above alone.
void TInstallProgressWindow::FormClose() {
  Guard(ContextName("FormClose"), Mode::Final, [&] {
    if (FormCascade().Top() == this)
      FormCascade().Pop();
  });
}
