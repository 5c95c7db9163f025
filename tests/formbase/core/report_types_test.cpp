// The layout a report type prints: its own, its PDF's, the default type's for a name outside
// the list.
#include "formbase/core/report_types.h"

#include <gtest/gtest.h>

TEST(ReportTypes, EachNameFindsItsLayoutAndAnUnknownOneTheDefaults) {
  const std::vector<formbase::ReportType> types = {{"Detail", "rdmast"}, {"One Line", "rdmastc", "rdmastcp"}};
  struct Case {
    const char *name, *dflt;
    bool pdf;
    const char* layout;
  } cases[] = {
      {"Detail", "One Line", false, "rdmast"},
      {"Detail", "One Line", true, "rdmast"},  // no PDF layout of its own
      {"One Line", "Detail", true, "rdmastcp"},
      {"One Line", "Detail", false, "rdmastc"},
      {"No Such Type", "One Line", true, "rdmastcp"},
      {"detail", "One Line", false, "rdmastc"},  // the name as listed, case and all
      {"No Such Type", "Nor This", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.pdf ? " to PDF" : ""));
    EXPECT_EQ(formbase::layoutOf(types, c.name, c.dflt, c.pdf), c.layout);
  }
}
