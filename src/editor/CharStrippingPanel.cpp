/*
 * Builds seven rows from the Rows table, each a check box beside a button, and puts one more
 * button under them. A row's button emits StripClicked with that row's operation. The check boxes
 * only record choices, which Selection turns into a TStripSelection for the final button.
 * ReadSettings and WriteSettings keep each box's state in the Options section, under the box's
 * object name.
 */
#include "CharStrippingPanel.h"

#include "IniFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Options = QStringLiteral("Options");

struct TRowSpec {
  TStripOp op;
  const char* caption;
  const char* boxName;  // also its settings key
  const char* buttonName;
  bool byDefault;
};

// Selection fills TStripSelection's fields by index into rows_, and rows_ follows this table, so a
// row moved here must move in that fields list too.
const TRowSpec Rows[] = {
    {TStripOp::LeadingGTs, "Leading ' >' s", "RGTCheckBox", "RGTButton", true},
    {TStripOp::BlankLines, "Blank lines", "RBLCheckBox", "RBLButton", false},
    {TStripOp::DoubleBlankLines, "Double blank lines", "RDBLCheckBox", "RDBLButton", true},
    {TStripOp::LeadingSpaces, "Leading spaces", "RLSCheckBox", "RLSButton", true},
    {TStripOp::TrailingSpaces, "Trailing spaces", "RTSCheckBox", "RTSButton", true},
    {TStripOp::DoubleSpaces, "Double spaces", "RDSCheckBox", "RDSButton", true},
    {TStripOp::CarriageReturns, "Carriage returns", "RCRCheckBox", "RCRButton", false},
};

}  // namespace

TCharStrippingPanel::TCharStrippingPanel(QWidget* parent)
    : TToolPanel("CharStrippingPanel", TPanelKind::CharStripping, parent) {
  Place(new QLabel(QStringLiteral("Remove all..."), this), "Label1", 6, 54, 120, 16);
  // Rows sit 26 pixels apart from 72 down. After all seven, y is 254, which is where the all-items
  // button goes.
  int y = 72;
  for (const TRowSpec& row : Rows) {
    auto* box = Place(new QCheckBox(this), row.boxName, 8, y + 2, 17, 17);
    box->setChecked(row.byDefault);
    box->setFocusPolicy(Qt::NoFocus);
    connect(box, &QCheckBox::clicked, this, &TToolPanel::OptionUsed);
    rows_.append({box, row.byDefault});
    // op is copied into the lambda, so each button emits its own row's operation.
    connect(ToolButton(QString::fromLatin1(row.caption), row.buttonName, 32, y), &QPushButton::clicked, this,
            [this, op = row.op] { Q_EMIT StripClicked(op); });
    y += 26;
  }
  connect(ToolButton(QStringLiteral("All selected items"), "AllSelectedItemsButton", 32, y), &QPushButton::clicked,
          this, &TCharStrippingPanel::AllSelectedItemsClicked);
  // The bevel joining the check boxes to the button that runs them all.
  Place(new QFrame(this), "Bevel1", 15, y - 6, 2, 16)->setFrameShape(QFrame::VLine);
  // The vertical stroke runs from y - 6 to y + 10. This one runs along y + 9 from x 15 to 32,
  // where the button starts.
  Place(new QFrame(this), "Bevel2", 15, y + 9, 17, 2)->setFrameShape(QFrame::HLine);
}

TStripSelection TCharStrippingPanel::Selection() const {
  TStripSelection s;
  bool* const fields[] = {&s.leadingGTs,     &s.blankLines,   &s.doubleBlankLines, &s.leadingSpaces,
                          &s.trailingSpaces, &s.doubleSpaces, &s.carriageReturns};
  for (qsizetype i = 0; i < rows_.size(); ++i)
    *fields[i] = rows_[i].box->isChecked();
  return s;
}

void TCharStrippingPanel::ReadSettings(TIniFile& settings) {
  for (const TRow& row : rows_)
    row.box->setChecked(settings.ReadBool(Options, row.box->objectName(), row.byDefault));
}

void TCharStrippingPanel::WriteSettings(TIniFile& settings) const {
  for (const TRow& row : rows_)
    settings.WriteBool(Options, row.box->objectName(), row.box->isChecked());
}
