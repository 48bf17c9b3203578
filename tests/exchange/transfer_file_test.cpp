// The release transfer file: the "~" fields, the mark colours, and a part
// written and read back into a new part with its face attributes, colours,
// curves, layers and categories; the source part keeps its colours.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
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
  ASSERT_EQ(read_transfer_file(tra.c_str()), 1);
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
  EXPECT_TRUE(fs::exists(conf + "/temp/source.tra")) << "the reader deletes nothing";
  EXPECT_EQ(remove_transfer_files(tra.c_str()), 1);
  EXPECT_FALSE(fs::exists(conf + "/temp/source.tra")) << "once the part is safe, its files go";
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
                     "object_bengin:{\nobject_type:1\nimport_obj_path:D:\\kx_conf\\temp\\e.x_t\n}\n"
                     "object_bengin:{\nobject_type:7\nwork_layer:1\n}\n");
  // Not read whole: the reader answers 0, so that the caller keeps no part
  // as the file's, and says how many blocks were left out.
  ASSERT_EQ(read_transfer_file("D:\\kx_conf\\temp\\bad.tra"), 0);
  std::string boxes = kx::session().transcript.text_of("message");
  EXPECT_NE(boxes.find("分析线数据失败"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Parasolid"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("有 2 个数据块没有完整导入"), std::string::npos) << boxes;
  EXPECT_TRUE(fs::exists(conf + "/temp/bad.tra"));
  EXPECT_NE(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, NULL_TAG), NULL_TAG)
      << "the good block is still applied";
  EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\missing.tra"), 0);
}

// A record the system refuses, that holds no number where one belongs, or
// whose key its block does not know, leaves its block not applied whole: the
// reader answers 0 (so the caller keeps no part and deletes nothing), tells
// the record with its line in the listing window and names the first line.
TEST(TransferFile, ARecordThatDoesNotTakeIsToldWithItsLine) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  const std::string layers = "object_bengin:{\nobject_type:7\nwork_layer:1\n}\n";
  struct Row {
    const char* what;
    const char* record;   // the fourth line of a point block
    const char* reason;
  } rows[] = {
      {"a colour the system refuses", "object_color:999", "系统不接受"},
      {"layer 0", "object_layer:0", "系统不接受"},
      {"layer 300", "object_layer:300", "系统不接受"},
      {"blank status 5", "object_blank:5", "系统不接受"},
      {"line width 99", "object_line_width:99", "系统不接受"},
      {"a colour that is no number", "object_color:red", "不是整数"},
      {"a NaN real attribute", "real_attr:LEN~nan", "有限"},
      {"an overflowing real attribute", "real_attr:LEN~1e999", "有限"},
      {"an integer attribute beyond int", "integer_attr:COUNT~99999999999", "不是整数"},
      {"an empty attribute title", "string_attr:~text", "没有设上"},
      {"an attribute without its value", "integer_attr:COUNT", "~值"},
      {"a misspelt key", "objet_color:3", "没有这个记录"},
      {"a line without a key", "just some words", "没有这个记录"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kxtest::fresh_session("target.prt", conf);
    kxtest::write_file(conf + "/temp/rec.tra", std::string("object_bengin:{\nobject_type:5\npoint_data:1~2~3\n") +
                                                   r.record + "\n}\n" + layers);
    EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\rec.tra"), 0);
    std::string listing = kx::session().transcript.text_of("listing");
    EXPECT_NE(listing.find(std::string("第 4 行 “") + r.record + "” 没有导入"), std::string::npos) << listing;
    EXPECT_NE(listing.find(r.reason), std::string::npos) << listing;
    std::string boxes = kx::session().transcript.text_of("message");
    EXPECT_NE(boxes.find("有 1 个数据块没有完整导入 (第一处在第 4 行)"), std::string::npos) << boxes;
    EXPECT_TRUE(fs::exists(conf + "/temp/rec.tra"));
  }
  // geometry the system refuses, or a coordinate that is no finite number
  struct Geometry {
    const char* block;
    const char* reason;
  } geometry[] = {
      {"object_type:3\nline_data:1~2~3~1~2~3", "系统不接受这条直线"},
      {"object_type:5\npoint_data:1~nan~3", "有限"},
      {"object_type:3\nline_data:0~0~0~1e400~0~0", "有限"},
  };
  for (const Geometry& g : geometry) {
    SCOPED_TRACE(g.block);
    tag_t target = kxtest::fresh_session("target.prt", conf);
    kxtest::write_file(conf + "/temp/geo.tra", std::string("object_bengin:{\n") + g.block + "\n}\n" + layers);
    EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\geo.tra"), 0);
    EXPECT_NE(kx::session().transcript.text_of("listing").find(g.reason), std::string::npos);
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_point_type, NULL_TAG), NULL_TAG);
  }
}

