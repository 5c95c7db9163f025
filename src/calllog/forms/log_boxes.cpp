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

void append(std::vector<FieldSpec>& to, std::vector<FieldSpec> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<FieldSpec> callerBoxes(int cityWidth) {
  using namespace formbase;
  return {
      FieldSpec("zlog.logno", "Log #:", disabled(), 10),
      FieldSpec("zlog.date", "Date:", date()),
      FieldSpec("zlog.time", "Time:", formbase::mask("99:99:99"), 8, 1, 0, Place::SameLine),
      FieldSpec("zlog.takeby", "Taken by:", text().picker(kUsers), 30),
      FieldSpec("zlog.dept", "Dept:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Departments"), 30),
      FieldSpec("zlog.who", "Assign To:", text().picker(kUsers), 30),
      FieldSpec("zlog.cname", "Company:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents"), 40),
      FieldSpec("zlog.phone", "Home:",
                formbase::mask("999-999-9999").picker(
                    "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Work/Cell Phone Number"),
                12),
      FieldSpec("zlog.ext", "Ext:", text(), 6, 1, 0, Place::SameLine),
      FieldSpec("zlog.phone2", "Work/Cell:",
                formbase::mask("999-999-9999").picker("Press F10 for Popup of Constituents by Home Phone Number"), 12),
      FieldSpec("zlog.ext2", "", text(), 6, 1, 0, Place::SameLine),
      FieldSpec("zlog.fname", "First Name:", text(), 15),
      FieldSpec("zlog.lname", "Last Name:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Last Name"), 15, 1, 0,
                Place::SameLine),
      FieldSpec("zlog.vendorno", "Vendor #:",
                number("9999999").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Vendor Number")),
      FieldSpec("zlog.ad1", "Ad1:", text(), 30),
      FieldSpec("zlog.ad2", "", text(), 30),
      FieldSpec("zlog.city", "City:", text().picker("Press F10 or RIGHT MOUSE CLICK to select from Mail Route File"),
                cityWidth),
      FieldSpec("zlog.state", "State:", formbase::mask("XX"), 2, 1, 0, Place::SameLine),
      FieldSpec("zlog.zip", "Zip:", text(), 10, 1, 0, Place::SameLine),
      FieldSpec("zlog.fax", "Fax:", formbase::mask("999-999-9999"), 12),
      FieldSpec("zlog.email", "E-mail:", text(), 60),
  };
}

std::vector<FieldSpec> priorityBoxes(formbase::KvForm& form) {
  using namespace formbase;
  KvForm* f = &form;
  return {
      FieldSpec("zlog.priority", "Priority:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Values"), 30, 1, 1)
          .confirm([f](BoundControl&) {
            if (xbase::Cursor* zprior = f->relatedTable("zprior")) applyPriorityDueDate(*f->mainTable(), *zprior);
            f->refreshForm();
          }),
      FieldSpec("zlog.datedue", "Date Due:", date(), 0, 1, 1),
  };
}

std::vector<FieldSpec> roadBoxes(formbase::KvForm& form) {
  using namespace formbase;
  KvForm* f = &form;
  auto workCode = [f](bool byNumber) {
    return [f, byNumber](BoundControl&) {
      xbase::Cursor* moptab = f->relatedTable("moptab");
      if (moptab && applyWorkCodeDescription(*f->mainTable(), *moptab, byNumber)) f->refreshForm();
    };
  };
  return {
      FieldSpec("zlog.opno", "Work Code:", formbase::mask("XXX").picker(kWorkCodes), 3, 1, 1).leave(workCode(false)),
      FieldSpec("zlog.opcode", "", number("9999.999").picker(kWorkCodes), 0, 1, 1, Place::SameLine)
          .leave(workCode(true)),
      FieldSpec("zlog.opdesc", "Desc:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Work Code Descriptions"), 30, 1, 1),
      FieldSpec("zlog.route", "Route:",
                formbase::mask("XXXXXXX").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Route)"), 7, 1, 1)
          .leave([f](BoundControl&) {
            xbase::Cursor* rdmast = f->relatedTable("rdmast");
            if (rdmast && applyRouteRule(*f->mainTable(), *rdmast)) f->refreshForm();
          }),
      FieldSpec("zlog.rdname", "Road:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Road Name)"), 32, 1, 1),
      // The binding the From Loc. picker answers to.
      FieldSpec("zlog.location", "From Loc.", text(), 30, 1, 1),
      FieldSpec("zlog.toloc", "To Loc.", text(), 30, 1, 1),
      FieldSpec("zlog.log_point", "Log Pt.", number("999.9999"), 0, 1, 1),
  };
}

