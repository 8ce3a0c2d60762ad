/*
 * Builds what every tool panel shares: the three selector labels at its top, and helpers that
 * name, place and wire its check boxes, buttons and link labels at fixed pixel positions. Each
 * control is made with the panel as its parent, so it goes with the panel. A click on a selector
 * emits PanelChosen with that selector's index as a TPanelKind.
 */
#include "ToolPanel.h"

#include "ClickLabel.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const QColor LinkColour(128, 0, 128);

void Paint(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

void PaintAsLink(QLabel* label) {
  Paint(label, LinkColour);
  label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

// Each panel carries all three selectors; its own is black and underlined,
// the others look and act like links.
TToolPanel::TToolPanel(const char* name, TPanelKind kind, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(0, 0, Width, Height);
  static const char* const captions[] = {"Char Stripping", "Word Wrap", "Indentation"};
  // Object names by the panel's own kind (row) and by selector (column), so each panel's selectors
  // have names of their own.
  static const char* const names[3][3] = {{"CharStrippingLabel1", "WordWrapLabel1", "IndentationLabel1"},
                                          {"CharStrippingLabel2", "WordWrapLabel2", "IndentationLabel2"},
                                          {"CharStrippingLabel3", "WordWrapLabel3", "Label7"}};
  const int own = int(kind);
  for (int i = 0; i < 3; ++i) {
    // Selectors stack 16 pixels apart from y 2: 2, 18 and 34.
    auto* label = Place(new TClickLabel(QString::fromLatin1(captions[i]), this), names[own][i], 6, 2 + i * 16,
                        Width - 8, 16);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(12);
    font.setUnderline(i == own);
    label->setFont(font);
    if (i == own)
      Paint(label, Qt::black);
    else
      PaintAsLink(label);
    // The index maps to TPanelKind in the enum's order: 0 CharStripping, 1 WordWrap, 2
    // Indentation, the same order as the captions.
    connect(label, &TClickLabel::Clicked, this, [this, i] { Q_EMIT PanelChosen(TPanelKind(i)); });
  }
}

QCheckBox* TToolPanel::CheckRow(const char* boxName, const QString& caption, const char* labelName, int y,
                                int height) {
  auto* box = Place(new QCheckBox(this), boxName, 6, y, 17, 17);
  // No focus, as with the tool buttons, so the edit pane keeps it.
  box->setFocusPolicy(Qt::NoFocus);
  auto* label = Place(new TClickLabel(caption, this), labelName, 26, y + 1, Width - 30, height);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A click on the caption toggles the box just as a click on the box would, so its toggled signal
  // fires.
  connect(label, &TClickLabel::Clicked, box, &QCheckBox::toggle);
  return box;
}

QPushButton* TToolPanel::ToolButton(const QString& caption, const char* name, int x, int y) {
  auto* button = Place(new QPushButton(caption, this), name, x, y, 97, 21);
  button->setFocusPolicy(Qt::NoFocus);  // the edit pane keeps the focus
  return button;
}

TClickLabel* TToolPanel::LinkLabel(const QString& caption, const char* name, int x, int y, int w, int h) {
  auto* label = Place(new TClickLabel(caption, this), name, x, y, w, h);
  PaintAsLink(label);
  return label;
}
