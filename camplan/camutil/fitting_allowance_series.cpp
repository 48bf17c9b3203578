/* Turns one set of milling operations into a series of copies whose part
   stock steps from a start value down to an end value (the fitting
   allowance). For each picked program group, or for the picked operations,
   a new program group under the program root holds one sub-group per stock
   step, each with a copy of every source operation at that step's stock.
   Where a negative stock is larger than the corner radius of the tool, the
   copy gets a tool of its own whose corner radius equals the stock. The
   copies can be generated at once. Messages are the command's own texts.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\fitting_allowance_series.dat; loads the
   machining_step_cloner, program_folder_titler, cutter_neck_query and
   cutter_neck_writer bridges of the release. */
#define UF_CALL_SOURCE "fitting_allowance_series"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "dialog_runner.h"
#include "exchange.h"
#include "fitting_allowance_series_dlg_items.h"
#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "planbuild.h"
#include "program_folder_titler.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define STATE_FILE FRAME_TEMP_DIR "\\fitting_allowance_series.dat"
#define I(n) FITTING_ALLOWANCE_SERIES_##n

/* At most this many operations of one source are copied. */
#define SOURCE_OPERS_MAX 100
/* Names the host keeps: 30 bytes. */
#define NAME_MAX_BYTES (UF_OBJ_NAME_BUFSIZE - 1)


typedef struct series_dialog_state {
  char prefix[100];  /* STR_0 */
  int generate;      /* TOGGLE_3 */
  double start;      /* REAL_0 */
  double decrement;  /* REAL_1 */
  double end;        /* REAL_2 */
} series_dialog_state;
static_assert(sizeof(series_dialog_state) == 128, "128-byte record");
static_assert(offsetof(series_dialog_state, start) == 104, "REAL_0 at 104");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), series_dialog_state, prefix, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_3), series_dialog_state, generate, 0, 0),
    MY_REAL_FIELD(I(REAL_0), series_dialog_state, start, -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(I(REAL_1), series_dialog_state, decrement, -1e6, 1e6, 0.005, 0),
    MY_REAL_FIELD(I(REAL_2), series_dialog_state, end, -1e6, 1e6, -0.03, 0),
};
static series_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 5, &s_state, sizeof s_state, 0};

/* One source of the series: its name and its operations. */
struct series_source_node {
  std::string name;
  std::vector<tag_t> opers;
};

typedef struct series_run {
  camutil_selection start;
} series_run;

static series_run *run_of(MY_dialog *dialog) { return (series_run *)dialog->user; }

static std::string name_of(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  camutil_name(object, name);
  return name;
}

static std::string format_text(const char *format, const std::string &a, const std::string &b, const std::string &c,
                               int suffix) {
  char out[1200];
  if (suffix > 0)
    snprintf(out, sizeof out, format, a.c_str(), b.c_str(), c.c_str(), suffix);
  else
    snprintf(out, sizeof out, format, a.c_str(), b.c_str(), c.c_str());
  return out;
}

/* An operation or a program group of that name in the part. */
static int series_name_taken(const std::string &name) {
  for (tag_t t = NULL_TAG;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name.c_str(), &t)) != 0 || t == NULL_TAG) return 0;
    if (camutil_is_operation(t) || camutil_is_program_group(t)) return 1;
  }
}

/* The names a run will give, in upper case (names are matched without
   regard to case): taken as soon as they are planned. */
typedef std::vector<std::string> planned_names;

static std::string upper_text(const std::string &name) {
  std::string up = name;
  for (char &c : up)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return up;
}

static int name_planned(const planned_names &planned, const std::string &name) {
  std::string up = upper_text(name);
  for (const std::string &p : planned)
    if (p == up) return 1;
  return 0;
}

/* name, or name with "_1", "_2" ... while the part or the plan has it; the
   name found joins the plan. */
static std::string free_name(const char *plain, const char *numbered, const std::string &a, const std::string &b,
                             const std::string &c, planned_names &planned) {
  std::string name = format_text(plain, a, b, c, 0);
  for (int k = 1; series_name_taken(name) || name_planned(planned, name); ++k) name = format_text(numbered, a, b, c, k);
  planned.push_back(upper_text(name));
  return name;
}

/* The name of a step group or copy: the "-" goes before a 0 of a step that
   is not the last. */
