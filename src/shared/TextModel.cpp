#include "TextModel.h"

namespace {

bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

qsizetype LoneBreaks(QStringView text) {
  const QChar* const end = text.data() + text.size();
  qsizetype lone = 0;
  for (const QChar* c = text.data(); c < end; ++c)
    if (c->unicode() > u'\r')
      continue;  // nearly every character: one comparison
    else if (*c == u'\r' && c + 1 < end && c[1] == u'\n')
      ++c;
    else if (IsBreak(*c))
      ++lone;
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
