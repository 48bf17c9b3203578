// Scenarios of the naming, listing and part-information commands through
// kxrun: the naming scene (naming_fixture) is made into a part, a command
// runs on it with scripted answers, and the saved part, the state files and
// the transcript are checked. A command's main run is its scenario case
// (tests/scenarios/NAME/main); these are the runs beyond it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

// The naming scene as a part file in the folder.
std::string make_scene(const kxtest::TempDir& dir) {
  // The scene is built by a kxrun process of its own and reaches the test only as a saved file, so
  // each run starts from what a part file can hold.
  std::string part = dir.file("scene.prt");
  auto made = kxtest::run_kxrun({"--new", "scene.prt", "--save", part, "naming_fixture"});
  // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
  // value. After a failure the path is still returned.
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return part;
}

// A copy of the repository's configuration folder; key lines replaced.
std::string make_conf(const kxtest::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& keys = {}) {
  std::string conf = dir.file("conf");
  // An existing folder is kept, not copied afresh. A test can therefore set keys first and then
  // call run_on, whose own make_conf call without keys leaves those lines as they are; state files
  // of an earlier run in the folder stay too.
  if (!fs::exists(conf)) fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  std::string def = kxtest::read_file(conf + "/config.def");
  for (const auto& [key, line] : keys) {
    // The first place where the key's text occurs is taken, so the key should carry its colon to
    // avoid meeting a longer word or a remark.
    size_t at = def.find(key);
    if (at == std::string::npos) {
      def += line + "\n";
      continue;
    }
    // Replaces from the key up to the end of its line and leaves the line break. On a last line
    // without a break find gives npos, and replace then stops at the end of the text.
    def.replace(at, def.find('\n', at) - at, line);
  }
  kxtest::write_file(conf + "/config.def", def);
  return conf;
}

struct CommandRun {
  kxtest::RunResult result;
  // Path of the part as saved after the commands. It is the same file name for every run in one
  // folder.
  std::string saved;
  std::string conf;
};

// Runs the commands on the part with the answers; the configuration folder
// is dir/conf (made when missing) and stays for the checks.
CommandRun run_on(const kxtest::TempDir& dir, const std::string& part, const std::string& answers,
           const std::vector<std::string>& commands) {
  CommandRun run;
  run.conf = make_conf(dir);
  kxtest::write_file(dir.file("answers.txt"), answers);
  run.saved = dir.file("result.prt");
  // An earlier result is removed first, so a run that saves nothing cannot pass the checks with an
  // old part. For the same reason the input part must not be result.prt itself.
  fs::remove(run.saved);
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--conf", run.conf, "--part",
                                   part, "--answers", dir.file("answers.txt"), "--save", run.saved};
  // The commands come last and run one after the other in a single kxrun; they share the one
  // answers file, each going on where the one before it stopped.
  args.insert(args.end(), commands.begin(), commands.end());
  run.result = kxtest::run_kxrun(args);
  return run;
}

// Opens a saved part in this process for the checks.
void open_part(const std::string& path) { ASSERT_TRUE(kxfix::open_as_display_part(path)) << path; }

struct BodyInfo {
  std::string name;
  int layer;
};

// The solid bodies of the display part with their names and layers, in
// the order the fixture made them.
std::vector<BodyInfo> bodies() {
  std::vector<BodyInfo> out;
  tag_t part = UF_PART_ask_display_part();
  // The cycle starts from NULL_TAG, takes the last object to find the next, and ends when NULL_TAG
  // comes back.
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    // Faces and edges have the type UF_solid_type as well; only the subtype tells a body from
    // them.
    if (subtype != UF_solid_body_subtype) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // An object without a name makes the call return an error, which is turned into an empty name
    // here.
    if (UF_OBJ_ask_name(o, name) != 0) name[0] = '\0';
    UF_OBJ_disp_props_t props;
    UF_OBJ_ask_display_properties(o, &props);
    out.push_back({name, props.layer});
  }
  return out;
}

std::vector<std::string> names_of(const std::vector<BodyInfo>& list) {
  std::vector<std::string> out;
  for (const BodyInfo& b : list) out.push_back(b.name);
  return out;
}

