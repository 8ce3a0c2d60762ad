/*
 * Helpers behind the indent and Insert Paragraph commands. They pick an indent character, build a
 * prefix from it, measure the deepest run of ">" marks in a text, caption a depth and break a
 * paragraph at the caret. Each one runs inside Guard in Propagate mode, under a context name of
 * its own.
 */
#include "IndentUnit.h"

#include "ExceptionUnit.h"
#include "TextModel.h"

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

const QChar Space(u' ');

}  // namespace

QChar IndentChar(int indentWith, const QString& otherText) {
  return Guard(ContextName("IndentChar"), Mode::Propagate, [&] {
    if (indentWith == iwGTs)
      return QChar(u'>');
    if (indentWith == iwOther && !otherText.isEmpty())
      return otherText[0];
    return Space;
  });
}

QString IndentPrefix(int depth, QChar indentChar, bool pad) {
  return IndentPrefix(depth, QStringView(&indentChar, 1), pad);
}

QString IndentPrefix(int depth, QStringView indentChar, bool pad) {
  return Guard(ContextName("ApplyWordWrapButtonClick"), Mode::Propagate, [&] {
    // A negative depth gives an empty prefix, which also gets no pad. Depth 3 with ">" and pad
    // gives ">>> ".
    QString prefix = indentChar.toString().repeated(std::max(depth, 0));
    if (pad && !prefix.isEmpty())
      prefix += Space;
    return prefix;
  });
}

int LongestIndentStr(const QString& text) {
  return Guard(ContextName("LongestIndentStr"), Mode::Propagate, [&] {
    int longest = 0;
    for (const QString& line : SplitLines(text)) {
      int count = 0;
      // Spaces among the leading marks are passed over, so "> > text" counts 2. The count stops at
      // the first character that is neither ">" nor a space.
      for (QChar c : line) {
        if (c == u'>')
          ++count;
        else if (c != Space)
          break;
      }
      longest = std::max(longest, count);
    }
    return longest;
  });
}

QString IndentDepthCaption(int depth) {
  return Guard(ContextName("UpdateIndentDepthLabel"), Mode::Propagate, [&] {
    return QStringLiteral("Indent depth : ") + QString::number(depth) + QStringLiteral(" chars");
  });
}

std::optional<TInsertedParagraph> InsertParagraph(const QString& text, qsizetype caret) {
  return Guard(ContextName("InsertParagraphPopUpMenuItemClick"), Mode::Propagate,
               [&]() -> std::optional<TInsertedParagraph> {
                 if (caret < 0)
                   RaiseMessage(QStringLiteral("Caret position %1 is before the text").arg(caret));
                 // A caret at the end of the text or past it gives no paragraph.
                 if (caret >= text.size())
                   return std::nullopt;
                 qsizetype i = caret;
                 // Steps back to the start of the word holding the caret. In "hello world" with
                 // the caret at 8, i becomes 6, so the break goes before "world".
                 while (i > 0 && text[i - 1] != u'\n' && text[i - 1] != u'\r' && text[i - 1] != Space)
                   --i;
                 QString result = text;
                 // Adds a blank line and a four-space indent. The returned position is where this
                 // insertion begins.
                 result.insert(i, QStringLiteral("\r\n\r\n    "));
                 return TInsertedParagraph{result, i};
               });
}
