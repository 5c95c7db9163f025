// The constituent form: two pages, the Notes page marked while the notes begin with a character
// above a blank; the cursor goes to First Name; Browse opens the constituent browse filter.
#include <memory>

#include "masters/browse_filters.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "xbase/cursor.h"

namespace masters {

using formbase::FieldSpec;
using formbase::mask;
using formbase::number;
using formbase::text;

namespace {

// Shared by the home phone, work phone and fax fields.
constexpr const char* kPhone = "999-999-9999";

}  // namespace

// Declares the pages and fields, then creates the form. The Notes page needs the form before it
// exists, so the two are tied together through a shared slot that is filled last.
MasterForm* makeZname(const formbase::FormContext& c) {
  MasterSpec m = masterSpec("zname", "ZNAME", "", "zname");
  formbase::FormSpec& s = m.form;
  // Holds a null pointer until the form has been constructed. The rule below captures the slot by
  // value, so it shares the slot and sees the pointer once it is stored; capturing the pointer
  // itself would keep the null.
  auto form = std::make_shared<MasterForm*>(nullptr);  // the caption rule reads the form's record
  s.pages = {"Constituent Information", formbase::PageSpec("Notes", [form] {
               // The slot is still null if the caption is asked for while the form is being
               // constructed, and the rule then goes on without a table.
               xbase::Cursor* t = *form ? (*form)->mainTable() : nullptr;
               // Without a table or a current record there are no notes to look at, so the plain
               // caption is used.
               if (!t || t->eof()) return "Notes";
               // Kept in a local variable so that it stays alive while the view below reads its
               // bytes.
               const xbase::TableText memo = t->memo("notes");
               const std::string_view notes = memo.bytes;
               // Only the first byte is tested: notes that start with a blank, a tab or a line
               // break stay unmarked even if text follows. The cast matters where char is signed:
               // a byte such as 0xE9 would be negative there and would not count as above a blank.
               return !notes.empty() && static_cast<unsigned char>(notes.front()) > ' ' ? "Notes (ENTERED)" : "Notes";
             })};
  s.fields = {
      FieldSpec("zname.job", "Job:", text()).width(12),
      FieldSpec("zname.fname", "First Name:", text()).width(15),
      FieldSpec("zname.lname", "Last Name:", text().picker(kPickHint)).width(15),
      FieldSpec("zname.ad1", "Ad1:", text()).width(30),
      FieldSpec("zname.ad2", "Ad2:", text()).width(30),
      FieldSpec("zname.city", "City:", text().picker(kPickHint)).width(30),
      FieldSpec("zname.state", "State:", text()).width(2),
      FieldSpec("zname.zip", "Zip:", text()).width(10),
      FieldSpec("zname.hphone", "Home Phone:", mask(kPhone).picker(kPickHint)).width(12),
      FieldSpec("zname.wphone", "Work Phone:", mask(kPhone).picker(kPickHint)).width(12),
      FieldSpec("zname.comments", "Comments:", text()).width(30),
      FieldSpec("zname.mcode", "Selection Code:", text()).width(1),
      // F5 and F10 only: no right click, no status text.
      FieldSpec("zname.unit", "Twp:", text()).width(3),
      FieldSpec("zname.custom1", "Custom1:", text()).width(8).column(1),
      FieldSpec("zname.custom2", "Custom2:", text()).width(8).column(1),
      FieldSpec("zname.custom3", "Custom3:", text()).width(15).column(1),
      FieldSpec("zname.custom4", "Custom4:", text()).width(15).column(1),
      FieldSpec("zname.custom5", "Custom5:", text()).width(5).column(1),
      // Each number is a pair: the number and its 14 characters.
      FieldSpec("zname.vendorno", "Vendor #:", number("9999999").picker(kPickHint)).column(1),
      FieldSpec("zname.vend14c", "", text()).width(14).column(1).sameLine(),
      FieldSpec("zname.emp", "Emp #:", number("99999").picker(kPickHint)).column(1),
      FieldSpec("zname.emp14c", "", text()).width(14).column(1).sameLine(),
      FieldSpec("zname.supnam", "Company:", text().picker(kPickHint)).width(40).column(1),
      FieldSpec("zname.fedid", "Fed ID/SS#:", text()).width(12).column(1),
      FieldSpec("zname.email", "E-Mail:", text()).width(30).column(1),
      FieldSpec("zname.fax", "Fax:", mask(kPhone)).width(12).column(1),
      FieldSpec("zname.notes", "Notes:", formbase::memo()).page(2),
  };
  // The cursor starts here although Job is declared before it.
  m.firstField = "zname.fname";
  m.dispatcher = "znamepop";
  // Handed over as it is, not called here.
  m.browseFilter = brsznameSpec;
  *form = new MasterForm(std::move(m), c);
  // The slot now holds the finished form, so the caption rule can reach its table. `m` has been
  // moved from, and `s` with it.
  return *form;
}

}  // namespace masters
