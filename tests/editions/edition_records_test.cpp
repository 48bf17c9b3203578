// Records of the editions. The work-frame base's 400 bytes: the items of its
// own dialog at the file's offsets, and the words it does not show carried
// through a read and a write unchanged (another edition of the record may
// hold values there), where the block base's table writes zeros. The face
// box command's 56 bytes: the WCS option among the face box's items, and
// colours outside 1..216 taken as the block colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "my_func.h"
#include "plinth_records.h"

namespace {

plinth_dialog_state remembered_with_foreign_words() {
  plinth_dialog_state s;
  plinth_state_defaults(&s, 0, 0.0, 3.0, 0, 0);
  s.base_big_radius = 7.25;
  s.interference_depth_dist = 1.5;
  s.interference_side_dist = 2.5;
  s.use_wcs_coords = 1;
  s.two_preview_unite = 0;
  s.elec_side_kz = 1;
  s.elec_top_kz = 1;
  s.side_kz_disp_dlg = 0;
  s.top_kz_disp_dlg = 0;
  s.base_add_big_radius = 1;
  s.base_big_radius_in_len_side = 0;
  s.padding = 0x5a5a;
  return s;
}

std::vector<unsigned char> encoded(plinth_dialog_state s, void (*table)(plinth_dialog_state *, MY_dlg_record *)) {
  MY_dlg_record rec;
  table(&s, &rec);
  std::vector<unsigned char> bytes(rec.size);
  MY_dlg_record_encode(&rec, bytes.data());
  return bytes;
}

template <typename T>
T at(const std::vector<unsigned char> &bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(WorkFrameRecord, ItemsOfItsOwnDialogAtTheFileOffsets) {
  plinth_dialog_state s;
  MY_dlg_record rec;
  plinth_wcs_state_record(&s, &rec);
  ASSERT_EQ(rec.size, 400u);
  struct Row { const char *item; size_t offset; };
  const Row rows[] = {{"REAL_5", 0}, {"REAL_14", 80}, {"RADIO_9", 112}, {"TOGGLE_29", 140}, {"CTOL_30", 144},
                      {"STR_0", 164}, {"TOGGLE_53", 320}, {"OPTION_21", 384}};
  for (const Row &r : rows) {
    const MY_dlg_field *f = MY_dlg_record_field(&rec, r.item);
    ASSERT_NE(f, nullptr) << r.item;
    EXPECT_EQ(f->offset, r.offset) << r.item;
  }
  // Items of the block base's dialog that this dialog does not have.
  for (const char *absent : {"TOGGLE_27", "TOGGLE_15", "REAL_20", "REAL_66", "TOGGLE_42", "TOGGLE_24"})
    EXPECT_EQ(MY_dlg_record_field(&rec, absent), nullptr) << absent;
}

TEST(WorkFrameRecord, WordsItDoesNotShowAreKeptThroughReadAndWrite) {
  const plinth_dialog_state original = remembered_with_foreign_words();
  std::vector<unsigned char> file = encoded(original, plinth_wcs_state_record);
  plinth_dialog_state back;
  std::memset(&back, 0xff, sizeof back);
  MY_dlg_record rec;
  plinth_wcs_state_record(&back, &rec);
  MY_dlg_record_decode(&rec, file.data());
  EXPECT_EQ(std::memcmp(&back, &original, sizeof back), 0);
  EXPECT_EQ(encoded(back, plinth_wcs_state_record), file);
  EXPECT_DOUBLE_EQ(at<double>(file, 88), 7.25);
  EXPECT_DOUBLE_EQ(at<double>(file, 104), 2.5);
  EXPECT_EQ(at<int>(file, 120), 1);
  EXPECT_EQ(at<int>(file, 304), 1);
  EXPECT_EQ(at<int>(file, 396), 0x5a5a);
  // The block base's table has those words as items, and zero padding.
  std::vector<unsigned char> block = encoded(original, plinth_state_record);
  EXPECT_EQ(at<int>(block, 396), 0);
}

TEST(WorkFrameRecord, ColoursOutsideTheTableTakeTheirDefaultsOnRead) {
  plinth_dialog_state s = remembered_with_foreign_words();
  s.edm_face_color = 0;
  s.base_color = 300;
  s.dj_line_color = -1;
  std::vector<unsigned char> file = encoded(s, plinth_wcs_state_record);
  plinth_dialog_state back;
  MY_dlg_record rec;
  plinth_wcs_state_record(&back, &rec);
  MY_dlg_record_decode(&rec, file.data());
  MY_dlg_record_check(&rec);
  EXPECT_EQ(back.edm_face_color, 134);
  EXPECT_EQ(back.base_color, 78);
  EXPECT_EQ(back.dj_line_color, 212);
  EXPECT_DOUBLE_EQ(back.base_big_radius, 7.25);
}

TEST(FaceBoxCommandRecord, LayoutAndColourRule) {
  face_box_wcs_state s;
  face_box_wcs_state_defaults(&s, 1, 300, 1, 0);
  MY_dlg_record rec;
  face_box_wcs_state_record(&s, &rec);
  ASSERT_EQ(rec.size, 56u);
  struct Row { const char *item; size_t offset; };
  const Row rows[] = {{"REAL_1", 0}, {"SCALE_INT_2", 28}, {"CTOL_22", 36}, {"TOGGLE_18", 40}, {"OPTION_9", 48}};
  for (const Row &r : rows) {
    const MY_dlg_field *f = MY_dlg_record_field(&rec, r.item);
    ASSERT_NE(f, nullptr) << r.item;
    EXPECT_EQ(f->offset, r.offset) << r.item;
  }
  // Configured colours outside 0..255 take the face box's own defaults;
  // then any colour outside 1..216, the cut-face colour 0 included, is 78.
  EXPECT_EQ(s.block_color, 78);
  EXPECT_EQ(s.cut_face_color, 0);
  EXPECT_EQ(s.translucent_axis_face, 1);
  MY_dlg_record_check(&rec);
  EXPECT_EQ(s.block_color, 78);
  EXPECT_EQ(s.cut_face_color, 78);
  s.along_wcs = 1;
  s.reserved = 7;
  std::vector<unsigned char> bytes(rec.size);
  MY_dlg_record_encode(&rec, bytes.data());
  EXPECT_EQ(at<int>(bytes, 40), 1);
  EXPECT_EQ(at<int>(bytes, 52), 0);
}

}  // namespace

// The cylindrical electrode's face box record (48 bytes, the face box
// module's layout in a file of its own): every item at its offset, the
// defaults of a missing file, and colours outside 0..255 (configured or
// stored) taken as 78 and 106.
TEST(RodFaceBoxRecord, ItemsAtTheirOffsetsAndColoursKeptInRange) {
  face_box_state s;
  MY_dlg_record rec;
  face_box_state_record(&s, &rec);
  ASSERT_EQ(rec.size, 48u);
  struct Row { const char *item; size_t offset; };
  const Row rows[] = {{"REAL_1", 0},      {"TOGGLE_2", 8},     {"TOGGLE_3", 12}, {"TOGGLE_24", 16},
                      {"TOGGLE_4", 20},    {"TOGGLE_26", 24},   {"SCALE_INT_2", 28}, {"CTOL_20", 32},
                      {"CTOL_22", 36},     {"TOGGLE_8", 40},    {"OPTION_9", 44}};
  for (const Row &r : rows) {
    const MY_dlg_field *f = MY_dlg_record_field(&rec, r.item);
    ASSERT_NE(f, nullptr) << r.item;
    EXPECT_EQ(f->offset, r.offset) << r.item;
  }
  face_box_state_defaults(&s, 1, 300, 1, -4);
  EXPECT_EQ(s.block_color, 78);
  EXPECT_EQ(s.cut_face_color, 106);
  EXPECT_DOUBLE_EQ(s.margin, 1.0);
  EXPECT_EQ(s.subtract_insert, 1);
  EXPECT_EQ(s.trim_by_planes, 1);
  EXPECT_EQ(s.translucency, 85);
  EXPECT_EQ(s.translucent_axis_face, 1);
  face_box_state_defaults(&s, 1, 12, 1, 200);
  EXPECT_EQ(s.block_color, 12);
  EXPECT_EQ(s.cut_face_color, 200);
  // A stored file with colours out of range reads back with the defaults.
  std::vector<unsigned char> bytes(48);
  MY_dlg_record_encode(&rec, bytes.data());
  const int bad_block = 999, bad_cut = -1;
  std::memcpy(bytes.data() + 32, &bad_block, 4);
  std::memcpy(bytes.data() + 36, &bad_cut, 4);
  MY_dlg_record_decode(&rec, bytes.data());
  MY_dlg_record_check(&rec);
  EXPECT_EQ(s.block_color, 78);
  EXPECT_EQ(s.cut_face_color, 106);
}
