// The three twin work-code pickers over `moptab`. A pick always writes both parts of the code:
// into a From/To pair of range variables, or into the two code fields (and the log's description)
// of the bound record. The list keeps the codes the running module may use.
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"

namespace lookups {
namespace {

// The usage flag of the running module; another module letter lists every code.
std::optional<xbase::Predicate> usableHere(const LookupContext& ctx, const xbase::TableSchema&) {
  using xbase::CompareOp;
  using xbase::Predicate;
  using xbase::Value;
  if (ctx.form.curapp == "M") return Predicate::compare("m", CompareOp::Ne, Value::character("N"));
  if (ctx.form.curapp == "F") return Predicate::compare("f", CompareOp::Ne, Value::character("N"));
  if (ctx.form.curapp == "L") return Predicate::compare("l", CompareOp::Ne, Value::character("N"));
  return std::nullopt;
}

// Both parts into range variables: the bound one and its partner, by the name's beginning.
std::vector<KeyRule> rangeRules() {
  auto firstBound = [](const char* prefix, const char* partner) {
    return KeyRule{begins(prefix), Target::Variable, "opno", {{partner, "opcode"}}};
  };
  auto secondBound = [](const char* prefix, const char* partner) {
    return KeyRule{begins(prefix), Target::Variable, "opcode", {{partner, "opno"}}};
  };
  return {
      firstBound("mopno5", "mopcode5"),
      firstBound("eopno5", "eopcode5"),
      firstBound("mopno9", "mopcode9"),
      firstBound("eopno9", "eopcode9"),
      firstBound("bopno6", "bworkcode6"),
      firstBound("eopno6", "eworkcode6"),
      KeyRule{begins("dflt"), Target::None, "", {{"dfltopno", "opno"}, {"dfltworkcode", "opcode"}}},
      firstBound("bopno", "bworkcode"),
      firstBound("eopno", "eworkcode"),
      firstBound("copno", "cworkcode"),
      firstBound("nopno", "nworkcode"),
      secondBound("bwork", "bopno"),
      secondBound("ework", "eopno"),
      secondBound("mopcode5", "mopno5"),
      secondBound("mopcod", "mopno9"),
      secondBound("eopcode5", "eopno5"),
      secondBound("eopcod", "eopno9"),
      secondBound("cwork", "copno"),
      secondBound("nwork", "nopno"),
  };
}

// Both parts into the bound record, by exact name.
std::vector<CompanionCase> recordCases() {
  std::vector<CompanionCase> c = {
      {{"zlog.opno", "zlog.opcode", "zlog.opdesc"}, copies({"opno", "opcode", "opdesc"})},
      {{"ditchreq.opno", "ditchreq.opcode"}, copies({"opno", "opcode"})},
      {{"ditchwrk.opno"}, copies({"opno", "workcode<-opcode"})},
  };
  // The work-code form's F6 twin of the time entries answers `rm3day` the same in all three.
  for (const char* t : {"rm3det", "rm3head", "rm3time", "rm3day", "workfile", "project", "wodetail", "hvtfmast"})
    c.push_back({{std::string(t) + ".opno", std::string(t) + ".workcode"}, copies({"opno", "workcode<-opcode"})});
  for (char digit = '1'; digit <= '6'; ++digit) {
    const std::string n(1, digit);
    c.push_back({{"cr86.opno" + n, "cr86.opcode" + n}, {{"opno" + n, "opno"}, {"opcode" + n, "opcode"}}});
  }
  return c;
}

PickerDef workCodePicker(const char* name, const char* tag, const char* key, std::vector<Column> cols,
                         std::vector<SortButton> buttons) {
  // Under the table's own name, yet a cursor of its own: the caller's `moptab` stays as it is.
  PickerDef d = picker(name, "Select Work Code", "Select Work Code", "moptab", "moptab", tag, key);
  d.filter = usableHere;
  d.columns = std::move(cols);
  d.labels = headingsOf(d.columns);
  d.buttons = std::move(buttons);
  d.rules = rangeRules();
  d.fallbackReplace = false;
  d.companions = recordCases();
  return d;
}

}  // namespace

void addWorkCodePickers(std::vector<PickerDef>& out) {
  const Column opno{"opno", "Operation Code-1", {}}, opcode{"opcode", "Operation Code-2", {}},
      opdesc{"opdesc", "Description", {}}, paytype{"paytype", "Pay Type", {}}, mvh{"mvh", "Hwy?", {}};
  out.push_back(workCodePicker("getopno", "workcode", "opno", {opno, opcode, opdesc, paytype, mvh},
                               {{"Operation Code 1", "workcode", ""},
                                {"Operation Code-2", "", "getopcod"},
                                {"Description", "", "getopdsc"}}));
  out.push_back(workCodePicker("getopcod", "workcode", "opcode", {opcode, opno, opdesc, paytype, mvh},
                               {{"Operation Code-2", "workcode", ""},
                                {"Operation Code-1", "", "getopno"},
                                {"Description", "", "getopdsc"}}));
  out.push_back(workCodePicker("getopdsc", "opdesc", "opdesc", {opdesc, opcode, opno, paytype, mvh},
                               {{"Description", "opdesc", ""},
                                {"Operation Code-1", "", "getopno"},
                                {"Operation Code-2", "", "getopcod"}}));
}

}  // namespace lookups
