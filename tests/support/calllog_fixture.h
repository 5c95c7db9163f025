// A data folder with the log's tables for the call log programs' tests, a scripted user and the
// log opened buffered as the entry form holds it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_io.h"
#include "support/table_helpers.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"

namespace calllogtest {

using th::N;
using th::S;

struct LogFolder {
  testsupport::TempFolder root{"cw_log"};
  testing_io::ScriptedIo io;

  std::string data() const { return root.str(); }
  std::string path(const std::string& table) const { return data::joinPath(data(), data::table(table).fileName()); }
  std::string make(const std::string& table, const std::vector<th::RowSpec>& rows = {}) {
    return th::makeCatalogueTable(data(), table, rows);
  }
  void counter(const std::string& logno, const std::string& wonum = "1") {
    make("znumber", {{{{"logno", S(logno)}, {"lstwonum", S(wonum)}}}});
  }
  std::string counterValue(const std::string& field = "logno") const {
    auto c = th::openRead(path("znumber"));
    c->first();
    return c->text(field).bytes;
  }
  // The table opened as a form holds it: shared and table-buffered.
  std::unique_ptr<xbase::Cursor> open(const std::string& table, const std::string& order = "") {
    auto c = xbase::Cursor::open(path(table), table);
    c->setBuffering(xbase::Buffering::Table);
    c->setOrder(order);
    c->first();
    return c;
  }
};

inline std::string padded(const std::string& s, size_t width) { return xbase::padRight(s, width); }

}  // namespace calllogtest
