// The columns of `brszlog2`'s editable browse window over `zlog`, in order: field, heading (the
// field's own name where the window shows no other) and whether a cell may be changed. The log
// number and the notes preview are read-only; the grid over the entry form's cursor reads this.
#pragma once
#include <string>
#include <vector>

namespace calllog {

struct LogBrowseColumn {
  std::string field;
  std::string heading;
  bool editable = true;
  int preview = 0;  // > 0: the first characters of a memo, read-only
};
const std::vector<LogBrowseColumn>& filterBrowseColumns();

// The caption of a log field as the entry form labels it ("Log #" for `logno`, "Road Sec" for
// `loccode`), without the colon; the field's own name for a field the form shows unlabelled. The
// kept-order browse heads its columns, every field of the log, with these.
std::string logFieldCaption(const std::string& field);

// The window's title and the layout name both log browses keep their columns under.
inline constexpr const char* kFilterBrowseTitle = "CTRL+W=SELECT RECORD,F1=HVT Entries";
inline constexpr const char* kLogBrowseLayout = "zlog";

}  // namespace calllog
