#include "ListWrapUnit.h"

#include "ExceptionUnit.h"
#include "SortedTokensUnit.h"
#include "StrFcns.h"
#include "TextModel.h"

#include <algorithm>

namespace {

TContextName ContextName(const char* name) { return TContextName("ListWrapDialog.", name); }

const QChar Space(u' ');

void RequireMeasure(const TTextWidth& width) {
  if (!width)
    RaiseMessage(QStringLiteral("No text width measure was given"));
}

// The spaces go after the bullet's last space (at its end when it has none),
// and each one goes after the one before: the padded bullet is head + k
// spaces + tail. Inserting them one at a time and measuring each time would
// be quadratic in a wide bullet; k is found in a few measures instead: a
// guess from the width one space adds, then a search that the measure's
// growth with each space keeps exact.
QString PaddedBullet(const QString& bullet, int target, const TTextWidth& width) {
  const qsizetype lastSpace = bullet.lastIndexOf(Space);
  const qsizetype at = lastSpace < 0 ? bullet.size() : lastSpace + 1;
  const QStringView head = QStringView(bullet).left(at), tail = QStringView(bullet).mid(at);
  const auto result = [&](qsizetype spaces) {
    QString padded;
    padded.reserve(bullet.size() + spaces);
    padded += head;
    padded += QString(spaces, Space);
    padded += tail;
    return padded;
  };
  const auto measure = [&](qsizetype spaces) { return width(result(spaces)); };
  const int w0 = width(bullet);
  const int w1 = measure(1);
  if (w1 <= w0 || w1 >= target)
    return result(1);  // a space that adds nothing ends the padding too
  // f(k) = measure(k) grows with k; find the least k with f(k) >= target.
  qsizetype low = 1;  // f(low) < target
  qsizetype high = std::max<qsizetype>(2, (qsizetype(target - w0) + (w1 - w0) - 1) / (w1 - w0));
  int lowWidth = w1;
  for (int highWidth = measure(high); highWidth < target; highWidth = measure(high)) {
    if (highWidth <= lowWidth)
      return result(low + 1);  // the spaces stopped adding width: stop there
    low = high;
    lowWidth = highWidth;
    high *= 2;
  }
  if (high - 1 > low && measure(high - 1) < target)
    low = high - 1;  // the guess was right: the usual case, three measures
  while (high - low > 1) {
    const qsizetype middle = low + (high - low) / 2;
    (measure(middle) >= target ? high : low) = middle;
  }
  return result(high);
}

}  // namespace

QString ListDetectedMessage(int dominantListType) {
  return Guard(ContextName("FormShow"), Mode::Propagate, [&] {
    return QStringLiteral("The text that you want to wrap seems to contain a ") + DominantListTypeStr(dominantListType) +
           QStringLiteral(" list. ");
  });
}

QString LongestListBullet(const TTokens& stream, const TTextWidth& width) {
  return Guard(ContextName("LongestListBullet"), Mode::Propagate, [&] {
    RequireMeasure(width);
    QString widest;
    int widestWidth = 0;
    bool found = false;
    for (int i = 0; i < stream.Count(); ++i) {
      if (stream.GetInfoAtIndex(i).Kind != tkListBullet)
        continue;
      const QString bullet = stream.Text(i);
      const int w = width(bullet);
      if (!found || w >= widestWidth) {
        widest = bullet;
        widestWidth = w;
        found = true;
      }
    }
    return widest;
  });
}

int DefaultListItemIndent(const QString& widestBullet, const TTextWidth& width) {
  return Guard(ContextName("InitScrollBar1"), Mode::Propagate, [&] {
    RequireMeasure(width);
    // The scroll bar stops at 20 anyway; counting no further also ends the
    // loop under a measure that gives spaces no width.
    const int target = width(widestBullet);
    QString spaces;
    while (spaces.size() < MaxListItemIndent && width(spaces) < target)
      spaces += Space;
    return int(spaces.size());
  });
}

void PadBullets(TTokens& stream, const TTextWidth& width) {
  Guard(ContextName("PadBullets"), Mode::Propagate, [&] {
    RequireMeasure(width);
    const int target = width(LongestListBullet(stream, width));
    for (int i = 0; i < stream.Count(); ++i) {
      if (stream.GetInfoAtIndex(i).Kind != tkListBullet)
        continue;
      const QString bullet = stream.Text(i);
      if (width(bullet) < target)
        stream.SetText(i, PaddedBullet(bullet, target, width));
    }
  });
}

QString ListSampleText(const QString& widestBullet) {
  return Guard(ContextName("FormShow"), Mode::Propagate, [&] {
    return widestBullet +
           QStringLiteral("Any list items that are too long to fit on one line will be word wrapped and indented to this "
                          "position.");
  });
}

TListSample IndentSample(const QString& sampleText, int labelWidth, int hangingIndent, const TTextWidth& width) {
  return Guard(ContextName("IndentSampleLabel"), Mode::Propagate, [&] {
    RequireMeasure(width);
    TTokens tokens;
    tokens.Parse(SplitLines(sampleText));
    tokens.Concatenate();
    tokens.StripBlankLines();
    const QString indent = FillString(hangingIndent, Space);
    const int limit = labelWidth - width(QStringLiteral("X"));
    TListSample sample;
    int lineWidth = 0;
    while (!tokens.IsEmpty()) {
      const QString word = tokens.Text(0);
      if (lineWidth != 0 && lineWidth + width(word) > limit) {
        ++sample.Lines;
        const QString piece = indent + word + Space;
        lineWidth = width(piece);
        sample.Text += QStringLiteral("\r") + piece;
      } else {
        lineWidth += width(word + Space);
        sample.Text += word + Space;
      }
      tokens.DeleteFirst();
    }
    return sample;
  });
}

QString ListIndentCaption(int indent) {
  return Guard(ContextName("ScrollBar1Change"), Mode::Propagate, [&] {
    return indent == 1 ? QStringLiteral("1 space") : QString::number(indent) + QStringLiteral(" spaces");
  });
}
