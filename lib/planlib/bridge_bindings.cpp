// The planner's bridge bindings: the release picks a folder of the bridge's
// band table; the library is loaded for the one call and freed again.
#include <cstring>
#include <string>

#include "my_func.h"
#include "planbuild.h"
#include "release_bridge.h"
#include "uf_cam.h"
#include "uf_obj.h"

namespace {

const release_band kCutterEntryLocator[] = {
    {7.0, 8.0, "ug7"}, {8.0, 8.5, "ug8"}, {8.5, 9.0, "ug8.5"}, {9.0, 10.0, "ug9"}, {10.0, 3000.0, "ug10"},
};
const release_band kMachiningStepFactory[] = {
    {4.0, 7.0, "ug4"},   {7.0, 7.5, "ug7"},    {7.5, 8.0, "ug7.5"},  {8.0, 8.5, "ug8"},     {8.5, 9.0, "ug8.5"},
    {9.0, 10.0, "ug9"}, {10.0, 11.0, "ug10"}, {11.0, 12.0, "ug11"}, {12.0, 3000.0, "ug12"},
};
const release_band kMachiningStepCloner[] = {
    {7.0, 8.0, "ug7"},    {8.0, 8.5, "ug8"},    {8.5, 9.0, "ug8.5"},   {9.0, 10.0, "ug9"},
    {10.0, 11.0, "ug10"}, {11.0, 12.0, "ug11"}, {12.0, 3000.0, "ug12"},
};
const release_band kSteadyPassSpacing[] = {
    {9.0, 10.0, "ug9"}, {10.0, 11.0, "ug10"}, {11.0, 12.0, "ug11"}, {12.0, 3000.0, "ug12"},
};
const release_band kStreamCutterLink[] = {
    {8.5, 11.0, "ug8.5"}, {11.0, 3000.0, "ug11"},
};

#define BANDS(t) t, static_cast<int>(sizeof t / sizeof t[0])

double release_value() {
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  return record.release;
}

// The export of the bridge's library of the release; NULL (library freed)
// outside the bands or when something is missing.
template <typename Fn>
HMODULE open_export(planner_bridge bridge, const char *library, const char *export_name, Fn *fn) {
  const char *folder = planner_bridge_folder(bridge, release_value());
  if (!folder) return nullptr;
  FARPROC proc = nullptr;
  HMODULE module = open_release_bridge(folder, library, export_name, &proc);
  if (module) std::memcpy(fn, &proc, sizeof *fn);
  return module;
}

}  // namespace

const char *planner_bridge_folder(planner_bridge bridge, double release) {
  switch (bridge) {
    case PLANNER_BRIDGE_CUTTER_ENTRY_LOCATOR: return release_band_folder(BANDS(kCutterEntryLocator), release);
    case PLANNER_BRIDGE_MACHINING_STEP_FACTORY: return release_band_folder(BANDS(kMachiningStepFactory), release);
    case PLANNER_BRIDGE_MACHINING_STEP_CLONER: return release_band_folder(BANDS(kMachiningStepCloner), release);
    case PLANNER_BRIDGE_STEADY_PASS_SPACING: return release_band_folder(BANDS(kSteadyPassSpacing), release);
    case PLANNER_BRIDGE_STREAM_CUTTER_LINK: return release_band_folder(BANDS(kStreamCutterLink), release);
  }
  return nullptr;
}

int call_cutter_entry_locator(tag_t oper, int count, tag_t *points) {
  if (!planner_bridge_folder(PLANNER_BRIDGE_CUTTER_ENTRY_LOCATOR, release_value())) return 1;
  cutter_entry_locator_fn fn = nullptr;
  HMODULE module = open_export(PLANNER_BRIDGE_CUTTER_ENTRY_LOCATOR, "cutter_entry_locator", "cutter_entry_locator", &fn);
  if (!module) return 0;
  const int done = fn(oper, count, points, KX_CALLER_GUARD);
  FreeLibrary(module);
  if (!done) {
    /* The operation keeps the host's own start, not the points asked for:
       the user is told and the run's end must not say done. */
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    MY_read_object_name(oper, name);
    char text[FRAME_TEXT_BUFSIZE] = "";
    if (!planner_text("call_cutter_entry_locator_01", text)) text[0] = '\0';
    MY_report_failure((std::string("\n") + name + " " + text).c_str());
  }
  return done;
}

