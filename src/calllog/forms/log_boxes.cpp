// The shared log boxes (see log_boxes.h).
#include "calllog/forms/log_boxes.h"

#include <iterator>

#include "calllog/zlog_record.h"
#include "formbase/bound_controls.h"
#include "formbase/kvform.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

using formbase::BoundControl;
using formbase::FieldSpec;
using formbase::Place;

constexpr const char* kUsers = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Users";
constexpr const char* kWorkCodes = "Press F10 or RIGHT MOUSE CLICK for Popup of Work Codes";

}  // namespace

// `more` is taken by value, so a list just returned by one of the functions below is handed over
// without a copy, while a named list passed in stays intact.
void append(std::vector<FieldSpec>& to, std::vector<FieldSpec> more) {
  // Moves the specs with their texts and rules. Boxes keep the order in which the lists are
  // appended, which sets their order on the form.
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<FieldSpec> callerBoxes(int cityWidth) {
  using namespace formbase;
  // Each box is bound by name to a field of `zlog`. A box with sameLine() stands beside the one
  // before it, so the pairs (date and time, phone and extension, city, state and zip) have to stay
  // adjacent in this list.
  return {
      FieldSpec("zlog.logno", "Log #:", disabled()).width(10),
      FieldSpec("zlog.date", "Date:", date()),
      FieldSpec("zlog.time", "Time:", formbase::mask("99:99:99")).width(8).sameLine(),
      FieldSpec("zlog.takeby", "Taken by:", text().picker(kUsers)).width(30),
      FieldSpec("zlog.dept", "Dept:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Departments"))
          .width(30),
      FieldSpec("zlog.who", "Assign To:", text().picker(kUsers)).width(30),
      FieldSpec("zlog.cname", "Company:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents"))
          .width(40),
      FieldSpec("zlog.phone", "Home:",
                formbase::mask("999-999-9999").picker(
                    "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Work/Cell Phone Number")).width(12),
      FieldSpec("zlog.ext", "Ext:", text()).width(6).sameLine(),
      FieldSpec("zlog.phone2", "Work/Cell:",
                formbase::mask("999-999-9999").picker("Press F10 for Popup of Constituents by Home Phone Number"))
                    .width(12),
      FieldSpec("zlog.ext2", "", text()).width(6).sameLine(),
      FieldSpec("zlog.fname", "First Name:", text()).width(15),
      FieldSpec("zlog.lname", "Last Name:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Last Name"))
                    .width(15).sameLine(),
      FieldSpec("zlog.vendorno", "Vendor #:",
                number("9999999").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Vendor Number")),
      FieldSpec("zlog.ad1", "Ad1:", text()).width(30),
      FieldSpec("zlog.ad2", "", text()).width(30),
      FieldSpec("zlog.city", "City:", text().picker("Press F10 or RIGHT MOUSE CLICK to select from Mail Route File"))
          .width(cityWidth),
      FieldSpec("zlog.state", "State:", formbase::mask("XX")).width(2).sameLine(),
      FieldSpec("zlog.zip", "Zip:", text()).width(10).sameLine(),
      FieldSpec("zlog.fax", "Fax:", formbase::mask("999-999-9999")).width(12),
      FieldSpec("zlog.email", "E-mail:", text()).width(60),
  };
}

std::vector<FieldSpec> priorityBoxes(formbase::KvForm& form) {
  using namespace formbase;
  // The rules below run long after this function has returned. They hold a copy of this pointer,
  // so the form must outlive its boxes.
  KvForm* f = &form;
  return {
      FieldSpec("zlog.priority", "Priority:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Values")).width(30).column(1)
          .confirm([f](BoundControl&) {
            // The priority table is looked up when the rule runs, not when the box is declared.
            // Without it the due date is left alone, and the form is still refreshed.
            if (xbase::Cursor* zprior = f->relatedTable("zprior")) applyPriorityDueDate(*f->mainTable(), *zprior);
            f->refreshForm();
          }),
      FieldSpec("zlog.datedue", "Date Due:", date()).column(1),
  };
}

std::vector<FieldSpec> roadBoxes(formbase::KvForm& form) {
  using namespace formbase;
  KvForm* f = &form;
  // Makes the leave rule for both work-code boxes: false for the code in `opno`, true for the
  // number in `opcode`. Either way the rule works on the same `zlog` row and looks the code up in
  // `moptab`.
  auto workCode = [f](bool byNumber) {
    return [f, byNumber](BoundControl&) {
      xbase::Cursor* moptab = f->relatedTable("moptab");
      // The null test comes first, as the rule dereferences the table. The form is refreshed only
      // when the rule returns true, so leaving the box without effect does not redraw it.
      if (moptab && applyWorkCodeDescription(*f->mainTable(), *moptab, byNumber)) f->refreshForm();
    };
  };
  return {
      FieldSpec("zlog.opno", "Work Code:", formbase::mask("XXX").picker(kWorkCodes))
          .width(3).column(1).leave(workCode(false)),
      FieldSpec("zlog.opcode", "", number("9999.999").picker(kWorkCodes)).column(1).sameLine()
          .leave(workCode(true)),
      FieldSpec("zlog.opdesc", "Desc:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Work Code Descriptions"))
                    .width(30).column(1),
      FieldSpec("zlog.route", "Route:",
                formbase::mask("XXXXXXX").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Route)"))
                    .width(7).column(1)
          .leave([f](BoundControl&) {
            xbase::Cursor* rdmast = f->relatedTable("rdmast");
            // Same pattern as the work code: no road master means no rule, and a refresh follows
            // only when the rule returns true.
            if (rdmast && applyRouteRule(*f->mainTable(), *rdmast)) f->refreshForm();
          }),
      FieldSpec("zlog.rdname", "Road:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Road Name)")).width(32).column(1),
      // The binding the From Loc. picker answers to.
      FieldSpec("zlog.location", "From Loc.", text()).width(30).column(1),
      FieldSpec("zlog.toloc", "To Loc.", text()).width(30).column(1),
      FieldSpec("zlog.log_point", "Log Pt.", number("999.9999")).column(1),
  };
}