static std::string step_name(const std::string &head, const std::string &stock_text, int dash, planned_names &planned) {
  return dash ? free_name("%s%s-%s", "%s%s-%s_%d", head, s_state.prefix, stock_text, planned)
              : free_name("%s%s%s", "%s%s%s_%d", head, s_state.prefix, stock_text, planned);
}

static tag_t new_program_group(const char *type, const char *subtype, const std::string &name, tag_t parent) {
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_NCPROG_create(type, subtype, &group)) != 0 || group == NULL_TAG) return NULL_TAG;
  if (!call_program_folder_titler(group, name.c_str())) MY_show_message("设定NC组群名称失败.");
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(parent, group, &accepts)) == 0 && accepts)
    UF_CALL(UF_NCGROUP_accept_member(parent, group));
  else
    MY_show_message("组群接收操作失败!");
  return group;
}

/* ---- tools ---- */

static double tool_real(tag_t tool, int index) {
  double v = 0.0;
  UF_CALL(UF_PARAM_ask_double_value(tool, index, &v));
  return v;
}

static int tool_int(tag_t tool, int index) {
  int v = 0;
  UF_CALL(UF_PARAM_ask_int_value(tool, index, &v));
  return v;
}

/* The milling tools of that name. */
static std::vector<tag_t> tools_named(const std::string &name) {
  std::vector<tag_t> out;
  for (tag_t t = NULL_TAG;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name.c_str(), &t)) != 0 || t == NULL_TAG) return out;
    if (camutil_is_tool(t)) out.push_back(t);
  }
}

static int move_to_tool(tag_t oper, tag_t tool) {
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(tool, oper, &accepts)) == 0 && accepts &&
      UF_CALL(UF_NCGROUP_accept_member(tool, oper)) == 0)
    return 1;
  char text[300];
  snprintf(text, sizeof text, "名称为: %s 的操作无法改变名称为: %s 的刀具!", name_of(oper).c_str(), name_of(tool).c_str());
  MY_show_message(text);
  return 0;
}

typedef void (*cutter_neck_writer_fn)(tag_t tool, int tapered, double dia, double len, double taper, int *status,
                                      int guard);

/* The tapered shank written on the tool through the release's bridge. */
static int call_cutter_neck_writer(tag_t tool, int tapered, double dia, double len, double taper) {
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  if (record.release < 8 || record.release > 3000) return 0;
  char install[FRAME_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE + 64];
  snprintf(path, sizeof path, "%s\\kx\\application\\ug8\\cutter_neck_writer.dll", install);
  HMODULE library = LoadLibraryA(path);
  if (library == NULL) {
    MY_write_listing_window("\n找不到库文件 cutter_neck_writer.dll, 请与岚拓自动化科技联系!");
    return 0;
  }
  FARPROC proc = GetProcAddress(library, "cutter_neck_writer");
  if (proc == NULL) {
    MY_write_listing_window("\n在 cutter_neck_writer.dll 库中找不到 cutter_neck_writer 函数!");
    FreeLibrary(library);
    return 0;
  }
  cutter_neck_writer_fn fn;
  memcpy(&fn, &proc, sizeof fn);
  int status = 0;
  fn(tool, tapered, dia, len, taper, &status, KX_CALLER_GUARD);
  FreeLibrary(library);
  return status != 0;
}

/* The source tool's data on the new tool, its corner radius the stock. */
static void copy_tool_data(tag_t source, tag_t tool, double corner) {
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, tool_real(source, UF_PARAM_TL_DIAMETER)));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_COR1_RAD, corner));
  int number = tool_int(source, UF_PARAM_TL_NUMBER);
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUMBER, number));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_ADJ_REG, number));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_CUTCOM_REG, number));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_HEIGHT, tool_real(source, UF_PARAM_TL_HEIGHT)));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_FLUTE_LN, tool_real(source, UF_PARAM_TL_FLUTE_LN)));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUM_FLUTES, tool_int(source, UF_PARAM_TL_NUM_FLUTES)));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TAPER_ANG, tool_real(source, UF_PARAM_TL_TAPER_ANG)));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TIP_ANG, tool_real(source, UF_PARAM_TL_TIP_ANG)));
  int old = 0;
  UF_CALL(UF_CUTTER_ask_section_count(tool, &old));
  for (int i = old - 1; i >= 0; --i) UF_CALL(UF_CUTTER_delete_holder_section(tool, i));
  int n = camutil_tool_section_count(source);
  for (int i = 0; i < n; ++i) {
    double d = 0, l = 0, t = 0, c = 0;
    if (UF_CALL(UF_CUTTER_ask_holder_data(source, i, &d, &l, &t, &c)) == 0)
      UF_CALL(UF_CUTTER_create_holder_section(tool, -1, d, l, t, c));
  }
  char holder[FRAME_ATTR_TEXT_BUFSIZE];
  if (read_obj_string_att(source, "holder_name", holder)) {
    UF_ATTR_value_t value;
    value.type = UF_ATTR_string;
    value.value.string = holder;
    UF_CALL(UF_ATTR_assign(tool, "holder_name", value));
  }
  int tapered = 0;
  double dia = 0, len = 0, taper = 0;
  if (call_cutter_neck_query(source, &tapered, &dia, &len, &taper)) call_cutter_neck_writer(tool, tapered, dia, len, taper);
}

