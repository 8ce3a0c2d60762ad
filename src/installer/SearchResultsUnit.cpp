#include "SearchResultsUnit.h"

#include "ExceptionUnit.h"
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
  Label1 = new QLabel(this);
  Label1->setGeometry(8, 8, 504, 15);
  Label1->setTextFormat(Qt::PlainText);
  ListBox1 = new QListWidget(this);
  ListBox1->setGeometry(8, 26, 504, 113);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setGeometry(179, 143, 75, 25);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(266, 143, 75, 25);
  Timer1 = new QTimer(this);
  Timer1->setInterval(60);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TSearchResultsDialog::Timer1Timer);
  connect(ListBox1, &QListWidget::itemClicked, this, &TSearchResultsDialog::ListBox1Click);
  connect(OkButton, &QPushButton::clicked, this, &TSearchResultsDialog::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TSearchResultsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guard(ContextName("FormShow"), Mode::Final, [&] {
    if (!testAttribute(Qt::WA_Moved))
      move(CentredOn(ScreenRect(), frameGeometry().size()));
    Timer1->start();
  });
}

QString TSearchResultsDialog::ResultLine(const QDateTime& date, const QString& path) const {
  return Guard(ContextName("ResultLine"), Mode::Propagate, [&] {
    const QFontMetrics metrics(ListBox1->font());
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
    Timer1->stop();
    ListBox1->clear();
    const TSearchEvents events{[this](const QString& dir) {
                                 Label1->setText(dir);
                                 Label1->repaint();
                               },
                               [this](const QString& path, const QDateTime& date) {
                                 ListBox1->addItem(ResultLine(date, path));
                               }};
    for (const QString& drive : selectDrives_->CheckedDrives())
      Search(drive, events);
    Label1->setText(StatusText(ListBox1->count()));
    if (ListBox1->count() > 0)
      ListBox1->setCurrentRow(0);
    OkButton->setEnabled(ListBox1->count() > 0);
  });
}

void TSearchResultsDialog::ListBox1Click() {
  Guard(ContextName("ListBox1Click"), Mode::Final, [&] {
    if (QListWidgetItem* item = ListBox1->currentItem())
      chosenPath = item->text().mid(DateColumn);
  });
}

void TSearchResultsDialog::OkButtonClick() {
  Guard(ContextName("OkButtonClick"), Mode::Final, [&] {
    if (QListWidgetItem* item = ListBox1->currentItem()) {
      const QString rest = item->text().mid(DateColumn);
      qsizetype start = 0;
      while (start < rest.size() && rest[start] == u' ')
        ++start;
      chosenPath = rest.mid(start);
    }
    accept();
  });
}
