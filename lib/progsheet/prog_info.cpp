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

#include <string>

#include "call_report.h"
#include "sheet_setting.h"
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
  // Only the first member carries the -100 mark; the other six have no initialiser and mean
  // something only once read_cached_keys has returned true.
  double use_ori_tool_name = -100, use_rmf_des, holder_no_to_remark, tool_remark_to_remark,
         holder_remark_to_remark, prog_desc_to_remark, fool_tool_stock;
};
CachedKeys s_keys;
// The questions still asked: tool name, diameter, corner radius, tool number.
int s_ask[4] = {1, 1, 1, 1};

// The keys are read into a local copy that replaces s_keys only when all seven were found, so a
// failed read leaves the mark in place and the next call tries again. After a success the path in
// config is no longer looked at, and an edited key counts only after the next load.
bool read_cached_keys(const char *config) {
  if (s_keys.use_ori_tool_name != -100) return true;
  CachedKeys k;
  if (!sheet_read_setting("auto_path_use_ori_tool_name:", &k.use_ori_tool_name, config) ||
      !sheet_read_setting("rmf_des_use_auto_path_rmf_des:", &k.use_rmf_des, config) ||
      !sheet_read_setting("require_holder_no_add_to_remark:", &k.holder_no_to_remark, config) ||
      !sheet_read_setting("require_tool_remark_add_to_remark:", &k.tool_remark_to_remark, config) ||
      !sheet_read_setting("require_holder_remark_add_to_remark:", &k.holder_remark_to_remark, config) ||
      !sheet_read_setting("require_prog_desc_add_to_remark:", &k.prog_desc_to_remark, config) ||
      !sheet_read_setting("require_add_fool_tool_stock:", &k.fool_tool_stock, config))
    return false;
  s_keys = k;
  return true;
}

// Catalogue texts get_prog_info_01 .. _18.
char s_texts[18][FRAME_TEXT_BUFSIZE];
// Set only after the eighteenth text, so a read that fails half way starts again from the first
// one on the next call.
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
// n is the catalogue number from 1, one more than the array index: text(13) is s_texts[12], read
// from get_prog_info_13. There is no range check, so callers must stay within 1 to 18.
const char *text(int n) { return s_texts[n - 1]; }

// "TEXT3 PROG TEXTn", whole however long the programme's name.
std::string line3(const char *prog, int n) { return std::string(text(3)) + " " + prog + " " + text(n); }

void show3(const char *prog, int n) { MY_show_message(line3(prog, n).c_str()); }

// The three-button question: 1 go on, 2 go on and ask no more, 3 stop.
bool ask3(const char *prog, int n, int which) {
  // A silenced question counts as a yes. s_ask is static, so "ask no more" holds for later
  // programmes too, separately for each of the four questions.
  if (!s_ask[which]) return true;
  std::string line = line3(prog, n);
  // The dialog takes plain char pointers, so it gets the string's own buffer; line has to live
  // until the call is over.
  char *lines[1] = {&line[0]};
  UF_UI_message_buttons_t b;
  memset(&b, 0, sizeof b);
  b.button1 = b.button2 = b.button3 = TRUE;
  b.label1 = "继续";
  b.label2 = "不再提示";
  b.label3 = "停止";
  b.response1 = 1;
  b.response2 = 2;
  b.response3 = 3;
  // Starting at 0 makes a dialog that fails without an answer count as a stop, since only 1 and 2
  // go on.
  int response = 0;
  UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &b, &response));
  if (response == 2) s_ask[which] = 0;
  return response == 1 || response == 2;
}

// On an error the fallback is returned whatever the call may have left in v. A caller therefore
// can't tell a failed read from a real 0; take_stocks asks for the part stock directly for that
// reason.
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

// Values of one section are joined by "x" and sections by ";", so two sections at two values each
// give the form AxB;CxD. A failed section count leaves the text empty.
void holder_text(tag_t tool, int per_section, char *out, size_t size) {
  out[0] = '\0';
  int sections = 0;
  if (UF_CALL(UF_CUTTER_ask_section_count(tool, &sections)) != 0) return;
  for (int i = 0; i < sections; ++i) {
    // Zeroed anew for each section, so a failed query can't repeat the values of the section
    // before.
    double v[4] = {0, 0, 0, 0};
    UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &v[0], &v[1], &v[2], &v[3]));
    char part[200] = "";
    int n = per_section < 1 ? 1 : per_section > 4 ? 4 : per_section;
    for (int k = 0; k < n; ++k) {
      char num[FRAME_NUMBER_TEXT_BUFSIZE];
      if (k) strcat(part, "x");
      strcat(part, MY_format_decimals_trim(v[k], 2, num));
    }
    // The room left is worked out again before each append; a long holder is cut at the buffer's
    // end instead of running past it.
    if (i) strncat(out, ";", size - strlen(out) - 1);
    strncat(out, part, size - strlen(out) - 1);
  }
}