/* The tool that carries the operation at a stock beyond the source tool's
   corner radius: one of the base name with that diameter and radius, else a
   new one under the next free running number. */
/* The tool of the base name that fits the stock (the source's diameter,
   the stock as corner radius), or NULL_TAG; *new_name is the name a new
   one gets: the base, or the base with the next free running number. */
static tag_t stock_tool_of(tag_t source, double stock, std::string *new_name) {
  std::string name = name_of(source);
  size_t r = name.rfind('R');
  char radius[256];
  format_real_trim(fabs(stock), radius);
  std::string base = (r == std::string::npos ? name : name.substr(0, r)) + "R" + radius;
  double dia = tool_real(source, UF_PARAM_TL_DIAMETER);
  for (tag_t t : tools_named(base))
    if (tool_real(t, UF_PARAM_TL_DIAMETER) == dia && tool_real(t, UF_PARAM_TL_COR1_RAD) == fabs(stock)) return t;
  *new_name = base;
  for (int k = 1; !tools_named(*new_name).empty(); ++k) *new_name = base + "_" + std::to_string(k);
  return NULL_TAG;
}

static void show_long_name(const char *what, const std::string &name) {
  char text[600];
  snprintf(text, sizeof text, "新的%s名称(%s)的字符长度大于UG限制的最大长度(%d个字符), 没有做配数, 请修改原名称或前缀. ",
           what, name.c_str(), NAME_MAX_BYTES);
  MY_show_message(text);
}

static int substitute_stock_tool(tag_t source, tag_t oper, double stock) {
  std::string new_name;
  tag_t fitting = stock_tool_of(source, stock, &new_name);
  if (fitting != NULL_TAG) return move_to_tool(oper, fitting);
  if (new_name.size() > NAME_MAX_BYTES) {
    show_long_name("刀具", new_name);
    return 0;
  }
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG || UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) != 0)
    return 0;
  if (!camutil_tool_template_loaded()) {
    MY_show_message("打开刀具模板文件失败!");
    return 0;
  }
  tag_t tool = NULL_TAG;
  if (UF_CALL(UF_CUTTER_create(CAMUTIL_TOOL_TEMPLATE_TYPE, "D12", &tool)) != 0 || tool == NULL_TAG) {
    MY_show_message("以模板构建刀具失败!");
    return 0;
  }
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(root, tool, &accepts)) == 0 && accepts)
    UF_CALL(UF_NCGROUP_accept_member(root, tool));
  else
    MY_show_message("组群接收刀具错误!");
  UF_CALL(UF_OBJ_set_name(tool, new_name.c_str()));
  copy_tool_data(source, tool, fabs(stock));
  return move_to_tool(oper, tool);
}

/* 1 when an operation of the subtype at the stock needs a tool of its own:
   a negative stock beyond the tool's corner radius. */
static int needs_stock_tool(int subtype, tag_t tool, double stock) {
  if (subtype != UF_mach_fixed_contour_subtype && subtype != UF_mach_cavity_mill_subtype &&
      subtype != UF_mach_zlevel_subtype && subtype != UF_mach_plunge_mill_subtype)
    return 0;
  return tool != NULL_TAG && stock < 0 && fabs(stock) > tool_real(tool, UF_PARAM_TL_COR1_RAD);
}

/* The copy's part stock; a stock beyond the tool's corner radius first gets
   a tool of its own. 0 only when that tool failed. */
