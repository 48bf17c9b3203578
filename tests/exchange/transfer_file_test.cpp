// The release transfer file: the "~" fields, the mark colours, and a part
// written and read back into a new part with its face attributes, colours,
// curves, layers and categories; the source part keeps its colours.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "my_func.h"
#include "transfer_file.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

TEST(TransferFields, SplitKeepsSpacesEmptyFieldsAndTheRest) {
  struct Row {
    const char* value;
    int max;
    std::vector<std::string> fields;
  } rows[] = {
      {"1~2~3", 100, {"1", "2", "3"}},
      {"4~87~TITLE~a text with blanks\r\n", 4, {"4", "87", "TITLE", "a text with blanks"}},
      {"4~87~TITLE~", 4, {"4", "87", "TITLE", ""}},
      {"4~87~TITLE~x~y", 4, {"4", "87", "TITLE", "x~y"}},
      {"", 100, {""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
    int n = split_tilde_fields(r.value, fields, r.max);
    ASSERT_EQ(n, (int)r.fields.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(fields[i], r.fields[(size_t)i]);
  }
  const int used[] = {1, 2, 3, 5};
  EXPECT_EQ(MY_free_mark_colour(used, 4), 4);
  int all[TRANSFER_MARK_COLOUR_MAX];
  for (int i = 0; i < TRANSFER_MARK_COLOUR_MAX; ++i) all[i] = i + 1;
  EXPECT_EQ(MY_free_mark_colour(all, TRANSFER_MARK_COLOUR_MAX), 0);
}

int colour_of(tag_t object) {
  UF_OBJ_disp_props_t p;
  UF_OBJ_ask_display_properties(object, &p);
  return p.color;
}

TEST(TransferFile, PartWrittenAndReadBackKeepsFaceAttributesAndColours) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  tag_t source = kxtest::fresh_session("source.prt", conf);
  tag_t e1 = kxfix::block(0, 0, 0, 10, 20, 30);
  tag_t e2 = kxfix::block(50, 0, 0, 10, 10, 10);
  UF_OBJ_set_name(e1, "E1");
  set_obj_string_att(e1, "ELEC_MAT_NAME", "red copper 1");
  MY_set_obj_int_attr(e1, "elec_rough_number", 2);
  tag_t top = kxfix::face_facing(e1, 0, 0, 1);
  tag_t side = kxfix::face_facing(e1, 1, 0, 0);
  UF_OBJ_set_color(top, 1);
  UF_OBJ_set_color(side, 2);
  MY_set_obj_int_attr(top, "ELEC_BASE_BOTTOM_FACE", 1);
  set_obj_string_att(top, "NOTE", "a b~c");
  tag_t e2_face = kxfix::face_facing(e2, 0, 0, -1);
  set_obj_real_attr(e2_face, "DEPTH", 1.25);
  UF_OBJ_set_color(e2_face, 36);
  UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
  tag_t line = NULL_TAG;
  UF_CURVE_create_line(&l, &line);
  UF_OBJ_set_layer(line, 20);
  double p[3] = {1, 2, 3};
  tag_t point = NULL_TAG;
  UF_CURVE_create_point(p, &point);
  set_obj_string_att(source, "PART_NO", "M-17");
  UF_LAYER_category_info_t cat;
  std::memset(&cat, 0, sizeof cat);
  std::strcpy(cat.name, "ELECTRODES");
  cat.layer_mask[19] = true;
  tag_t category = NULL_TAG;
  ASSERT_EQ(UF_LAYER_create_category(&cat, &category), 0);

  transfer_options all = {1, 1, 1, 1, 1};
  std::string tra = "D:\\kx_conf\\temp\\source.tra";
  ASSERT_EQ(write_transfer_file(tra.c_str(), &all), 1);
  EXPECT_EQ(colour_of(top), 1) << "the source keeps its colours";
  EXPECT_EQ(colour_of(side), 2);
  EXPECT_EQ(colour_of(e2_face), 36);
  std::string text = kxtest::read_file(conf + "/temp/source.tra");
  EXPECT_NE(text.find("object_type:1\nimport_obj_path:D:\\kx_conf\\temp\\source__1.kxt"), std::string::npos) << text;
  EXPECT_NE(text.find("object_type:7"), std::string::npos);

  // Read into a new part of another session, as the older release would.
  tag_t target = kxtest::fresh_session("target.prt", conf);
  ASSERT_EQ(read_transfer_file(tra.c_str(), 1), 1);
  tag_t b1 = NULL_TAG, b2 = NULL_TAG;
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(target, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype != 0) continue;
    (b1 == NULL_TAG ? b1 : b2) = body;
  }
  ASSERT_NE(b1, NULL_TAG);
  ASSERT_NE(b2, NULL_TAG);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(b1, name);
  EXPECT_STREQ(name, "E1");
  char text_value[256] = "";
  ASSERT_EQ(read_obj_string_att(b1, "ELEC_MAT_NAME", text_value), 1);
  EXPECT_STREQ(text_value, "red copper 1") << "spaces in values are kept";
  tag_t new_top = kxfix::face_facing(b1, 0, 0, 1);
  int marker = 0;
  EXPECT_EQ(read_obj_int_att(new_top, "ELEC_BASE_BOTTOM_FACE", &marker), 1);
  ASSERT_EQ(read_obj_string_att(new_top, "NOTE", text_value), 1);
  EXPECT_STREQ(text_value, "a b~c");
  EXPECT_EQ(colour_of(new_top), 1) << "the face gets its own colour back";
  EXPECT_EQ(read_obj_int_att(kxfix::face_facing(b1, 1, 0, 0), "ELEC_BASE_BOTTOM_FACE", &marker), 0);
  double depth = 0;
  EXPECT_EQ(read_obj_real_att(kxfix::face_facing(b2, 0, 0, -1), "DEPTH", &depth), 1);
  EXPECT_DOUBLE_EQ(depth, 1.25);
  EXPECT_EQ(colour_of(kxfix::face_facing(b2, 0, 0, -1)), 36);
  tag_t new_line = UF_OBJ_cycle_objs_in_part(target, UF_line_type, NULL_TAG);
  ASSERT_NE(new_line, NULL_TAG);
  UF_OBJ_disp_props_t props;
  UF_OBJ_ask_display_properties(new_line, &props);
  EXPECT_EQ(props.layer, 20);
  EXPECT_NE(UF_OBJ_cycle_objs_in_part(target, UF_point_type, NULL_TAG), NULL_TAG);
  ASSERT_EQ(read_obj_string_att(target, "PART_NO", text_value), 1);
  EXPECT_STREQ(text_value, "M-17");
  tag_t new_category = NULL_TAG;
  ASSERT_EQ(UF_LAYER_ask_category_tag("ELECTRODES", &new_category), 0);
  EXPECT_NE(new_category, NULL_TAG);
  EXPECT_FALSE(fs::exists(conf + "/temp/source.tra")) << "read whole: its files go";
  EXPECT_FALSE(fs::exists(conf + "/temp/source__1.kxt"));
}

TEST(TransferFile, FilesStayWhenABlockCouldNotBeRead) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  kxtest::fresh_session("target.prt", conf);
  kxtest::write_file(conf + "/temp/bad.tra",
                     "object_bengin:{\nobject_type:3\nline_data:1~2~3\n}\n"
                     "object_bengin:{\nobject_type:5\npoint_data:1~2~3\n}\n"
                     "object_bengin:{\nobject_type:1\nimport_obj_path:D:\\kx_conf\\temp\\e.x_t\n}\n");
  ASSERT_EQ(read_transfer_file("D:\\kx_conf\\temp\\bad.tra", 1), 1);
  std::string boxes = kx::session().transcript.text_of("message");
  EXPECT_NE(boxes.find("分析线数据失败"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Parasolid"), std::string::npos) << boxes;
  EXPECT_TRUE(fs::exists(conf + "/temp/bad.tra"));
  EXPECT_NE(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, NULL_TAG), NULL_TAG)
      << "the good block is still applied";
  EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\missing.tra", 1), 0);
}

}  // namespace