// The remark of the holder of that name (case ignored) in the holder
// library, read at the first need of a programme's pass.
void holder_remark_of(holder_libref_rec **holders, bool *read, const char *name, char *out, size_t size) {
  // The flag is set before the read, so a library that is missing or empty is tried once in a pass
  // and not again for each operation.
  if (!*read) {
    *read = true;
    MY_read_holder_libre(HOLDER_LIBREF_KEY, holders, HOLDER_LIBREF_PATH);
  }
  char upper[HOLDER_NAME_MAX + 1];
  MY_copy_text(upper, sizeof upper, name);
  // Bytes from 0x80 up belong to multi-byte characters and are left as they are; changing one
  // could turn the name into another.
  for (char *c = upper; *c; ++c)
    if ((unsigned char)*c < 0x80) *c = (char)toupper((unsigned char)*c);
  // A name the library doesn't know leaves out untouched, so the caller's text stands.
  const holder_libref_rec *found = find_holder_rec_by_name(*holders, upper);
  if (found) MY_copy_text(out, size, found->remark);
}

// Empty pieces are skipped before the separator is written, so "A", "" and "B" give "A;B" with no
// doubled semicolon. Text beyond size is cut.
void join_remark(char *remark, size_t size, const char *piece) {
  if (!piece || !piece[0]) return;
  if (remark[0]) strncat(remark, ";", size - strlen(remark) - 1);
  strncat(remark, piece, size - strlen(remark) - 1);
}

}  // namespace

// The stock is half the real diameter less the planned one, so an undersize tool gives a negative
// value: planned 10, real 9.8 gives -0.1. Without the attributes both results stay 0.
void ask_auto_oper_tool_stock(tag_t oper, tag_t tool, double *stock, double *z_lift) {
  *stock = 0;
  *z_lift = 0;
  double planned = 0;
  if (read_obj_real_att(tool, "ORI_TOOL_DIA", &planned)) *stock = (real_param(tool, UF_PARAM_TL_DIAMETER) - planned) * 0.5;
  double lift = 0;
  if (read_obj_real_att(oper, "KX_AUTO_OPER_TRAN_Z", &lift)) *z_lift = lift;
}

// The sign is the reverse of ask_auto_oper_tool_stock: a tool named D10 with a real diameter of
// 9.8 gives +0.1, which take_stocks subtracts. The name must begin with a capital D and a number;
// reading stops at the first other character, so D10R0.5 counts as 10. Any other name gives 0.
double ask_tool_name_dia_stock(tag_t tool) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(tool, name) <= 0 || strcmp(name, "NONE") == 0 || name[0] != 'D') return 0;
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

