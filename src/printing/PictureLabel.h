#pragma once
// A picture that remembers where the pointer last moved over it and reports
// clicks, so that a click is taken at that position.

#include <QLabel>
#include <QMouseEvent>

class TPictureLabel : public QLabel {
  Q_OBJECT

public:
  explicit TPictureLabel(QWidget* parent = nullptr) : QLabel(parent) { setMouseTracking(true); }

  QPoint LastPointerPos;

Q_SIGNALS:
  void Clicked();

protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    LastPointerPos = e->position().toPoint();
    QLabel::mouseMoveEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    LastPointerPos = e->position().toPoint();
    QLabel::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      Q_EMIT Clicked();
    QLabel::mouseReleaseEvent(e);
  }
};
