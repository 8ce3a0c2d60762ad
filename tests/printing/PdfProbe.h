#pragma once
// What poppler reads from a printed PDF: the page count and size, and the
// box of the first word on each page.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

struct TPdfFacts {
  int pages = 0;
  QSizeF pageSize;                  // points
  QList<QRectF> firstWords;         // points, one per page with text
  QStringList firstWordTexts;
};

inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline TPdfFacts ProbePdf(const QString& path) {
  TPdfFacts facts;
  const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
  const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  if (pages.hasMatch())
    facts.pages = pages.captured(1).toInt();
  const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
  if (size.hasMatch())
    facts.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
  const QString bbox = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (const QString& page : bbox.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
    const auto m = word.match(page);
    if (!m.hasMatch())
      continue;
    facts.firstWords << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    facts.firstWordTexts << m.captured(5);
  }
  return facts;
}
