// A PDF made of parts written apart: each part a complete PDF of a run of the document's pages
// (written on a thread of its own), joined here object by object into one file with one page
// tree and one document information dictionary. The joined file is written as the parts come,
// so a long report never lies whole in memory.
#pragma once
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "platform/report/pdf_output.h"

namespace report {

class PdfJoin {
 public:
  explicit PdfJoin(QIODevice& out);
  // Appends the pages of one part, in order; false when the part is not a PDF this can read
  // (a cross-reference stream, a page tree of more than one level).
  bool add(const QByteArray& part);
  // The page tree, the catalog, the information and the cross-reference table.
  bool finish(const PdfInfo& info);

 private:
  void write(const QByteArray& bytes);
  uint32_t newObject();  // its number; its offset is where the output stands

  QIODevice& out_;
  qint64 at_ = 0;
  std::vector<qint64> offsets_;  // by object number less one
  std::vector<uint32_t> pages_;
  bool ok_ = true;
  static constexpr uint32_t kInfo = 1, kCatalog = 2, kPages = 3;
};

}  // namespace report
