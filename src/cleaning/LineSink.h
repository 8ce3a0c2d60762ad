#pragma once
// The receiver of a stage's lines, without their line breaks: the engine's
// stages are chains of these, on the editor's UTF-16 lines (QStringView) or
// the filter's bytes (QByteArrayView). A view passed to Line is valid only
// during the call.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <type_traits>

template <class View>
class TSink {
public:
  // What holds a line's text: QString for the editor's, QByteArray for the
  // filter's.
  using TText = std::conditional_t<std::is_same_v<View, QStringView>, QString, QByteArray>;

  virtual ~TSink() = default;
  virtual void Line(View line) = 0;
  // A line whose text the sender is done with (a joined text may be the
  // whole text): a sink that keeps its lines may keep this text instead of
  // a copy.
  virtual void TakeLine(TText&& text) { Line(View(text)); }
  // No more lines: hand on whatever is held back, then finish the next stage.
  virtual void Finish() = 0;
};

// The editor's end of a chain: the lines as a list. A line that is the
// `source` line itself (one that went through unchanged) is shared rather
// than copied.
class TCollectLines final : public TSink<QStringView> {
public:
  QStringList lines;
  const QString* source = nullptr;
  void Line(QStringView line) override {
    if (source && line.data() == source->constData() && line.size() == source->size())
      lines << *source;
    else
      lines << line.toString();
  }
  void Finish() override {}
};
