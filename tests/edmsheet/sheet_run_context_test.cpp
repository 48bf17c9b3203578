// The composer's own read-once texts last one sheet context: a run that
// resets its context reads them again and sees what the catalogue holds
// then, never what an earlier run read.
#include <string>

#include "sheet_context.h"
#include "sheet_fixture.hpp"
#include "sheet_run.h"

namespace {

struct SheetRunContext : sheettest::SheetTest {
  sheet_context ctx{};
  void SetUp() override {
    SheetTest::SetUp();
    sheet_context_reset(&ctx);
    sheet_context_use(&ctx);
  }
  void TearDown() override {
    sheet_context_use(nullptr);
    sheet_context_reset(&ctx);
  }
  void write_catalogue(bool with_name_check) {
    std::vector<std::string> keys = {"import_vie_01"};
    if (with_name_check) keys.insert(keys.end(), {"check_elec_nam_01", "check_elec_nam_02", "check_elec_nam_03"});
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"), sheettest::key_catalogue(keys));
  }
};

// The name check's texts: read once in a context (a catalogue changed
// under the run is not read again), again after the reset.
TEST_F(SheetRunContext, TheNameCheckReadsItsTextsOncePerContext) {
  write_catalogue(true);
  EXPECT_EQ(check_elec_nam(1, 0), 1);
  write_catalogue(false);
  EXPECT_EQ(check_elec_nam(1, 0), 1) << "the texts of this context were read";
  EXPECT_TRUE(messages().empty());

  sheet_context_reset(&ctx);
  EXPECT_EQ(check_elec_nam(1, 0), 0) << "a new context reads the catalogue again";
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("check_elec_nam_01"), std::string::npos) << messages().back();

  write_catalogue(true);
  EXPECT_EQ(check_elec_nam(1, 0), 1) << "a failed read is tried again";
}

}  // namespace
