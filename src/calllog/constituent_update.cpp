/*
 * Copies the caller of the current call into the constituent table. `searchFor` picks one key from
 * the call, and `updatemail` looks it up, appends a row if there is none and overwrites the
 * fields. Nothing is committed here; that is left to the owner of the `zname` cursor.
 */
#include "calllog/constituent_update.h"

#include <string>

#include "data/field_text.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

using xbase::Value;

// A phone is given when its last four digits (characters 9 to 12 of the dashed form) are not blank.
bool phoneGiven(const std::string& phone) { return phone.size() >= 12 && !data::isBlankText(std::string_view(phone).substr(8, 4)); }

struct Search {
  ConstituentKey key;
  const char* tag;
  std::string value;
};

// The keys in the constituent table's code page.
Search searchFor(const xbase::Cursor& zlog, xbase::CodePage page) {
  auto text = [&](const char* field) { return xbase::inPage(zlog.text(field), page).bytes; };
  std::string fname = text("fname"), lname = text("lname"), cname = text("cname");
  bool nameGiven = !data::isBlankText(fname) || !data::isBlankText(lname) || !data::isBlankText(cname);
  std::string phone = text("phone"), phone2 = text("phone2");
  // A phone such as "555-123-" followed by blanks does not count as given, so the search moves on
  // to the next key.
  if (phoneGiven(phone) && nameGiven) return {ConstituentKey::WorkPhone, "iwork", phone};
  if (phoneGiven(phone2) && nameGiven) return {ConstituentKey::HomePhone, "hphone", phone2};
  // The name key is built from two fixed widths: "Smith" gets ten blanks, so the first name starts
  // at position 16.
  Search s = !data::isBlankText(lname) || !data::isBlankText(fname)
                 ? Search{ConstituentKey::Name, "clname", xbase::padRight(lname, 15) + xbase::padRight(fname, 15)}
                 : Search{ConstituentKey::Company, "name8", xbase::padRight(cname, 40)};
  // The zip is tested after the phones have had their turn, so a phone match does not need one. A
  // blank company also ends here.
  if (data::isBlankText(zlog.text("zip")) || data::isBlankText(s.value)) return {ConstituentKey::None, "", ""};
  return s;
}

}  // namespace

ConstituentUpdate updatemail(const xbase::Cursor& zlog, xbase::Cursor& zname) {
  ConstituentUpdate result;
  Search s = searchFor(zlog, zname.codePage());
  if (s.key == ConstituentKey::None) return result;
  result.key = s.key;

  // The caller's order is remembered because the lookup needs the key's own tag.
  std::string order = zname.order();
  zname.setOrder(s.tag);
  bool found = zname.seek(Value::character(s.value));
  // Either way the cursor now stands on the row to fill, so found and new rows share the code
  // below.
  if (!found) {
    zname.appendBlank();
    result.added = true;
  }
  static constexpr std::pair<const char*, const char*> kTexts[] = {
      {"fname", "fname"}, {"lname", "lname"}, {"wphone", "phone"}, {"hphone", "phone2"}, {"city", "city"},
      {"state", "state"}, {"zip", "zip"},     {"ad1", "ad1"},      {"ad2", "ad2"},       {"supnam", "cname"},
      {"fax", "fax"},     {"email", "email"},  // e-mail cut to the constituent's 30 characters
  };
  for (const auto& [target, source] : kTexts) data::replaceFitted(zname, target, zlog.text(source));
  zname.replace("vendorno", Value::numeric(zlog.number("vendorno")));
  zname.replace("mcode", Value::character("C"));
  zname.setOrder(order);
  return result;
}

ConstituentUpdate updatemail(xbase::DataSession& session) {
  ConstituentUpdate result = updatemail(session.cursor("zlog"), session.cursor("zname"));
  session.select("zlog");
  return result;
}

}  // namespace calllog
