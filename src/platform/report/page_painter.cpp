// Drawing of laid-out pages: points scaled to the device's resolution.
#include "platform/report/page_painter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTransform>

#include "platform/report/text_metrics.h"

namespace report {

namespace {

// A size name not listed here falls back to Letter.
QPageSize::PageSizeId pageId(const std::string& size) {
  if (size == "legal") return QPageSize::Legal;
  if (size == "a4") return QPageSize::A4;
  return QPageSize::Letter;
}

QRectF scaled(const QRectF& r, double s) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

// Draws the items of a page in their stored order, so later ones cover earlier ones. One instance
// serves a whole run of pages, keeping its fonts, glyph tables and pictures between them.
class PagePainter {
 public:
  PagePainter(QPainter& p, const Document& doc) : p_(p), doc_(doc) {
    // Layout units are points, 72 to the inch. On a 600 dpi device the scale is about 8.33, so a
    // 36 point margin becomes 300 device units.
    s_ = p.device()->logicalDpiX() / 72.0;
    // fonts_ and glyphs_ are filled in the order of doc.fonts, so an item's font index works for
    // all three.
    for (const FontSpec& f : doc.fonts) {
      fonts_.push_back(makeFont(f));
      QFont onDevice(fonts_.back(), p.device());
      QFontMetricsF fm(onDevice, p.device());
      // Underlined and struck-out text keeps the painter's own drawing of its lines.
      const bool plainLines = !f.underline;
      glyphs_.push_back({FastGlyphs(fonts_.back(), p.device()), fm.ascent(), fm.descent(), plainLines});
    }
  }

  void paint(const Page& page) {
    for (const PageItem& it : page.items) {
      switch (it.kind) {
        case ItemKind::Text: text(it); break;
        case ItemKind::Line: line(it); break;
        case ItemKind::Box: box(it); break;
        case ItemKind::Picture: picture(it); break;
      }
    }
  }

 private:
  // A text drawn as the run of its glyphs where the font's tables give them (the glyphs and
  // places shaping would give, without shaping every text again), else by the painter.
  void text(const PageItem& it) {
    if (it.text.isEmpty()) return;
    // The font is set on the painter only when it differs from the last text's. Code that sets
    // another font on this painter must also reset font_.
    if (font_ != it.font) {
      p_.setFont(fonts_.at(it.font));
      font_ = it.font;
    }
    // line() and box() put their own pen on the painter and clear textPen_, which makes the next
    // text set black again.
    if (!textPen_) {
      p_.setPen(Qt::black);
      textPen_ = true;
    }
    const QRectF r = scaled(it.rect, s_);
    const Glyphs& f = glyphs_.at(it.font);
    // Fonts without plainLines are not measured at all and go to the painter's own drawing below.
    GlyphAdvances g = f.plainLines ? f.fast.measure(it.text) : GlyphAdvances{};
    if (!g.ok) {
      int flags = Qt::TextSingleLine | Qt::TextDontClip | (it.wrappedLine ? Qt::AlignTop : Qt::AlignVCenter);
      flags |= it.align == HAlign::Right ? Qt::AlignRight : it.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
      p_.drawText(r, flags, it.text);
      return;
    }
    // Placed as the painter places a single line in its rectangle.
    const double width = g.prefix(g.plain.size());
    // For a rectangle 100 wide and a text 60 wide, right alignment starts 40 in from the left edge
    // and centring 20 in.
    const double left = it.align == HAlign::Right    ? r.right() - width
                        : it.align == HAlign::Center ? r.left() + (r.width() - width) / 2
                                                     : r.left();
    // In a rectangle 20 high with ascent 9 and descent 3, the text starts 4 down and its baseline
    // lies at 13. Wrapped lines start at the top instead.
    const double top = it.wrappedLine ? r.top() : r.top() + (r.height() - (f.ascent + f.descent)) / 2;
    positions_.resize(g.glyphs.size());
    // Each glyph sits at the sum of the advances before it plus one spacing for each glyph already
    // passed. The height is 0 because the run is drawn from its baseline.
    for (qsizetype i = 0; i < g.glyphs.size(); ++i)
      positions_[i] = QPointF(g.upTo[size_t(i)] + double(i) * g.spacing, 0);
    QGlyphRun run;
    run.setRawFont(f.fast.raw());
    run.setGlyphIndexes(g.glyphs);
    run.setPositions(positions_);
    p_.drawGlyphRun(QPointF(left, top + f.ascent), run);
  }

  void line(const PageItem& it) {
    textPen_ = false;
    QPen pen(Qt::black);
    // Pen widths are in points as well and need the same scale as the coordinates.
    pen.setWidthF(it.pen * s_);
    p_.setPen(pen);
    // The rectangle is used only for its two corners, so a width or height of zero gives a plain
    // horizontal or vertical line.
    p_.drawLine(QPointF(it.rect.left() * s_, it.rect.top() * s_),
                QPointF(it.rect.right() * s_, it.rect.bottom() * s_));
  }

