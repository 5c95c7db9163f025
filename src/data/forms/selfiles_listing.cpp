// The rows and layouts of the table listing.
#include "data/forms/selfiles_listing.h"

#include <cctype>

#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/table_files.h"

namespace data {

namespace {

std::string properCase(const std::string& s) {
  std::string out = xbase::lowerAscii(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Modules are found by the shape of the field: a one-character or logical field counts as a module
// flag unless it is one of the three excluded names.
bool isFlag(const xbase::FieldDef& f) {
  const std::string n = xbase::lowerAscii(f.name);
  if (n == "tablename" || n == "descript" || n == "skipit") return false;
  return (f.type == xbase::FieldType::Character && f.length == 1) || f.type == xbase::FieldType::Logical;
}

}  // namespace

std::vector<ListingModule> listingModules(const xbase::TableSchema& filestat) {
  std::vector<ListingModule> out{{"All", ""}};
  for (const xbase::FieldDef& f : filestat.fields()) {
    if (!isFlag(f)) continue;
    // The caption starts as the field name with a capital, "abc" giving "Abc"; a matching entry in
    // familyModules() replaces it.
    ListingModule m{properCase(f.name), xbase::lowerAscii(f.name)};
    for (const FamilyModule& known : familyModules())
      if (xbase::lowerAscii(known.field) == m.field) m.caption = known.caption;
    out.push_back(std::move(m));
  }
  return out;
}

xbase::Predicate listingFilter(const ListingModule& module, const xbase::TableSchema& filestat) {
  // The full list leaves out rows whose skipit is "Y". The filter for a single module does not
  // look at skipit.
  if (module.all()) return xbase::Predicate::compare("skipit", xbase::CompareOp::Ne, xbase::Value::character("Y"));
  const xbase::FieldDef* f = filestat.find(module.field);
  // A flag may be stored as a logical or as a character "Y", and the compared value has to match
  // the field's type.
  if (f && f->type == xbase::FieldType::Logical)
    return xbase::Predicate::compare(module.field, xbase::CompareOp::Eq, xbase::Value::boolean(true));
  return xbase::Predicate::compare(module.field, xbase::CompareOp::Eq, xbase::Value::character("Y"));
}

std::string listingLayout(const ListingModule& module) { return module.all() ? "filestat" : "filest1"; }

std::map<std::string, xbase::Value> listingVariables(const ListingModule& module) {
  return {{"selmod", xbase::Value::character(module.caption)}};
}

// Sets the whole state anew on each call, so nothing from an earlier listing remains. first()
// comes last so that the cursor lands on the first row under the new order and filter.
void prepareListing(xbase::Cursor& filestat, const ListingModule& module) {
  filestat.setShowDeleted(false);
  filestat.setOrder("tablename");
  filestat.setFilter(listingFilter(module, filestat.schema()));
  filestat.first();
}

}  // namespace data
