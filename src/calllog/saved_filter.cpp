#include "calllog/saved_filter.h"

#include "data/catalogue.h"
#include "xbase/data_session.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace calllog {

std::string savedFilterName(std::string_view table) {
  std::string name = xbase::lowerAscii(xbase::rtrim(table));
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

bool blankSavedFilter(const std::string& programFolder, std::string_view table) {
  std::string path = xbase::findFileNoCase(programFolder, data::table("dfilter").fileName());
  if (path.empty()) return false;
  std::string name = savedFilterName(table);
  auto c = xbase::Cursor::open(path, "dfilter");
  // A handful of rows, looked up by the exact name: a scan needs no index that may be missing.
  for (c->first(); !c->eof(); c->skip(1)) {
    if (!xbase::textEquals(c->text("table1").bytes, name)) continue;
    c->replaceText("filter1", "");  // unbuffered: written at once under the record lock
    return true;
  }
  return false;
}

bool savefilt(xbase::DataSession& session, const std::string& programFolder) {
  xbase::Cursor* current = session.selected();
  if (!current) return false;
  std::string alias = current->alias();
  bool blanked = blankSavedFilter(programFolder, xbase::stemOf(xbase::fileNameOf(current->path())));
  session.select(alias);
  return blanked;
}

}  // namespace calllog
