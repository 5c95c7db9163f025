// A laid-out report: pages of positioned texts, lines, boxes and pictures in points from the
// paper's top-left corner. The paginator writes it; the printer, preview and PDF outputs draw it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QRectF>
#include <QString>

#include "platform/report/layout.h"

namespace report {

enum class ItemKind : uint8_t { Text, Line, Box, Picture };

struct PageItem {
  ItemKind kind = ItemKind::Text;
  HAlign align = HAlign::Left;
  uint16_t font = 0;        // Text: index into Document::fonts
  bool pageCount = false;   // Text: holds "{pages}", filled in once the page count is known
  bool wrappedLine = false; // Text: one line of a wrapped field (drawn at the top of its rect)
  bool cut = false;         // Text: still to be cut to the width of its rect (the paginator does)
  float pen = 0.5f;         // Line, Box
  QRectF rect;              // Line: from topLeft to bottomRight
  QString text;             // Text: the text; Picture: the file's path; Box: fill colour or empty
};

struct Page {
  std::vector<PageItem> items;
};

class PageStore;

struct Document {
  PageSpec page;
  QString title;
  std::vector<FontSpec> fonts;
  // A long document's first pages lie in `stored` (page_store.h), the rest here; a short one's
  // are all here.
  std::shared_ptr<const PageStore> stored;
  std::vector<Page> pages;
  int records = 0;  // records the detail band ran over

  int pageCount() const;
  // Page i of the whole document: the one held here, or a stored one read into `scratch`.
  const Page& pageAt(int i, Page& scratch) const;
  // Texts of one page, top to bottom then left to right (tests and the spreadsheet check).
  std::vector<QString> pageTexts(int page) const;
};

}  // namespace report