namespace {

// The keys read on every call, with the values they give.
struct ProgInfoKeys {
  double is_final = 0, holder_data_on = 0, per_section = 1, release = 0;
  int source = 0;
  // letters and tables share one index order, and choose_cut_description relies on it when it
  // turns a matching letter into a table number; change both together.
  char letters[3][FRAME_TEXT_BUFSIZE];  // rough, finish, middle
  char rules_text[FRAME_TEXT_BUFSIZE];
  cut_descr_table tables[3];  // rough, finish, middle
};

// One programme's pass over its operations: what the later steps need from
// the earlier ones.
struct ProgPass {
  // The record and the keys are borrowed from get_prog_info, which also frees rules and holders
  // once the pass is over, whether it succeeded or not.
  prog_info_record *r = NULL;
  const ProgInfoKeys *keys = NULL;
  name_rule_node *rules = NULL;
  char rmf[10][50];
  int rmf_count = 0;
  // The have_ flags tell "no value yet" from a real 0, which is a valid stock or depth and could
  // not serve as the mark itself.
  bool drilling = false, have_side = false, have_floor = false, have_xy = false, have_depth = false;
  // Stays empty when the planned names are switched off or the first tool has none;
  // check_other_tool and show_planned_tool take that as the sign to work with the real tool.
  char planned_name[FRAME_ATTR_TEXT_BUFSIZE] = "";
  double planned_dia = 0, planned_r = 0;
  tag_t previous_tool = NULL_TAG;
  char rule_text[256] = "";
  holder_libref_rec *holders = NULL;
  bool holders_read = false;
};

// One operation of the pass, as its first steps read it.
struct PassOper {
  // Position in the programme's list, counting the members that operation_counts leaves out, so
  // the first operation really handled may have an index above 0.
  int index = 0;
  tag_t op = NULL_TAG, tool = NULL_TAG;
  char op_name[UF_OBJ_NAME_BUFSIZE] = "", tool_name[UF_OBJ_NAME_BUFSIZE] = "";
  int type = 0, subtype = 0, cutter_type = 0, sections = 0, number = 0;
  bool drills = false;
  double speed = 0, feed = 0;
};

// Reads the keys of every call and the NX release; 0 when one is missing
// (the release after its message).
// Holder values per section: 1 to 4, and more than 4 shows the four there
// are; 0, a negative count or one past any int names no count and is refused.
const double kHolderCountMax = 1000000;

// The texts must have been read before this runs, because the message for an unknown release comes
// from text(8).
bool read_call_keys(const char *config, ProgInfoKeys *k) {
  if (!sheet_read_setting("is_final_letter:", &k->is_final, config) ||
      !read_config_value_char("r_letter:", k->letters[0], config) ||
      !read_config_value_char("f_letter:", k->letters[1], config) ||
      !read_config_value_char("m_letter:", k->letters[2], config) ||
      !prog_read_tool_number_source(config, &k->source) ||
      !sheet_read_setting("require_holder_data:", &k->holder_data_on, config) ||
      !MY_read_config_value_strict("holder_data_disp_count:", &k->per_section, config, 1, kHolderCountMax) ||
      !read_config_value_char("rmf_specify_des:", k->rules_text, config))
    return false;
  if (!read_config_cut_descr("prog_cut_descr_r:", &k->tables[0], config) ||
      !read_config_cut_descr("prog_cut_descr_f:", &k->tables[1], config) ||
      !read_config_cut_descr("prog_cut_descr_m:", &k->tables[2], config))
    return false;
  if (!ask_nx_release_number(&k->release)) {
    MY_show_message(text(8));
    return false;
  }
  return true;
}

// The split fields lie in a static table that the next call overwrites, so this must not be
// entered twice at once. The returned list belongs to the caller, who gives it back with
// prog_free_name_rules.
name_rule_node *read_name_rules(const char *rules_text) {
  static char entries[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int entry_count = 0;
  MY_split_semicolon_list(rules_text, entries, &entry_count);
  return with_equal_sign_divi_cha(entries, entry_count);
}

// The programme's operations, in a block of our own: the group's direct
// members, or a copy of the record's array. NULL when it cannot be allocated.
tag_t *collect_operations(const prog_info_record *r, int *count) {
  // Copying puts both sources into one malloc block that the caller can free the same way, while
  // the record keeps its own array and the group's list goes back through UF_free. At least one
  // element is allocated, so NULL means no memory and not an empty programme. The count should
  // come in as 0, for a member query that fails without setting it.
  tag_t *ops = NULL;
  if (r->prog_tag != 0) {
    tag_t *members = NULL;
    UF_CALL(UF_NCGROUP_ask_member_list((tag_t)r->prog_tag, count, &members));
    ops = (tag_t *)malloc((*count > 0 ? *count : 1) * sizeof(tag_t));
    if (ops && *count > 0) memcpy(ops, members, *count * sizeof(tag_t));
    UF_free(members);
  } else {
    *count = r->oper_count;
    ops = (tag_t *)malloc((*count > 0 ? *count : 1) * sizeof(tag_t));
    if (ops && *count > 0) memcpy(ops, r->opers, *count * sizeof(tag_t));
  }
  return ops;
}

// Both descriptions end up in one text, joined by ";" when both are present. Without a programme
// group the text stays empty, as get_prog_info cleared it.
void read_program_description(prog_info_record *r) {
  if (r->prog_tag == 0) return;
  char desc[FRAME_ATTR_TEXT_BUFSIZE] = "", add[FRAME_ATTR_TEXT_BUFSIZE] = "";
  read_obj_string_att((tag_t)r->prog_tag, "PROG_DESC", desc);
  read_obj_string_att((tag_t)r->prog_tag, "ADD_PROG_DESC", add);
  MY_copy_text(r->prog_desc, sizeof r->prog_desc, desc);
  join_remark(r->prog_desc, sizeof r->prog_desc, add);
}

// Groups and operations named "NONE" take no part in the pass.
bool operation_counts(PassOper *o) {
  // The name is stored in the operation as well as tested: the missing-tool message and the name
  // rules use it later.
  MY_read_object_name(o->op, o->op_name);
  logical group = FALSE;
  UF_CALL(UF_NCGROUP_is_group(o->op, &group));
  return !group && strcmp(o->op_name, "NONE") != 0;
}

// Cut descriptions the planner wrote, each listed once.
void list_planner_cut_descr(ProgPass *p, tag_t op) {
  // The list holds ten texts of at most 49 bytes; once it is full, further ones are ignored. Their
  // order matters, since the first may become the cut description.
  char des[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (!read_obj_string_att(op, "OPER_RMF_DES", des) || !des[0] || p->rmf_count >= 10) return;
  bool listed = false;
  for (int k = 0; k < p->rmf_count; ++k) listed = listed || strcmp(p->rmf[k], des) == 0;
  if (!listed) MY_copy_text(p->rmf[p->rmf_count++], 50, des);
}

void mark_drilling(ProgPass *p, PassOper *o) {
  UF_CALL(UF_OBJ_ask_type_and_subtype(o->op, &o->type, &o->subtype));
  // The type and subtype read here also steer the stock, cutter compensation and depth steps, so
  // this has to run before them. One drilling operation marks the whole programme.
  o->drills = o->type == 100 && (o->subtype == 450 || o->subtype == 10);
  if (o->drills) p->drilling = true;
}

// The operation's tool and its cutting data; false after the message when
// the operation has none.
bool read_operation_tool(const ProgPass *p, PassOper *o) {
  UF_CALL(UF_OPER_ask_cutter_group(o->op, &o->tool));
  if (o->tool != NULL_TAG) MY_read_object_name(o->tool, o->tool_name);
  // The tag is tested first because the name is read only for a real tool; a tool called "NONE"
  // counts as no tool.
  if (o->tool == NULL_TAG || strcmp(o->tool_name, "NONE") == 0) {
    MY_show_message((std::string(text(1)) + " " + o->op_name + " " + text(2)).c_str());
    return false;
  }
  int cutter_subtype = 0;
  UF_CALL(UF_CUTTER_ask_type_and_subtype(o->tool, &o->cutter_type, &cutter_subtype));
  o->speed = real_param(o->op, UF_PARAM_SPINDLE_RPM);
  o->feed = feed_param(o->op, UF_PARAM_FEED_CUT);
  o->number = prog_tool_number_of(o->op, o->tool, p->keys->source);
  return true;
}

// The first operation sets the record's tool, speeds and feeds.
void set_first_tool(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  // With the key off, the planned values are not read at all, which switches off both the planned
  // comparison and the planned tool on the sheet.
  if (s_keys.use_ori_tool_name != 0) {
    read_obj_string_att(o->tool, "ORI_TOOL_NAME", p->planned_name);
    read_obj_real_att(o->tool, "ORI_TOOL_DIA", &p->planned_dia);
    read_obj_real_att(o->tool, "ORI_TOOL_R", &p->planned_r);
  }
  MY_copy_text(r->tool_name, sizeof r->tool_name, o->tool_name);
  r->tool_number = o->number;
  r->tool_dia = real_param(o->tool, UF_PARAM_TL_DIAMETER);
  // The corner radius is read for cutter type 1 only and is 0 for the others; check_other_tool
  // limits its comparison to the same type.
  r->tool_r = o->cutter_type == 1 ? real_param(o->tool, UF_PARAM_TL_COR1_RAD) : 0;
  r->tool_flute_len = real_param(o->tool, UF_PARAM_TL_FLUTE_LN);
  r->tool_len = real_param(o->tool, UF_PARAM_TL_HEIGHT);
  int tapered = 0;
  double shank_dia = 0, shank_len = 0, taper_len = 0;
  if (call_cutter_neck_query(o->tool, &tapered, &shank_dia, &shank_len, &taper_len) && tapered)
    r->tool_len += shank_len;
  // Highest and lowest start from the same operation, so later ones need only widen the range.
  r->max_speed = r->min_speed = o->speed;
  r->max_feed = r->min_feed = o->feed;
  r->z_register = prog_length_register_of(o->op, o->tool, p->keys->source);
}

// Another tool in the same programme: each difference asks whether to go
// on; false when the user stops.
bool check_other_tool(const ProgPass *p, const PassOper *o) {
  const prog_info_record *r = p->r;
  // With a planned name the planned values of both tools are compared, so two tools ground to
  // different sizes from one planned tool raise no question about name, diameter or radius.
  // Without one, the real tool is held against the record's first tool.
  if (p->planned_name[0]) {
    const int failed_before = MY_attribute_call_failures();
    char other[FRAME_ATTR_TEXT_BUFSIZE] = "";
    double dia = 0, cr = 0;
    read_obj_string_att(o->tool, "ORI_TOOL_NAME", other);
    read_obj_real_att(o->tool, "ORI_TOOL_DIA", &dia);
    read_obj_real_att(o->tool, "ORI_TOOL_R", &cr);
    // no question about a difference the failed read made up (reported)
    if (MY_attribute_call_failures() != failed_before) return false;
    if (strcasecmp(other, p->planned_name) != 0 && !ask3(r->prog_name, 6, 0)) return false;
    if (fabs(dia - p->planned_dia) > 1e-6 && !ask3(r->prog_name, 4, 1)) return false;
    if (fabs(cr - p->planned_r) > 1e-6 && !ask3(r->prog_name, 5, 2)) return false;
    return true;
  }
  if (fabs(real_param(o->tool, UF_PARAM_TL_DIAMETER) - r->tool_dia) > 1e-6 && !ask3(r->prog_name, 4, 1)) return false;
  if (o->cutter_type == 1 && fabs(real_param(o->tool, UF_PARAM_TL_COR1_RAD) - r->tool_r) > 1e-6 &&
      !ask3(r->prog_name, 5, 2))
    return false;
  if (strcasecmp(o->tool_name, r->tool_name) != 0 && !ask3(r->prog_name, 6, 0)) return false;
  return true;
}

// A later operation: its tool checked, its speeds and feeds widen the
// record's (also when the user stops); false when the user stops.
bool widen_by_later_operation(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  // Only a change from the previous operation's tool starts the check, but the comparison is with
  // the first tool. For tools A, B, B, A the questions come once, at the first B; returning to A
  // finds no difference.
  bool ok = o->tool == p->previous_tool || check_other_tool(p, o);
  if (ok && o->number != r->tool_number && !ask3(r->prog_name, 7, 3)) ok = false;
  if (o->speed > r->max_speed) r->max_speed = o->speed;
  if (o->speed < r->min_speed) r->min_speed = o->speed;
  if (o->feed > r->max_feed) r->max_feed = o->feed;
  if (o->feed < r->min_feed) r->min_feed = o->feed;
  return ok;
}

void take_holder_data(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  char data[1000];
  // its reader held it to 1 .. kHolderCountMax: its whole part counts
  holder_text(o->tool, static_cast<int>(p->keys->per_section), data, sizeof data);
  if (o->index == 0)
    MY_copy_text(r->holder_data, sizeof r->holder_data, data);
  else if (strcasecmp(data, r->holder_data) != 0) {
    // A difference is reported but doesn't stop the pass. The text already in the record stays;
    // only an empty one is filled from this operation.
    show3(r->prog_name, 9);
    if (!r->holder_data[0]) MY_copy_text(r->holder_data, sizeof r->holder_data, data);
  }
}

// Holder number and remark: the bridge's name first, else the tool's
// "holder_name" attribute with the remark from the holder library.
void take_holder_number(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  char holder_no[81] = "", holder_remark[259] = "";
  // When this query names a holder the tool's attribute is not looked at. In both branches the
  // first number found stays in the record, and a different one later, case ignored, only brings a
  // message.
  if (call_chuck_label_query(o->tool, holder_no, holder_remark) && holder_no[0]) {
    if (!r->holder_no[0]) {
      MY_copy_text(r->holder_no, sizeof r->holder_no, holder_no);
      MY_copy_text(r->holder_remark, sizeof r->holder_remark, holder_remark);
      // A component that names the holder only leaves its remark to the library.
      if (!holder_remark[0])
        holder_remark_of(&p->holders, &p->holders_read, holder_no, r->holder_remark, sizeof r->holder_remark);
    } else if (strcasecmp(r->holder_no, holder_no) != 0) {
      char line[400];
      snprintf(line, sizeof line, "注意: %s 的程式组中有刀头编号不同的操作!", r->prog_name);
      MY_show_message(line);
    }
    return;
  }
  char attr[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (!read_obj_string_att(o->tool, "holder_name", attr) || !attr[0]) return;
  if (!r->holder_no[0]) {
    MY_copy_text(r->holder_no, sizeof r->holder_no, attr);
    holder_remark_of(&p->holders, &p->holders_read, attr, r->holder_remark, sizeof r->holder_remark);
  } else if (strcasecmp(r->holder_no, attr) != 0) {
    show3(r->prog_name, 10);
  }
}

void take_holder(ProgPass *p, PassOper *o) {
  UF_CALL(UF_CUTTER_ask_section_count(o->tool, &o->sections));
  // A tool without holder sections adds nothing about a holder, not even its "holder_name"
  // attribute.
  if (o->sections <= 0) return;
  if (p->keys->holder_data_on != 0) take_holder_data(p, o);
  take_holder_number(p, o);
  // 0 stands for not set, so the first offset other than 0 stays.
  if (p->r->holder_nip_tool_offset_dis == 0)
    p->r->holder_nip_tool_offset_dis = real_param(o->tool, UF_PARAM_TL_HOLDER_OFFSET);
}

// Side and floor stock, the smallest over the operations; a failed
// part-stock query leaves this operation out.
void take_stocks(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  double u = 0, z = 0;
  // u corrects the side stock only and z the floor stock only.
  ask_auto_oper_tool_stock(o->op, o->tool, &u, &z);
  double part_stock = 0;
  if (UF_CALL(UF_PARAM_ask_double_value(o->op, UF_PARAM_STOCK_PART, &part_stock)) != 0) return;
  // The diameter in the tool's name is used only when the planned diameter gave no correction, so
  // an undersize tool is not counted twice. With a part stock of 0.2, planned 10 and real 9.8, u
  // is -0.1 and the side 0.1; without the attribute, the name D10 gives v = 0.1 and the same 0.1.
  double v = (u == 0 && s_keys.fool_tool_stock == 1) ? ask_tool_name_dia_stock(o->tool) : 0;
  double side = part_stock + u - v;
  if (!p->have_side || side < r->part_stock) r->part_stock = side;
  p->have_side = true;
  double floor_stock = part_stock;
  // Subtypes 110 and 261 have a floor stock of their own, 261 with the tool's Z offset added when
  // that is switched on. For 260 and 263 the part stock serves as the floor unless its use is
  // switched off. Other subtypes keep the part stock.
  if (o->subtype == 110 || o->subtype == 261) {
    floor_stock = real_param(o->op, UF_PARAM_STOCK_FLOOR);
    if (o->subtype == 261 && int_param(o->op, UF_PARAM_TL_Z_OFFSET_TOG) == 1)
      floor_stock += real_param(o->op, UF_PARAM_TL_Z_OFFSET);
  } else if (o->subtype == 260 || o->subtype == 263) {
    if (int_param(o->op, UF_PARAM_STOCK_PART_USE) != 1) floor_stock = real_param(o->op, UF_PARAM_STOCK_FLOOR);
  }
  floor_stock += z;
  if (!p->have_floor || floor_stock < r->floor_stock) r->floor_stock = floor_stock;
  p->have_floor = true;
}

void take_xy_adjust(ProgPass *p, const PassOper *o) {
  if (o->subtype != 110 && o->subtype != 260 && o->subtype != 261 && o->subtype != 263) return;
  prog_info_record *r = p->r;
  int xy = int_param(o->op, UF_PARAM_CUTCOM_TYPE) != 0;
  // The first milling operation sets the value. A later one that differs while it is 1 brings the
  // message and sets it to 0, where it stays, so the message comes once at most; a programme that
  // starts at 0 remains there silently.
  if (!p->have_xy) {
    r->xy_adjust = xy;
    p->have_xy = true;
  } else if (xy != r->xy_adjust && r->xy_adjust) {
    show3(r->prog_name, 11);
    r->xy_adjust = 0;
  }
}

void take_clearance_and_depths(ProgPass *p, const PassOper *o) {
  prog_info_record *r = p->r;
  double release = p->keys->release;
  // Below release 3 and from 7.5 on, every subtype that gets here may give a minimum length;
  // between them only 260 does. The largest one is kept.
  if (o->sections > 0 && (release < 3 || release >= 7.5 || o->subtype == 260) &&
      int_param(o->op, UF_PARAM_COOLANT) == 1) {
    double min_len = real_param(o->op, UF_PARAM_TL_MIN_LENGTH);
    if (min_len > r->holder_nip_tool_min_len) r->holder_nip_tool_min_len = min_len;
  }
  int depth_index = o->subtype == 110                          ? UF_PARAM_CUTLEV_MAX_DEPTH
                    : (o->subtype == 260 || o->subtype == 263) ? UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH
                    : o->subtype == 261                        ? UF_PARAM_CUTLEV_DEPTH_PER_CUT
                                                               : 0;
  // Index 0 means the subtype has no depth to read; the record's depths are then left as they are.
  if (!depth_index) return;
  double d = real_param(o->op, depth_index);
  if (!p->have_depth || d < r->min_cut_depth) r->min_cut_depth = d;
  if (!p->have_depth || d > r->max_cut_depth) r->max_cut_depth = d;
  p->have_depth = true;
}

void apply_name_rules(ProgPass *p, const char *op_name) {
  for (name_rule_node *n = p->rules; n; n = n->next)
    if (strstr(op_name, n->key) && !strstr(p->rule_text, n->value)) {
      if (p->rule_text[0]) strncat(p->rule_text, ",", sizeof p->rule_text - strlen(p->rule_text) - 1);
      strncat(p->rule_text, n->value, sizeof p->rule_text - strlen(p->rule_text) - 1);
    }
}

// One operation of the programme, its steps in order; false when the pass
// stops.
bool pass_operation(ProgPass *p, PassOper *o) {
  list_planner_cut_descr(p, o->op);
  mark_drilling(p, o);
  if (!read_operation_tool(p, o)) return false;
  // The second test covers programmes whose first members were left out: index is then above 0,
  // yet no tool has been recorded to compare with.
  if (o->index == 0 || p->previous_tool == NULL_TAG)
    set_first_tool(p, o);
  else if (!widen_by_later_operation(p, o))
    return false;
  take_holder(p, o);
  // Drilling operations give no stocks or depths, so they can't lower the smallest values found by
  // the milling ones.
  if (!o->drills) {
    take_stocks(p, o);
    take_xy_adjust(p, o);
    take_clearance_and_depths(p, o);
  }
  // The first tool with a description supplies the remark; later ones are not asked.
  if (!p->r->tool_remark[0]) read_obj_string_att(o->tool, "tool_descr", p->r->tool_remark);
  apply_name_rules(p, o->op_name);
  // Set last, because widen_by_later_operation still needs the tool of the operation before.
  p->previous_tool = o->tool;
  return true;
}

bool pass_operations(ProgPass *p, const tag_t *ops, int count) {
  for (int i = 0; i < count; ++i) {
    PassOper o;
    o.index = i;
    o.op = ops[i];
    // The counter is compared with its state before this operation, so failures from earlier work
    // don't stop the pass.
    const int failed_before = MY_attribute_call_failures();
    if (!operation_counts(&o)) continue;
    if (!pass_operation(p, &o)) return false;
    // a tool, stock or description that could not be read (reported) would
    // go on the sheet as 0 or an empty text
    if (MY_attribute_call_failures() != failed_before) return false;
  }
  return true;
}

// Without any side stock, as in a programme of drilling only, 1000 is entered and the floor
// follows it. This must come before choose_cut_description, which looks up both values and sets
// them to 0 for drilling.
void fill_missing_stocks(ProgPass *p) {
  if (!p->have_side) p->r->part_stock = 1000;
  if (!p->have_floor) p->r->floor_stock = p->r->part_stock;
}

// The cut description; each later rule overrides the earlier.
void choose_cut_description(const ProgPass *p) {
  prog_info_record *r = p->r;
  const ProgInfoKeys *k = p->keys;
  const char *parent = r->parent_name;
  size_t plen = strlen(parent);
  // The parent's last character counts when is_final is set, otherwise its first. The configured
  // letter is raised to upper case but the parent's is taken as it stands: with is_final on,
  // parent "A1R" and r_letter "r" give the rough table, while "A1r" falls to finish.
  char letter = plen == 0 ? '\0' : (k->is_final != 0 ? parent[plen - 1] : parent[0]);
  int table = 1;  // finish
  if (letter && letter == (char)toupper((unsigned char)k->letters[0][0])) table = 0;
  else if (letter && letter == (char)toupper((unsigned char)k->letters[2][0])) table = 2;
  MY_copy_text(r->cut_descr, sizeof r->cut_descr, cut_descr_for_stock(&k->tables[table], r->part_stock, r->floor_stock));
  if (s_keys.use_rmf_des != 0 && p->rmf_count > 0) {
    const char *chosen = p->rmf[0];
    bool found = false;
    // The order of texts 13 to 18 ranks the planner's descriptions, not the order of the
    // operations: if the operations gave text 15 and then text 13, text 13 is chosen. When none of
    // them matches, the first one listed stands.
    for (int t = 13; t <= 18 && !found; ++t)
      for (int i = 0; i < p->rmf_count && !found; ++i)
        if (strcmp(text(t), p->rmf[i]) == 0) {
          chosen = p->rmf[i];
          found = true;
        }
    MY_copy_text(r->cut_descr, sizeof r->cut_descr, chosen);
  }
  if (p->drilling) {
    MY_copy_text(r->cut_descr, sizeof r->cut_descr, text(12));
    r->part_stock = r->floor_stock = 0;
  }
  // Texts from the operation names win over everything before, drilling included, but the stocks
  // set to 0 for drilling stay 0.
  if (p->rule_text[0]) MY_copy_text(r->cut_descr, sizeof r->cut_descr, p->rule_text);
}

// The planned tool stands for an undersize one.
void show_planned_tool(const ProgPass *p) {
  prog_info_record *r = p->r;
  // The planned name must occur in the real one and the diameters differ by no more than 0.7.
  // Planned D10 replaces a tool "D10-A" of 9.8, but not one of 9.2, which is 0.8 away.
  if (s_keys.use_ori_tool_name == 0 || !p->planned_name[0] || !strstr(r->tool_name, p->planned_name) ||
      fabs(r->tool_dia - p->planned_dia) > 0.7)
    return;
  MY_copy_text(r->tool_name, sizeof r->tool_name, p->planned_name);
  r->tool_dia = p->planned_dia;
  r->tool_r = p->planned_r;
}

void build_remark(prog_info_record *r) {
  // Starting from an empty text keeps a second call on the same record from adding the pieces
  // twice.
  r->remark[0] = '\0';
  if (s_keys.tool_remark_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->tool_remark);
  if (s_keys.holder_no_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->holder_no);
  if (s_keys.holder_remark_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->holder_remark);
  if (s_keys.prog_desc_to_remark != 0) join_remark(r->remark, sizeof r->remark, r->prog_desc);
}

}  // namespace

// Answers 1 with the record filled and 0 otherwise; after 0 the record may be partly changed and
// should not be used.
int get_prog_info(prog_sheet_run *run, prog_info_record *r) {
  const char *config = run->config_path;
  ProgInfoKeys keys;
  if (!read_cached_keys(config) || !read_texts() || !read_call_keys(config, &keys)) return 0;
  ProgPass pass;
  pass.r = r;
  pass.keys = &keys;
  pass.rules = read_name_rules(keys.rules_text);
  int count = 0;
  tag_t *ops = collect_operations(r, &count);
  if (!ops) {
    MY_show_message("分配操作内存失败，可能是内存不够的原因.");
    prog_free_name_rules(pass.rules);
    return 0;
  }
  // Only these three texts are cleared here. The holder number, holder remark, holder offset and
  // minimum length are tested before they are first written, so the caller must hand them over
  // empty or 0.
  r->tool_remark[0] = r->holder_data[0] = r->prog_desc[0] = '\0';
  const int failed_before = MY_attribute_call_failures();
  read_program_description(r);
  // A description that could not be read ends the work before any operation is looked at, so no
  // question is put to the user in vain.
  bool ok = MY_attribute_call_failures() == failed_before && pass_operations(&pass, ops, count);
  // All three blocks are released before the result is tested, so a stopped pass gives back the
  // same memory as a finished one.
  free(ops);
  prog_free_name_rules(pass.rules);
  free_holder_libref_list(&pass.holders);
  if (!ok) return 0;
  fill_missing_stocks(&pass);
  choose_cut_description(&pass);
  // The planned tool goes in only after the pass, because check_other_tool compares later tools
  // with the real diameter, radius and name in the record.
  show_planned_tool(&pass);
  // Unset until the CLSF pass.
  r->lowest_z = PROG_TIME_UNSET;
  r->mach_time = PROG_TIME_UNSET;
  build_remark(r);
  return 1;
}
