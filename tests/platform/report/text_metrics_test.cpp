// Text measured from the font's own tables cuts every text where shaping cuts it: the widths
// and the cuts against Qt's own font metrics, over the fonts the layouts use.
#include <gtest/gtest.h>

#include <random>

#include <QFontMetricsF>
#include <QImage>

#include "platform/report/text_metrics.h"

namespace report {
namespace {

// The cut as the metrics of a shaped text give it.
QString shapedFit(const QFontMetricsF& fm, const QString& text, double limit) {
  if (fm.horizontalAdvance(text) <= limit) return text;
  qsizetype lo = 0, hi = text.size();
  while (lo < hi) {
    qsizetype mid = (lo + hi + 1) / 2;
    if (fm.horizontalAdvance(text.left(mid)) <= limit) lo = mid;
    else hi = mid - 1;
  }
  return text.left(lo);
}

std::vector<QString> corpus() {
  std::vector<QString> out = {QStringLiteral("AVAWAY To Te Wavy LT yo"), QStringLiteral("POTHOLE PATCHING ON ROAD 17"),
                              QStringLiteral("Page 12 of 21740"), QStringLiteral("Run Date: 12/28/2026"),
                              QStringLiteral("ALPHA BAKER ÉCOLE Müller Peña"), QStringLiteral("555-123-4567"),
                              QStringLiteral("  leading and trailing  "), QStringLiteral("ffi fl fi 1/2 \u20AC 100,000.00"),
                              QStringLiteral("tab\there"), QString()};
  std::mt19937 rng(31);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-/()'&#éñüÄ");
  for (int i = 0; i < 300; ++i) {
    QString s;
    for (int n = int(rng() % 40); n > 0; --n) s += letters[qsizetype(rng() % uint32_t(letters.size()))];
    out.push_back(s);
  }
  return out;
}

TEST(TextMetrics, WidthsAndCutsAreTheShapedOnes) {
  QImage device(8, 8, QImage::Format_ARGB32);
  device.setDotsPerMeterX(28346);  // 720 dpi, as the paginator measures
  device.setDotsPerMeterY(28346);
  TextMetrics metrics;
  int cuts = 0;
  for (double size : {8.0, 9.0, 10.0, 12.0, 14.0})
    for (bool bold : {false, true})
      for (bool italic : {false, true}) {
        FontSpec spec;
        spec.family = "DejaVu Sans";
        spec.size = size;
        spec.bold = bold;
        spec.italic = italic;
        QFont font(makeFont(spec), &device);
        QFontMetricsF fm(font, &device);
        for (const QString& text : corpus()) {
          SCOPED_TRACE(text.toStdString() + " at " + std::to_string(size));
          const double shaped = fm.horizontalAdvance(text) / 10;
          EXPECT_NEAR(metrics.width(spec, text), shaped, 0.01);
          // Limits all over, and right at the width of each prefix, where a cut is decided.
          std::vector<double> limits = {0, 10, 33.3, 72, 150};
          for (qsizetype n = 1; n <= text.size(); n += 3) limits.push_back(fm.horizontalAdvance(text.left(n)) / 10);
          for (double points : limits) {
            QString want = shapedFit(fm, text, points * 10);
            ASSERT_EQ(metrics.fit(spec, text, points).toStdString(), want.toStdString()) << points;
            cuts += want.size() < text.size();
          }
        }
      }
  EXPECT_GT(cuts, 1000);
}

}  // namespace
}  // namespace report
