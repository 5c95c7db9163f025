// Window size of the forms on the bases: the `maxk` marker, and the re-layout on resize.
#include <fstream>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/resizable.h"
#include "formbase/window_size.h"

using fbtest::RoadForm;
using fbtest::RoadsFolder;

// Each pass has a folder of its own, so the marker of one cannot reach the other. The pass without
// it shows that forms do not open maximized anyway.
TEST(WindowSize, TheMaxkMarkerInTheProgramFolderOpensFormsMaximized) {
  for (bool marker : {false, true}) {
    RoadsFolder f;
    // The marker must be there before the form is built and loaded from the folder.
    if (marker) std::ofstream(f.path("maxk.mrk")) << "x";
    RoadForm form(f.dir);
    ASSERT_TRUE(form.load());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(formbase::frameOf(&form)->isMaximized(), marker);
  }
}

TEST(WindowSize, ResizingReLaysTheControls) {
  RoadsFolder f;
  RoadForm form(f.dir);
  ASSERT_TRUE(form.load());
  form.resize(700, 500);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Read once the form is on the screen, so the layout work of opening it is not taken for that of
  // the resize.
  int before = form.Resizable2->adjustments();
  form.resize(1100, 800);
  fbtest::pump(30);
  EXPECT_GT(form.Resizable2->adjustments(), before);
  // At the old 700 by 500 a bar over 1000 wide or a frame over 600 high would not fit in the form,
  // so both must have grown with it.
  EXPECT_GT(form.bar()->width(), 1000);
  EXPECT_GT(form.kvframe1()->height(), 600);
}