// A body file that cannot be written (a full disk), or a body whose kind
// cannot be read, refuses the whole file: no .tra, no body file of it left,
// and the next run does not find a name taken by a half-written file.
TEST(TransferFile, AFailedBodyWriteOrReadRefusesTheFile) {
  struct Row {
    const char* call;
    int nth;
  } rows[] = {{"UF_PS_export_linked_data", 2}, {"UF_MODL_ask_body_type", 2}, {"UF_PS_export_data", 1},
              {"UF_ATTR_cycle", 3}, {"UF_OBJ_ask_display_properties", 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.call);
    kxtest::TempDir dir;
    std::string conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    kxtest::fresh_session("source.prt", conf);
    tag_t e1 = kxfix::block(0, 0, 0, 10, 20, 30);
    tag_t e2 = kxfix::block(50, 0, 0, 20, 20, 20);
    UF_OBJ_set_name(e1, "E1");
    UF_OBJ_set_name(e2, "E2");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_MODL_extract_face(kxfix::face_facing(e2, 0, 0, 1), 0, &sheet), 0);
    ASSERT_EQ(kx_fail_call(r.call, r.nth, 1207), 0);
    transfer_options all = {1, 1, 0, 0, 0};
    EXPECT_EQ(write_transfer_file("D:\\kx_conf\\temp\\full.tra", &all), 0);
    EXPECT_GE(kx_fault_calls_seen(r.call), r.nth) << "the failure was met";
    EXPECT_NE(kx::session().transcript.text_of("message").find("无法导出"), std::string::npos);
    EXPECT_FALSE(fs::exists(conf + "/temp/full.tra"));
    EXPECT_FALSE(fs::exists(conf + "/temp/full.tra.kxnew"));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(fs::exists(conf + "/temp/full__" + std::to_string(n) + ".kxt")) << n;
  }
}

// A body with many attributes: every one comes back, or the writer refuses
// the file and leaves nothing behind.
TEST(TransferFile, ABodysAttributesComeBackWholeOrTheWriterRefuses) {
  struct Row {
    int attributes;
    bool written;
  } rows[] = {{128, true}, {TRANSFER_BLOCK_RECORDS, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.attributes);
    kxtest::TempDir dir;
    std::string conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    kxtest::fresh_session("source.prt", conf);
    tag_t e1 = kxfix::block(0, 0, 0, 10, 20, 30);
    for (int i = 0; i < r.attributes; ++i) MY_set_obj_int_attr(e1, ("ATTR_" + std::to_string(i)).c_str(), i);
    transfer_options solids = {1, 0, 0, 0, 0};
    std::string tra = "D:\\kx_conf\\temp\\many.tra";
    ASSERT_EQ(write_transfer_file(tra.c_str(), &solids), r.written ? 1 : 0);
    if (!r.written) {
      EXPECT_NE(kx::session().transcript.text_of("message").find("无法导出"), std::string::npos);
      EXPECT_FALSE(fs::exists(conf + "/temp/many.tra"));
      EXPECT_FALSE(fs::exists(conf + "/temp/many__1.kxt")) << "no body file of a refused transfer stays";
      EXPECT_FALSE(fs::exists(conf + "/temp/many.tra.kxnew"));
      continue;
    }
    tag_t target = kxtest::fresh_session("target.prt", conf);
    ASSERT_EQ(read_transfer_file(tra.c_str()), 1);
    tag_t body = UF_OBJ_cycle_objs_in_part(target, UF_solid_type, NULL_TAG);
    ASSERT_NE(body, NULL_TAG);
    int count = 0;
    UF_ATTR_count_attributes(body, UF_ATTR_any, &count);
    EXPECT_EQ(count, r.attributes);
    int last = 0;
    EXPECT_EQ(read_obj_int_att(body, ("ATTR_" + std::to_string(r.attributes - 1)).c_str(), &last), 1);
    EXPECT_EQ(last, r.attributes - 1);
  }
}

