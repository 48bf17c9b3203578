/* The program information of the program sheets: tool, holder, stocks,
   feeds, speeds, depths, cut description and remark of one program, from
   its operations. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "call_report.h"
#include "holder_library.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_ui.h"

namespace {

// The keys read once per load (-100: not read yet).
struct CachedKeys {
  double use_ori_tool_name = -100, use_rmf_des, holder_no_to_remark, tool_remark_to_remark,
         holder_remark_to_remark, prog_desc_to_remark, fool_tool_stock;
};
CachedKeys s_keys;
// The questions still asked: tool name, diameter, corner radius, tool number.
int s_ask[4] = {1, 1, 1, 1};

bool read_cached_keys(const char *config) {
  if (s_keys.use_ori_tool_name != -100) return true;
  CachedKeys k;
  if (!read_config_value("auto_path_use_ori_tool_name:", &k.use_ori_tool_name, config) ||
      !read_config_value("rmf_des_use_auto_path_rmf_des:", &k.use_rmf_des, config) ||
      !read_config_value("require_holder_no_add_to_remark:", &k.holder_no_to_remark, config) ||
      !read_config_value("require_tool_remark_add_to_remark:", &k.tool_remark_to_remark, config) ||
      !read_config_value("require_holder_remark_add_to_remark:", &k.holder_remark_to_remark, config) ||
      !read_config_value("require_prog_desc_add_to_remark:", &k.prog_desc_to_remark, config) ||
      !read_config_value("require_add_fool_tool_stock:", &k.fool_tool_stock, config))
    return false;
  s_keys = k;
  return true;
}

// Catalogue texts get_prog_info_01 .. _18.
char s_texts[18][FRAME_TEXT_BUFSIZE];
bool s_texts_read = false;
bool read_texts() {
  if (s_texts_read) return true;
  for (int i = 0; i < 18; ++i) {
    char key[48];
    snprintf(key, sizeof key, "get_prog_info_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], PROGSHEET_CATALOGUE)) return false;
  }
  s_texts_read = true;
  return true;
}
const char *text(int n) { return s_texts[n - 1]; }

void show3(const char *prog, int n) {
  char line[900];
  snprintf(line, sizeof line, "%s %s %s", text(3), prog, text(n));
  MY_show_message(line);
}

// The three-button question: 1 go on, 2 go on and ask no more, 3 stop.
bool ask3(const char *prog, int n, int which) {
  if (!s_ask[which]) return true;
  char line[900];
  snprintf(line, sizeof line, "%s %s %s", text(3), prog, text(n));
  char *lines[1] = {line};
  UF_UI_message_buttons_t b;
  memset(&b, 0, sizeof b);
  b.button1 = b.button2 = b.button3 = TRUE;
  b.label1 = "继续";
  b.label2 = "不再提示";
  b.label3 = "停止";
  b.response1 = 1;
  b.response2 = 2;
  b.response3 = 3;
  int response = 0;
  UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &b, &response));
  if (response == 2) s_ask[which] = 0;
  return response == 1 || response == 2;
}

double real_param(tag_t o, int index, double fallback = 0) {
  double v = fallback;
  if (UF_CALL(UF_PARAM_ask_double_value(o, index, &v)) != 0) return fallback;
  return v;
}
int int_param(tag_t o, int index, int fallback = 0) {
  int v = fallback;
  if (UF_CALL(UF_PARAM_ask_int_value(o, index, &v)) != 0) return fallback;
  return v;
}
double feed_param(tag_t o, int index) {
  UF_PARAM_feedrate_t feed;
  memset(&feed, 0, sizeof feed);
  if (UF_CALL(UF_PARAM_ask_subobj_ptr_value(o, index, &feed)) != 0) return 0;
  return feed.value;
}

int tool_number_by(tag_t op, tag_t tool, int source) {
  int op_number = source != 0 ? int_param(op, UF_PARAM_TL_NUMBER) : 0;
  if (source == 1) return op_number;
  if (source != 0 && op_number != 0) return op_number;
  return int_param(tool, UF_PARAM_TL_NUMBER);
}

void holder_text(tag_t tool, int per_section, char *out, size_t size) {
  out[0] = '\0';
  int sections = 0;
  if (UF_CALL(UF_CUTTER_ask_section_count(tool, &sections)) != 0) return;
  for (int i = 0; i < sections; ++i) {
    double v[4] = {0, 0, 0, 0};
    UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &v[0], &v[1], &v[2], &v[3]));
    char part[200] = "";
    int n = per_section < 1 ? 1 : per_section > 4 ? 4 : per_section;
    for (int k = 0; k < n; ++k) {
      char num[FRAME_NUMBER_TEXT_BUFSIZE];
      if (k) strcat(part, "x");
      strcat(part, MY_format_decimals_trim(v[k], 2, num));
    }
    if (i) strncat(out, ";", size - strlen(out) - 1);
    strncat(out, part, size - strlen(out) - 1);
  }
}

// The remark of the holder of that name (case ignored) in the holder
// library, read at the first need of a programme's pass.
void holder_remark_of(holder_libref_rec **holders, bool *read, const char *name, char *out, size_t size) {
  if (!*read) {
    *read = true;
    MY_read_holder_libre(HOLDER_LIBREF_KEY, holders, HOLDER_LIBREF_PATH);
  }
  char upper[HOLDER_NAME_MAX + 1];
  MY_copy_text(upper, sizeof upper, name);
  for (char *c = upper; *c; ++c)
    if ((unsigned char)*c < 0x80) *c = (char)toupper((unsigned char)*c);
  const holder_libref_rec *found = find_holder_rec_by_name(*holders, upper);
  if (found) MY_copy_text(out, size, found->remark);
}

void join_remark(char *remark, size_t size, const char *piece) {
  if (!piece || !piece[0]) return;
  if (remark[0]) strncat(remark, ";", size - strlen(remark) - 1);
  strncat(remark, piece, size - strlen(remark) - 1);
}

}  // namespace

void ask_auto_oper_tool_stock(tag_t oper, tag_t tool, double *stock, double *z_lift) {
  *stock = 0;
  *z_lift = 0;
  double planned = 0;
  if (read_obj_real_att(tool, "ORI_TOOL_DIA", &planned)) *stock = (real_param(tool, UF_PARAM_TL_DIAMETER) - planned) * 0.5;
  double lift = 0;
  if (read_obj_real_att(oper, "KX_AUTO_OPER_TRAN_Z", &lift)) *z_lift = lift;
}

double ask_tool_name_dia_stock(tag_t tool) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_OBJ_ask_name(tool, name) != 0 || strcmp(name, "NONE") == 0 || name[0] != 'D') return 0;
  char digits[64];
  size_t n = 0;
  while ((isdigit((unsigned char)name[1 + n]) || name[1 + n] == '.') && n < sizeof digits - 1) {
    digits[n] = name[1 + n];
    ++n;
  }
  digits[n] = '\0';
  if (n == 0) return 0;
  return (atof(digits) - real_param(tool, UF_PARAM_TL_DIAMETER)) * 0.5;
}

int get_prog_info(prog_sheet_run *run, prog_info_record *r) {
  const char *config = run->config_path;
  if (!read_cached_keys(config) || !read_texts()) return 0;
  double is_final = 0, source_d = 0, holder_data_on = 0, per_section = 1, release = 0;
  char letters[3][FRAME_TEXT_BUFSIZE], rules_text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value("is_final_letter:", &is_final, config) ||
      !read_config_value_char("r_letter:", letters[0], config) ||
      !read_config_value_char("f_letter:", letters[1], config) ||
      !read_config_value_char("m_letter:", letters[2], config) ||
      !read_config_value("tool_number_source:", &source_d, config) ||
      !read_config_value("require_holder_data:", &holder_data_on, config) ||
      !read_config_value("holder_data_disp_count:", &per_section, config) ||
      !read_config_value_char("rmf_specify_des:", rules_text, config))
    return 0;
  cut_descr_table tables[3];  // rough, finish, middle
  if (!read_config_cut_descr("prog_cut_descr_r:", &tables[0], config) ||
      !read_config_cut_descr("prog_cut_descr_f:", &tables[1], config) ||
      !read_config_cut_descr("prog_cut_descr_m:", &tables[2], config))
    return 0;
  if (!ask_nx_release_number(&release)) {
    MY_show_message(text(8));
    return 0;
  }
  int source = MY_real_to_int_in(source_d, -1000000, 1000000, 2);
  static char entries[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int entry_count = 0;
  MY_split_semicolon_list(rules_text, entries, &entry_count);
  name_rule_node *rules = with_equal_sign_divi_cha(entries, entry_count);

  // 1. The operations.
  int count = 0;
  tag_t *ops = NULL;
  if (r->prog_tag != 0) {
    tag_t *members = NULL;
    UF_CALL(UF_NCGROUP_ask_member_list((tag_t)r->prog_tag, &count, &members));
    ops = (tag_t *)malloc((count > 0 ? count : 1) * sizeof(tag_t));
    if (ops && count > 0) memcpy(ops, members, count * sizeof(tag_t));
    UF_free(members);
  } else {
    count = r->oper_count;
    ops = (tag_t *)malloc((count > 0 ? count : 1) * sizeof(tag_t));
    if (ops && count > 0) memcpy(ops, r->opers, count * sizeof(tag_t));
  }
  if (!ops) {
    MY_show_message("分配操作内存失败，可能是内存不够的原因.");
    prog_free_name_rules(rules);
    return 0;
  }
  r->tool_remark[0] = r->holder_data[0] = r->prog_desc[0] = '\0';

  // 2. The program description.
  if (r->prog_tag != 0) {
    char desc[FRAME_ATTR_TEXT_BUFSIZE] = "", add[FRAME_ATTR_TEXT_BUFSIZE] = "";
    read_obj_string_att((tag_t)r->prog_tag, "PROG_DESC", desc);
    read_obj_string_att((tag_t)r->prog_tag, "ADD_PROG_DESC", add);
    MY_copy_text(r->prog_desc, sizeof r->prog_desc, desc);
    join_remark(r->prog_desc, sizeof r->prog_desc, add);
  }

  char rmf[10][50];
  int rmf_count = 0;
  bool drilling = false, have_side = false, have_floor = false, have_xy = false, have_depth = false;
  char planned_name[FRAME_ATTR_TEXT_BUFSIZE] = "";
  double planned_dia = 0, planned_r = 0;
  tag_t previous_tool = NULL_TAG;
  char rule_text[256] = "";
  holder_libref_rec *holders = NULL;
  bool holders_read = false;
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    tag_t op = ops[i];
    char op_name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(op, op_name);
    logical group = FALSE;
    UF_CALL(UF_NCGROUP_is_group(op, &group));
    if (group || strcmp(op_name, "NONE") == 0) continue;
    // a. Cut descriptions the planner wrote.
    char des[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (read_obj_string_att(op, "OPER_RMF_DES", des) && des[0] && rmf_count < 10) {
      bool listed = false;
      for (int k = 0; k < rmf_count; ++k) listed = listed || strcmp(rmf[k], des) == 0;
      if (!listed) MY_copy_text(rmf[rmf_count++], 50, des);
    }
    // b. Drilling.
    int type = 0, subtype = 0;
    UF_CALL(UF_OBJ_ask_type_and_subtype(op, &type, &subtype));
    bool op_drills = type == 100 && (subtype == 450 || subtype == 10);
    if (op_drills) drilling = true;
    // c. Its tool.
    tag_t tool = NULL_TAG;
    UF_CALL(UF_OPER_ask_cutter_group(op, &tool));
    char tool_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (tool != NULL_TAG) UF_OBJ_ask_name(tool, tool_name);
    if (tool == NULL_TAG || strcmp(tool_name, "NONE") == 0) {
      char line[700];
      snprintf(line, sizeof line, "%s %s %s", text(1), op_name, text(2));
      MY_show_message(line);
      ok = 0;
      break;
    }
    int cutter_type = 0, cutter_subtype = 0;
    UF_CALL(UF_CUTTER_ask_type_and_subtype(tool, &cutter_type, &cutter_subtype));
    double speed = real_param(op, UF_PARAM_SPINDLE_RPM), feed = feed_param(op, UF_PARAM_FEED_CUT);
    int number = tool_number_by(op, tool, source);
    if (i == 0 || previous_tool == NULL_TAG) {
      // d. The first operation sets the record.
      if (s_keys.use_ori_tool_name != 0) {
        read_obj_string_att(tool, "ORI_TOOL_NAME", planned_name);
        read_obj_real_att(tool, "ORI_TOOL_DIA", &planned_dia);
        read_obj_real_att(tool, "ORI_TOOL_R", &planned_r);
      }
      MY_copy_text(r->tool_name, sizeof r->tool_name, tool_name);
      r->tool_number = number;
      r->tool_dia = real_param(tool, UF_PARAM_TL_DIAMETER);
      r->tool_r = cutter_type == 1 ? real_param(tool, UF_PARAM_TL_COR1_RAD) : 0;
      r->tool_flute_len = real_param(tool, UF_PARAM_TL_FLUTE_LN);
      r->tool_len = real_param(tool, UF_PARAM_TL_HEIGHT);
      int tapered = 0;
      double shank_dia = 0, shank_len = 0, taper_len = 0;
      if (call_cutter_neck_query(tool, &tapered, &shank_dia, &shank_len, &taper_len) && tapered)
        r->tool_len += shank_len;
      r->max_speed = r->min_speed = speed;
      r->max_feed = r->min_feed = feed;
      r->z_register = int_param(source == 0 ? tool : op, UF_PARAM_TL_ADJ_REG);
    } else {
      if (tool != previous_tool) {
        // e. Another tool in the same program.
        if (planned_name[0]) {
          char other[FRAME_ATTR_TEXT_BUFSIZE] = "";
          double dia = 0, cr = 0;
          read_obj_string_att(tool, "ORI_TOOL_NAME", other);
          read_obj_real_att(tool, "ORI_TOOL_DIA", &dia);
          read_obj_real_att(tool, "ORI_TOOL_R", &cr);
          if (strcasecmp(other, planned_name) != 0 && !ask3(r->prog_name, 6, 0)) ok = 0;
          if (ok && fabs(dia - planned_dia) > 1e-6 && !ask3(r->prog_name, 4, 1)) ok = 0;
          if (ok && fabs(cr - planned_r) > 1e-6 && !ask3(r->prog_name, 5, 2)) ok = 0;
        } else {
          if (fabs(real_param(tool, UF_PARAM_TL_DIAMETER) - r->tool_dia) > 1e-6 && !ask3(r->prog_name, 4, 1)) ok = 0;
          if (ok && cutter_type == 1 && fabs(real_param(tool, UF_PARAM_TL_COR1_RAD) - r->tool_r) > 1e-6 &&
              !ask3(r->prog_name, 5, 2))
            ok = 0;
          if (ok && strcasecmp(tool_name, r->tool_name) != 0 && !ask3(r->prog_name, 6, 0)) ok = 0;
        }
      }
      // f. Tool number, speeds and feeds.
      if (ok && number != r->tool_number && !ask3(r->prog_name, 7, 3)) ok = 0;
      if (speed > r->max_speed) r->max_speed = speed;
      if (speed < r->min_speed) r->min_speed = speed;
      if (feed > r->max_feed) r->max_feed = feed;
      if (feed < r->min_feed) r->min_feed = feed;
    }
    if (!ok) break;
    // g. Holder.
    int sections = 0;
    UF_CALL(UF_CUTTER_ask_section_count(tool, &sections));
    if (sections > 0) {
      if (holder_data_on != 0) {
        char data[1000];
        holder_text(tool, MY_real_to_int_in(per_section, 1, 4, 1), data, sizeof data);
        if (i == 0)
          MY_copy_text(r->holder_data, sizeof r->holder_data, data);
        else if (strcasecmp(data, r->holder_data) != 0) {
          show3(r->prog_name, 9);
          if (!r->holder_data[0]) MY_copy_text(r->holder_data, sizeof r->holder_data, data);
        }
      }
      char holder_no[81] = "", holder_remark[259] = "";
      if (call_chuck_label_query(tool, holder_no, holder_remark) && holder_no[0]) {
        if (!r->holder_no[0]) {
          MY_copy_text(r->holder_no, sizeof r->holder_no, holder_no);
          MY_copy_text(r->holder_remark, sizeof r->holder_remark, holder_remark);
          // A component that names the holder only leaves its remark to the library.
          if (!holder_remark[0])
            holder_remark_of(&holders, &holders_read, holder_no, r->holder_remark, sizeof r->holder_remark);
        } else if (strcasecmp(r->holder_no, holder_no) != 0) {
          char line[400];
          snprintf(line, sizeof line, "注意: %s 的程式组中有刀头编号不同的操作!", r->prog_name);
          MY_show_message(line);
        }
      } else {
        char attr[FRAME_ATTR_TEXT_BUFSIZE] = "";
        if (read_obj_string_att(tool, "holder_name", attr) && attr[0]) {
          if (!r->holder_no[0]) {
            MY_copy_text(r->holder_no, sizeof r->holder_no, attr);
            holder_remark_of(&holders, &holders_read, attr, r->holder_remark, sizeof r->holder_remark);
          } else if (strcasecmp(r->holder_no, attr) != 0) {
            show3(r->prog_name, 10);
          }
        }
      }
      if (r->holder_nip_tool_offset_dis == 0) r->holder_nip_tool_offset_dis = real_param(tool, UF_PARAM_TL_HOLDER_OFFSET);
    }
    // h. Stocks and depths.
    if (!op_drills) {
      double u = 0, z = 0;
      ask_auto_oper_tool_stock(op, tool, &u, &z);
      double part_stock = 0;
      if (UF_CALL(UF_PARAM_ask_double_value(op, UF_PARAM_STOCK_PART, &part_stock)) == 0) {
        double v = (u == 0 && s_keys.fool_tool_stock == 1) ? ask_tool_name_dia_stock(tool) : 0;
        double side = part_stock + u - v;
        if (!have_side || side < r->part_stock) r->part_stock = side;
        have_side = true;
        double floor_stock = part_stock;
        if (subtype == 110 || subtype == 261) {
          floor_stock = real_param(op, UF_PARAM_STOCK_FLOOR);
          if (subtype == 261 && int_param(op, UF_PARAM_TL_Z_OFFSET_TOG) == 1)
            floor_stock += real_param(op, UF_PARAM_TL_Z_OFFSET);
        } else if (subtype == 260 || subtype == 263) {
          if (int_param(op, UF_PARAM_STOCK_PART_USE) != 1) floor_stock = real_param(op, UF_PARAM_STOCK_FLOOR);
        }
        floor_stock += z;
        if (!have_floor || floor_stock < r->floor_stock) r->floor_stock = floor_stock;
        have_floor = true;
      }
      if (subtype == 110 || subtype == 260 || subtype == 261 || subtype == 263) {
        int xy = int_param(op, UF_PARAM_CUTCOM_TYPE) != 0;
        if (!have_xy) {
          r->xy_adjust = xy;
          have_xy = true;
        } else if (xy != r->xy_adjust && r->xy_adjust) {
          show3(r->prog_name, 11);
          r->xy_adjust = 0;
        }
      }
      if (sections > 0 && (release < 3 || release >= 7.5 || subtype == 260) && int_param(op, UF_PARAM_COOLANT) == 1) {
        double min_len = real_param(op, UF_PARAM_TL_MIN_LENGTH);
        if (min_len > r->holder_nip_tool_min_len) r->holder_nip_tool_min_len = min_len;
      }
      int depth_index = subtype == 110 ? UF_PARAM_CUTLEV_MAX_DEPTH
                        : (subtype == 260 || subtype == 263) ? UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH
                        : subtype == 261 ? UF_PARAM_CUTLEV_DEPTH_PER_CUT : 0;
      if (depth_index) {
        double d = real_param(op, depth_index);
        if (!have_depth || d < r->min_cut_depth) r->min_cut_depth = d;
        if (!have_depth || d > r->max_cut_depth) r->max_cut_depth = d;
        have_depth = true;
      }
    }
    // i. Tool remark.
    if (!r->tool_remark[0]) read_obj_string_att(tool, "tool_descr", r->tool_remark);
    // k. Operation-name rules.
    for (name_rule_node *n = rules; n; n = n->next)
      if (strstr(op_name, n->key) && !strstr(rule_text, n->value)) {
        if (rule_text[0]) strncat(rule_text, ",", sizeof rule_text - strlen(rule_text) - 1);
        strncat(rule_text, n->value, sizeof rule_text - strlen(rule_text) - 1);
      }
    previous_tool = tool;
  }
  free(ops);
  prog_free_name_rules(rules);
  free_holder_libref_list(&holders);
  if (!ok) return 0;
  // j. Stocks not found.
  if (!have_side) r->part_stock = 1000;
  if (!have_floor) r->floor_stock = r->part_stock;

  // 4. Cut description.
  const char *parent = r->parent_name;
  size_t plen = strlen(parent);
  char letter = plen == 0 ? '\0' : (is_final != 0 ? parent[plen - 1] : parent[0]);
  int table = 1;  // finish
  if (letter && letter == (char)toupper((unsigned char)letters[0][0])) table = 0;
  else if (letter && letter == (char)toupper((unsigned char)letters[2][0])) table = 2;
  MY_copy_text(r->cut_descr, sizeof r->cut_descr, cut_descr_for_stock(&tables[table], r->part_stock, r->floor_stock));
  if (s_keys.use_rmf_des != 0 && rmf_count > 0) {
    const char *chosen = rmf[0];
    bool found = false;
    for (int t = 13; t <= 18 && !found; ++t)
      for (int k = 0; k < rmf_count && !found; ++k)
        if (strcmp(text(t), rmf[k]) == 0) {
          chosen = rmf[k];
          found = true;
        }
    MY_copy_text(r->cut_descr, sizeof r->cut_descr, chosen);
  }
  if (drilling) {
    MY_copy_text(r->cut_descr, sizeof r->cut_descr, text(12));
    r->part_stock = r->floor_stock = 0;
  }
  if (rule_text[0]) MY_copy_text(r->cut_descr, sizeof r->cut_descr, rule_text);

  // 5. The planned tool stands for an undersize one.
  if (s_keys.use_ori_tool_name != 0 && planned_name[0] && strstr(r->tool_name, planned_name) &&
      fabs(r->tool_dia - planned_dia) <= 0.7) {
    MY_copy_text(r->tool_name, sizeof r->tool_name, planned_name);
    r->tool_dia = planned_dia;
    r->tool_r = planned_r;
  }
  // 6. Unset until the CLSF pass.
  r->lowest_z = PROG_TIME_UNSET;
  r->mach_time = PROG_TIME_UNSET;
  // 7. Remark.
  r->remark[0] = '\0';
  if (s_keys.tool_remark_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->tool_remark);
  if (s_keys.holder_no_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->holder_no);
  if (s_keys.holder_remark_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->holder_remark);
  if (s_keys.prog_desc_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->prog_desc);
  return 1;
}
