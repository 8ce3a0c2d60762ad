/*
 * Lists the search roots with check boxes and, on OK, runs the Searching dialog modally over the
 * checked ones, which Searching reads back through CheckedDrives. FormShow rebuilds the list on
 * every show, so checks from an earlier show are lost. The dialog closes as Accepted only when
 * Searching did, and SetSearchResultsDialog must be called before OK is clicked.
 */
#include "SelectDrivesUnit.h"

#include "ExceptionUnit.h"
#include "NamedControl.h"
#include "ProgramSearch.h"
#include "ScreenRect.h"
#include "SearchResultsUnit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

TContextName ContextName(const char* name) { return TContextName("SelectDrivesDialog.", name); }

}  // namespace

TSelectDrivesDialog::TSelectDrivesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectDrivesDialog"));
  setWindowTitle(QStringLiteral("Select Drives"));
  resize(186, 175);
  // At the minimum size of 170 by 120, the buttons span x 5 to 165 and the list keeps 51 pixels of
  // height.
  setMinimumSize(170, 120);
  label1_ = Named(new QLabel(QStringLiteral("Select drives to search"), this), "Label1");
  label1_->setWordWrap(true);
  drives_ = Named(new QListWidget(this), "ListBox");
  okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  okButton_->setDefault(true);
  cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
  connect(okButton_, &QPushButton::clicked, this, &TSelectDrivesDialog::OKButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// The list takes what the label and the buttons leave.
void TSelectDrivesDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  label1_->setGeometry(8, 8, width() - 16, 17);
  // 28 pixels above for the label, and 41 below for the buttons: 25 high, 8 from the bottom, 8
  // above them.
  drives_->setGeometry(8, 28, width() - 16, height() - 28 - 41);
  // The two buttons sit 10 pixels apart, centred: one ends at width/2 - 5 and the other starts at
  // width/2 + 5.
  okButton_->setGeometry(width() / 2 - 80, height() - 33, 75, 25);
  cancelButton_->setGeometry(width() / 2 + 5, height() - 33, 75, 25);
}

void TSelectDrivesDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSelectDrivesDialog::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    // Rebuilt on each show, so mounts added since the last show appear.
    drives_->clear();
    for (const QString& root : SearchRoots()) {
      auto* item = new QListWidgetItem(root, drives_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Only the first root, the file-system root, starts checked: count is 1 right after the
      // first item is added.
      item->setCheckState(drives_->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
  });
}

QStringList TSelectDrivesDialog::CheckedDrives() const {
  return Guard(ContextName("CheckedDrives"), Mode::Propagate, [&] {
    QStringList drives;
    for (int i = 0; i < drives_->count(); ++i)
      if (drives_->item(i)->checkState() == Qt::Checked)
        drives.append(drives_->item(i)->text());
    return drives;
  });
}

void TSelectDrivesDialog::OKButtonClick() {
  Guard(ContextName("OKButtonClick"), Mode::Final, [&] {
    // exec blocks until Searching closes; its Accepted result, given on OK there, accepts this
    // dialog too.
    if (searchResults_->exec() == QDialog::Accepted)
      accept();
  });
}
