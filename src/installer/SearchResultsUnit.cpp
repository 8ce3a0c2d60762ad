/*
 * Searches the drives checked in Select Drives once the dialog has shown, and lists each copy
 * found. showEvent starts the single-shot timer, so the dialog paints before Timer1Timer runs the
 * whole search and fills the list through TSearchEvents callbacks. Each line is built by
 * ResultLine. ListBox1Click and OkButtonClick cut the path back out after DateColumn characters,
 * and OK accepts.
 */
#include "SearchResultsUnit.h"

#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ProgramSearch.h"
#include "ScreenRect.h"
#include "SelectDrivesUnit.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

TContextName ContextName(const char* name) { return TContextName("SearchResultsDialog.", name); }

constexpr int DateColumn = 10;  // the path starts at or after the 11th character

// E.g. 0 gives the "not found" line, 1 the singular, 3 "3 copies of Quillsweep.exe found".
QString StatusText(int found) {
  if (found == 0)
    return QStringLiteral("Quillsweep.exe not found on the selected drive(s)");
  if (found == 1)
    return QStringLiteral("1 copy of Quillsweep.exe found");
  return QString::number(found) + QStringLiteral(" copies of Quillsweep.exe found");
}

}  // namespace

TSearchResultsDialog::TSearchResultsDialog(TSelectDrivesDialog* selectDrives, QWidget* parent)
    : QDialog(parent), selectDrives_(selectDrives) {
  setObjectName(QStringLiteral("SearchResultsDialog"));
  setWindowTitle(QStringLiteral("Searching"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(520, 171);
  statusLabel_ = Named(new QLabel(this), "Label1");
  statusLabel_->setGeometry(8, 8, 504, 15);
  // Plain text, so a directory name containing markup shows as it is.
  statusLabel_->setTextFormat(Qt::PlainText);
  results_ = Named(new QListWidget(this), "ListBox1");
  results_->setGeometry(8, 26, 504, 113);
  okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
  okButton_->setGeometry(179, 143, 75, 25);
  okButton_->setDefault(true);
  cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
  cancelButton_->setGeometry(266, 143, 75, 25);
  timer1_ = Named(new QTimer(this), "Timer1");
  timer1_->setInterval(60);
  // Single shot: one search per show.
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &TSearchResultsDialog::Timer1Timer);
  connect(results_, &QListWidget::itemClicked, this, &TSearchResultsDialog::ListBox1Click);
  connect(okButton_, &QPushButton::clicked, this, &TSearchResultsDialog::OkButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TSearchResultsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    // move sets WA_Moved, so the dialog is centred only until it has been moved once; later shows
    // keep its place.
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    // The search waits for the timer so that the dialog is drawn first.
    timer1_->start();
  });
}

QString TSearchResultsDialog::ResultLine(const QDateTime& date, const QString& path) const {
  return Guard(ContextName("ResultLine"), Mode::Propagate, [&] {
    const QFontMetrics metrics(results_->font());
    // Spaces can be narrower than digits in the dialog's proportional font. Spaces are added until
    // the prefix is at least as wide as the twelve-character pattern, so the paths line up.
    const int width = metrics.horizontalAdvance(QStringLiteral("9999-99-99  "));
    QString line = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ");
    while (metrics.horizontalAdvance(line) < width)
      line += u' ';
    return line + path;
  });
}

// The whole search runs in this one event; only the status line repaints.
void TSearchResultsDialog::Timer1Timer() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    // clear drops the results of an earlier show.
    timer1_->stop();
    results_->clear();
    const TSearchEvents events{[this](const QString& dir) {
                                 statusLabel_->setText(dir);
                                 // repaint, not update: the event loop does not run until the
                                 // search ends, so only an immediate repaint shows the directory.
                                 statusLabel_->repaint();
                               },
                               [this](const QString& path, const QDateTime& date) {
                                 results_->addItem(ResultLine(date, path));
                               }};
    // The checked drives are searched one after another, in list order.
    for (const QString& drive : selectDrives_->CheckedDrives())
      Search(drive, events);
    statusLabel_->setText(StatusText(results_->count()));
    // The first result is selected so that OK has a current item. With no results, OK is disabled.
    if (results_->count() > 0)
      results_->setCurrentRow(0);
    okButton_->setEnabled(results_->count() > 0);
  });
}

void TSearchResultsDialog::ListBox1Click() {
  Guard(ContextName("ListBox1Click"), Mode::Final, [&] {
    if (QListWidgetItem* item = results_->currentItem())
      chosenPath_ = item->text().mid(DateColumn);
  });
}

void TSearchResultsDialog::OkButtonClick() {
  Guard(ContextName("OkButtonClick"), Mode::Final, [&] {
    if (QListWidgetItem* item = results_->currentItem()) {
      // E.g. "2021-03-04   /opt/Quillsweep.exe": mid(10) gives "   /opt/...", and the loop skips
      // to the "/".
      const QString rest = item->text().mid(DateColumn);
      qsizetype start = 0;
      while (start < rest.size() && rest[start] == u' ')
        ++start;
      chosenPath_ = rest.mid(start);
    }
    // Accepts even with no current item, leaving chosenPath_ as it was.
    accept();
  });
}
