// The user id from the two names: each in its 15 characters around a comma, cut to 30.
#include <gtest/gtest.h>

#include "data/user_id.h"

namespace {

TEST(UserId, NamesPaddedAroundTheCommaAndCutToThirty) {
  struct Case {
    const char* last;
    const char* first;
    std::string id;
  } cases[] = {
      {"SMITH", "JOHN", "SMITH" + std::string(10, ' ') + "," + "JOHN" + std::string(10, ' ')},
      {"SMITH", "ABCDEFGHIJKLMNO", "SMITH" + std::string(10, ' ') + ",ABCDEFGHIJKLMN"},  // loses its last letter
      {"ABCDEFGHIJKLMNO", "JO", "ABCDEFGHIJKLMNO,JO" + std::string(12, ' ')},            // comma right after
      {"", "", std::string(15, ' ') + "," + std::string(14, ' ')},
      {"SMITH          ", "JOHN      ", "SMITH" + std::string(10, ' ') + ",JOHN" + std::string(10, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data::userId(c.last, c.first), c.id) << c.last << "/" << c.first;
    EXPECT_EQ(data::userId(c.last, c.first).size(), 30u);
  }
}

}  // namespace
