// Measuring text in points for the paginator, the same way for every output: fonts at a fixed
// high resolution without hinting, so a page breaks the same on the printer, preview and PDF.
#pragma once
#include <memory>
#include <vector>

#include <QFont>
#include <QString>

#include "platform/report/layout.h"

class QPaintDevice;

namespace report {

QFont makeFont(const FontSpec& spec);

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