static int set_series_part_stock(tag_t copy, double stock) {
  tag_t tool = camutil_oper_tool(copy);
  double corner = tool != NULL_TAG ? tool_real(tool, UF_PARAM_TL_COR1_RAD) : 0.0;
  int subtype = camutil_oper_subtype(copy);
  switch (subtype) {
    case UF_mach_fixed_contour_subtype:
    case UF_mach_cavity_mill_subtype:
    case UF_mach_zlevel_subtype:
    case UF_mach_plunge_mill_subtype:
      if (stock < 0 && fabs(stock) > corner && tool != NULL_TAG && !substitute_stock_tool(tool, copy, stock)) return 0;
      UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_PART, stock));
      return 1;
    case UF_mach_planar_mill_subtype:
    case UF_mach_face_mill_subtype:
      UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_PART, stock));
      return 1;
    default: {
      char text[300];
      snprintf(text, sizeof text, "%s 操作不能做配数类型, 请手工删除!", name_of(copy).c_str());
      MY_show_message(text);
      return 1;
    }
  }
}

/* A copy of the operation in its own program group, or NULL_TAG. Below
   release 6.99 the GRIP copy makes it and the new member of the group is
   the copy; the source gets its own name back afterwards. */
static tag_t copy_oper_in_group(tag_t oper) {
  double release = 0.0;
  MY_ask_nx_release_real(&release);
  if (release >= 6.99) return call_copy_oper(oper);
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_OPER_ask_program_group(oper, &group)) != 0) return NULL_TAG;
  int before_count = 0;
  tag_t *before = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &before_count, &before)) != 0) return NULL_TAG;
  std::string original = name_of(oper), short_name = original;
  if (short_name.size() >= 21) {
    std::string head = short_name.substr(0, 17);
    short_name = head;
    for (int k = 1; series_name_taken(short_name); ++k) short_name = head + "_" + std::to_string(k);
    UF_CALL(UF_OBJ_set_name(oper, short_name.c_str()));
  }
  std::vector<char> name_arg(short_name.begin(), short_name.end());
  name_arg.push_back('\0');
  double zero = 0.0, copy_flag = 1.0, guard = KX_GRIP_GUARD;
  UF_args_t args[6] = {{UF_TYPE_CHAR, 0, name_arg.data()}, {UF_TYPE_DOUBLE, 0, &zero},    {UF_TYPE_DOUBLE, 0, &zero},
                       {UF_TYPE_DOUBLE, 0, &zero},        {UF_TYPE_DOUBLE, 0, &copy_flag}, {UF_TYPE_DOUBLE, 0, &guard}};
  char grip[] = "kx_grip_1";
  UF_CALL(UF_call_grip(grip, 6, args));
  if (short_name != original) UF_CALL(UF_OBJ_set_name(oper, original.c_str()));
  int after_count = 0;
  tag_t *after = NULL;
  tag_t made = NULL_TAG;
  int found = 0;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &after_count, &after)) == 0) {
    for (int i = 0; i < after_count; ++i) {
      int old = 0;
      for (int j = 0; j < before_count && !old; ++j) old = after[i] == before[j];
      logical is_group = FALSE;
      UF_CALL(UF_NCGROUP_is_group(after[i], &is_group));
      if (old || is_group) continue;
      made = after[i];
      ++found;
    }
    UF_free(after);
  }
  UF_free(before);
  if (found == 0) MY_show_message("没有找到复制的操作!");
  if (found > 1) MY_show_message("查找复制的操作错误!");
  return found == 1 ? made : NULL_TAG;
}

/* ---- the run ---- */

static int build_sources(tag_t *nodes, int count, std::vector<series_source_node> &sources) {
  std::vector<int> is_group((size_t)count, 0);
  int groups = 0;
  for (int i = 0; i < count; ++i) {
    logical g = FALSE;
    UF_CALL(UF_NCGROUP_is_group(nodes[i], &g));
    is_group[(size_t)i] = g ? 1 : 0;
    groups += is_group[(size_t)i];
  }
  if (groups > 0 && groups < count) {
    MY_show_message("不可以选择组群又选择操作,只能选择其中的一种.");
    return 0;
  }
  if (groups > 0) {
    for (int i = 0; i < count; ++i) {
      series_source_node node;
      node.name = name_of(nodes[i]);
      int n = 0;
      tag_t *members = NULL;
      if (UF_CALL(UF_NCGROUP_ask_member_list(nodes[i], &n, &members)) == 0) {
        for (int k = 0; k < n && node.opers.size() < SOURCE_OPERS_MAX; ++k) {
          logical g = FALSE;
          UF_CALL(UF_NCGROUP_is_group(members[k], &g));
          if (!g) node.opers.push_back(members[k]);
        }
        if (members) UF_free(members);
      }
      sources.push_back(node);
    }
    return 1;
  }
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_OPER_ask_program_group(nodes[0], &group)) != 0) return 1;
  series_source_node node;
  node.name = name_of(group);
  for (int i = 0; i < count && node.opers.size() < SOURCE_OPERS_MAX; ++i) node.opers.push_back(nodes[i]);
  sources.push_back(node);
  return 1;
}

