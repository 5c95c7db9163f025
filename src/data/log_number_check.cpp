#include "data/log_number_check.h"

#include <map>
#include <set>

#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {
namespace {

// How many calls hold each log number (blank numbers are no numbers and do not count); false
// when the table is absent or cannot be read.
bool countNumbers(const std::string& dataFolder, const char* name, std::map<std::string, size_t>& counts) {
  std::string path = xbase::findFileNoCase(dataFolder, table(name).fileName());
  if (path.empty()) return false;
  try {
    xbase::OpenOptions o;
    o.readOnly = true;
    auto c = xbase::Cursor::open(path, name, o);
    if (!c->schema().find("logno")) return false;
    // Text equality as everywhere: trailing blanks do not count, leading ones do.
    for (c->first(); !c->eof(); c->skip(1)) {
      std::string n = xbase::rtrim(c->text("logno").bytes);
      if (!n.empty()) ++counts[n];
    }
  } catch (const xbase::XbaseError&) {
    return false;
  }
  return true;
}

// Numbers in their numeric order where they are digits of different lengths ("9" before "10").
struct ByNumber {
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  }
};
using Numbers = std::set<std::string, ByNumber>;

// "zlog.dbf: log numbers held ...: 9, 12", "log number" for one.
std::string line(const std::string& table, const std::string& what, const Numbers& numbers) {
  std::string out = table + (numbers.size() == 1 ? ": log number " : ": log numbers ") + what;
  const char* sep = ": ";
  for (const auto& n : numbers) out += sep + n.substr(n.find_first_not_of(' ')), sep = ", ";
  return out;
}

}  // namespace

std::vector<std::string> repeatedLogNumberLines(const std::string& dataFolder) {
  std::map<std::string, size_t> log, hist;
  bool haveLog = countNumbers(dataFolder, "zlog", log);
  bool haveHist = countNumbers(dataFolder, "zloghist", hist);
  Numbers twiceInLog, twiceInHist, inBoth;
  for (const auto& [n, k] : log) {
    if (k > 1) twiceInLog.insert(n);
    if (hist.count(n)) inBoth.insert(n);
  }
  for (const auto& [n, k] : hist)
    if (k > 1) twiceInHist.insert(n);
  std::vector<std::string> lines;
  if (haveLog && !twiceInLog.empty())
    lines.push_back(line("zlog.dbf", "held by more than one call", twiceInLog));
  if (haveHist && !twiceInHist.empty())
    lines.push_back(line("zloghist.dbf", "held by more than one call", twiceInHist));
  if (haveLog && haveHist && !inBoth.empty())
    lines.push_back(line("zlog.dbf", "also in zloghist.dbf (run the archive or the retrieval again to finish it)",
                         inBoth));
  return lines;
}

}  // namespace data
