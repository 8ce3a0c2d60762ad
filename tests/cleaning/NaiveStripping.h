/*
 * Reference versions of the strip operations, built as repeated search-and-remove loops.
 * NaiveStripOps applies the ops in list order. Line-local ops edit each line in place.
 * DoubleSpaces and CarriageReturns instead join the lines with CR LF, work on the whole text, and
 * split it again.
 */
#pragma once
// The stripping operations as first described: one character or line at a
// time, the whole text searched again after every change. Slow, but plainly
// right; the engine must agree with them everywhere (tst_stripping and the
// fuzz target fuzz_stripping).

#include "StrFcns.h"
#include "Stripping.h"
#include "TextModel.h"

#include <QStringList>

inline QString NaiveLeadingGTs(QString line) {
  for (;;) {
    const QString bare = StripChars(line, {u' '});
    if (bare.isEmpty() || bare[0] != u'>')
      return line;
    // Each round drops the first character, which may be a space rather than the '>'.
    line.remove(0, 1);
  }
}

inline QStringList NaiveDoubleBlankLines(QStringList lines) {
  // Walking backwards keeps the pairs still to be checked in place; of a run of blank lines only
  // the last one stays.
  for (qsizetype i = lines.size() - 2; i >= 0; --i)
    if (BlankLine(lines[i]) && BlankLine(lines[i + 1]))
      lines.removeAt(i);
  return lines;
}

inline QString NaiveDoubleSpaces(QString text) {
  // Each round shortens one double space by a character, so "a   b" becomes "a b" after two
  // rounds.
  for (qsizetype at; (at = text.indexOf(QLatin1String("  "))) >= 0;)
    text.remove(at, 1);
  return text;
}

inline QString NaiveCRLFs(QString text) {
  for (qsizetype at; (at = text.indexOf(QLatin1String("\r\n"))) >= 0;) {
    text.remove(at, 2);
    const qsizetype p = at + 1;  // 1-based
    // A space is inserted only when neither neighbour of the removed pair is a space: "a\r\nb c"
    // becomes "ab c", then "a b c".
    if (p > 1 && p < text.size() && text[p - 2] != u' ' && text[p - 1] != u' ')
      text.insert(at, u' ');
  }
  return text;
}

// Empty lines count as blank, but a tab makes a line non-blank.
inline bool NaiveBlank(const QString& line) { return line.count(u' ') == line.size(); }

inline QStringList NaiveStripOps(const QList<TStripOp>& ops, QStringList lines) {
  for (TStripOp op : ops) {
    switch (op) {
      case TStripOp::LeadingGTs:
        for (QString& line : lines)
          line = NaiveLeadingGTs(line);
        break;
      case TStripOp::BlankLines:
        lines.removeIf(NaiveBlank);
        break;
      case TStripOp::DoubleBlankLines:
        lines = NaiveDoubleBlankLines(lines);
        break;
      case TStripOp::LeadingSpaces:
        for (QString& line : lines)
          while (line.startsWith(u' '))
            line.remove(0, 1);
        break;
      // Trailing stripping also removes tabs, while leading stripping removes only spaces.
      case TStripOp::TrailingSpaces:
        for (QString& line : lines)
          while (line.endsWith(u' ') || line.endsWith(u'\t'))
            line.chop(1);
        break;
      case TStripOp::DoubleSpaces:
        // The CR LF between lines keeps a double space from ever spanning two lines.
        lines = SplitLines(NaiveDoubleSpaces(JoinLines(lines)));
        break;
      case TStripOp::CarriageReturns:
        // The CR LFs that JoinLines put between the lines are removed here, merging the lines
        // together.
        lines = SplitLines(NaiveCRLFs(JoinLines(lines)));
        break;
    }
  }
  return lines;
}
