// The shipped library catalogue holds every text this library shows or
// needs, in code page 936.
#include <gtest/gtest.h>

#include <string>

#include "kxtest.hpp"
#include "my_func.h"

namespace {

TEST(ElecrecordCatalogue, EveryKeyHasItsText) {
  kxtest::fresh_session();
  // The keys carry their trailing colon, as they stand in the catalogue. The list is kept by hand,
  // so a new text is covered only once its key is added here.
  const char *keys[] = {
      "analy_elec_pw_data_04:",      "analy_elec_pw_data_05:",      "analy_elec_pw_data_06:",
      "analy_elec_pw_data_07:",      "analy_elec_pw_data_08:",      "read_mat_densit_01:",
      "read_mat_densit_02:",         "read_mat_densit_03:",         "remove_same_nam_01:",
      "elec_pw_tran_more_solid_01:", "elec_pw_tran_more_solid_02:", "create_double_line_wor_01:",
      "create_double_line_wor_02:",  "create_double_line_wor_03:",
  };
  for (const char *key : keys) {
    SCOPED_TRACE(key);
    char text[FRAME_TEXT_BUFSIZE] = "";
    // The buffer is emptied for each key, so a text left from the previous one cannot pass the
    // check below.
    ASSERT_EQ(read_lang_text(key, text, MY_FUNC_CATALOGUE), 1);
    EXPECT_NE(text[0], '\0');
  }
  // No lookup may have put up a message.
  EXPECT_EQ(kx::session().transcript.text_of("message"), "");
}

}  // namespace
