// The pagination of reports and label sheets.
#include "platform/report/paginator.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/report/display_format.h"
#include "platform/report/layout_parser.h"
#include "platform/report/page_store.h"
#include "platform/report/report_context.h"
#include "platform/report/text_metrics.h"
#include "xbase/codepage.h"

namespace report {

// Pages in the store come before those in `pages`, so the two counts simply add up.
int Document::pageCount() const { return (stored ? stored->count() : 0) + static_cast<int>(pages.size()); }

// With 100 pages stored, page 103 is pages[3] and page 40 is read into `scratch`. In the second
// case the reference lasts only until `scratch` is used again.
const Page& Document::pageAt(int i, Page& scratch) const {
  const int before = stored ? stored->count() : 0;
  if (i >= before) return pages.at(static_cast<size_t>(i - before));
  stored->read(i, scratch);
  return scratch;
}

std::vector<QString> Document::pageTexts(int page) const {
  // The pointers lead into `scratch` or into the document's own page, and both outlive the sort
  // and the copying below.
  std::vector<const PageItem*> texts;
  Page scratch;
  for (const PageItem& it : pageAt(page, scratch).items)
    if (it.kind == ItemKind::Text) texts.push_back(&it);
  std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
    // Tops within 0.01 point count as one row, so tiny rounding differences do not break the order
    // from left to right.
    if (std::fabs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  std::vector<QString> out;
  for (const PageItem* t : texts) out.push_back(t->text);
  return out;
}

namespace {

constexpr double kEps = 0.01;
// Zero means the usual bound, kHeldPageBytes.
size_t heldPageBytesForTests = 0;

// Texts are cut to their widths after the pages are laid out (where a text is cut never moves
// anything on its page), on several threads for a long document, each measuring with fonts of
// its own.
void cutTexts(std::vector<Page>& pages, const std::vector<FontSpec>& fonts) {
  // The ranges given to the threads do not overlap, so pages are changed without a lock, and the
  // shared font list is only read.
  auto cutRange = [&](size_t from, size_t to) {
    TextMetrics metrics;
    for (size_t p = from; p < to; ++p)
      for (PageItem& it : pages[p].items) {
        if (!it.cut) continue;
        it.text = metrics.fit(fonts.at(it.font), it.text, it.rect.width());
        // Clearing the flag keeps a text from being measured and cut again if its page comes
        // through here a second time.
        it.cut = false;
      }
  };
  const size_t n = pages.size();
  // Below 64 pages the calling thread does it all. hardware_concurrency() may give 0, which the
  // clamp turns into 1.
  const size_t parts = n < 64 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> threads;
  // Multiplying before dividing spreads the remainder and leaves no gaps. For 100 pages in 8 parts
  // the ranges run 0-12, 12-25 and so on to 87-100, the first being done by the calling thread.
  for (size_t t = 1; t < parts; ++t) threads.emplace_back(cutRange, n * t / parts, n * (t + 1) / parts);
  cutRange(0, n / parts);
  for (auto& t : threads) t.join();
}

// An element with its expression compiled and its font resolved once, ahead of the records. `e`
// points into the layout, which must outlive it.
struct CompiledElement {
  const Element* e = nullptr;
  xbase::Expression expr;
  int decimals = -1;
  uint16_t font = 0;
};

struct CompiledBand {
  const Band* band = nullptr;
  std::vector<CompiledElement> elements;
  bool present() const { return band && band->present; }
  // An absent band counts as 0 high, so callers can add it in without asking first.
  double height() const { return present() ? band->height : 0; }
};

// A band evaluated for one placement, in coordinates relative to the band's top-left.
struct LaidBand {
  // Items that stay together when the band is split. They go on the page where the band begins,
  // while the lines in `grown` may run on over later pages.
  std::vector<PageItem> fixed;
  struct Grown {
    std::vector<PageItem> lines;  // each one line high, top to bottom
    double lineHeight = 0;
    double padBelow = 0;  // band space below the element as declared
  };
  std::vector<Grown> grown;
  // The height includes growth, while fixedBottom is the lowest edge among the fixed items alone
  // and decides whether a split band may begin on this page.
  double height = 0;
  double fixedBottom = 0;
};

// Two nulls are equal here, so neighbouring records without a key form one group. Values of
// different kinds differ even if they would print alike.
bool sameKey(const xbase::Value& a, const xbase::Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case xbase::ValueKind::Null: return true;
    case xbase::ValueKind::Character: return xbase::textEquals(a.text, b.text);
    case xbase::ValueKind::Numeric: return a.number == b.number;
    case xbase::ValueKind::Date: return a.date == b.date;
    case xbase::ValueKind::DateTime: return a.date == b.date && a.millis == b.millis;
    case xbase::ValueKind::Logical: return a.logical == b.logical;
  }
  return false;
}

// Turns the layout and records into pages from top to bottom. Each band is evaluated by layOut()
// in its own coordinates and then moved to y_ by the placing methods, which open a new page when
// the space above bodyBottom_ runs out. The order of calls on ctx_ matters throughout: totals must
// be saved, added and reset around page breaks so that footers show the right sums.
class Paginator {
 public:
  Paginator(const Layout& layout, ReportData& data, const PaginateOptions& opt)
      : layout_(layout), data_(data), opt_(opt), ctx_(layout, data, opt.variables, opt.runTime) {
    doc_.page = layout.page;
    doc_.title = QString::fromStdString(layout.title);
    reportHeader_ = compileBand(layout.reportHeader);
    pageHeader_ = compileBand(layout.pageHeader);
    detail_ = compileBand(layout.detail);
    pageFooter_ = compileBand(layout.pageFooter);
    reportFooter_ = compileBand(layout.reportFooter);
    for (const Group& g : layout.groups) {
      groupKeys_.push_back(ctx_.compile(g.key, g.line));
      groupHeaders_.push_back(compileBand(g.header));
      groupFooters_.push_back(compileBand(g.footer));
    }
    open_.assign(layout.groups.size(), false);
    keys_.resize(layout.groups.size());
    // Date and time are formatted once from the run time, so a long run shows the same values on
    // its first and last page.
    dateText_ = opt.runTime.date().toString("MM/dd/yyyy");
    timeText_ = opt.runTime.time().toString("hh:mm AP");
  }

  Document run() {
    if (layout_.kind == LayoutKind::Labels) runLabels();
    else runReport();
    // Pages already in the store were cut before they went there, so this covers the remaining
    // ones.
    cutTexts(doc_.pages, doc_.fonts);
    // The count has to be taken before store_ is moved into the document, because pageNumber()
    // adds the stored pages.
    const QString count = QString::number(pageNumber());
    for (Page& p : doc_.pages)
      for (PageItem& it : p.items)
        if (it.pageCount) it.text.replace(QStringLiteral("{pages}"), count);
    if (store_) {
      store_->finish(count);
      doc_.stored = std::move(store_);
    }
    return std::move(doc_);
  }

 private:
  CompiledBand compileBand(const Band& b) {
    CompiledBand cb;
    cb.band = &b;
    for (const Element& e : b.elements) {
      CompiledElement ce;
      ce.e = &e;
      if (!e.expr.empty()) ce.expr = ctx_.compile(e.expr, e.line);
      // Plain fields get their decimals from the context; other elements keep -1.
      if (e.kind == ElementKind::Field) ce.decimals = ctx_.fieldDecimals(e.expr);
      ce.font = fontIndex(e.font);
      cb.elements.push_back(std::move(ce));
    }
    return cb;
  }

  // Equal fonts share one entry, so the document's list stays short. Bands are compiled in the
  // constructor, so the list is complete before the first page.
  uint16_t fontIndex(const FontSpec& f) {
    for (size_t i = 0; i < doc_.fonts.size(); ++i)
      if (doc_.fonts[i] == f) return static_cast<uint16_t>(i);
    doc_.fonts.push_back(f);
    return static_cast<uint16_t>(doc_.fonts.size() - 1);
  }

  QString substitute(const std::string& text, bool& pageCount) const {
    QString s = QString::fromStdString(text);
    if (!s.contains(QLatin1Char('{'))) return s;
    // The closing brace keeps this from matching inside "{pages}", which stays in the text until
    // the total is known.
    s.replace(QStringLiteral("{page}"), QString::number(pageNumber()));
    s.replace(QStringLiteral("{date}"), dateText_);
    s.replace(QStringLiteral("{time}"), timeText_);
    pageCount = s.contains(QStringLiteral("{pages}"));
    return s;
  }

  // Evaluates the band anew for each placement, so values follow the context's current state.
  // `last` is handed to the expressions; footers set it because the data may already stand on the
  // record after the one they belong to.
  LaidBand layOut(const CompiledBand& cb, bool last) {
    LaidBand out;
    out.height = cb.band->height;
    for (const CompiledElement& ce : cb.elements) {
      const Element& e = *ce.e;
      PageItem it;
      it.rect = QRectF(e.x, e.y, e.w, e.h);
      switch (e.kind) {
        case ElementKind::Text: {
          it.kind = ItemKind::Text;
          it.align = e.align;
          it.font = ce.font;
          it.text = substitute(e.text, it.pageCount);
          // A text still holding "{pages}" is not cut, as its final width is unknown until the
          // number is filled in.
          it.cut = !it.pageCount;
          break;
        }
        case ElementKind::Field: {
          QString s = formatValue(ctx_.evaluate(ce.expr, e.line, last), e.format, ce.decimals);
          it.kind = ItemKind::Text;
          it.align = e.align;
          it.font = ce.font;
          if (e.grow) {
            LaidBand::Grown g;
            g.lineHeight = metrics_.lineHeight(e.font);
            // For a band 40 high and an element at 10 that is 12 high, 18 remain below. Three
            // wrapped lines of 12 then end at 46, and the band grows to 46 + 18 = 64.
            g.padBelow = std::max(0.0, cb.band->height - e.y - e.h);
            std::vector<QString> lines = metrics_.wrap(e.font, s, e.w);
            for (size_t i = 0; i < lines.size(); ++i) {
              PageItem li = it;
              li.wrappedLine = true;
              li.rect = QRectF(e.x, e.y + static_cast<double>(i) * g.lineHeight, e.w, g.lineHeight);
              li.text = std::move(lines[i]);
              g.lines.push_back(std::move(li));
            }
            double grownBottom = e.y + static_cast<double>(g.lines.size()) * g.lineHeight + g.padBelow;
            out.height = std::max(out.height, grownBottom);
            if (!g.lines.empty()) out.grown.push_back(std::move(g));
            // Growing elements skip the end of the loop, so they count neither as fixed items nor
            // towards fixedBottom.
            continue;
          }
          // A field that does not grow is drawn on one line, so line breaks become spaces.
          s.replace(QLatin1String("\r\n"), QLatin1String(" "));
          s.replace(QLatin1Char('\n'), QLatin1Char(' '));
          it.text = std::move(s);
          it.cut = true;
          break;
        }
        case ElementKind::Line:
          it.kind = ItemKind::Line;
          it.pen = static_cast<float>(e.penWidth);
          break;
        case ElementKind::Box:
          it.kind = ItemKind::Box;
          it.pen = static_cast<float>(e.penWidth);
          it.text = QString::fromStdString(e.fill);
          break;
        case ElementKind::Picture: {
          xbase::Value v = ctx_.evaluate(ce.expr, e.line, last);
          // A value that is not text, null included, names no file, and the picture is left out of
          // the band.
          if (v.kind != xbase::ValueKind::Character) continue;
          std::string path = xbase::rtrim(v.text);
          while (!path.empty() && path.front() == ' ') path.erase(path.begin());
          if (path.empty()) continue;
          it.kind = ItemKind::Picture;
          it.text = QString::fromStdString(xbase::cp1252ToUtf8(path));
          break;
        }
      }
      out.fixedBottom = std::max(out.fixedBottom, e.y + e.h);
      out.fixed.push_back(std::move(it));
    }
    return out;
  }

  // Copies the items and moves the copies, so the laid band keeps its relative coordinates for
  // further parts.
  void put(const std::vector<PageItem>& items, double dx, double dy) {
    auto& dst = doc_.pages.back().items;
    for (const PageItem& it : items) {
      dst.push_back(it);
      dst.back().rect.translate(dx, dy);
    }
  }

  void putWhole(const LaidBand& b) {
    const double x = layout_.page.marginLeft;
    put(b.fixed, x, y_);
    for (const auto& g : b.grown) put(g.lines, x, y_);
    y_ += b.height;
  }

  // --- pages ---
  // The number of the page being laid out, pages stored away included.
  int pageNumber() const { return (store_ ? store_->count() : 0) + static_cast<int>(doc_.pages.size()); }

  // A new page; the pages done so far go to the store once they hold more than the bound, their
  // texts cut first.
  void beginPage() {
    // Only the page just finished is added, since earlier ones are already in heldBytes_. The new
    // page is not counted until the next call.
    if (!doc_.pages.empty()) heldBytes_ += pageBytes(doc_.pages.back());
    if (heldBytes_ > (heldPageBytesForTests ? heldPageBytesForTests : kHeldPageBytes)) {
      cutTexts(doc_.pages, doc_.fonts);
      if (!store_) store_ = std::make_shared<PageStore>();
      for (const Page& p : doc_.pages) store_->append(p);
      // The numbering goes on unbroken, because pageNumber() now counts these pages in the store.
      // References into doc_.pages do not survive this.
      doc_.pages.clear();
      heldBytes_ = 0;
    }
    doc_.pages.emplace_back();
  }

  void startPage(bool last) {
    beginPage();
    const int n = pageNumber();
    ctx_.setPage(n);
    // The total is not known during layout, so 0 is passed for it. A false answer abandons the run
    // by exception.
    if (opt_.progress && !opt_.progress(n, 0)) throw ReportCancelled();
    y_ = layout_.page.marginTop;
    // On a page 792 high with a bottom margin of 36 and a footer of 20, bands may reach down to
    // 736.
    bodyBottom_ = layout_.page.height() - layout_.page.marginBottom - pageFooter_.height();
    if (pageHeader_.present()) putWhole(layOut(pageHeader_, last && ctx_.hasLast()));
    detailOnPage_ = false;
    for (size_t i = 0; i < open_.size(); ++i) {
      // A group is marked open only after its header has been placed, so a page break caused by
      // that header does not print it twice.
      if (open_[i] && layout_.groups[i].repeatHeader && groupHeaders_[i].present()) {
        LaidBand h = layOut(groupHeaders_[i], last);
        putWhole(h);
      }
    }
    // Set after the headers, so a page holding nothing else still counts as fresh. placeBand()
    // relies on this to stop asking for new pages when a band is too tall for any page.
    fresh_ = true;
  }

  void endPage() {
    if (pageFooter_.present()) {
      // The footer reads the last kept record once there is one, because the data may already
      // stand on a record that goes to the next page.
      LaidBand f = layOut(pageFooter_, ctx_.hasLast());
      y_ = layout_.page.height() - layout_.page.marginBottom - pageFooter_.height();
      putWhole(f);
    }
    // Page totals are cleared only after the footer has shown them.
    ctx_.resetPageTotals();
  }

  // `movingDetail`: the detail band of the current record goes whole to the next page, so the
  // totals of the page it leaves must not hold it yet.
  void newPage(bool last, bool movingDetail = false) {
    // Say the page total is 90 and the moving record adds 10. The footer must show 90, so the
    // totals go back to the saved state first. endPage() then clears the page total, and
    // accumulating again starts the new page at 10 and brings the group totals back to include the
    // record.
    if (movingDetail) ctx_.restoreTotals();
    endPage();
    if (movingDetail) ctx_.accumulate();
    startPage(last);
  }

  // Places a band, on a new page when it does not fit; a band that grows past the page goes on
  // over the next pages. `keepWith` is space that must stay free below it (a group header keeps
  // its first detail line with it).
  void placeBand(const CompiledBand& cb, bool last, double keepWith = 0, bool isDetail = false) {
    if (!cb.present()) return;
    LaidBand b = layOut(cb, last);
    // At 700, a band of 24 with 20 to keep below needs 744 and does not fit above 736. On a fresh
    // page a band that cannot grow is placed whatever its height, since another page would offer
    // no more room.
    if (y_ + b.height + keepWith <= bodyBottom_ + kEps || (b.grown.empty() && fresh_)) {
      putWhole(b);
      fresh_ = false;
      return;
    }
    if (b.grown.empty()) {
      newPage(last, isDetail);
      putWhole(b);
      fresh_ = false;
      return;
    }
    // A growing band: place what fits, carry the remaining lines over.
    const double x = layout_.page.marginLeft;
    // True until a part of the band has been placed. The fixed items are put down with that first
    // part, and only before it may the whole record still move to the next page.
    bool first = true;
    std::vector<size_t> next(b.grown.size(), 0);  // first line of each element not yet placed
    double shift = 0;  // how far the remaining lines move up on the page they continue on
    while (true) {
      const double avail = bodyBottom_ - y_;
      double restHeight = first ? b.height : 0;
      if (!first) {
        for (size_t g = 0; g < b.grown.size(); ++g) {
          const auto& gr = b.grown[g];
          if (next[g] < gr.lines.size())
            restHeight = std::max(restHeight, gr.lines.back().rect.bottom() - shift + gr.padBelow);
        }
      }
      if (restHeight <= avail + kEps) {
        if (first) put(b.fixed, x, y_);
        for (size_t g = 0; g < b.grown.size(); ++g) {
          const auto& lines = b.grown[g].lines;
          // Subtracting the shift moves the first remaining line up to y_, and lines of other
          // elements keep their distance to it.
          for (size_t i = next[g]; i < lines.size(); ++i) putLine(lines[i], x, y_ - shift);
        }
        y_ += restHeight;
        break;
      }
      // How many lines of each element fit here.
      std::vector<size_t> fit(b.grown.size(), 0);
      size_t anyFit = 0;
      for (size_t g = 0; g < b.grown.size(); ++g) {
        const auto& lines = b.grown[g].lines;
        size_t i = next[g];
        while (i < lines.size() && lines[i].rect.bottom() - shift <= avail + kEps) ++i;
        fit[g] = i;
        anyFit += i - next[g];
      }
      // Fixed items matter only for the first part, as they are not repeated on later pages.
      const bool fixedFits = !first || b.fixedBottom <= avail + kEps;
      if ((!fixedFits || anyFit == 0) && !fresh_) {
        // The totals move along only if nothing of the record is on this page yet. The loop then
        // starts over with the new page's free space.
        newPage(last, isDetail && first);
        continue;
      }
      if (anyFit == 0) {
        // Not even one line fits on an empty page: place one anyway so the run ends.
        for (size_t g = 0; g < b.grown.size(); ++g)
          if (next[g] < b.grown[g].lines.size()) { fit[g] = next[g] + 1; break; }
      }
      if (first) put(b.fixed, x, y_);
      double newShift = -1;
      for (size_t g = 0; g < b.grown.size(); ++g) {
        const auto& lines = b.grown[g].lines;
        for (size_t i = next[g]; i < fit[g]; ++i) putLine(lines[i], x, y_ - shift);
        next[g] = fit[g];
        if (next[g] < lines.size()) {
          double top = lines[next[g]].rect.top();
          // The highest remaining line of any element sets the shift, so the part carried over
          // begins at the top of the body and side by side elements stay aligned.
          newShift = newShift < 0 ? top : std::min(newShift, top);
        }
      }
      first = false;
      fresh_ = false;
      // Happens when the lines fit but the space below them does not. The page is used up, and y_
      // at its bottom sends the next band to a new page.
      if (newShift < 0) {  // everything placed after all
        y_ += avail;
        break;
      }
      shift = newShift;
      // Part of this record is already on the page, so the page footer must take it as the last
      // one. For the same reason its totals stay in and newPage() is not told that the detail
      // moves.
      if (isDetail) ctx_.keepLast();
      newPage(last);
    }
    fresh_ = false;
  }

  void putLine(const PageItem& line, double dx, double dy) {
    doc_.pages.back().items.push_back(line);
    doc_.pages.back().items.back().rect.translate(dx, dy);
  }

  // --- report ---
  void runReport() {
    // The data is moved to its first record before the first page header is evaluated.
    bool more = data_.first();
    startPage(false);
    placeBand(reportHeader_, false);
    const size_t levels = layout_.groups.size();
    std::vector<xbase::Value> newKeys(levels);
    int n = 0;
    while (more && !data_.eof()) {
      for (size_t i = 0; i < levels; ++i) newKeys[i] = ctx_.evaluate(groupKeys_[i], layout_.groups[i].line);
      // The outermost changed key decides. With two levels, a change at level 0 also closes and
      // reopens level 1, even if the inner key is the same as before. The first record opens each
      // level.
      size_t brk = levels;
      if (n == 0) brk = 0;
      else
        for (size_t i = 0; i < levels; ++i)
          if (!sameKey(newKeys[i], keys_[i])) { brk = i; break; }
      if (n > 0)
        for (size_t lvl = levels; lvl-- > brk;) closeGroup(lvl);
      for (size_t lvl = brk; lvl < levels; ++lvl) openGroup(lvl);
      keys_ = newKeys;
      // Saved just before the record is added, so newPage() can take it out again for the footer
      // of the page it leaves.
      ctx_.saveTotals();
      ctx_.accumulate();
      placeBand(detail_, false, 0, true);
      // Set after the placement, because a page started on the way clears the flag.
      detailOnPage_ = true;
      // Must come before data_.next(), so that footers printed after the move can still read this
      // record.
      ctx_.keepLast();
      ++n;
      more = data_.next();
    }
    if (n > 0)
      for (size_t lvl = levels; lvl-- > 0;) closeGroup(lvl);
    placeBand(reportFooter_, true);
    endPage();
    doc_.records = n;
  }

  void openGroup(size_t lvl) {
    // Without a detail on the page no break is made, which avoids a page holding only headers when
    // two levels that both ask for a new page open together.
    if (layout_.groups[lvl].newPage && detailOnPage_) newPage(false);
    // Reserves the detail's declared height, not its grown one, so a header does not stand alone
    // at the foot of a page.
    placeBand(groupHeaders_[lvl], false, detail_.height());
    open_[lvl] = true;
  }

  void closeGroup(size_t lvl) {
    // The group is still open while its footer is placed, so a page break here repeats the group's
    // header. Its totals are cleared after the footer has printed them.
    placeBand(groupFooters_[lvl], true);
    open_[lvl] = false;
    ctx_.resetGroupTotals(layout_.groups[lvl].name);
  }

  // --- labels ---
  void runLabels() {
    const LabelSpec& l = layout_.labels;
    const int perPage = l.columns * l.rows;
    int n = 0;
    bool more = data_.first();
    while (more && !data_.eof()) {
      const int cell = n % perPage;
      // A sheet begins only when there is a label for it, so 30 labels at 30 to a sheet leave no
      // empty second sheet.
      if (cell == 0) {
        beginPage();
        ctx_.setPage(pageNumber());
        if (opt_.progress && !opt_.progress(pageNumber(), 0)) throw ReportCancelled();
      }
      int col = 0, row = 0;
      // On 3 columns by 10 rows, cell 14 is column 2, row 4 when filled across, and column 1, row
      // 4 when filled down, counting from 0.
      if (l.fill == FillOrder::Across) {
        col = cell % l.columns;
        row = cell / l.columns;
      } else {
        row = cell % l.rows;
        col = cell / l.rows;
      }
      // Cells are one label plus one gap apart, so no gap comes before the first column.
      const double x = layout_.page.marginLeft + col * (l.width + l.hgap);
      const double y = layout_.page.marginTop + row * (l.height + l.vgap);
      ctx_.accumulate();
      LaidBand b = layOut(detail_, false);
      // Whatever lies below the label's edge is left off: a label cannot continue elsewhere.
      auto keep = [&](const PageItem& it) { return it.rect.bottom() <= l.height + kEps || it.kind == ItemKind::Line; };
      for (const PageItem& it : b.fixed)
        if (keep(it)) put({it}, x, y);
      for (const auto& g : b.grown)
        for (const PageItem& it : g.lines)
          if (keep(it)) put({it}, x, y);
      ctx_.keepLast();
      ++n;
      more = data_.next();
    }
    // Without records the document still gets one empty page.
    if (pageNumber() == 0) doc_.pages.emplace_back();
    doc_.records = n;
  }

  const Layout& layout_;
  ReportData& data_;
  const PaginateOptions& opt_;
  ReportContext ctx_;
  TextMetrics metrics_;
  Document doc_;
  CompiledBand reportHeader_, pageHeader_, detail_, pageFooter_, reportFooter_;
  std::vector<xbase::Expression> groupKeys_;
  std::vector<CompiledBand> groupHeaders_, groupFooters_;
  std::vector<bool> open_;
  std::vector<xbase::Value> keys_;
  QString dateText_, timeText_;
  std::shared_ptr<PageStore> store_;
  // Compared with the bound in beginPage() and set back to 0 when the pages are stored.
  size_t heldBytes_ = 0;  // of the done pages held in doc_.pages
  static constexpr size_t kHeldPageBytes = size_t(32) << 20;
  double y_ = 0, bodyBottom_ = 0;
  bool fresh_ = true;          // nothing but the page header (and repeated headers) on the page
  bool detailOnPage_ = false;  // a detail band is on the page
};

}  // namespace

// Applies to later paginations as well until it is set back to 0. A small value makes even a short
// report use the page store.
void setHeldPageBytesForTests(size_t bytes) { heldPageBytesForTests = bytes; }

Document paginate(const Layout& layout, ReportData& data, const PaginateOptions& options) {
  // The paginator keeps references to its arguments, so it lives only for this call.
  return Paginator(layout, data, options).run();
}

}  // namespace report
