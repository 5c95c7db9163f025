// Drawing of laid-out pages: points scaled to the device's resolution.
#include "platform/report/page_painter.h"

#include <algorithm>
#include <cmath>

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

QPageSize::PageSizeId pageId(const std::string& size) {
  if (size == "legal") return QPageSize::Legal;
  if (size == "a4") return QPageSize::A4;
  return QPageSize::Letter;
}

QRectF scaled(const QRectF& r, double s) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

class PagePainter {
 public:
  PagePainter(QPainter& p, const Document& doc) : p_(p), doc_(doc) {
    s_ = p.device()->logicalDpiX() / 72.0;
    for (const FontSpec& f : doc.fonts) fonts_.push_back(makeFont(f));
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
  void text(const PageItem& it) {
    if (it.text.isEmpty()) return;
    p_.setFont(fonts_.at(it.font));
    p_.setPen(Qt::black);
    int flags = Qt::TextSingleLine | Qt::TextDontClip | (it.wrappedLine ? Qt::AlignTop : Qt::AlignVCenter);
    flags |= it.align == HAlign::Right ? Qt::AlignRight : it.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    p_.drawText(scaled(it.rect, s_), flags, it.text);
  }

  void line(const PageItem& it) {
    QPen pen(Qt::black);
    pen.setWidthF(it.pen * s_);
    p_.setPen(pen);
    p_.drawLine(QPointF(it.rect.left() * s_, it.rect.top() * s_),
                QPointF(it.rect.right() * s_, it.rect.bottom() * s_));
  }

  void box(const PageItem& it) {
    QPen pen(Qt::black);
    pen.setWidthF(it.pen * s_);
    p_.setPen(it.pen > 0 ? pen : QPen(Qt::NoPen));
    p_.setBrush(it.text.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(QColor(it.text)));
    p_.drawRect(scaled(it.rect, s_));
    p_.setBrush(Qt::NoBrush);
  }

  void picture(const PageItem& it) {
    auto found = images_.find(it.text);
    if (found == images_.end()) {
      QImageReader reader(it.text);
      reader.setAutoTransform(true);  // the camera's orientation tag
      found = images_.insert(it.text, reader.read());
    }
    const QImage& img = found.value();
    if (img.isNull()) return;  // a missing or unreadable picture leaves its place empty
    QRectF target = scaled(it.rect, s_);
    QSizeF size = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
    QRectF r(target.x() + (target.width() - size.width()) / 2, target.y() + (target.height() - size.height()) / 2,
             size.width(), size.height());
    p_.drawImage(r, img);
  }

  QPainter& p_;
  const Document& doc_;
  double s_ = 1;
  std::vector<QFont> fonts_;
  QHash<QString, QImage> images_;
};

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
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  device.setPageLayout(paperOf(paper.pageSize(), paper.orientation()));
}

bool paintDocument(QPagedPaintDevice& device, const Document& doc, const ProgressFn& progress) {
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
  if (std::abs(paper.width() - wanted.width()) > 0.5 || std::abs(paper.height() - wanted.height()) > 0.5) {
    const double k = std::min(paper.width() / wanted.width(), paper.height() / wanted.height());
    const double dpi = device.logicalDpiX() / 72.0;
    fit.translate((paper.width() - wanted.width() * k) / 2 * dpi, (paper.height() - wanted.height() * k) / 2 * dpi);
    fit.scale(k, k);
  }
  const int total = static_cast<int>(doc.pages.size());
  for (int i = 0; i < total; ++i) {
    if (i > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    painter.setWorldTransform(fit);
    pp.paint(doc.pages[i]);
    if (progress && !progress(i + 1, total)) {
      painter.end();
      return false;
    }
  }
  return painter.end();
}

}  // namespace report
