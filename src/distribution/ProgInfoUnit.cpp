#include "ProgInfoUnit.h"

#include "ClickLabel.h"
#include "ExceptionUnit.h"
#include "ProductAddresses.h"
#include "ScreenRect.h"
#include "Version.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

TContextName ContextName(const char* name) { return TContextName("TProgInfoWindow.", name); }

TClickLabel* LinkLabel(QWidget* parent) {
  auto* label = new TClickLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

}  // namespace

TProgInfoWindow::TProgInfoWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProgInfoWindow"));
  setWindowTitle(QStringLiteral("Program Info"));
  // A fixed dialog: a title and a close button only. Without
  // CustomizeWindowHint some platforms add minimise and maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setFixedSize(313, 249);

  Label1 = new QLabel(QStringLiteral("Quillsweep"), this);
  QFont nameFont = Label1->font();
  nameFont.setBold(true);
  nameFont.setPixelSize(16);
  Label1->setFont(nameFont);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(0, 16, 313, 24);

  VersionLabel = new QLabel(QStringLiteral("Version"), this);
  VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  VersionLabel->move(0, 52);

  MakerLabel = LinkLabel(this);
  MakerLabel->setObjectName(QStringLiteral("MakerLabel"));
  MakerLabel->setText(QStringLiteral("The Quillsweep Project"));
  MakerLabel->adjustSize();
  MakerLabel->move(width() / 2 - MakerLabel->width() / 2, 92);

  Label16 = new QLabel(QStringLiteral("Send questions/comments/bug reports to "), this);
  Label16->adjustSize();
  Label16->move(width() / 2 - Label16->width() / 2, 140);

  MailToLabel = LinkLabel(this);
  MailToLabel->setObjectName(QStringLiteral("MailToLabel"));
  MailToLabel->move(0, 158);

  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setGeometry(119, 208, 75, 25);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(MakerLabel, &TClickLabel::Clicked, this, &TProgInfoWindow::MakerLabelClick);
  connect(MailToLabel, &TClickLabel::Clicked, this, [this] {
    Guard(ContextName("MailToLabelClick"), Mode::Boundary, [&] { MailToLabelClick(); });
  });
}

void TProgInfoWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Some window managers offer to minimise every dialog, whatever it asks
// for, and take the editor this one blocks down with it: it comes back.
void TProgInfoWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  Guard(ContextName("FormStateChange"), Mode::Final, [&] {
    if (event->type() == QEvent::WindowStateChange && isMinimized())
      QTimer::singleShot(0, this, &QWidget::showNormal);
  });
}

void TProgInfoWindow::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    MakerLabel->setToolTip(HomePageAddress());
    VersionLabel->setText(QStringLiteral("Version ") + ProgramVersionText());
    MailToLabel->setText(FeedbackAddress());
    CenterLabel(VersionLabel);
    CenterLabel(MailToLabel);
  });
}

// Labels size themselves to their text, so each text change needs this.
void TProgInfoWindow::CenterLabel(QLabel* label) {
  Guard(ContextName("CenterLabel"), Mode::Propagate, [&] {
    label->adjustSize();
    label->move(width() / 2 - label->width() / 2, label->y());
  });
}

void TProgInfoWindow::MakerLabelClick() {
  Guard(ContextName("MakerLabelClick"), Mode::Final,
        [&] { QDesktopServices::openUrl(QUrl(HomePageAddress())); });
}

void TProgInfoWindow::MailToLabelClick() {
  Guard(ContextName("MailToLabelClick"), Mode::Propagate,
        [&] { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + MailToLabel->text())); });
}
