#include "SelectDrivesUnit.h"

#include "ExceptionUnit.h"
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
  setMinimumSize(170, 120);
  Label1 = new QLabel(QStringLiteral("Select drives to search"), this);
  Label1->setWordWrap(true);
  ListBox = new QListWidget(this);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  connect(OKButton, &QPushButton::clicked, this, &TSelectDrivesDialog::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The list takes what the label and the buttons leave.
void TSelectDrivesDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Label1->setGeometry(8, 8, width() - 16, 17);
  ListBox->setGeometry(8, 28, width() - 16, height() - 28 - 41);
  OKButton->setGeometry(width() / 2 - 80, height() - 33, 75, 25);
  CancelButton->setGeometry(width() / 2 + 5, height() - 33, 75, 25);
}

void TSelectDrivesDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSelectDrivesDialog::FormShow() {
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    ListBox->clear();
    for (const QString& root : SearchRoots()) {
      auto* item = new QListWidgetItem(root, ListBox);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(ListBox->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
  });
}

QStringList TSelectDrivesDialog::CheckedDrives() const {
  return Guard(ContextName("CheckedDrives"), Mode::Propagate, [&] {
    QStringList drives;
    for (int i = 0; i < ListBox->count(); ++i)
      if (ListBox->item(i)->checkState() == Qt::Checked)
        drives.append(ListBox->item(i)->text());
    return drives;
  });
}

void TSelectDrivesDialog::OKButtonClick() {
  Guard(ContextName("OKButtonClick"), Mode::Final, [&] {
    if (searchResults_->exec() == QDialog::Accepted)
      accept();
  });
}
