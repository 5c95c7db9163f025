/*
 * Decides which pop-up answers a box of the import form and supplies the two that read the log
 * being imported. A binding name is first matched to a picker name; the picker then opens the
 * source log through `openImportPicker`, using the folder found in the `fileloc` variable at that
 * moment. Failures are told to the user and come back as a null cursor, so callers must test for
 * one.
 */
#include "calllog/import_pickers.h"

#include "app_core/repair_advice.h"
#include "calllog/log_import.h"
#include "data/catalogue.h"
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

// Characters `from` to `to` (counted from 1) of the name equal `text`.
bool at(const std::string& name, size_t from, const char* text) {
  // The length is tested first because `substr` throws when its start lies past the end. For
  // "mlogno", position 2 and "logno", 6 characters are enough for 1 + 5, and characters 2 to 6
  // match. `from` must be at least 1.
  std::string_view t(text);
  return name.size() >= from - 1 + t.size() && std::string_view(name).substr(from - 1, t.size()) == t;
}

struct Row {
  size_t from;
  const char* text;
  const char* picker;
};
// The first matching row wins and only the start of the text is compared, so "mphone" matches
// "phon" and gives `getzphon`. A new row that begins like an existing one must stand above it.
constexpr Row kRows[] = {
    {2, "road", "getroad"},   {2, "rout", "getroute"},  {2, "rdnam", "getroad"}, {2, "twp", "gettwp"},
    {2, "unit", "gettwp"},    {2, "opno", "getopno"},   {2, "opcod", "getopcod"}, {2, "who", "getzuser"},
    {2, "take", "getzuser"},  {2, "dept", "getzdept"},  {2, "lnam", "getzlnam"}, {2, "cnam", "getzvend"},
    {2, "supn", "getzvend"},  {2, "phon", "getzphon"},  {2, "prio", "getprior"}, {2, "logno", "getzlog1"},
};

// The import's source log, from the folder the import form keeps in `fileloc`.
std::function<std::unique_ptr<xbase::Cursor>(const lookups::LookupContext&)> sourceLog(ImportPicker which) {
  return [which](const lookups::LookupContext& ctx) -> std::unique_ptr<xbase::Cursor> {
    // Without a way to tell the user anything, no table is opened. A missing `fileloc` is passed
    // on as an empty folder name.
    if (!ctx.io) return nullptr;
    auto fileloc = ctx.vars().get("fileloc");
    return openImportPicker(which, fileloc ? fileloc->text : std::string(), *ctx.io);
  };
}

}  // namespace

void addImportPickers(std::vector<lookups::PickerDef>& out) {
  lookups::PickerDef importDate = lookups::logDatePicker();
  importDate.name = "getzlog2";
  importDate.heading = "Select Import File Date";
  importDate.openTable = sourceLog(ImportPicker::ByDate);

  // The same list led by the log number.
  lookups::PickerDef importLog = importDate;
  importLog.name = "getzlog1";
  importLog.heading = "Select Import File Log Number";
  importLog.tag = importLog.key = "logno";
  // Columns and labels are swapped together so that each heading stays over its own column.
  std::swap(importLog.columns[0], importLog.columns[1]);
  std::swap(importLog.labels[0], importLog.labels[1]);
  importLog.rules = lookups::storeRules({lookups::at(2, "logno")});
  importLog.openTable = sourceLog(ImportPicker::ByLogNumber);

  out.push_back(std::move(importDate));
  out.push_back(std::move(importLog));
}

std::string kbrfpopi(const std::string& name) {
  for (const auto& r : kRows)
    if (at(name, r.from, r.text)) return r.picker;
  // Unlike the rows above, this compares the whole rest of the name: "mdate" matches, "mdated"
  // does not. The size test keeps `substr` from throwing on an empty name.
  if (name.size() > 1 && name.substr(1) == "date") return "getzlog2";
  if (at(name, 2, "proje")) return "getzlogm";
  return {};
}

std::unique_ptr<xbase::Cursor> openImportPicker(ImportPicker picker, const std::string& fileloc, app_core::UserIo& io) {
  std::string folder = importSourceFolder(fileloc);
  std::string path = folder.empty() ? std::string() : xbase::findFileNoCase(folder, data::table("zlog").fileName());
  if (path.empty()) {
    io.showAndWait("ZLOG.DBF IS NOT FOUND IN " + xbase::rtrim(fileloc));
    return nullptr;
  }
  try {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    auto c = xbase::Cursor::open(path, "zlogsel", ro);
    std::string tag = picker == ImportPicker::ByLogNumber ? "logno" : "date1";
    // The order is set only if the table has the tag, so a log without that index still opens and
    // is listed in the order it was opened with.
    for (const auto& t : c->tags())
      if (xbase::equalsNoCase(t.name, tag)) c->setOrder(tag);
    // Positioning comes after the order is set, so the list starts at the first record of that
    // order.
    c->first();
    return c;
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
    return nullptr;
  }
}

std::optional<xbase::Value> importPickerChoice(ImportPicker picker, const std::string& name, const xbase::Cursor& zlogsel) {
  if (zlogsel.eof()) return std::nullopt;
  // Picker and name must agree: the date picker gives nothing for "mlogno", and the variable can
  // be left as it is.
  if (picker == ImportPicker::ByLogNumber && at(name, 2, "logno")) return zlogsel.get("logno");
  if (picker == ImportPicker::ByDate && at(name, 2, "date")) return zlogsel.get("date");
  return std::nullopt;
}

}  // namespace calllog
