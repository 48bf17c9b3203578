// The main of every test program: GoogleTest's, except that a program in
// which a test was skipped and none failed ends with status 77, which CTest
// shows as Skipped (SKIP_RETURN_CODE), so a test that could not run is never
// counted as passed.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  if (status == 0 && all.skipped_test_count() > 0) return 77;
  return status;
}