// The layers of the category, or {-1} when there is none of that name.
std::vector<int> category_layers(const char* name) {
  // Stays NULL_TAG when no category has the name. The -1 returned then is no layer number, so a
  // missing category differs from one that exists but holds no layer.
  tag_t category = NULL_TAG;
  UF_LAYER_ask_category_tag(name, &category);
  if (category == NULL_TAG) return {-1};
  UF_LAYER_category_info_t info;
  UF_LAYER_ask_category_info(category, &info);
  std::vector<int> layers;
  for (int i = 0; i < 256; ++i)
    if (info.layer_mask[i]) layers.push_back(i + 1);
  return layers;
}

// The index is the one bodies() uses, so feature_names_of_body(i) belongs to bodies()[i]. An index
// past the last body gives an empty list, not a failure.
std::vector<std::string> feature_names_of_body(int index) {
  std::vector<std::string> out;
  tag_t part = UF_PART_ask_display_part();
  int n = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    // The order of the two tests matters: n goes up only for solid bodies, because a face or an
    // edge ends the condition before n++ is reached. For index 1 the first body compares 0 and is
    // skipped, the second compares 1 and is read.
    if (subtype != UF_solid_body_subtype || n++ != index) continue;
    uf_list_p_t features = nullptr;
    UF_MODL_ask_body_feats(o, &features);
    int count = 0;
    UF_MODL_ask_list_count(features, &count);
    for (int i = 0; i < count; ++i) {
      tag_t f = NULL_TAG;
      UF_MODL_ask_list_item(features, i, &f);
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (UF_OBJ_ask_name(f, name) != 0) name[0] = '\0';
      out.push_back(name);
    }
    // The list belongs to the caller and has to be freed here; the features in it stay in the
    // part.
    UF_MODL_delete_list(&features);
  }
  return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using Names = std::vector<std::string>;
using Layers = std::vector<int>;

// The fixture's bodies by index: 0-2 layer 5 (1 is OLD5), 3 E-09 on 3,
// 4 and the clamp 5 on 6, 6 B-07-X1 and 7 B-07-X2 on 8, 8 blanked on 9.
const Names kSceneNames = {"", "OLD5", "", "E-09", "", "", "B-07-X1", "B-07-X2", ""};

// ---- naming one electrode -------------------------------------------------

TEST(OneElectrode, NamesMovesKeepsTheCategoryAndProposesTheNextNameAndLayer) {
  // Two questions have to come up, in this order: the first on picking, because one of the three
  // blocks of layer 5 is OLD5, the second on apply, because E-09 is in use on layer 3. TOGGLE_6
  // turns on the next name, TOGGLE_7 the move, and INT_8 is the layer to move to.
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  CommandRun run = run_on(dir, scene,
                   "pick layer 5\n"
                   "button yes\n"
                   "set STR_0 E-09\n"
                   "set TOGGLE_6 on\n"
                   "set TOGGLE_7 on\n"
                   "set INT_8 20\n"
                   "apply\n"
                   "button yes\n"
                   "cancel\n",
                   {"one_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  EXPECT_TRUE(has(run.result.out, "所选电极中已有命名的电极:OLD5, 要重新命名吗?")) << run.result.out;
  EXPECT_TRUE(has(run.result.out, "在第 3 层中已有电极用了此名称, 继续吗?")) << run.result.out;

  open_part(run.saved);
  std::vector<BodyInfo> list = bodies();
  // A fatal check, since the list is indexed below.
  ASSERT_EQ(list.size(), 9u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].name, "E-09") << i;
    EXPECT_EQ(list[i].layer, 20) << i;
    // Each block has one feature, and it takes the name of its body.
    EXPECT_EQ(feature_names_of_body(i), Names{"E-09"}) << i;
  }
  EXPECT_EQ(list[3].layer, 3);
  // The category holds only the layer moved to. Layer 3 is not added, although another body named
  // E-09 is still there.
  EXPECT_EQ(category_layers("E-09"), Layers{20});
  // Layer 5 was the layer of this category; renaming its blocks removes it, while ALL keeps all
  // 256 layers.
  EXPECT_EQ(category_layers("L5old"), Layers{-1});
  EXPECT_EQ(category_layers("ALL").size(), 256u);

  std::string state = kxtest::read_file(run.conf + "/temp/one_spark_titling.dat");
  // The record is eight ints, 32 bytes, followed by the name, which fills the other 128. The size
  // is checked first because the copy and the offset below rely on it.
  ASSERT_EQ(state.size(), 160u);
  int values[8];
  std::memcpy(values, state.data(), sizeof values);
  EXPECT_EQ(values[3], 1);   // next name on
  EXPECT_EQ(values[4], 1);   // move on
  // Both proposals step by one: layer 20 becomes 21, and E-09 becomes E-10 at its width of two
  // digits.
  EXPECT_EQ(values[6], 21);  // the next layer
  EXPECT_EQ(std::string(state.c_str() + 32), "E-10");
}

