#include "PleaseWaitUnit.h"

#include "ExceptionUnit.h"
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
  setAttribute(Qt::WA_ShowWithoutActivating);
  Label1 = new QLabel(this);
  QFont bold = Label1->font();
  bold.setBold(true);
  bold.setPixelSize(13);
  Label1->setFont(bold);
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(Border, Border);
}

void TPleaseWaitDialog::ShowWaitMessage(const QString& text) {
  Guard(ContextName("ShowWaitMessage"), Mode::Propagate, [&] {
    Label1->setText(text);
    Label1->adjustSize();
    const QSize size(qMax(MinWidth, Label1->width() + 2 * Border), Label1->height() + 2 * Border);
    setFixedSize(size);
    Label1->move((size.width() - Label1->width()) / 2, Border);
    move(CentredOn(ScreenRect(), frameGeometry().size().expandedTo(size)));
    show();
    // Map and paint it now: the caller keeps the event loop busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
  });
}
