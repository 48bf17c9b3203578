// The stacking of ordinate texts along an insert view's margin: where each
// text of a run goes, and which are pushed onto a dogleg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_ordinate_stack.h"

namespace {

struct Step {
  double value;
  bool bordered;
  double at;
  bool pushed;
};

struct StackRun {
  const char *what;
  bool y_axis, ascending;
  double h, g;
  std::vector<Step> steps;
};

TEST(OrdinateStack, TextsStepOutFromTheOriginAndCrowdedOnesArePushed) {
  const StackRun runs[] = {
      // Three electrodes 5, 6 and 7 above the origin, text size 3.2 (the
      // ordinate-offset edition), no gap: the first stands free at 5 + 1.6,
      // the others one pitch of 4.1 further each, with a dogleg.
      {"Y up, 3.2", true, true, 3.2, 0, {{5, false, 6.6, false}, {6, false, 10.7, true}, {7, false, 14.8, true}}},
      // The same with text size 3.175 (the EDM sheet and the work-frame
      // edition): pitch 4.075.
      {"Y up, 3.175",
       true,
       true,
       3.175,
       0,
       {{5, false, 6.5875, false}, {6, false, 10.6625, true}, {7, false, 14.7375, true}}},
      // Bordered numbers: the first pitch grows by h / 2 (5.6625), each one
      // after a bordered text by h (7.25); the free place is h above.
      {"Y up, bordered",
       true,
       true,
       3.175,
       0,
       {{5, true, 8.175, false}, {6, true, 15.425, true}, {30, false, 31.5875, false}}},
      // An outline text after a bordered one keeps the bordered spacing.
      {"Y up, plain after bordered", true, true, 3.175, 0, {{5, true, 8.175, false}, {6, false, 13.8375, true}}},
      // Walking right along the top margin the texts stand left of their
      // values and a pushed one goes the gap further.
      {"X right, gap 0.5", false, true, 3.2, 0.5, {{5, false, 2.9, false}, {6, false, 8.0, true}}},
      // Walking down the texts still stand above their values, and the
      // first clears the zero line's text, which stands centred on the
      // origin: -5 would stand 0.2 below it and is pushed one pitch down.
      {"Y down", true, false, 3.2, 0, {{-5, false, -4.1, true}, {-6, false, -8.2, true}, {-20, false, -18.4, false}}},
      {"Y down, clear of the origin", true, false, 3.2, 0, {{-5.8, false, -4.2, false}, {-5.6, false, -8.3, true}}},
      // Walking left: no extra gap on a push.
      {"X left, gap 0.5", false, false, 3.2, 0.5, {{-5, false, -7.1, false}, {-6, false, -11.7, true}}},
      // The free place must lie more than one pitch (4.1) beyond the last
      // text: a hair more stands free, a hair less is pushed.
      {"a hair over one pitch", true, true, 3.2, 0, {{5, false, 6.6, false}, {9.1001, false, 10.7001, false}}},
      {"a hair under one pitch", true, true, 3.2, 0, {{5, false, 6.6, false}, {9.0999, false, 10.7, true}}},
  };
  for (const StackRun &r : runs) {
    SCOPED_TRACE(r.what);
    sheet_text_stack stack = sheet_text_stack_start(0, r.y_axis, r.ascending, r.h, r.g);
    for (const Step &s : r.steps) {
      SCOPED_TRACE(s.value);
      bool pushed = !s.pushed;
      EXPECT_NEAR(sheet_text_stack_place(&stack, s.value, r.y_axis, r.ascending, s.bordered, r.h, r.g, &pushed), s.at,
                  1e-9);
      EXPECT_EQ(pushed, s.pushed);
    }
  }
}

// The run starts half a text and the gap off the origin, on the side the
// texts stand: above it for Y, left of it for X.
TEST(OrdinateStack, ARunStartsBesideTheOrigin) {
  EXPECT_DOUBLE_EQ(sheet_text_stack_start(10, true, true, 3.2, 0.4).last, 12.0);
  EXPECT_DOUBLE_EQ(sheet_text_stack_start(10, false, true, 3.2, 0.4).last, 8.0);
  EXPECT_DOUBLE_EQ(sheet_text_stack_start(10, false, false, 3.2, 0.4).last, 8.0);
  EXPECT_DOUBLE_EQ(sheet_text_stack_start(10, true, true, 3.2, 0.4).previous_half, 1.6);
  // Walking down: from the zero line's text, centred on the origin.
  EXPECT_DOUBLE_EQ(sheet_text_stack_start(10, true, false, 3.2, 0.4).last, 10.0);
}

// No text of a run walking down comes nearer the zero line's text (centred
// on the origin) than a text height and the clearance, whatever the values
// (the work frame moved off the insert's corner drew the insert's extreme
// 5 below the origin over the origin's 0).
TEST(OrdinateStack, TextsBelowTheOriginClearItsZeroText) {
  const double h = 3.175, g = 0.5;
  for (double v = -0.5; v > -12; v -= 0.25) {
    for (bool bordered : {false, true}) {
      SCOPED_TRACE(std::to_string(v) + (bordered ? " bordered" : " plain"));
      sheet_text_stack stack = sheet_text_stack_start(0, true, false, h, g);
      bool pushed = false;
      double at = sheet_text_stack_place(&stack, v, true, false, bordered, h, g, &pushed);
      EXPECT_GE(0 - at, h / 2 + (bordered ? h : h / 2) + SHEET_TEXT_CLEARANCE - 1e-9);
    }
  }
}

}  // namespace