TEST(OneElectrode, FeaturesKeepTheirNamesWhenTheKeyIsOff) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // Must come before run_on, which keeps the folder it finds and so runs with the key at 0.
  make_conf(dir, {{"elec_set_name_remove_para:", "elec_set_name_remove_para: 0"}});
  CommandRun run = run_on(dir, scene, "pick tag 4\nset STR_0 E7\napply\ncancel\n", {"one_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  open_part(run.saved);
  EXPECT_EQ(bodies()[0].name, "E7");
  // One feature without a name: with the key at 0 only the body is renamed. The list would be
  // empty if the feature itself were gone.
  EXPECT_EQ(feature_names_of_body(0), Names{""});
  // Without the move the category holds the body's own layer.
  EXPECT_EQ(category_layers("E7"), Layers{5});
}

TEST(OneElectrode, RenamesAnElectrodeTheWorkflowMade) {
  kxtest::TempDir dir;
  // The sample's own answers come first and are used up by workflow_step_driver, which makes E1;
  // the lines added after them are for the naming command.
  std::string steps = kxtest::read_file(kxtest::source_dir() + "/samples/make-electrode.answers");
  CommandRun run = run_on(dir, kxtest::source_dir() + "/samples/insert.prt",
                          steps + "pick name E1\nbutton yes\nset STR_0 E5\napply\ncancel\n",
                          {"workflow_step_driver", "one_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  open_part(run.saved);
  tag_t body = NULL_TAG;
  // The tag must be NULL_TAG at the start, which asks for the first object of that name.
  ASSERT_EQ(UF_OBJ_cycle_by_name("E5", &body), 0);
  ASSERT_NE(body, NULL_TAG);
  tag_t old = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &old);
  // No object may keep the old name, neither the body nor a feature.
  EXPECT_EQ(old, NULL_TAG);
  // The electrode's parameters are gone; its one feature carries the name.
  uf_list_p_t features = nullptr;
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &features), 0);
  int count = 0;
  UF_MODL_ask_list_count(features, &count);
  EXPECT_EQ(count, 1);
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(features, i, &f);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(f, name);
    EXPECT_STREQ(name, "E5");
  }
  UF_MODL_delete_list(&features);
  UF_OBJ_disp_props_t props;
  UF_OBJ_ask_display_properties(body, &props);
  // The layer is read from the body, as the workflow chose it and this test does not set one.
  EXPECT_EQ(category_layers("E5"), Layers{props.layer});
  EXPECT_EQ(category_layers("E1"), Layers{-1});
}

struct RefusalCase {
  const char* what;
  std::string answers;
  std::string shown;  // UTF-8, in the transcript
};

