// The boxes both log browse dialogs declare: the eighteen From/To ranges bound to their range
// variables with the dialog's own defaults, and the sort-order list showing the label kept in
// `zlogopt`, which every choice writes.
#pragma once
#include <string>
#include <vector>

#include "calllog/log_browse_ranges.h"
#include "data/catalogue.h"
#include "formbase/rptform.h"

namespace calllog {

inline constexpr const char* kSortVariable = "csortby9";

// A log browse dialog: its names, the "Browse" button of its kind beside "Exit", the ranges at
// `defaults` under the two column headings and the sort-order list of `list`; pop-ups through
// `kbrfpop`.
struct LogBrowseSpec {
  const char* name;
  const char* caption;
  const char* heading;
  const char* browseText;
  const char* fromHeading;
  const char* toHeading;
};
formbase::DialogSpec logBrowseSpec(const LogBrowseSpec& names, const LogBounds& defaults, const std::string& dataFolder,
                                   const std::vector<data::SortOrder>& list);

void addRangeBoxes(formbase::DialogSpec& s, const LogBounds& defaults, const char* fromHeading, const char* toHeading);
void addSortList(formbase::DialogSpec& s, const std::string& dataFolder, const std::vector<data::SortOrder>& list);

formbase::Variables& variablesOf(const formbase::FormContext& c);  // the context's, else global

// The bounds as the boxes hold them now; a missing variable counts as its default.
LogBounds boundsOf(const formbase::Variables& vars, const LogBounds& defaults);

}  // namespace calllog