/* The template type for new groups ("TT" when loaded, else the first) and
   its first program subtype; 0 after the message. */
static int program_type(std::string &type, std::string &subtype) {
  int n = 0;
  char **types = NULL;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) != 0 || n == 0) {
    MY_show_message("没有找到模板!");
    return 0;
  }
  type = types[0];
  for (int i = 0; i < n; ++i)
    if (strcmp(types[i], "TT") == 0) type = "TT";
  UF_free_string_array(n, types);
  int m = 0;
  char **subtypes = NULL;
  if (UF_CALL(UF_CAM_opt_ask_subtypes(type.c_str(), UF_CAM_OPT_STYPE_CLS_PROG, &m, &subtypes)) != 0 || m == 0) {
    char text[300];
    snprintf(text, sizeof text, "%s 中没有子程式名!", type.c_str());
    MY_show_message(text);
    return 0;
  }
  subtype = subtypes[0];
  UF_free_string_array(m, subtypes);
  return 1;
}

/* The names one source's series will give, worked out before anything is
   made: the series group, then per step its group and the copies. */
struct series_step_plan {
  double stock;
  std::string stock_text;
  std::string group;
  std::vector<std::string> copies;
};
struct series_plan {
  std::string series;
  std::vector<series_step_plan> steps;
};

static series_plan plan_series(const series_source_node &node, int steps, planned_names &planned) {
  series_plan plan;
  plan.series = free_name("%s_%s%s", "%s_%s%s_%d", node.name, s_state.prefix, "", planned);
  for (int i = 0; i < steps; ++i) {
    series_step_plan step;
    int last = i == steps - 1;
    step.stock = last ? s_state.end : s_state.start - i * s_state.decrement;
    char stock_text[256];
    format_real_trim(step.stock, stock_text);
    step.stock_text = stock_text;
    int dash = !last && step.stock == 0.0;
    step.group = step_name(node.name, step.stock_text, dash, planned);
    for (tag_t oper : node.opers) step.copies.push_back(step_name(name_of(oper), step.stock_text, dash, planned));
    plan.steps.push_back(step);
  }
  return plan;
}

/* 1 when every name of the plan, and of every tool a copy will need, fits
   the host's names; else 0 after the message naming the first that does
   not. A tool made for one copy serves the later ones of its stock, so its
   name is the one looked at. */
static int plan_fits(const series_source_node &node, const series_plan &plan) {
  if (plan.series.size() > NAME_MAX_BYTES) {
    show_long_name("程式组", plan.series);
    return 0;
  }
  for (const series_step_plan &step : plan.steps) {
    if (step.group.size() > NAME_MAX_BYTES) {
      show_long_name("程式组", step.group);
      return 0;
    }
    for (size_t k = 0; k < step.copies.size(); ++k) {
      if (step.copies[k].size() > NAME_MAX_BYTES) {
        show_long_name("操作", step.copies[k]);
        return 0;
      }
      tag_t tool = camutil_oper_tool(node.opers[k]);
      std::string tool_name;
      if (needs_stock_tool(camutil_oper_subtype(node.opers[k]), tool, step.stock) &&
          stock_tool_of(tool, step.stock, &tool_name) == NULL_TAG && tool_name.size() > NAME_MAX_BYTES) {
        show_long_name("刀具", tool_name);
        return 0;
      }
    }
  }
  return 1;
}

/* The copies of one source in a new series group, named as planned; 0
   when the run stops. */