tag_t call_machining_step_factory(const char *type, const char *subtype, tag_t program, tag_t tool, tag_t geometry) {
  machining_step_factory_fn fn = nullptr;
  HMODULE module =
      open_export(PLANNER_BRIDGE_MACHINING_STEP_FACTORY, "machining_step_factory", "machining_step_factory", &fn);
  if (!module) return NULL_TAG;
  tag_t made = fn(type ? type : "", subtype ? subtype : "", program, tool, geometry);
  FreeLibrary(module);
  return made;
}

tag_t call_copy_oper(tag_t oper) {
  copy_oper_fn fn = nullptr;
  HMODULE module = open_export(PLANNER_BRIDGE_MACHINING_STEP_CLONER, "machining_step_cloner", "copy_oper", &fn);
  if (!module) return NULL_TAG;
  tag_t made = fn(oper);
  FreeLibrary(module);
  return made;
}

int call_tran_oper(tag_t oper, double x, double y, double z) {
  tran_oper_fn fn = nullptr;
  HMODULE module = open_export(PLANNER_BRIDGE_MACHINING_STEP_CLONER, "machining_step_cloner", "tran_oper", &fn);
  if (!module) return 0;
  int moved = fn(oper, x, y, z);
  FreeLibrary(module);
  return moved;
}

int call_move_oper_to_group(tag_t group, tag_t object) {
  move_oper_to_group_fn fn = nullptr;
  HMODULE module =
      open_export(PLANNER_BRIDGE_MACHINING_STEP_CLONER, "machining_step_cloner", "move_oper_to_group", &fn);
  if (!module) return 0;
  int moved = fn(group, object);
  FreeLibrary(module);
  if (!moved) {
    /* The bridge says nothing of a move the host refused: the object stays
       in its old group, reported and counted, so that the run's end does
       not say done over a programme put together short of it. */
    char g[UF_OBJ_NAME_BUFSIZE] = "", o[UF_OBJ_NAME_BUFSIZE] = "";
    // A null tag has no name to read: asking would list a host error over the refusal itself.
    if (group != NULL_TAG) MY_read_object_name(group, g);
    if (object != NULL_TAG) MY_read_object_name(object, o);
    MY_report_failure((std::string("\n") + o + " 未能移入组 " + g + ", 仍在原来的组中!\n").c_str());
  }
  return moved;
}

int call_steady_pass_spacing(tag_t oper, double step, double steep_step) {
  double release = release_value();
  if (!planner_bridge_folder(PLANNER_BRIDGE_STEADY_PASS_SPACING, release)) return release < 8.9 ? 0 : 1;
  steady_pass_spacing_fn fn = nullptr;
  HMODULE module = open_export(PLANNER_BRIDGE_STEADY_PASS_SPACING, "steady_pass_spacing", "steady_pass_spacing", &fn);
  if (!module) return 0;
  const int set = fn(oper, step, steep_step, KX_CALLER_GUARD);
  FreeLibrary(module);
  // The component answers 0 when the host refused the stepover: the
  // operation keeps the template's step, which the run's end must tell.
  if (!set) {
    MY_report_failure("steady_pass_spacing: 工序的固定步距没有设置 (主机拒绝了步距参数)\n");
    return 0;
  }
  return 1;
}

void call_stream_cutter_link(tag_t oper, tag_t ref_tool) {
  stream_cutter_link_fn fn = nullptr;
  HMODULE module = open_export(PLANNER_BRIDGE_STREAM_CUTTER_LINK, "stream_cutter_link", "stream_cutter_link", &fn);
  if (!module) return;
  fn(oper, ref_tool, KX_CALLER_GUARD);
  FreeLibrary(module);
  // The bridge answers nothing and notes a refused tool only in the
  // transcript: the operation is read back, and one without the tool is
  // counted, as the flow cut then follows no reference tool.
  tag_t set = NULL_TAG;
  if (UF_CALL(UF_OPER_ask_ref_cutter(oper, &set)) == 0 && set != ref_tool)
    MY_report_bridge_shortfall("stream_cutter_link", "工序的参考刀具没有设置", "工序可能不完整");
}