// A refusal is a normal end of the command, so the exit code is 0 in each row and only the
// transcript and the saved part tell what happened. After a refused apply the answers go on with
// cancel to leave the dialog. The last name has 32 characters against the limit of 30.
TEST(OneElectrode, RefusalsNameNothingAndKeepTheCategories) {
  const std::vector<RefusalCase> cases = {
      {"already named, answered no", "pick layer 5\nbutton no\n", "要重新命名吗?"},
      {"clash answered no", "pick tag 4\nset STR_0 E-09\napply\nbutton no\ncancel\n", "继续吗?"},
      {"blank in the name", "pick tag 4\nset STR_0 E 1\napply\ncancel\n", "电极名称中不能有空格!"},
      {"character outside the set", "pick tag 4\nset STR_0 E/1\napply\ncancel\n", "电极名称只能由字母"},
      {"empty name", "pick tag 4\nset STR_0 \"\"\napply\ncancel\n", "电极名称不能为空!"},
      {"longer than a name may be", "pick tag 4\nset STR_0 E1234567890123456789012345678901\napply\ncancel\n",
       "限制名称的长度为 30 个字符"},
  };
  for (const RefusalCase& c : cases) {
    // A new folder for each row, so no state file or saved part of the row before can play a part.
    kxtest::TempDir dir;
    std::string scene = make_scene(dir);
    CommandRun run = run_on(dir, scene, c.answers, {"one_spark_titling"});
    ASSERT_EQ(run.result.exit_code, 0) << c.what << run.result.err << run.result.out;
    EXPECT_TRUE(has(run.result.out, c.shown)) << c.what << run.result.out;
    open_part(run.saved);
    EXPECT_EQ(names_of(bodies()), kSceneNames) << c.what;
    // The old category has to be there still, which shows that the checks come before any category
    // is removed.
    EXPECT_EQ(category_layers("L5old"), Layers{5}) << c.what;
  }
}

