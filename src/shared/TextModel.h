#pragma once
// The line view of the editor's text: lines end at CR LF, a lone CR or a lone
// LF; a NUL ends the text; a final break adds no empty line. Joining puts
// CR LF after every line, the last one included.

#include <QString>
#include <QStringList>

inline const QString CrLf = QStringLiteral("\r\n");

// Error reports and logs keep a NUL as a character, to name it where shown.
enum class TNul { EndsText, IsCharacter };

QStringList SplitLines(QStringView text, TNul nul = TNul::EndsText);
// Every lone CR and lone LF made CR LF; a text without them is returned
// as it is, without a copy.
QString CrLfBreaks(const QString& text);
// The lone CRs and lone LFs of the text.
qsizetype LoneBreaks(QStringView text);
QString JoinLines(const QStringList& lines);
