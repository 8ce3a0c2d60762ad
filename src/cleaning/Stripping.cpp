#include "Stripping.h"

#include "ExceptionUnit.h"
#include "StripChain.h"
#include "StripRules.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("Stripping.", name); }
TContextName MainUnitName(const char* name) { return TContextName("MainUnit.", name); }

using namespace StripRules;

bool IsBlank(const QString& line) { return StripRules::IsBlank(Units(line)); }

// Runs of spaces cut to their first space, in place. A text without a run
// is not touched.
void CompactSpaces(QString& text) {
  const size_t run = DoubleSpaceAt(Units(text));
  if (run == std::u16string_view::npos)
    return;
  char16_t* const data = reinterpret_cast<char16_t*>(text.data());
  text.truncate(qsizetype(CompactDoubleSpaces(std::u16string_view(data, size_t(text.size())), run, data)));
}

// The source lines go as they are taken, so that the text is held about
// once.
QStringList Strip(const QList<TStripOp>& ops, QStringList lines) {
  TCollectLines out;
  TTextStripChain chain(ops, out);
  for (QString& line : lines) {
    out.source = &line;
    chain.Line(line);
    line = QString();
  }
  out.source = nullptr;
  chain.Finish();
  return std::move(out.lines);
}

}  // namespace

bool BlankLine(const QString& line) {
  return Guard(TContextName("TMainWindow.", "BlankLine"), Mode::Propagate, [&] { return IsBlank(line); });
}

QStringList ApplyStripOp(TStripOp op, const QStringList& lines) {
  return Guard(ContextName("ApplyStripOp"), Mode::Propagate, [&] { return Strip({op}, lines); });
}

QList<TStripOp> SelectedStripOps(const TStripSelection& selection) {
  return Guard(ContextName("SelectedStripOps"), Mode::Propagate, [&] {
    QList<TStripOp> ops;
    if (selection.leadingGTs)
      ops << TStripOp::LeadingGTs;
    if (selection.doubleBlankLines)
      ops << TStripOp::DoubleBlankLines;
    if (selection.blankLines && !selection.preserveBlankLines)
      ops << TStripOp::BlankLines;
    if (selection.leadingSpaces)
      ops << TStripOp::LeadingSpaces;
    if (selection.trailingSpaces)
      ops << TStripOp::TrailingSpaces;
    if (selection.doubleSpaces)
      ops << TStripOp::DoubleSpaces;
    if (selection.carriageReturns)
      ops << TStripOp::CarriageReturns;
    return ops;
  });
}

QStringList ApplyStripOps(const QList<TStripOp>& ops, QStringList lines) {
  return Guard(ContextName("ApplyStripOps"), Mode::Propagate, [&] { return Strip(ops, std::move(lines)); });
}

// Both text functions compact their own copy of the text in place: the
// result is never longer than the text.
QString StripDoubleSpaces(QString text) {
  return Guard(MainUnitName("StripDoubleSpaces"), Mode::Propagate, [&] {
    CompactSpaces(text);
    return text;
  });
}

QString StripCRLFs(QString text) {
  return Guard(MainUnitName("StripCRLFs"), Mode::Propagate, [&] {
    size_t out = 0;
    StripBreaksPass(reinterpret_cast<char16_t*>(text.data()), out, size_t(text.size()), true);
    text.truncate(qsizetype(out));
    return text;
  });
}
