#include "TextModel.h"

namespace {

bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

qsizetype LoneBreaks(QStringView text) {
  qsizetype lone = 0;
  qsizetype pairedLf = -1;
  ForEachBreakChar(text, [&](qsizetype i) {
    if (i == pairedLf)
      return;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      pairedLf = i + 1;
    else
      ++lone;
  });
  return lone;
}

// Counts first, so that a text already in CR LF goes back untouched.
QString CrLfBreaks(const QString& text) {
  const qsizetype lone = LoneBreaks(text);
  if (lone == 0)
    return text;
  const QChar* const begin = text.constData();
  const QChar* const end = begin + text.size();
  QString result(text.size() + lone, Qt::Uninitialized);
  QChar* out = result.data();
  for (const QChar* c = begin; c < end; ++c) {
    if (!IsBreak(*c)) {
      *out++ = *c;
      continue;
    }
    *out++ = u'\r';
    *out++ = u'\n';
    if (*c == u'\r' && c + 1 < end && c[1] == u'\n')
      ++c;
  }
  return result;
}

QStringList SplitLines(QStringView text, TNul nul) {
  QStringList lines;
  ForEachLine(text, nul, [&](QStringView line) { lines << line.toString(); });
  return lines;
}

QString JoinLines(const QStringList& lines) {
  qsizetype size = 0;
  for (const QString& line : lines)
    size += line.size() + 2;
  QString text;
  text.reserve(size);
  for (const QString& line : lines) {
    text += line;
    text += CrLf;
  }
  return text;
}
