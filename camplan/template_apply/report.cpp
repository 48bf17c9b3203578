// The generation report (every shown programme group, group and operation
// of the tree with the values the host holds for each operation made), the
// start points of an operation from a point list, and the byte copy of a
// file that the hand-off makes.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "my_func.h"
#include "planbuild.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"

namespace {

const double kUnset = -999;

std::string decimals(double v) {
  char text[64];
  return MY_format_decimals_trim(v, 3, text);
}

std::string value_or_empty(double v) { return v == kUnset ? std::string() : decimals(v); }

double ask_real(tag_t oper, int index) {
  double v = kUnset;
  UF_CALL(UF_PARAM_ask_double_value(oper, index, &v));
  return v;
}

int ask_int(tag_t oper, int index) {
  int v = 0;
  UF_CALL(UF_PARAM_ask_int_value(oper, index, &v));
  return v;
}

// Floor stock, depth per cut and stepover by the operation's subtype.
void subtype_values(tag_t oper, int subtype, double *floor_stock, double *depth, double *stepover) {
  *floor_stock = *depth = *stepover = kUnset;
  switch (subtype) {
    case 110:
      *floor_stock = ask_real(oper, UF_PARAM_STOCK_FLOOR);
      *depth = ask_real(oper, UF_PARAM_CUTLEV_MAX_DEPTH);
      break;
    case 260:
    case 263:
      *floor_stock = ask_int(oper, UF_PARAM_STOCK_PART_USE) == 1 ? ask_real(oper, UF_PARAM_STOCK_PART)
                                                                 : ask_real(oper, UF_PARAM_STOCK_FLOOR);
      *depth = ask_real(oper, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH);
      break;
    case 261:
      *floor_stock = ask_real(oper, UF_PARAM_STOCK_FLOOR);
      *depth = ask_real(oper, UF_PARAM_CUTLEV_DEPTH_PER_CUT);
      break;
    case 210:
      if (ask_int(oper, UF_PARAM_STEPOVER_TYPE) == 1) *stepover = ask_real(oper, UF_PARAM_STEPOVER_DIST);
      break;
    default:
      break;
  }
}

// The columns of an operation made, each ending at its column.
std::string oper_line(const template_oper_node *o, int subtype) {
  tag_t oper = o->tag;
  double floor_stock = 0, depth = 0, stepover = 0;
  subtype_values(oper, subtype, &floor_stock, &depth, &stepover);
  std::string offset;
  if (ask_int(oper, UF_PARAM_TL_Z_OFFSET_TOG)) {
    double v = ask_real(oper, UF_PARAM_TL_Z_OFFSET);
    if (v != 0 && v != kUnset) offset = decimals(v);
  }
  std::string ref;
  tag_t ref_tool = NULL_TAG;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_OPER_ask_ref_cutter(oper, &ref_tool) == 0 && ref_tool != NULL_TAG && MY_read_object_name(ref_tool, name) > 0)
    ref = name;
  UF_PARAM_feedrate_t feed{0, 0};
  UF_CALL(UF_PARAM_ask_subobj_ptr_value(oper, UF_PARAM_FEED_CUT, &feed));
  const struct {
    int column;
    std::string value;
  } columns[] = {
      {32, decimals(ask_real(oper, UF_PARAM_STOCK_PART))},
      {40, value_or_empty(floor_stock)},
      {48, offset},
      {60, o->tool_name},
      {72, ref},
      {80, value_or_empty(depth)},
      {88, value_or_empty(stepover)},
      {96, decimals(ask_real(oper, UF_PARAM_SPINDLE_RPM))},
      {104, decimals(feed.value)},
      {114, o->tool ? o->tool->holder_name : ""},
  };
  std::string line = std::string("    ") + o->name;
  for (const auto &c : columns) {
    std::string joined(line.size() + c.value.size() + static_cast<size_t>(c.column) + 3, '\0');
    pad_join_columns(line.c_str(), c.value.c_str(), &joined[0], joined.size(), c.column);
    line = joined.c_str();
  }
  return line;
}

}  // namespace

int report_ope(const template_run *run) {
  char header[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("report_ope_01:", header)) return 0;
  const template_run_settings &s = run->settings;
  const int shown[4] = {s.toggle_4, s.toggle_6, s.toggle_8, s.toggle_10};
  for (const template_prog_group_node *p = run->tree; p; p = p->next) {
    if (!shown[p->kind >= 0 && p->kind <= 3 ? p->kind : 3]) continue;
    MY_write_listing_window((std::string("\n  ") + header).c_str());
    MY_write_listing_window((std::string("\n") + p->name).c_str());
    for (const template_group_node *g = p->groups; g; g = g->next) {
      MY_write_listing_window((std::string("\n  ") + g->name).c_str());
      for (const template_oper_node *o = g->opers; o; o = o->next) {
        std::string line;
        if (o->tag == NULL_TAG) {
          char padded[TPL_NAME_SIZE + 40];
          pad_join_columns((std::string("    ") + o->name).c_str(), "", padded, sizeof padded, 32);
          line = padded;
        } else {
          int type = 0, subtype = 0;
          // a line for a type not read would name no kind: reported
          if (UF_CALL(UF_OBJ_ask_type_and_subtype(o->tag, &type, &subtype)) != 0) continue;
          if (type == UF_machining_operation_type && subtype == 10) continue;
          line = oper_line(o, subtype);
        }
        MY_write_listing_window(("\n" + line).c_str());
      }
    }
  }
  return 1;
}

int create_start_points(const tpl_point_node *points, int *count, tag_t *tags) {
  *count = 0;
  for (const tpl_point_node *p = points; p && *count < 100; p = p->next) {
    tag_t t = create_hidden_point(p->point);
    if (t != NULL_TAG) tags[(*count)++] = t;
  }
  return 1;
}

void free_point_list(tpl_point_node *points) {
  while (points) {
    tpl_point_node *next = points->next;
    std::free(points);
    points = next;
  }
}

int copy_file_bytes(const char *from, const char *to) {
  // Paths are shown without their drive and first folder, as the batch
  // queue's log has always shown them.
  auto shown = [](const char *path) { return std::strlen(path) > 5 ? path + 5 : ""; };
  FILE *in = kx_fopen(from, "rb");
  if (!in) {
    std::printf("have not %s file\n", shown(from));
    return 0;
  }
  FILE *out = kx_fopen(to, "wb");
  if (!out) {
    std::printf("open file%s  err\n", shown(to));
    std::fclose(in);
    return 0;
  }
  int c;
  bool ok = true;
  while (ok && (c = std::fgetc(in)) != EOF) ok = std::fputc(c, out) != EOF;
  ok = ok && !std::ferror(in);
  std::fclose(in);
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::printf("putc err\n");
    kx_remove(to);   // no half copy stays behind
  }
  return ok ? 1 : 0;
}
