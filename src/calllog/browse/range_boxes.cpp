// The log browses' boxes (see range_boxes.h).
#include "calllog/browse/range_boxes.h"

#include "calllog/kept_sort_order.h"
#include "formbase/core/variables.h"
#include "xbase/error.h"

namespace calllog {
namespace {

// The boxes of a range; the log number's take capitals, though it compares as stored.
formbase::Entry entryFor(const formbase::Range& r) {
  if (r.kind == formbase::RangeKind::Text && r.mask.empty()) return formbase::upper().picker(r.hint);
  return r.entry();
}

// The list shows the kept label, or "Log Number" when the list does not offer it.
std::string shownLabel(const std::vector<data::SortOrder>& list, const std::string& kept) {
  for (const auto& o : list)
    if (xbase::textEquals(o.label, kept)) return o.label;
  return "Log Number";
}

}  // namespace

formbase::DialogSpec logBrowseSpec(const LogBrowseSpec& names, const LogBounds& defaults, const std::string& dataFolder,
                                   const std::vector<data::SortOrder>& list) {
  formbase::DialogSpec s;
  s.name = names.name;
  s.caption = names.caption;
  s.heading = names.heading;
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.outputs.continueText = names.browseText;
  s.outputs.exitText = "&Exit";
  s.dispatcher = "kbrfpop";
  addRangeBoxes(s, defaults, names.fromHeading, names.toHeading);
  addSortList(s, dataFolder, list);
  return s;
}

void addRangeBoxes(formbase::DialogSpec& s, const LogBounds& defaults, const char* fromHeading, const char* toHeading) {
  using formbase::FieldSpec;
  using formbase::Place;
  const auto& ranges = browseRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    s.variables.emplace_back(ranges[i].fromVar, defaults.bounds[i].first);
    s.variables.emplace_back(ranges[i].toVar, defaults.bounds[i].second);
  }
  // A row per range: the caption, the From box, and the To box in the column beside it, under the
  // headings "From" and "To"; the work code's number part follows its first part on each side.
  for (size_t i = 0; i < ranges.size(); ++i) {
    const bool pair = i + 1 < ranges.size() && ranges[i + 1].caption.empty();
    const size_t last = pair ? i + 1 : i;
    for (size_t j = i; j <= last; ++j) {
      FieldSpec from(ranges[j].fromVar, ranges[j].caption, entryFor(ranges[j]), ranges[j].width, 1, 0,
                     j == i ? Place::NewLine : Place::SameLine);
      s.fields.push_back(i == 0 ? std::move(from).headed(fromHeading) : std::move(from));
    }
    for (size_t j = i; j <= last; ++j) {
      FieldSpec to(ranges[j].toVar, "", entryFor(ranges[j]), ranges[j].width, 1, 0,
                   j == i ? Place::NextCell : Place::SameLine);
      s.fields.push_back(i == 0 ? std::move(to).headed(toHeading) : std::move(to));
    }
    i = last;
  }
}

void addSortList(formbase::DialogSpec& s, const std::string& dataFolder, const std::vector<data::SortOrder>& list) {
  std::string kept;
  try {
    kept = keptSortLabel(dataFolder);
  } catch (const xbase::XbaseError&) {
  }
  std::vector<std::string> labels;
  for (const auto& o : list) labels.push_back(o.label);
  s.variables.emplace_back(kSortVariable, xbase::Value::character(shownLabel(list, kept)));
  s.fields.push_back(
      formbase::FieldSpec(kSortVariable, "Sort Order", formbase::list(labels)).confirm([dataFolder](formbase::BoundControl& b) {
        try {
          keepSortLabel(dataFolder, b.text().toStdString());
        } catch (const xbase::XbaseError&) {  // another workstation holds the record: the next choice keeps it
        }
      }));
}

formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

LogBounds boundsOf(const formbase::Variables& vars, const LogBounds& defaults) {
  LogBounds bounds;
  const auto& ranges = browseRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto from = vars.get(ranges[i].fromVar);
    auto to = vars.get(ranges[i].toVar);
    const xbase::Value& toDefault = defaults.bounds[i].second;
    // A box narrower than its default (the company's 40 "Z" in 30 characters) stores it cut;
    // left so, it still stands for the default.
    size_t width = size_t(ranges[i].width);
    if (to && ranges[i].kind == formbase::RangeKind::UpperText && toDefault.text.size() > width &&
        xbase::textEquals(to->text, toDefault.text.substr(0, width)))
      to = toDefault;
    bounds.bounds.emplace_back(from ? *from : defaults.bounds[i].first, to ? *to : toDefault);
  }
  return bounds;
}

}  // namespace calllog
