// Text measurement on a 720 dpi image: ten device units a point.
#include "platform/report/text_metrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace report {

namespace {
constexpr double kDpi = 720;
constexpr double kUnitsPerPoint = kDpi / 72;
}  // namespace

QFont makeFont(const FontSpec& spec) {
  QFont f(QString::fromStdString(spec.family));
  f.setPointSizeF(spec.size);
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  // Any letter spacing turns ligatures off: "fi" in a table name stays two letters that a PDF
  // reader finds and copies as typed. This much spacing is far below a device pixel.
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
  return f;
}

struct TextMetrics::Cached {
  FontSpec spec;
  QFont font;
  QFontMetricsF metrics;
  Cached(const FontSpec& s, QPaintDevice* dev) : spec(s), font(makeFont(s), dev), metrics(font, dev) {}
};

TextMetrics::TextMetrics() {
  auto img = std::make_unique<QImage>(8, 8, QImage::Format_ARGB32);
  const int dpm = static_cast<int>(kDpi / 0.0254 + 0.5);
  img->setDotsPerMeterX(dpm);
  img->setDotsPerMeterY(dpm);
  device_ = std::move(img);
}

TextMetrics::~TextMetrics() = default;

TextMetrics::Cached& TextMetrics::cached(const FontSpec& font) {
  for (auto& c : fonts_)
    if (c->spec == font) return *c;
  fonts_.push_back(std::make_unique<Cached>(font, device_.get()));
  return *fonts_.back();
}

double TextMetrics::lineHeight(const FontSpec& font) {
  return cached(font).metrics.lineSpacing() / kUnitsPerPoint;
}

double TextMetrics::width(const FontSpec& font, const QString& text) {
  return cached(font).metrics.horizontalAdvance(text) / kUnitsPerPoint;
}

QString TextMetrics::fit(const FontSpec& font, const QString& text, double width) {
  const QFontMetricsF& fm = cached(font).metrics;
  const double limit = width * kUnitsPerPoint;
  if (fm.horizontalAdvance(text) <= limit) return text;
  // Largest prefix that fits: binary search over the length.
  qsizetype lo = 0, hi = text.size();
  while (lo < hi) {
    qsizetype mid = (lo + hi + 1) / 2;
    if (fm.horizontalAdvance(text.left(mid)) <= limit) lo = mid;
    else hi = mid - 1;
  }
  return text.left(lo);
}

std::vector<QString> TextMetrics::wrap(const FontSpec& font, const QString& text, double width) {
  std::vector<QString> out;
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Trailing blank lines of a memo print nothing.
  while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char(' '))) t.chop(1);
  if (t.isEmpty()) return out;
  Cached& c = cached(font);
  const double limit = width * kUnitsPerPoint;
  const QStringList paragraphs = t.split(QLatin1Char('\n'));
  for (const QString& para : paragraphs) {
    if (para.trimmed().isEmpty()) {
      out.emplace_back();
      continue;
    }
    QTextLayout layout(para, c.font, device_.get());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(limit);
      QString piece = para.mid(line.textStart(), line.textLength());
      while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
      out.push_back(piece);
    }
    layout.endLayout();
  }
  return out;
}

}  // namespace report
