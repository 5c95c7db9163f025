// Measuring text in points for the paginator, the same way for every output: fonts at a fixed
// high resolution without hinting, so a page breaks the same on the printer, preview and PDF.
#pragma once
#include <memory>
#include <vector>

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>

#include "platform/report/layout.h"

class QPaintDevice;

namespace report {

QFont makeFont(const FontSpec& spec);

// The glyphs of a text in one font and their advances, taken from the font's own tables
// without shaping: where every character is a plain one the font has (Latin text), the same
// advances shaping gives, kerning and letter spacing included, at a fraction of its cost.
// Empty (ok false) where shaping is needed: a character the font lacks, a combining mark, a
// surrogate pair.
struct GlyphAdvances {
  bool ok = false;
  QList<quint32> glyphs;
  std::vector<double> kerned;  // advance of each glyph with its kerning towards the next
  std::vector<double> plain;   // advance of each glyph alone
  std::vector<double> upTo;    // kerned advances of the glyphs before each, summed
  double spacing = 0;          // letter spacing after every glyph
  // The width of the first n characters, as the font measures that text alone.
  double prefix(size_t n) const;
};

// Plain glyph advances for one font on one device.
class FastGlyphs {
 public:
  FastGlyphs(const QFont& font, QPaintDevice* device);
  GlyphAdvances measure(const QString& text) const;
  const QRawFont& raw() const { return raw_; }

 private:
  QRawFont raw_;
  double spacing_ = 0;
  bool usable_ = false;
};

class TextMetrics {
 public:
  TextMetrics();
  ~TextMetrics();
  double lineHeight(const FontSpec& font);
  double width(const FontSpec& font, const QString& text);
  // Cuts the text so it fits into `width` points (no ellipsis: a printed column simply ends).
  QString fit(const FontSpec& font, const QString& text, double width);
  // Breaks the text into lines of at most `width` points, at word boundaries where it can and
  // at line breaks in the text ("\r\n", "\n").
  std::vector<QString> wrap(const FontSpec& font, const QString& text, double width);

 private:
  struct Cached;
  Cached& cached(const FontSpec& font);
  std::unique_ptr<QPaintDevice> device_;
  std::vector<std::unique_ptr<Cached>> fonts_;
};

}  // namespace report
