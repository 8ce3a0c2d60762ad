#pragma once
// What the three tool panels share: their place in the tool area, the
// selectors that switch between them, and the small builders of their
// controls. A panel makes and owns its controls; the window only hears its
// signals and reads its settings.

#include "ExceptionUnit.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class TClickLabel;

enum class TPanelKind { CharStripping, WordWrap, Indentation };

class TToolPanel : public QWidget {
  Q_OBJECT

public:
  static constexpr int Width = 145;
  static constexpr int Height = 290;

Q_SIGNALS:
  // A selector label was clicked.
  void PanelChosen(TPanelKind kind);
  // A control of the panel was used: the edit pane takes the focus back.
  void OptionUsed();

protected:
  // name is the panel's object name.
  TToolPanel(const char* name, TPanelKind kind, QWidget* parent);

  static TContextName ContextName(const char* name) { return {"TMainWindow.", name}; }
  template <class W>
  W* Place(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
  }
  // A check box without a caption of its own, and the label beside it that
  // toggles it.
  QCheckBox* CheckRow(const char* boxName, const QString& caption, const char* labelName, int y, int height = 17);
  QPushButton* ToolButton(const QString& caption, const char* name, int x, int y);
  // A label that acts as a link.
  TClickLabel* LinkLabel(const QString& caption, const char* name, int x, int y, int w, int h);
};
