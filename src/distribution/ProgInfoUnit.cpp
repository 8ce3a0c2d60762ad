/*
 * A fixed, always-on-top information dialog with the program name, the version and two clickable
 * labels. The constructor places the labels and wires their clicks. The texts that come from
 * elsewhere (version, home page, feedback address) are set on each show, and then the version and
 * mail labels are resized and centred. Clicking the maker label opens the home page and clicking
 * the mail label opens a mailto: link. A minimise request is undone on the next pass of the event
 * loop.
 */
#include "ProgInfoUnit.h"

#include "ClickLabel.h"
#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ProductAddresses.h"
#include "ScreenRect.h"
#include "Version.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

TContextName ContextName(const char* name) { return TContextName("TProgInfoWindow.", name); }

// Plain text, so an address is never read as markup; blue, underlined and with a pointing hand, so
// that it looks like a link.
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

  nameLabel_ = Named(new QLabel(QStringLiteral("Quillsweep"), this), "Label1");
  QFont nameFont = nameLabel_->font();
  nameFont.setBold(true);
  nameFont.setPixelSize(16);
  nameLabel_->setFont(nameFont);
  nameLabel_->setAlignment(Qt::AlignCenter);
  nameLabel_->setGeometry(0, 16, 313, 24);

  versionLabel_ = new QLabel(QStringLiteral("Version"), this);
  versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
  // Only the y here is final; CenterLabel sets x once the text is known.
  versionLabel_->move(0, 52);

  makerLabel_ = LinkLabel(this);
  makerLabel_->setObjectName(QStringLiteral("MakerLabel"));
  makerLabel_->setText(QStringLiteral("The Quillsweep Project"));
  makerLabel_->adjustSize();
  // Centred by arithmetic: with the dialog 313 wide and a label 150 wide, x = 156 - 75 = 81.
  makerLabel_->move(width() / 2 - makerLabel_->width() / 2, 92);

  label16_ = Named(new QLabel(QStringLiteral("Send questions/comments/bug reports to "), this), "Label16");
  label16_->adjustSize();
  label16_->move(width() / 2 - label16_->width() / 2, 140);

  mailToLabel_ = LinkLabel(this);
  mailToLabel_->setObjectName(QStringLiteral("MailToLabel"));
  mailToLabel_->move(0, 158);

  okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
  okButton_->setGeometry(119, 208, 75, 25);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(makerLabel_, &TClickLabel::Clicked, this, &TProgInfoWindow::MakerLabelClick);
  // The mail click is wrapped here with Mode::Boundary around a method that itself propagates,
  // while the maker click's method guards itself.
  connect(mailToLabel_, &TClickLabel::Clicked, this, [this] {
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
    // The restore goes through a zero-delay timer, so it runs after the state change has been
    // handled.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
      QTimer::singleShot(0, this, &QWidget::showNormal);
  });
}

void TProgInfoWindow::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    makerLabel_->setToolTip(HomePageAddress());
    versionLabel_->setText(QStringLiteral("Version ") + ProgramVersionText());
    mailToLabel_->setText(FeedbackAddress());
    // Centring must follow the setText calls, because it uses the sizes those calls produce.
    CenterLabel(versionLabel_);
    CenterLabel(mailToLabel_);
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
  // The label's text is the address, so the link is "mailto:" followed by whatever FeedbackAddress
  // returned at show time.
  Guard(ContextName("MailToLabelClick"), Mode::Propagate,
        [&] { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + mailToLabel_->text())); });
}