TEST(OneElectrode, ARefusedDestinationLayerNamesWithoutMovingAndStillProposes) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  CommandRun run = run_on(dir, scene,
                   "pick tag 4\nset STR_0 E-00\nset TOGGLE_6 on\nset TOGGLE_7 on\nset INT_8 255\napply\ncancel\n",
                   {"one_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  // 255 is a valid layer in the part but outside the range the command accepts. The message
  // concerns the move alone: the body below is named E-00 and stays on layer 5, and the proposal
  // still steps to E-01.
  EXPECT_TRUE(has(run.result.out, "移动到的层只能是1-254层!")) << run.result.out;
  std::string state = kxtest::read_file(run.conf + "/temp/one_spark_titling.dat");
  ASSERT_EQ(state.size(), 160u);
  EXPECT_EQ(std::string(state.c_str() + 32), "E-01");
  open_part(run.saved);
  EXPECT_EQ(bodies()[0].name, "E-00");
  EXPECT_EQ(bodies()[0].layer, 5);
}

// ---- naming by layer ------------------------------------------------------------

TEST(ByLayer, EmptyLayersUseNoNumberWhenToldAndUsedNamesAreSkipped) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // Keeping names off: layer 5 takes E-08; E-09 is on layer 3, outside the
  // range, so layer 6 takes E-10; layer 7 is empty and counts nothing.
  CommandRun run = run_on(dir, scene, "set STR_0 E-08\nset INT_2 5\nset INT_3 8\nset TOGGLE_5 off\nset TOGGLE_6 off\nok\n",
                   {"layer_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  open_part(run.saved);
  // Layer 8 gets E-11 over its two old names. The clamp on layer 6 stays unnamed, and the last
  // body lies on layer 9, beyond the range of 5 to 8.
  EXPECT_EQ(names_of(bodies()), (Names{"E-08", "E-08", "E-08", "E-09", "E-10", "", "E-11", "E-11", ""}));
}

// Each row breaks one rule of the input and leaves the other fields valid, so the message shown
// can be tied to it. X00000001 has eight digits, one more than the width allowed.
TEST(ByLayer, RefusedInputChangesNothing) {
  const std::vector<RefusalCase> cases = {
      // The width is refused before the old categories would go.
      {"eight digits", "set STR_0 X00000001\nset INT_2 5\nset INT_3 5\nok\ncancel\n", "最多只能是7位数"},
      {"first above last", "set STR_0 E1\nset INT_2 6\nset INT_3 5\nok\ncancel\n", "起始图层不能大于终止图层"},
      {"layer 257", "set STR_0 E1\nset INT_2 5\nset INT_3 257\nok\ncancel\n", "终止图层只能是 1-256 层"},
      {"blank", "set STR_0 \"E 1\"\nset INT_2 5\nset INT_3 5\nok\ncancel\n", "基本名称中不能有空格"},
  };
  for (const RefusalCase& c : cases) {
    kxtest::TempDir dir;
    std::string scene = make_scene(dir);
    CommandRun run = run_on(dir, scene, c.answers, {"layer_spark_titling"});
    ASSERT_EQ(run.result.exit_code, 0) << c.what << run.result.err << run.result.out;
    EXPECT_TRUE(has(run.result.out, c.shown)) << c.what << run.result.out;
    open_part(run.saved);
    EXPECT_EQ(names_of(bodies()), kSceneNames) << c.what;
    EXPECT_EQ(category_layers("L5old"), Layers{5}) << c.what;
    // Refused input must not be remembered: the command leaves no state file behind.
    EXPECT_FALSE(fs::exists(run.conf + "/temp/layer_spark_titling.dat")) << c.what;
  }
}

TEST(ByLayer, ElectrodesOfDifferentSizesOnOneLayerStopTheRun) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // E-09 (10 x 10 x 10) joins the three 10 x 20 x 30 blocks of layer 5.
  CommandRun moved = run_on(dir, scene,
                     "pick name E-09\nbutton yes\nset STR_0 E-09\nset TOGGLE_7 on\nset INT_8 5\nset TOGGLE_8 off\nok\n",
                     {"one_spark_titling"});
  ASSERT_EQ(moved.result.exit_code, 0) << moved.result.err << moved.result.out;
  std::string mixed = dir.file("mixed.prt");
  // Copied under another name because the next run_on deletes result.prt before it starts, and
  // that would be its own input.
  fs::copy_file(moved.saved, mixed);
  CommandRun run = run_on(dir, mixed, "set STR_0 E-01\nset INT_2 5\nset INT_3 5\nok\n", {"layer_spark_titling"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  EXPECT_TRUE(has(run.result.out, "第 5 层中的电极大小不一样")) << run.result.out;
  open_part(run.saved);
  // The sizes are compared before the naming starts, so the first block is still without a name.
  EXPECT_EQ(bodies()[0].name, "");
}

// ---- splicing ----------------------------------------------------------------------

TEST(Splice, RenamesFromTheTickedSectionsWithAHead) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // TOGGLE_9 is the second section, TOGGLE_1 the head and STR_2 its text. The first and third
  // sections are ticked already, so B-07-X1 becomes B-X1 and, with the head, NB-X1.
  CommandRun run = run_on(dir, scene,
                   "press BLO_24\npick layer 8\nset TOGGLE_9 off\nset TOGGLE_1 on\nset STR_2 N\nok\n",
                   {"spark_label_splice"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  open_part(run.saved);
  std::vector<BodyInfo> list = bodies();
  EXPECT_EQ(list[6].name, "NB-X1");
  EXPECT_EQ(list[7].name, "NB-X2");
  EXPECT_EQ(kxtest::read_file(run.conf + "/temp/spark_label_splice.dat").size(), 252u);
}

// In the last row both ticked sections are turned off and only the head remains, so E-09 on layer
// 3 would become B-07-X1, a name in use on layer 8. In the first row two bodies are picked; the
// one message for B-07-X1 stops both.
TEST(Splice, AMissingSectionOrAnEmptyHeadRefusesEveryName) {
  const std::vector<RefusalCase> cases = {
      {"section 4 ticked", "press BLO_24\npick layer 8\nset TOGGLE_13 on\nok\ncancel\n",
       "当“取第四段”打勾时, 第四段必须要有字符, 电极名称(B-07-X1)没有第四段!"},
      {"head ticked and empty", "press BLO_24\npick layer 8\nset TOGGLE_1 on\nok\ncancel\n", "头部增加"},
      {"a name on another layer, answered no",
       "press BLO_24\npick name E-09\nset TOGGLE_7 off\nset TOGGLE_9 off\nset TOGGLE_1 on\nset STR_2 B-07-X1\nok\n"
       "button no\ncancel\n",
       "在别的层( 第 8 层)中已有一个电极用了此名称(B-07-X1),继续吗?"},
  };
  for (const RefusalCase& c : cases) {
    kxtest::TempDir dir;
    std::string scene = make_scene(dir);
    CommandRun run = run_on(dir, scene, c.answers, {"spark_label_splice"});
    ASSERT_EQ(run.result.exit_code, 0) << c.what << run.result.err << run.result.out;
    EXPECT_TRUE(has(run.result.out, c.shown)) << c.what << run.result.out;
    open_part(run.saved);
    EXPECT_EQ(names_of(bodies()), kSceneNames) << c.what;
  }
}

// ---- serial names, copy and clearing ---------------------------------------------

TEST(SerialNames, NamedBodiesArePassedOverAndTheFirstNameIsProposed) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  CommandRun run = run_on(dir, scene, "pick layer 5\nok\n", {"batch_piece_titles"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  open_part(run.saved);
  // The base proposed is OLD5, the number after its 5 runs on from there.
  EXPECT_EQ(names_of(bodies()), (Names{"OLD6", "OLD5", "OLD7", "E-09", "", "", "B-07-X1", "B-07-X2", ""}));
}

TEST(NameClear, ClearsOnlyAfterYes) {
  const struct {
    const char* answer;
    Names names;
  } cases[] = {
      {"YES", {"", "", "", "E-09", "", "", "B-07-X1", "B-07-X2", ""}},
      {"NO", kSceneNames},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string scene = make_scene(dir);
    CommandRun run = run_on(dir, scene, std::string("pick layer 5\nbutton ") + c.answer + "\n", {"spark_title_clear"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
    open_part(run.saved);
    EXPECT_EQ(names_of(bodies()), c.names) << c.answer;
  }
}

// ---- listings and lookup -----------------------------------------------------------

TEST(Roster, ARangeWithoutElectrodesSaysSo) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // The scene has bodies on layers 3, 5, 6, 8 and 9 only, so 10 to 12 is empty.
  CommandRun run = run_on(dir, scene, "set INT_0 10\nset INT_1 12\nok\n", {"spark_title_roster"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  EXPECT_TRUE(has(run.result.out, "所给图层范围内没有电极!")) << run.result.out;
}

TEST(Lookup, StepsThroughTheBodiesOfTheNameLayerByLayer) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // The first block of layer 6 takes the name B-07-X1 first; the lookup
  // (in any case) then finds it on layer 6 and on layer 8.
  CommandRun run = run_on(dir, scene,
                          "pick name B-07-X1\npick layer 6\n"
                          "set STR_0 b-07-x1\nok\nbutton YES\nbutton YES\n"
                          "set STR_0 NONE\nok\n",
                          {"spark_title_transfer", "spark_lookup_by_title", "spark_lookup_by_title"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  const std::string& out = run.result.out;
  // The question must follow its message directly, so each stop is checked as one text over the
  // line break. The layers come in rising order, 6 before 8.
  EXPECT_TRUE(has(out, "电极在第 6 层, 共找到 2 个电极.\n[question] 这是第 1 个, 继续查看下一个吗?")) << out;
  EXPECT_TRUE(has(out, "电极在第 8 层, 共找到 2 个电极.\n[question] 这是第 2 个, 继续查看下一个吗?")) << out;
  EXPECT_TRUE(has(out, "没有找到此名称的电极!")) << out;
  open_part(run.saved);
  int work = 0, status = 0;
  UF_LAYER_ask_work_layer(&work);
  // The layer of the last body shown stays the work layer, and the lookup that finds nothing does
  // not change it. Layer 6, shown before it, must be inactive again.
  EXPECT_EQ(work, 8);
  for (int layer : {1, 6}) {
    UF_LAYER_ask_status(layer, &status);
    EXPECT_EQ(status, UF_LAYER_INACTIVE_LAYER) << layer;
  }
}

// ---- layer categories --------------------------------------------------------------

TEST(Categories, ListsInByteOrderAddsForSolidsAndDeletesTheChosen) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // BLO_3 2 adds a category for each picked solid, with the body's name and layer; BLO_3 0 deletes
  // the row chosen in the list. L5old is row 2, as rows count from 0 and capitals sort B, E, L.
  CommandRun run = run_on(dir, scene,
                   "press BLO_3 2\npick name E-09; name B-07-X1\n"
                   "set MULTI_LIST_0 L5old\npress BLO_3 0\nback\n",
                   {"category_note_purge"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  // The rows in byte order: B-07-X1, E-09, L5old (ALL is never listed).
  EXPECT_TRUE(has(run.result.out, "set MULTI_LIST_0 = 2 \"L5old\"")) << run.result.out;
  open_part(run.saved);
  EXPECT_EQ(category_layers("E-09"), Layers{3});
  EXPECT_EQ(category_layers("B-07-X1"), Layers{8});
  EXPECT_EQ(category_layers("L5old"), Layers{-1});
  // ALL is no row of the list and must come through the deletion whole.
  EXPECT_EQ(category_layers("ALL").size(), 256u);
}

// ---- part information --------------------------------------------------------------

TEST(PartInfo, SetsTheAttributesWithOneNameListsAndDeletesThem) {
  kxtest::TempDir dir;
  std::string scene = make_scene(dir);
  // Each menu line starts one action: 1 sets the attributes on the three blocks, 2 lists those of
  // one body, 3 deletes. The cancel at the end leaves the menu.
  CommandRun run = run_on(dir, scene,
                   "menu 1\npick layer 5\nset STR_2 P2026\nset STR_0 CORE\nset OPTION_3 型芯\n"
                   "set OPTION_4 P20\nset TOGGLE_13 on\nok\n"
                   "menu 2\npick tag 24\n"
                   "menu 3\npick tag 44\n"
                   "cancel\n",
                   {"workpiece_data_tags"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err << run.result.out;
  EXPECT_TRUE(has(run.result.out, "[listing] 零件名称: CORE")) << run.result.out;
  // The blocks measure 10 x 20 x 30, and the listing gives 10 as the length.
  EXPECT_TRUE(has(run.result.out, "[listing] 长: 10")) << run.result.out;
  EXPECT_EQ(kxtest::read_file(run.conf + "/temp/workpiece_data_tags.dat").size(), 1088u);
  open_part(run.saved);
  // The part name CORE became the name of all three blocks, OLD5 included, and it is still there
  // after menu 3 has run.
  EXPECT_EQ(names_of(bodies()), (Names{"CORE", "CORE", "CORE", "E-09", "", "", "B-07-X1", "B-07-X2", ""}));
  // No box line is left behind.
  EXPECT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, NULL_TAG), NULL_TAG);
}

// ---- smoke: everything cancelled changes nothing ------------------------------------

TEST(Smoke, CancelChangesNothing) {
  // The answers close each dialog at once; category_note_purge is left with back instead of
  // cancel.
  const struct {
    const char* command;
    const char* answers;
  } cases[] = {
      {"one_spark_titling", "cancel\n"},
      {"layer_spark_titling", "cancel\n"},
      {"spark_label_splice", "cancel\n"},
      {"batch_piece_titles", "cancel\n"},
      {"spark_title_transfer", "cancel\n"},
      {"spark_title_clear", "cancel\n"},
      {"spark_title_roster", "cancel\n"},
      {"untitled_spark_report", "cancel\n"},
      {"spark_lookup_by_title", "cancel\n"},
      {"category_note_purge", "back\n"},
      {"workpiece_data_tags", "cancel\n"},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string scene = make_scene(dir);
    CommandRun run = run_on(dir, scene, c.answers, {c.command});
    ASSERT_EQ(run.result.exit_code, 0) << c.command << run.result.err << run.result.out;
    // A cancelled report may not print either, so the transcript is checked as well as the part.
    EXPECT_FALSE(has(run.result.out, "[listing]")) << c.command << run.result.out;
    open_part(run.saved);
    EXPECT_EQ(names_of(bodies()), kSceneNames) << c.command;
    EXPECT_EQ(category_layers("L5old"), Layers{5}) << c.command;
  }
}

}  // namespace
