#pragma once
// The line view of the editor's text: lines end at CR LF, a lone CR or a lone
// LF; a NUL ends the text; a final break adds no empty line. Joining puts
// CR LF after every line, the last one included.

#include "BreakScan.h"

#include <QString>
#include <QStringList>

inline const QString CrLf = QStringLiteral("\r\n");

// Error reports and logs keep a NUL as a character, to name it where shown.
enum class TNul { EndsText, IsCharacter };

// Calls visit(line) with a view of each line of the text, in order.
template <class Visit>
void ForEachLine(QStringView text, TNul nul, Visit visit) {
  if (const qsizetype at = text.indexOf(QChar(u'\0')); at >= 0 && nul == TNul::EndsText)
    text = text.left(at);
  qsizetype start = 0;
  ForEachBreakChar(text, [&](qsizetype i) {
    if (i < start)
      return;  // the LF of a CR LF
    visit(text.mid(start, i - start));
    start = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
  });
  if (start < text.size())
    visit(text.mid(start));
}

QStringList SplitLines(QStringView text, TNul nul = TNul::EndsText);
// Every lone CR and lone LF made CR LF; a text without them is returned
// as it is, without a copy.
QString CrLfBreaks(const QString& text);
// The lone CRs and lone LFs of the text.
qsizetype LoneBreaks(QStringView text);
QString JoinLines(const QStringList& lines);