// Damaged transfer files are refused whole: nothing imported, the file and
// its body files kept even when deleting was asked for.
TEST(TransferFile, DamagedFilesAreRefusedWholeAndKept) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  kxtest::fresh_session("source.prt", conf);
  kxfix::block(0, 0, 0, 10, 20, 30);
  transfer_options solids = {1, 0, 0, 0, 0};
  ASSERT_EQ(write_transfer_file("D:\\kx_conf\\temp\\good.tra", &solids), 1);
  const std::string good = kxtest::read_file(conf + "/temp/good.tra");
  const std::string body_block = good.substr(0, good.find("}\n") + 2);
  const std::string point = "object_bengin:{\nobject_type:5\npoint_data:1~2~3\n}\n";
  const std::string layers = "object_bengin:{\nobject_type:7\nwork_layer:1\n}\n";
  std::string crowded = "object_bengin:{\nobject_type:6\n";
  for (int i = 0; i <= TRANSFER_BLOCK_RECORDS; ++i) crowded += "integer_attr:A" + std::to_string(i) + "~1\n";
  crowded += "}\n";
  std::string cr_only = point + layers;
  for (char& c : cr_only)
    if (c == '\n') c = '\r';
  std::string outside = body_block;
  outside.replace(outside.find("D:\\kx_conf\\temp\\"), 16, "D:\\kx_conf\\temp\\..\\");
  std::string elsewhere = body_block;
  elsewhere.replace(elsewhere.find("D:\\kx_conf\\temp\\"), 16, "D:\\kx_conf\\");
  struct Row {
    const char* what;
    std::string text;
    const char* reason;
  } rows[] = {
      {"cut mid-block", good.substr(0, good.size() / 2), "没有结束"},
      {"cut after a block", body_block + point, "不完整"},
      {"a block opened inside a block", "object_bengin:{\nobject_type:5\n" + point + layers, "没有结束"},
      {"a byte-order mark", "\xEF\xBB\xBF" + good, "字节顺序标记"},
      {"CR-only line ends", cr_only, "行尾"},
      {"an unknown object type", "object_bengin:{\nobject_type:9\npoint_data:1~2~3\n}\n" + layers, "类型未知"},
      {"a block without a type", "object_bengin:{\npoint_data:1~2~3\n}\n" + layers, "没有类型"},
      {"more records than a block holds", crowded + layers, "超过"},
      {"a record longer than a kept one", "object_bengin:{\nobject_type:6\nstring_attr:T~" + std::string(300, 'x') +
                                              "\n}\n" + layers, "超过"},
      {"a body file above its folder", outside + layers, "目录"},
      {"a body file in another folder", elsewhere + layers, "目录"},
      {"not a transfer file", "PART LIST\nE1 E2\n", "不在数据块中"},
      {"an empty file", "", "不完整"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tag_t target = kxtest::fresh_session("target.prt", conf);
    kxtest::write_file(conf + "/temp/bad.tra", r.text);
    EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\bad.tra"), 0);
    std::string boxes = kx::session().transcript.text_of("message");
    EXPECT_NE(boxes.find("不是完整的转换文件"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find(r.reason), std::string::npos) << boxes;
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_solid_type, NULL_TAG), NULL_TAG) << "nothing imported";
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_point_type, NULL_TAG), NULL_TAG);
    EXPECT_TRUE(fs::exists(conf + "/temp/bad.tra"));
    EXPECT_TRUE(fs::exists(conf + "/temp/good__1.kxt"));
  }
  // The whole file, with CR LF line ends as a Windows editor leaves them,
  // still reads and then goes with its body file.
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  tag_t target = kxtest::fresh_session("target.prt", conf);
  kxtest::write_file(conf + "/temp/good.tra", crlf);
  EXPECT_EQ(read_transfer_file("D:\\kx_conf\\temp\\good.tra"), 1);
  EXPECT_EQ(remove_transfer_files("D:\\kx_conf\\temp\\good.tra"), 1);
  EXPECT_NE(UF_OBJ_cycle_objs_in_part(target, UF_solid_type, NULL_TAG), NULL_TAG);
  EXPECT_FALSE(fs::exists(conf + "/temp/good.tra"));
  EXPECT_FALSE(fs::exists(conf + "/temp/good__1.kxt"));
}

}  // namespace