std::vector<FieldSpec> workBoxes(formbase::KvForm& form, std::string& origstru,
                                      std::function<void(const std::string&)> popup) {
  formbase::KvForm* f = &form;
  std::string* orig = &origstru;
  // Structure numbers take any character and are stored as typed.
  auto box = [f, orig, popup](const char* binding, const char* label, const char* hint) {
    return FieldSpec(binding, label, formbase::text().status(hint), 20, 1, 1)
        .focus([orig](BoundControl& b) { *orig = b.text().trimmed().toStdString(); })
        .leave([f, orig, popup, binding](BoundControl& b) {
          const std::string now = b.text().trimmed().toStdString();
          if (now != *orig && !now.empty()) popup(binding);
          f->refreshForm();
        });
  };
  return {
      FieldSpec("zlog.twp", "Twp:", formbase::mask("XXX").picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"), 3,
                1, 1, Place::SameLine),
      // The W.O.# text's word order is the system's own.
      FieldSpec("zlog.wonumber", "W.O.#:",
                formbase::text().picker("Press or RIGHT MOUSE CLICK F10 to Assign Next Work Order Number"), 16, 1, 1),
      box("zlog.culv_no", "Culvert:", "Press F10 for Popup of Valid Culverts"),
      box("zlog.bridge", "Bridge:", "Press F10 for Popup of Valid Bridges"),
      box("zlog.sign_no", "Sign:", "Press F10 for Popup of Valid Signs").confirm([f](BoundControl&) {
        rightAlignSign(*f->mainTable());
        f->refreshForm();
      }),
      box("zlog.guard_no", "Guard:", "Press F10 for Popup of Valid Guardrails"),
      FieldSpec("zlog.callinst", "Problem:", formbase::text(), 60),
      FieldSpec("zlog.loc2", "Add. Inst.", formbase::text(), 60),
      FieldSpec("zlog.notes", "Message:", formbase::memo()),
  };
}

FieldSpec completionBox(formbase::KvForm& form, int page) {
  formbase::KvForm* f = &form;
  FieldSpec box = page == 1 ? FieldSpec("zlog.dated", "Complete:", formbase::date(), 0, 1, 1)
                            : FieldSpec("zlog.dated", "Complete:", formbase::date(), 0, page).named("zlog.dated2");
  // A date typed on one page shows at once on the other, both boxes coloured by it.
  return std::move(box)
      .confirm([f](BoundControl&) { f->refreshForm(); })
      .styled([f](const BoundControl&) {
        const xbase::Cursor* zlog = f->mainTable();
        formbase::FieldStyle st;
        st.colour = !zlog || zlog->eof() || isOpenCall(zlog->get("dated").date) ? "#ff0000" : "#ffffff";
        st.colourInViewMode = true;
        return st;
      });
}

std::vector<FieldSpec> respondingTo(int page, bool withLogno) {
  using formbase::disabled;
  const std::string n = std::to_string(page);
  std::vector<FieldSpec> out = {
      FieldSpec("zlog.fname", "Responding To:", disabled(), 15, page).named("fname" + n),
      FieldSpec("zlog.lname", "", disabled(), 15, page, 0, Place::SameLine).named("lname" + n),
      FieldSpec("zlog.cname", "", disabled(), 40, page, 0, Place::SameLine).named("cname" + n),
  };
  if (withLogno) out.push_back(FieldSpec("zlog.logno", "Logno:", disabled(), 10, page).named("logno" + n));
  return out;
}

}  // namespace calllog
