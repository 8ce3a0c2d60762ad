#pragma once
// The receiver of a stage's lines, without their line breaks: the engine's
// stages are chains of these, on the editor's UTF-16 lines (QStringView) or
// the filter's bytes (QByteArrayView). A view passed to Line is valid only
// during the call.

template <class View>
class TSink {
public:
  virtual ~TSink() = default;
  virtual void Line(View line) = 0;
  // No more lines: hand on whatever is held back, then finish the next stage.
  virtual void Finish() = 0;
};
