// The inventory item form's rules that need no window: the right-aligned item number, the test
// that an item number and location are not taken by another listed item, the vendor's name,
// phone and account from an open vendor table, and the form's dispatchers `raw3pop` and
// `vcodepop`.
#pragma once
#include <string>
#include <string_view>

#include "lookups/dispatch.h"

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase
namespace lookups {
struct LookupContext;
}

namespace maintenance {

inline constexpr const char* kItemExists = "Item already exists";

// Its trailing blanks moved in front, within the field's 18 characters; a blank number stays blank.
std::string rightAlignedItem(std::string_view tagnum);

// Another record that `items` lists under its filter (records marked deleted never) holds this
// item number at this location; `items` keeps its record.
bool itemTaken(const xbase::Cursor& items, std::string_view tagnum, std::string_view loc);

// With a blank vendor name and a vendor number, the vendor of that number in the caller's open
// vendor table (`name`, then `name2`, in its current order) gives `supname`, `phone` and `code`
// of the current item. False when nothing was found or no vendor table is open.
bool fillVendor(xbase::DataSession& session, xbase::Cursor& item);

// F5's table in the item form.
const lookups::Dispatcher& raw3pop();
// Entering a blank maintenance code (the form tests the marker `nopopk` first): the code picker
// where `vemtab` lies in the data folder, else nothing and no message.
const lookups::Dispatcher& vcodepop();

}  // namespace maintenance
