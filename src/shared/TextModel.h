#pragma once
// The line view of the editor's text: lines end at CR LF, a lone CR or a lone
// LF; a NUL ends the text; a final break adds no empty line. Joining puts
// CR LF after every line, the last one included.

#include "BreakScan.h"

#include <QString>
#include <QStringList>

#include <vector>

inline const QString CrLf = QStringLiteral("\r\n");

// Error reports and logs keep a NUL as a character, to name it where shown.
enum class TNul { EndsText, IsCharacter };

// Calls crLf(at) for each CR LF and lone(at) for each lone CR or lone LF
// of the text, in order.
template <class CrLfAt, class LoneAt>
void ForEachBreak(QStringView text, CrLfAt crLf, LoneAt lone) {
  qsizetype pairedLf = -1;
  ForEachBreakChar(text, [&](qsizetype at) {
    if (at == pairedLf)
      return;
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
      pairedLf = at + 1;
      crLf(at);
    } else {
      lone(at);
    }
  });
}

// Calls visit(line) with a view of each line of the text, in order.
template <class Visit>
void ForEachLine(QStringView text, TNul nul, Visit visit) {
  if (const qsizetype at = text.indexOf(QChar(u'\0')); at >= 0 && nul == TNul::EndsText)
    text = text.left(at);
  qsizetype start = 0;
  const auto lineBefore = [&](qsizetype at, qsizetype breakLength) {
    visit(text.mid(start, at - start));
    start = at + breakLength;
  };
  ForEachBreak(text, [&](qsizetype at) { lineBefore(at, 2); }, [&](qsizetype at) { lineBefore(at, 1); });
  if (start < text.size())
    visit(text.mid(start));
}

// Text written into one string, every lone CR and lone LF made CR LF, as
// it comes in pieces (a CR ending one piece pairs with an LF starting the
// next), with the offsets of the breaks' CRs.
class TCrLfWriter {
public:
  // Room for `capacity` characters at first; it grows if more come.
  explicit TCrLfWriter(qsizetype capacity) : text_(capacity, Qt::Uninitialized), out_(text_.data()) {}

  void Append(QStringView piece);
  // The text so far, a CR still waiting for what follows it left out.
  QStringView Written() const { return QStringView(text_.constData(), out_); }
  bool PendingCr() const { return pendingCr_; }
  // The text, and its breaks' offsets in `breaks`.
  QString Finish(std::vector<int>& breaks);

private:
  void Reserve(qsizetype needed);
  void WriteCrLf() {
    breaks_.push_back(int(out_ - text_.constData()));
    *out_++ = u'\r';
    *out_++ = u'\n';
  }

  QString text_;
  QChar* out_;
  std::vector<int> breaks_;
  bool pendingCr_ = false;
};

QStringList SplitLines(QStringView text, TNul nul = TNul::EndsText);
// Every lone CR and lone LF made CR LF; a text without them is returned
// as it is, without a copy.
QString CrLfBreaks(const QString& text);
// The lone CRs and lone LFs of the text.
qsizetype LoneBreaks(QStringView text);
QString JoinLines(const QStringList& lines);
// Whether every character is one Latin-1 holds.
bool FitsLatin1(QStringView text);