  void box(const PageItem& it) {
    textPen_ = false;
    QPen pen(Qt::black);
    pen.setWidthF(it.pen * s_);
    // A pen of width 0 would still draw a hairline in Qt, so a box without a border needs NoPen.
    p_.setPen(it.pen > 0 ? pen : QPen(Qt::NoPen));
    p_.setBrush(it.text.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(QColor(it.text)));
    p_.drawRect(scaled(it.rect, s_));
    // The brush is taken off again so that the fill does not carry over to later drawing.
    p_.setBrush(Qt::NoBrush);
  }

  void picture(const PageItem& it) {
    // Pictures are cached by path for the whole run. A failed read is cached too, as a null image,
    // so a logo missing from 500 pages is looked for once.
    auto found = images_.find(it.text);
    if (found == images_.end()) {
      QImageReader reader(it.text);
      reader.setAutoTransform(true);  // the camera's orientation tag
      found = images_.insert(it.text, reader.read());
    }
    const QImage& img = found.value();
    if (img.isNull()) return;  // a missing or unreadable picture leaves its place empty
    QRectF target = scaled(it.rect, s_);
    // The picture keeps its proportions and is centred. An image of 400 by 200 in a square of 100
    // becomes 100 by 50, with 25 free above and below.
    QSizeF size = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
    QRectF r(target.x() + (target.width() - size.width()) / 2, target.y() + (target.height() - size.height()) / 2,
             size.width(), size.height());
    p_.drawImage(r, img);
  }

  struct Glyphs {
    FastGlyphs fast;
    double ascent, descent;
    bool plainLines;
  };

  QPainter& p_;
  const Document& doc_;
  double s_ = 1;
  std::vector<QFont> fonts_;
  std::vector<Glyphs> glyphs_;
  QList<QPointF> positions_;
  int font_ = -1;         // set on the painter
  bool textPen_ = false;  // the painter's pen is the text's
  QHash<QString, QImage> images_;
};

// Full page mode with zero margins puts the origin at the paper's corner, where the layout's
// coordinates start.
QPageLayout paperOf(const QPageSize& size, QPageLayout::Orientation orientation) {
  QPageLayout pl(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  pl.setMode(QPageLayout::FullPageMode);
  return pl;
}

QPageLayout documentPaper(const Document& doc) {
  return paperOf(QPageSize(pageId(doc.page.size)),
                 doc.page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace

void setUpDevice(QPagedPaintDevice& device, const Document& doc) { setUpDevice(device, documentPaper(doc)); }

void setUpDevice(QPagedPaintDevice& device, const QPageLayout& paper) {
  // QPrinter has a full page switch of its own, while other paged devices take the page layout
  // alone.
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  device.setPageLayout(paperOf(paper.pageSize(), paper.orientation()));
}

namespace {
// Draws pages [from, to) and gives false when the device cannot be opened, a new page fails or
// `progress` stops the run. Beginning the painter already opens the device's first page, so
// newPage() is called from the second page on.
bool paintRange(QPagedPaintDevice& device, const Document& doc, int from, int to, const ProgressFn& progress) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  PagePainter pp(painter, doc);
  // Paper other than the layout's (chosen in the printer dialog or the preview): each page is
  // drawn whole, scaled to fit and centred.
  const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Point).size();
  const QSizeF wanted = documentPaper(doc).fullRect(QPageLayout::Point).size();
  QTransform fit;
  // Differences of up to half a point are taken as rounding between paper definitions and leave
  // the transform as identity.
  if (std::abs(paper.width() - wanted.width()) > 0.5 || std::abs(paper.height() - wanted.height()) > 0.5) {
    // The smaller ratio makes both sides fit. A Letter layout (612 by 792) on A4 (595 by 842)
    // gives min(0.972, 1.063) = 0.972, so it is about 770 high with 36 points free above and
    // below.
    const double k = std::min(paper.width() / wanted.width(), paper.height() / wanted.height());
    const double dpi = device.logicalDpiX() / 72.0;
    // Translating before scaling makes Qt apply the scale to the coordinates first, so the offsets
    // must be in unscaled device units, hence the dpi factor.
    fit.translate((paper.width() - wanted.width() * k) / 2 * dpi, (paper.height() - wanted.height() * k) / 2 * dpi);
    fit.scale(k, k);
  }
  const int total = doc.pageCount();
  Page scratch;
  for (int i = from; i < to; ++i) {
    if (i > from && !device.newPage()) {
      painter.end();
      return false;
    }
    painter.setWorldTransform(fit);
    // A stored page is read into `scratch`, which the next stored page overwrites, so one page at
    // a time is held.
    pp.paint(doc.pageAt(i, scratch));
    // The page number passed on counts from 1 within the whole document, even when the range
    // starts later.
    if (progress && !progress(i + 1, total)) {
      painter.end();
      return false;
    }
  }
  // Ending the painter can fail too, so its result decides the outcome.
  return painter.end();
}
}  // namespace

bool paintDocument(QPagedPaintDevice& device, const Document& doc, const ProgressFn& progress) {
  return paintRange(device, doc, 0, doc.pageCount(), progress);
}

bool paintPages(QPagedPaintDevice& device, const Document& doc, int from, int to) {
  return paintRange(device, doc, from, to, {});
}

}  // namespace report
