/*
 * Keeps one sort label per data folder in `zlogopt`. Reading and writing each look the table up
 * afresh, and a missing table is an ordinary answer, not an error.
 */
#include "calllog/kept_sort_order.h"

#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

std::string zlogoptPath(const std::string& dataFolder) {
  return xbase::findFileNoCase(dataFolder, data::table("zlogopt").fileName());
}

}  // namespace

std::string keptSortLabel(const std::string& dataFolder) {
  std::string path = zlogoptPath(dataFolder);
  if (path.empty()) return {};
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto c = xbase::Cursor::open(path, "zlogopt", ro);
  return c->first() ? xbase::rtrim(c->text("sortby").bytes) : std::string();
}

bool keepSortLabel(const std::string& dataFolder, const std::string& label) {
  std::string path = zlogoptPath(dataFolder);
  if (path.empty()) return false;
  // The callback ignores the old value, so the last label written wins.
  xbase::advanceCounter(path, "sortby",
                        [&](const xbase::Value&) { return std::optional(xbase::Value::character(label)); });
  return true;
}

}  // namespace calllog
