// The run's registry: named items by type, the first of a name kept, and single hooks.
#include "formbase/core/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Alpha {
  int n = 0;
};
struct Beta {
  int n = 0;
};
using Hook = std::function<int()>;

TEST(Registry, ItemsKeepTheFirstOfANameStayPutAndEachTypeHasItsOwnNames) {
  formbase::Registry r;
  EXPECT_EQ(r.get<Alpha>("a"), nullptr);
  EXPECT_TRUE(r.all<Alpha>().empty());
  EXPECT_TRUE(r.put("a", Alpha{1}));
  const Alpha* first = r.get<Alpha>("a");
  EXPECT_FALSE(r.put("a", Alpha{2}));  // a second subsystem's item of that name is not filed
  for (int i = 0; i < 100; ++i) r.put("x" + std::to_string(i), Alpha{i});
  EXPECT_EQ(r.get<Alpha>("a"), first);  // pointers handed out stay valid as items are added
  EXPECT_EQ(first->n, 1);
  EXPECT_EQ(r.all<Alpha>().size(), 101u);
  EXPECT_EQ(r.get<Beta>("a"), nullptr);  // the same name in another section
  r.put("a", Beta{3});
  EXPECT_EQ(r.get<Beta>("a")->n, 3);
  EXPECT_EQ(r.get<Alpha>("a")->n, 1);
}

TEST(Registry, AHookIsNullUntilSetAndASecondSetReplacesIt) {
  formbase::Registry r;
  EXPECT_EQ(r.hook<Hook>(), nullptr);
  r.setHook<Hook>([] { return 1; });
  r.setHook<Hook>([] { return 2; });
  ASSERT_NE(r.hook<Hook>(), nullptr);
  EXPECT_EQ((*r.hook<Hook>())(), 2);
  EXPECT_EQ(r.hook<Alpha>(), nullptr);
}

}  // namespace
