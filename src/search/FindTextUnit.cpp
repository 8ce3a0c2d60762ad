/*
 * Sets up the Find Text dialog on the shared search dialog's layout, adding only its title and a
 * label whose buddy is the search box, and gives that box its single history file.
 */
#include "FindTextUnit.h"

#include "NamedControl.h"

#include <QComboBox>
#include <QLabel>

TFindTextDialog::TFindTextDialog(QWidget* parent)
    : TSearchDialog("FindTextDialog", "FindTextDialog.",
                    {QSize(330, 149), QRect(64, 8, 177, 21), QRect(8, 34, 233, 44), QRect(8, 82, 113, 62),
                     QRect(128, 82, 113, 62), QRect(248, 8, 75, 25), QRect(248, 38, 75, 25), "CancelButton"},
                    parent) {
  setWindowTitle(QStringLiteral("Find Text"));
  auto* label = Named(new QLabel(QStringLiteral("Find Text"), this), "Label1");
  label->setGeometry(8, 12, 52, 13);
  label->setBuddy(SearchBox());
}

QList<TSearchDialog::THistoryBox> TFindTextDialog::Histories() const {
  return {{SearchBox(), QStringLiteral("FindTextDialog.txt")}};
}