static int make_series(const series_source_node &node, const series_plan &plan, tag_t root, const std::string &type,
                       const std::string &subtype, std::vector<tag_t> &generate) {
  tag_t series_group = new_program_group(type.c_str(), subtype.c_str(), plan.series, root);
  if (series_group == NULL_TAG) return 0;
  for (const series_step_plan &step : plan.steps) {
    tag_t step_group = new_program_group(type.c_str(), subtype.c_str(), step.group, series_group);
    if (step_group == NULL_TAG) return 0;
    for (size_t k = 0; k < node.opers.size(); ++k) {
      tag_t copy = copy_oper_in_group(node.opers[k]);
      if (copy == NULL_TAG) {
        MY_show_message("复制操作失败!");
        return 0;
      }
      logical accepts = FALSE;
      if (UF_CALL(UF_NCGROUP_can_accept_member(step_group, copy, &accepts)) != 0 || !accepts) {
        MY_show_message("组群接收操作失败!");
        return 0;
      }
      double release = 0.0;
      MY_ask_nx_release_real(&release);
      if (release >= 4 && release < 7)
        UF_CALL(UF_NCGROUP_accept_member(step_group, copy));
      else
        call_move_oper_to_group(step_group, copy);
      UF_CALL(UF_OBJ_set_name(copy, step.copies[k].c_str()));
      set_series_part_stock(copy, step.stock);
      if (s_state.generate) {
        logical complete = FALSE;
        if (UF_CALL(UF_PARAM_check(copy, &complete)) == 0 && complete) generate.push_back(copy);
      }
    }
  }
  return 1;
}

static int make_all_series(tag_t *nodes, int count, int steps);

/* 1 when the run finished, 0 when it stopped. */
static int create_fitting_series_cb(series_run *run) {
  int steps = 0;
  double release = 0.0;
  if (!MY_ask_nx_release_real(&release) || release <= 0) {
    MY_show_message("Get UG version err! ");
    return 0;
  }
  if (!(s_state.end < s_state.start)) {
    MY_show_message("“开始余量”应大于“结束余量”, 请修改余量.");
    return 0;
  }
  if (!(s_state.decrement > 0)) {
    MY_show_message("“递减量”只能是正数, 请修改余量.");
    return 0;
  }
  steps = camutil_series_step_count(s_state.start, s_state.decrement, s_state.end);
  tag_t *nodes = NULL;
  int count = 0;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes)) != 0) count = 0;
  if (count == 0) {
    if (nodes) UF_free(nodes);
    nodes = NULL;
    if (!copy_tag_array(run->start.nodes, run->start.count, &nodes, &count)) {
      MY_show_message(CAMUTIL_NO_MEMORY_TEXT);
      return 0;
    }
  }
  if (count == 0) {
    MY_show_message("请选择一个操作或程式组群后再用此功能!");
    return 0;
  }
  /* a host failure anywhere, from reading the sources on, takes the whole
     series back */
  camutil_action action;
  camutil_action_begin(&action);
  int finished = make_all_series(nodes, count, steps);
  UF_free(nodes);
  /* a stop (its message shown) leaves the part as it was, not half a series */
  if (!finished) camutil_action_abandon(&action);
  if (!camutil_action_end(&action)) return 0;
  return finished;
}

/* The series of every source; 1 when all were made. */
static int make_all_series(tag_t *nodes, int count, int steps) {
  std::vector<series_source_node> sources;
  if (!build_sources(nodes, count, sources)) return 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG ||
      UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0 || root == NULL_TAG)
    return 0;
  if (sources.empty()) return 1;
  std::string type, subtype;
  if (!program_type(type, subtype)) return 0;
  /* every name first: a name too long stops the run before the first step */
  planned_names planned;
  std::vector<series_plan> plans;
  for (const series_source_node &node : sources) {
    plans.push_back(plan_series(node, steps, planned));
    if (!plan_fits(node, plans.back())) return 0;
  }
  std::vector<tag_t> generate;
  int finished = 1;
  for (size_t i = 0; i < sources.size(); ++i)
    if (!make_series(sources[i], plans[i], root, type, subtype, generate)) {
      finished = 0;
      break;
    }
  UF_CALL(UF_UI_ONT_refresh());
  if (finished && s_state.generate)
    for (tag_t copy : generate) {
      logical generated = FALSE;
      UF_CALL(UF_PARAM_generate(copy, &generated));
    }
  return finished;
}

static void series_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  MY_copy_text(s_state.prefix, sizeof s_state.prefix, "PS");
  s_state.decrement = 0.005;
  s_state.end = -0.03;
}

static int apply_series(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  create_fitting_series_cb(run_of(dialog));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_series(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  return create_fitting_series_cb(run_of(dialog)) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static void run_command(void) {
  if (!camutil_start_cam_session()) return;
  series_run run;
  memset(&run, 0, sizeof run);
  camutil_keep_start_selection(&run.start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = FITTING_ALLOWANCE_SERIES_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = series_defaults;
  dialog.apply = apply_series;
  dialog.ok = ok_series;
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  camutil_free_selection(&run.start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
