/*
 * Places forms on the primary screen. ScreenRect reads the screen's geometry, CentredOn centres a
 * size on it, and KeptOnScreen fits stored bounds inside it.
 */
#include "ScreenRect.h"

#include "ExceptionUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect ScreenRect() {
  return Guard(TContextName("", "ScreenRect"), Mode::Propagate, [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
      RaiseMessage(QStringLiteral("No screen"));
    return screen->geometry();
  });
}

QPoint CentredOn(const QRect& screen, QSize size) {
  return Guard(TContextName("", "CentredOn"), Mode::Propagate, [&] {
    // Integer halving rounds toward zero. A form larger than the screen gets a negative offset, so
    // it starts left of or above the screen's corner.
    return screen.topLeft() + QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
  });
}

QRect KeptOnScreen(QPoint topLeft, QSize size, const QRect& screen, QSize fallback) {
  return Guard(TContextName("", "KeptOnScreen"), Mode::Propagate, [&] {
    // One axis at a time, in plain integers: the stored numbers may be the
    // largest there are, and a QRect made of them would overflow.
    const auto keep = [](int start, int length, int screenStart, int screenLength, int fallbackLength) {
      length = std::min(length > 0 ? length : fallbackLength, screenLength);
      // For example, on a screen spanning 0 to 1920, a stored left of 1800 with width 400 keeps
      // its width and is clamped to left 1520, ending at the screen's edge. A width of 0 takes the
      // fallback's width, and a width larger than the screen shrinks to the screen's width.
      start = std::clamp(start, screenStart, screenStart + screenLength - length);
      return std::pair{start, length};
    };
    const auto [left, width] = keep(topLeft.x(), size.width(), screen.left(), screen.width(), fallback.width());
    const auto [top, height] = keep(topLeft.y(), size.height(), screen.top(), screen.height(), fallback.height());
    return QRect(left, top, width, height);
  });
}
