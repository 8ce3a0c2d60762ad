#pragma once
// What poppler reads from a printed PDF: the page count and size, and the
// box of the first word on each page, and the ink of a rendered page.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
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

// Page `page` of the PDF rendered in grey at `dpi`; null when it fails.
inline QImage RenderPdfPage(const QString& path, int page, int dpi) {
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("page"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"), path, base});
  return QImage(base + QStringLiteral(".pgm"));
}

// The leftmost column and the topmost row that hold a dark pixel.
inline QPoint FirstInk(const QImage& image) {
  QPoint ink(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        ink.setX(qMin(ink.x(), x));
        ink.setY(qMin(ink.y(), y));
      }
  return ink;
}
