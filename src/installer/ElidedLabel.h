#pragma once
// A label for a path that may be wider than the label: it shows the path
// with its middle elided, so that both ends stay readable; text() is still
// the whole path.

#include <QLabel>
#include <QPainter>
#include <QStyle>

class TElidedLabel : public QLabel {
  Q_OBJECT

public:
  using QLabel::QLabel;

  // What the label shows at its present width.
  QString ShownText() const { return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
  }
};