std::vector<FieldSpec> workBoxes(formbase::KvForm& form, std::string& origstru,
                                      std::function<void(const std::string&)> popup) {
  formbase::KvForm* f = &form;
  // One string serves all four structure boxes, because only one box has the focus at a time:
  // entering a box overwrites it, leaving that box compares with it. The caller's string must live
  // as long as the boxes.
  std::string* orig = &origstru;
  // Structure numbers take any character and are stored as typed.
  auto box = [f, orig, popup](const char* binding, const char* label, const char* hint) {
    // `binding` is kept as a bare pointer by the leave rule, so it has to be a string literal or
    // something equally long-lived.
    return FieldSpec(binding, label, formbase::text().status(hint)).width(20).column(1)
        .focus([orig](BoundControl& b) { *orig = b.text().trimmed().toStdString(); })
        .leave([f, orig, popup, binding](BoundControl& b) {
          const std::string now = b.text().trimmed().toStdString();
          // Both sides are trimmed, so a change in blanks alone does not count. With "12" on
          // entry, typing "15" runs the popup, while retyping " 12" or emptying the box does not.
          if (now != *orig && !now.empty()) popup(binding);
          // Runs whether or not the popup did, and after it, so that the boxes show what the popup
          // may have written to the row.
          f->refreshForm();
        });
  };
  return {
      FieldSpec("zlog.twp", "Twp:", formbase::mask("XXX").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"))
          .width(3).column(1).sameLine(),
      // The W.O.# text's word order is the system's own.
      FieldSpec("zlog.wonumber", "W.O.#:",
                formbase::text().picker("Press or RIGHT MOUSE CLICK F10 to Assign Next Work Order Number"))
                    .width(16).column(1),
      box("zlog.culv_no", "Culvert:", "Press F10 for Popup of Valid Culverts"),
      box("zlog.bridge", "Bridge:", "Press F10 for Popup of Valid Bridges"),
      box("zlog.sign_no", "Sign:", "Press F10 for Popup of Valid Signs").confirm([f](BoundControl&) {
        // Only the sign number is realigned. The alignment changes the table row, so the refresh
        // has to follow it for the box to show the new form. The added blanks do not trigger the
        // popup later, since the comparison on leaving trims them.
        rightAlignSign(*f->mainTable());
        f->refreshForm();
      }),
      box("zlog.guard_no", "Guard:", "Press F10 for Popup of Valid Guardrails"),
      FieldSpec("zlog.callinst", "Problem:", formbase::text()).width(60),
      FieldSpec("zlog.loc2", "Add. Inst.", formbase::text()).width(60),
      FieldSpec("zlog.notes", "Message:", formbase::memo()),
  };
}

FieldSpec completionBox(formbase::KvForm& form, int page) {
  formbase::KvForm* f = &form;
  // Both boxes are bound to the same field, `zlog.dated`, so the one off page 1 gets a name of its
  // own, `zlog.dated2`, to be told apart. Any page other than 1 takes that second form.
  FieldSpec box = page == 1 ? FieldSpec("zlog.dated", "Complete:", formbase::date()).column(1)
                            : FieldSpec("zlog.dated", "Complete:", formbase::date()).page(page).named("zlog.dated2");
  // A date typed on one page shows at once on the other, both boxes coloured by it.
  return std::move(box)
      .confirm([f](BoundControl&) { f->refreshForm(); })
      .styled([f](const BoundControl&) {
        // The colour comes from the table row, not from the text in the box, which is why the
        // confirm rule above refreshes the form. With no table, or with the log past its end,
        // there is no date to read and the box is red; those tests have to come before get().
        const xbase::Cursor* zlog = f->mainTable();
        formbase::FieldStyle st;
        st.colour = !zlog || zlog->eof() || isOpenCall(zlog->get("dated").date) ? "#ff0000" : "#ffffff";
        st.colourInViewMode = true;
        return st;
      });
}

std::vector<FieldSpec> respondingTo(int page, bool withLogno) {
  using formbase::disabled;
  // The page number becomes part of each box's name: on page 2 they are fname2, lname2, cname2 and
  // logno2. The same fields are bound again on other pages, so names taken from the binding alone
  // would collide.
  const std::string n = std::to_string(page);
  std::vector<FieldSpec> out = {
      FieldSpec("zlog.fname", "Responding To:", disabled()).width(15).page(page).named("fname" + n),
      FieldSpec("zlog.lname", "", disabled()).width(15).page(page).sameLine().named("lname" + n),
      FieldSpec("zlog.cname", "", disabled()).width(40).page(page).sameLine().named("cname" + n),
  };
  if (withLogno) out.push_back(FieldSpec("zlog.logno", "Logno:", disabled()).width(10).page(page).named("logno" + n));
  return out;
}

}  // namespace calllog
