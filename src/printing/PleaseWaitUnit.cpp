/*
 * Builds a dialog holding one bold plain-text label. For each message it sizes the label to the
 * text, fits the window around it with a 16-pixel border, centres it on the screen, then shows and
 * paints it at once.
 */
#include "PleaseWaitUnit.h"

#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ScreenRect.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

TContextName ContextName(const char* name) { return TContextName("PleaseWaitDialog.", name); }

constexpr int Border = 16;
constexpr int MinWidth = 150;

}  // namespace

TPleaseWaitDialog::TPleaseWaitDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PleaseWaitDialog"));
  setWindowTitle(QStringLiteral("Please Wait..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus);
  // Shown without activation, so the window under it keeps the focus.
  setAttribute(Qt::WA_ShowWithoutActivating);
  label1_ = Named(new QLabel(this), "Label1");
  QFont bold = label1_->font();
  bold.setBold(true);
  bold.setPixelSize(13);
  label1_->setFont(bold);
  label1_->setTextFormat(Qt::PlainText);
  label1_->move(Border, Border);
}

void TPleaseWaitDialog::ShowWaitMessage(const QString& text) {
  Guard(ContextName("ShowWaitMessage"), Mode::Propagate, [&] {
    label1_->setText(text);
    label1_->adjustSize();
    // At least MinWidth wide: a 100-pixel label gives max(150, 132) = 150, a 200-pixel one gives
    // 232.
    const QSize size(qMax(MinWidth, label1_->width() + 2 * Border), label1_->height() + 2 * Border);
    setFixedSize(size);
    label1_->move((size.width() - label1_->width()) / 2, Border);
    move(CentredOn(ScreenRect(), frameGeometry().size().expandedTo(size)));
    show();
    // Map and paint it now: the caller keeps the event loop busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
  });
}
