#pragma once
// Reading a fuzzer's bytes: a few leading bytes choose the settings, the
// rest is the text.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class TFuzzInput {
public:
  TFuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next byte, or 0 when none is left.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bit() { return Byte() & 1; }
  int Below(int n) { return Byte() % n; }
  // Everything not read yet.
  QByteArray Rest() const {
    return QByteArray(reinterpret_cast<const char*>(data_ + at_), qsizetype(size_ - at_));
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The text's lines as the editor's line view cuts them (the filter refuses
// a NUL, so the text ends there), in Latin-1: every byte a character.
inline QStringList FuzzLines(const QByteArray& bytes) {
  const qsizetype nul = bytes.indexOf('\0');
  const QString text = QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n')
      continue;
    lines << text.mid(start, i - start);
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines << text.mid(start);
  return lines;
}

// Ends the run when a result is not the one expected, showing both.
inline void RequireSame(const QList<QByteArray>& actual, const QList<QByteArray>& expected) {
  if (actual == expected)
    return;
  std::fprintf(stderr, "result (%d lines):\n", int(actual.size()));
  for (const QByteArray& line : actual)
    std::fprintf(stderr, "|%s|\n", line.constData());
  std::fprintf(stderr, "expected (%d lines):\n", int(expected.size()));
  for (const QByteArray& line : expected)
    std::fprintf(stderr, "|%s|\n", line.constData());
  std::abort();
}
