// Text measurement on a 720 dpi image: ten device units a point.
#include "platform/report/text_metrics.h"

#include <cmath>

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

double GlyphAdvances::prefix(size_t n) const {
  if (n == 0) return 0;
  return upTo[n - 1] + plain[n - 1] + double(n) * spacing;
}

FastGlyphs::FastGlyphs(const QFont& font, QPaintDevice* device) {
  QFont onDevice(font, device);
  raw_ = QRawFont::fromFont(onDevice);
  if (!raw_.isValid()) return;
  // The letter spacing as the font's metrics apply it on this device: the advance of one
  // glyph measured whole, less the glyph's own.
  const QString x = QStringLiteral("x");
  QList<quint32> g = raw_.glyphIndexesForString(x);
  if (g.size() != 1 || g[0] == 0) return;
  spacing_ = QFontMetricsF(onDevice, device).horizontalAdvance(x) - raw_.advancesForGlyphIndexes(g).value(0).x();
  usable_ = true;
}

GlyphAdvances FastGlyphs::measure(const QString& text) const {
  GlyphAdvances out;
  if (!usable_) return out;
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    // Latin letters and the punctuation of the code page: no shaping beyond kerning.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x300 && (u < 0x2000 || u > 0x214F))) return out;
  }
  out.glyphs = raw_.glyphIndexesForString(text);
  if (out.glyphs.size() != text.size()) return out;
  for (quint32 g : out.glyphs)
    if (g == 0) return out;
  const QList<QPointF> kerned = raw_.advancesForGlyphIndexes(out.glyphs, QRawFont::KernedAdvances);
  const QList<QPointF> plain = raw_.advancesForGlyphIndexes(out.glyphs);
  const size_t n = size_t(out.glyphs.size());
  out.kerned.resize(n);
  out.plain.resize(n);
  out.upTo.resize(n);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    out.kerned[i] = kerned[qsizetype(i)].x();
    out.plain[i] = plain[qsizetype(i)].x();
    out.upTo[i] = sum;
    sum += out.kerned[i];
  }
  out.spacing = spacing_;
  out.ok = true;
  return out;
}

struct TextMetrics::Cached {
  FontSpec spec;
  QFont font;
  QFontMetricsF metrics;
  FastGlyphs fast;
  Cached(const FontSpec& s, QPaintDevice* dev)
      : spec(s), font(makeFont(s), dev), metrics(font, dev), fast(font, dev) {}
};

namespace {
// Where the font's tables and shaping could part (kerning rounded apart, far below a device
// unit), a measure this close to a limit is taken again by shaping, so a text is cut where the
// shaped measure cuts it.
constexpr double kSlack = 0.25;
}  // namespace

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
  Cached& c = cached(font);
  GlyphAdvances g = c.fast.measure(text);
  return (g.ok ? g.prefix(size_t(text.size())) : c.metrics.horizontalAdvance(text)) / kUnitsPerPoint;
}

QString TextMetrics::fit(const FontSpec& font, const QString& text, double width) {
  Cached& c = cached(font);
  const double limit = width * kUnitsPerPoint;
  const GlyphAdvances g = c.fast.measure(text);
  auto fits = [&](qsizetype n) {
    if (g.ok) {
      const double w = g.prefix(size_t(n));
      if (std::abs(w - limit) > kSlack) return w <= limit;
    }
    return c.metrics.horizontalAdvance(text.left(n)) <= limit;
  };
  if (fits(text.size())) return text;
  // Largest prefix that fits: binary search over the length.
  qsizetype lo = 0, hi = text.size();
  while (lo < hi) {
    qsizetype mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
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
