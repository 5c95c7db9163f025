/*
 * Holds the rules of the `raw3` form that need no window: aligning an item number, finding a
 * duplicate, filling in the vendor, and the two dispatchers behind its lookups. The form calls the
 * first three from its field callbacks and before saving. Searches run on twin cursors, so the
 * records the form and its caller stand on don't move.
 */
#include "maintenance/item_form_rules.h"

#include "lookups/lookup_context.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/number_text.h"

namespace maintenance {
namespace {

constexpr size_t kItemWidth = 18;

lookups::DispatchCase guarded(const char* binding, const char* picker, const char* table, const char* message) {
  return lookups::guarded(lookups::exact(binding), picker, table, message);
}

}  // namespace

// Cuts to 18 characters, drops trailing blanks and puts the missing width in front. A number
// already aligned comes back unchanged, so calling it twice does no harm.
std::string rightAlignedItem(std::string_view tagnum) {
  std::string s(tagnum.substr(0, std::min(tagnum.size(), kItemWidth)));
  s.resize(kItemWidth, ' ');
  const std::string kept = xbase::rtrim(s);
  // An all-blank number stays 18 blanks.
  if (kept.find_first_not_of(' ') == std::string::npos) return s;
  return std::string(kItemWidth - kept.size(), ' ') + kept;
}

// Only trailing blanks are ignored, so an aligned and an unaligned number count as different; the
// caller aligns first. Two items with blank number and blank location also match.
bool itemTaken(const xbase::Cursor& items, std::string_view tagnum, std::string_view loc) {
  // The record being edited would otherwise match itself.
  const uint32_t self = items.recno();
  const std::string number = xbase::rtrim(tagnum), place = xbase::rtrim(loc);
  // a second open under the same filter: the form's own record pointer never moves
  std::unique_ptr<xbase::Cursor> scan = items.twin();
  scan->setOrder("");
  for (bool more = scan->first(); more; more = scan->skip(1))
    if (scan->recno() != self && xbase::rtrim(scan->text("tagnum").bytes) == number &&
        xbase::rtrim(scan->text("loc").bytes) == place)
      return true;
  return false;
}

// Returns true only when it wrote to the item. A vendor name already present is kept, even if the
// number has changed, and number zero means no vendor.
bool fillVendor(xbase::DataSession& session, xbase::Cursor& item) {
  const double number = item.number("supnum");
  if (!xbase::rtrim(item.text("supname").bytes).empty() || number == 0) return false;
  // The key is text, seven wide without decimals, to match the vendor table's character order.
  const std::string key = xbase::fixedText(number, 7, 0);
  // `name2` is tried only when `name` is not open, has no usable order or lacks the number.
  for (const char* alias : {"name", "name2"}) {
    xbase::Cursor* vendors = session.find(alias);
    if (!vendors) continue;
    std::unique_ptr<xbase::Cursor> look;
    try {
      look = vendors->twin();
      if (!look->seek(xbase::Value::character(key))) continue;
    } catch (const xbase::XbaseError&) {
      continue;  // no order to look in
    }
    item.replaceText("supname", look->text("supnam"));
    item.replaceText("phone", look->text("hphone"));
    item.replaceText("code", look->text("account"));
    return true;
  }
  return false;
}

// Built once, on the first call, and shared afterwards. Each case names the table its picker needs
// and the message for when that table is missing.
const lookups::Dispatcher& raw3pop() {
  static const lookups::Dispatcher d{
      "raw3pop",
      {
          guarded("rawpop.supnum", "getvend", "name", "Vendor File not found"),
          guarded("rawpop.supname", "getname", "name", "Vendor File not found"),
          guarded("rawpop.loc", "getinvl", "rinvloc", "Inventory Locations File not found"),
          guarded("rawpop.code", "getbuexp", "buexp", "Expenditure Master File not found"),
          guarded("rawpop.altsup", "getvend", "name", "Vendor File not found"),
          guarded("rawpop.catagory", "getrawc", "rawcat", "Inventory Category File not found"),
          guarded("rawpop.type", "getrawt", "rawtype", "Inventory Type File not found"),
          guarded("rawpop.invsrce", "getraws", "rawsrce", "Inventory Source File not found"),
      }};
  return d;
}

// A missing `vemtab` gives an empty action, not a message: the form runs this on merely entering a
// blank code, where a message would interrupt every time.
const lookups::Dispatcher& vcodepop() {
  static const lookups::Dispatcher d{
      "vcodepop", {{lookups::exact("rawpop.vcode"), "", "", "", "", [](const lookups::LookupContext& ctx) {
                      return ctx.tableExists("vemtab") ? lookups::DispatchAction{"getvcode", "", "", "", ""}
                                                       : lookups::DispatchAction{};
                    }}}};
  return d;
}

}  // namespace maintenance
