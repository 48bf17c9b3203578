/* The EDM charts' command: the entry every chart edition runs, the shared
   dialog with its remembered record, and the sheet drivers (one sheet per
   electrode layer, or N electrodes a sheet in list order). */
#define UF_CALL_SOURCE chart_source()

#include "chart_run.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "burn_chart_dlg_kx_items.h"
#include "check_sheet_common.h"
#include "progsheetlib.h"
#include "sheet_builders.h"
#include "sheet_dialog_fill.h"
#include "sheet_place.h"
#include "sheet_rules.h"
#include "sheet_run.h"
#include "sheet_run_steps.h"
#include "sheet_steps.h"
#include "drafting_prefs.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define I(name) BURN_CHART_##name

namespace {

static_assert(sizeof(chart_state_record) == 1024, "the stored record is 1024 bytes");
static_assert(offsetof(chart_state_record, mr_no) == 133, "");
static_assert(offsetof(chart_state_record, mr_layers) == 266, "");
static_assert(offsetof(chart_state_record, manual_text) == 522, "");
static_assert(offsetof(chart_state_record, font_1) == 778, "");
static_assert(offsetof(chart_state_record, font_2) == 878, "");
static_assert(offsetof(chart_state_record, first_layer) == 980, "");
static_assert(offsetof(chart_state_record, manual_z) == 1020, "");

static chart_run g_run;

const char kDefaultFont[] = "blockfont (中文岚拓)";

/* item | record, member | range | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_1), chart_state_record, mold_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_2), chart_state_record, mr_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_4), chart_state_record, mr_layers, 0),
    MY_TEXT_FIELD(I(STR_17), chart_state_record, manual_text, 0),
    MY_TEXT_FIELD(NULL, chart_state_record, font_1, 0),
    MY_TEXT_FIELD(NULL, chart_state_record, font_2, 0),
    MY_INT_FIELD(I(INT_1), chart_state_record, first_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_2), chart_state_record, last_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_4), chart_state_record, sheet_layer, -1000000, 1000000, 254, 0),
    MY_INT_FIELD(I(RADIO_9), chart_state_record, name_by_series, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), chart_state_record, check_names, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), chart_state_record, use_wcs, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_18), chart_state_record, quick_box, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_0), chart_state_record, show_elecs, 1, 0),
    MY_INT_FIELD(NULL, chart_state_record, unused, -1000000, 1000000, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), chart_state_record, manual_notes, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_22), chart_state_record, manual_z, 0, 0),
};

MY_dlg_record g_record;

int show_text(const char *key) { return MY_show_catalogue_text(key, CHART_CATALOGUE); }

void state_path(char path[FRAME_PATH_BUFSIZE], int per_release) {
  MY_dialog_state_path("burn_chart", per_release, path);
}

void write_record(int per_release) {
  char path[FRAME_PATH_BUFSIZE], fail[FRAME_TEXT_BUFSIZE] = "";
  state_path(path, per_release);
  read_lang_text("draw_dlg_09:", fail, CHART_CATALOGUE);
  MY_dlg_record_write_file(path, &g_record, fail);
}

void default_state(MY_dialog *) {
  chart_state_record *s = &g_run.state;
  std::memset(s, 0, sizeof *s);
  MY_ask_display_part_short_name(s->mr_no);
  MY_copy_text(s->mr_layers, sizeof s->mr_layers, "240");
  const bool tenfold = g_run.edition->tenfold_defaults;
  MY_copy_text(s->manual_text, sizeof s->manual_text, tenfold ? "Z=" : "Z=0");
  MY_copy_text(s->font_1, sizeof s->font_1, kDefaultFont);
  MY_copy_text(s->font_2, sizeof s->font_2, kDefaultFont);
  s->first_layer = s->last_layer = 1;
  s->sheet_layer = 254;
  s->check_names = s->quick_box = s->show_elecs = s->unused = 1;
  s->manual_z = tenfold ? 1 : 0;
}

/* The name of the first category but "ALL" that holds the layer; empty
   when none does. */
void layer_category_name(int layer, char *out, size_t size) {
  out[0] = '\0';
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG || layer < 1 || layer > 256) return;
  for (tag_t c = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, NULL_TAG); c != NULL_TAG;
       c = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, c)) {
    UF_LAYER_category_info_t info;
    if (UF_LAYER_ask_category_info(c, &info) != 0 || std::strcmp(info.name, "ALL") == 0) continue;
    if (info.layer_mask[layer - 1]) {
      MY_copy_text(out, size, info.name);
      return;
    }
  }
}

/* The part-number fill type of the chart settings: 1 and the type; 0 when
   the key is missing (the reader's message) or its value is no number
   (empty, nan, inf, a word: said once a run, naming its default, 0, the
   text kept), and the part-number text then stays as it is: the run goes
   on, the number is the user's to type. Types the list does not name (-1,
   6, 1e308) are "any other" and give an empty text, as 5 does. */
int part_no_fill_type(int *type) {
  static const char kKey[] = "dlg_part_no_filling_in_type:";
  char word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(kKey, word, CHART_MORE_SETTINGS)) return 0;
  double value = 0;
  if (!MY_text_to_real_in(word, -DBL_MAX, DBL_MAX, &value)) {
    if (!g_run.part_no_type_said) MY_show_config_range_message(CHART_MORE_SETTINGS, kKey, word, 0, 5, 0);
    g_run.part_no_type_said = 1;
    return 0;
  }
  // the whole part as a real: 1e308 is "any other", never an int
  const double whole = std::trunc(value);
  *type = whole >= 0 && whole <= 5 ? static_cast<int>(whole) : 5;
  return 1;
}

/* The part number by "dlg_part_no_filling_in_type:" (4: the first insert
   layer's category); 0 when the key cannot be read. */
int part_no_by_rule(const char *stored, const int layers[SHEET_LAYER_LIST_MAX], char *out, size_t size) {
  int type = 0;
  if (!part_no_fill_type(&type)) return 0;
  char category[FRAME_TEXT_BUFSIZE] = "", name[FRAME_PATH_BUFSIZE] = "";
  if (type == 4) layer_category_name(layers[0], category, sizeof category);
  MY_ask_display_part_short_name(name);
  sheet_fill_part_no(type, stored, name, category, out, size);
  return 1;
}

void set_manual_sensitivity(int dialog_id) {
  const int on = MY_dlg_ask_int(g_run.edition->source, dialog_id, I(TOGGLE_14));
  MY_dlg_set_sensitive(g_run.edition->source, dialog_id, I(STR_17), on);
  MY_dlg_set_sensitive(g_run.edition->source, dialog_id, I(TOGGLE_22), on);
}

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const char *src = g_run.edition->source;
  chart_state_record *s = &g_run.state;
  char text[FRAME_TEXT_BUFSIZE];
  if (sheet_fill_dlg_mold_no(CHART_MORE_SETTINGS, s->mold_no, text, sizeof text))
    MY_copy_text(s->mold_no, sizeof s->mold_no, text);
  int layers[SHEET_LAYER_LIST_MAX] = {0};
  if (divide_mr_layer_data_char(s->mr_layers, layers) && part_no_by_rule(s->mr_no, layers, text, sizeof text))
    MY_copy_text(s->mr_no, sizeof s->mr_no, text);
  MY_dlg_set_text(src, dialog_id, I(STR_1), s->mold_no);
  MY_dlg_set_text(src, dialog_id, I(STR_2), s->mr_no);
  MY_dlg_set_int(src, dialog_id, I(RADIO_10), 0);
  sheet_set_font_option_menu(dialog_id, I(OPTION_8), I(OPTION_9), s->font_1, s->font_2);
  check_sheet_fill_from_part_attrs(src, dialog_id, NULL, I(STR_1), I(STR_2));
  set_manual_sensitivity(dialog_id);
  UF_UI_set_prompt("EDM放电图: 选定铜公层与模仁层后按确定");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  sheet_forget_font_list();
  return UF_UI_CB_CONTINUE_DIALOG;
}

int toggle_14_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_manual_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int str_4_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const char *src = g_run.edition->source;
  char layers_text[256];
  MY_dlg_ask_text(src, dialog_id, I(STR_4), layers_text, sizeof layers_text);
  int layers[SHEET_LAYER_LIST_MAX] = {0};
  int type = 0;
  if (!divide_mr_layer_data_char(layers_text, layers) || !part_no_fill_type(&type)) return UF_UI_CB_CONTINUE_DIALOG;
  char name[FRAME_TEXT_BUFSIZE] = "";
  if (type == 4) layer_category_name(layers[0], name, sizeof name);
  MY_dlg_set_text(src, dialog_id, I(STR_2), name);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int cancel_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  write_record(0);
  return UF_UI_CB_EXIT_DIALOG;
}

int back_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* The WCS must turn like the absolute axes (compared exactly). */
int check_wc(void) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("check_wc_01:", a, CHART_CATALOGUE) || !read_lang_text("check_wc_02:", b, CHART_CATALOGUE))
    return 0;
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], m[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return 0;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i)
    if (m[i] != identity[i]) {
      std::string text = std::string(a) + "\n" + b;
      uc1601(text.c_str(), 1);
      return 0;
    }
  return 1;
}

/* The insert layers hold a shown solid (each gets line width code 2). */
int chart_check_mr_have_soli(const int layers[SHEET_LAYER_LIST_MAX]) {
  int found = 0, visible = 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG) {
      int type = 0, subtype = 0;
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_solid_type ||
          subtype != UF_solid_body_subtype)
        continue;
      ++found;
      MY_set_line_width(object, 2);
      UF_OBJ_disp_props_t p{};
      if (UF_OBJ_ask_display_properties(object, &p) == 0 && p.blank_status != UF_OBJ_BLANKED) visible = 1;
    }
  }
  if (visible) return 1;
  show_text(found ? "check_mr_have_soli_02:" : "check_mr_have_soli_01:");
  return 0;
}

int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const char *src = g_run.edition->source;
  chart_state_record *s = &g_run.state;
  int layers[SHEET_LAYER_LIST_MAX] = {0};
  if (!divide_mr_layer_data_char(s->mr_layers, layers)) return UF_UI_CB_CONTINUE_DIALOG;
  int count = 0;
  while (count < SHEET_LAYER_LIST_MAX && layers[count] != 0) ++count;
  if (count == 0) {
    show_text("draw_dlg_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const int append = MY_dlg_ask_int(src, dialog_id, I(TOGGLE_3));
  const int start = MY_dlg_ask_int(src, dialog_id, I(INT_6));
  if (g_run.edition->slots == 15 && s->first_layer > s->last_layer)
    uc1601("“铜公层--从” 不能大于 “铜公层--到”, 输入错误!", 1);
  const int refusal = chart_dialog_refusal(layers, count, s->first_layer, s->last_layer, append, start,
                                           s->sheet_layer, g_run.edition->slots);
  if (refusal != 0) {
    char key[16];
    std::snprintf(key, sizeof key, "draw_dlg_%02d:", refusal);
    show_text(key);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  g_run.distance_method = MY_dlg_ask_int(src, dialog_id, I(RADIO_10)) != 0;
  g_run.font_1 = sheet_font_number_of_item(MY_dlg_ask_int(src, dialog_id, I(OPTION_8)));
  g_run.font_2 = sheet_font_number_of_item(MY_dlg_ask_int(src, dialog_id, I(OPTION_9)));
  const int f1 = MY_dlg_ask_int(src, dialog_id, I(OPTION_8)), f2 = MY_dlg_ask_int(src, dialog_id, I(OPTION_9));
  if (f1 > 0) MY_copy_text(s->font_1, sizeof s->font_1, sheet_font_name_of_item(f1));
  if (f2 > 0) MY_copy_text(s->font_2, sizeof s->font_2, sheet_font_name_of_item(f2));
  write_record(1);
  if (!chart_check_mr_have_soli(layers) || !check_layer_elec_edm_dir_face_touch(s->first_layer, s->last_layer) ||
      (s->use_wcs && !check_wc()) || (s->check_names && !check_elec_nam(s->first_layer, s->last_layer)))
    return UF_UI_CB_CONTINUE_DIALOG;
  // The standard views are made with the shown solids blanked and marked,
  // so that a broken run's clean-up shows them again.
  tag_t *solids = NULL;
  int shown = 0;
  MY_select_screen_view_soli(&solids, &shown);
  for (int i = 0; i < shown; ++i) {
    set_obj_string_att(solids[i], "QUICK_BOX_DRAW_MR_ATTR", "");
    UF_CALL(UF_OBJ_set_blank_status(solids[i], UF_OBJ_BLANKED));
  }
  MY_open_layout_L1();
  const int views_made = MY_create_std_view_family();
  for (int i = 0; i < shown; ++i) {
    delete_obj_string_att(solids[i], "QUICK_BOX_DRAW_MR_ATTR");
    UF_CALL(UF_OBJ_set_blank_status(solids[i], UF_OBJ_NOT_BLANKED));
  }
  if (solids) UF_free(solids);
  // Without the views nothing could be drawn: the dialog stays open.
  if (!views_made) return UF_UI_CB_CONTINUE_DIALOG;
  UF_CALL(UF_LAYER_set_status(s->sheet_layer, UF_LAYER_WORK_LAYER));
  g_run.append = append;
  g_run.start_slot = append ? start : 1;
  g_run.first_layer = s->first_layer;
  g_run.last_layer = s->last_layer;
  g_run.show_elecs = s->show_elecs;
  check_sheet_run_text(g_run.mold_no, s->mold_no);
  check_sheet_run_text(g_run.mr_no, s->mr_no);
  std::memcpy(g_run.mr_layers, layers, sizeof layers);
  g_run.handed_over = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
const MY_dialog_item kItemSteps[] = {
    {I(TOGGLE_14), UF_STYLER_VALUE_CHANGED_CB, toggle_14_step},
    {I(STR_4), UF_STYLER_ACTIVATE_CB, str_4_step},
};

/* ---- the driver ------------------------------------------------------- */

/* The barcodes of the shop system for the part, when the settings ask for
   them; 0 when the user chose to stop. */
int fetch_barcodes(void) {
  double wanted = 0;
  if (!sheet_read_setting("require_kx_auto_sys_part_barcode:", &wanted, SHEET_CONFIG_EDM_SHEET_AUTO)) return 0;
  if (wanted == 0) return 1;
  char user[FRAME_TEXT_BUFSIZE] = "admin";
  // the flag goes to the request as a whole number, read as the EDM sheet
  // reads it: a value no int holds (1e308) is said, with the 0 sent instead
  int create = 0;
  if (!MY_read_config_int_in("require_get_part_barcode_create_part:", &create, SHEET_CONFIG_EDM_SHEET_AUTO, -1000000,
                             1000000, 0) ||
      !read_config_value_char("kx_auto_sys_user_code:", user, FRAME_CONF_DIR "\\other_def\\auto_sys.def"))
    return 0;
  if (!user[0]) MY_copy_text(user, sizeof user, "-");
  const char *question = nullptr;
  char error[ERP_ERROR_BUFSIZE] = "", text[ERP_ERROR_BUFSIZE + 64];
  sheet_context *ctx = g_run.ctx;
  if (!g_run.mold_no[0]) {
    question = "模具编号为空的,将不能取出零件的条码, 是否退出检查?";
  } else if (!g_run.mr_no[0]) {
    question = "零件编号为空的,将不能取出零件的条码, 是否退出检查?";
  } else if (!query_erp_part_barcode(g_run.mold_no, g_run.mr_no, create, user, ctx->barcodes,
                                     &ctx->barcode_count, error)) {
    std::snprintf(text, sizeof text, "%s 是否退出检查?", error);
    question = text;
    ctx->barcode_count = 0;
  }
  return question && MY_ask_yes_back_no(question) == 1 ? 0 : 1;
}

/* The sheet datum: exactly one insert solid with PART_EDM_SHEET_ORI_POINT_*
   moves the WCS there (turned like the WCS) and measures from it. */
int use_sheet_datum_origin(void) {
  std::vector<tag_t> solids;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && g_run.mr_layers[i] != 0; ++i) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(g_run.mr_layers[i], &object) == 0 && object != NULL_TAG && solids.size() < 2000) {
      int type = 0, subtype = 0;
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_solid_type &&
          subtype == UF_solid_body_subtype)
        solids.push_back(object);
    }
  }
  int found = 0;
  double at[3] = {0, 0, 0};
  for (tag_t solid : solids) {
    double p[3];
    if (!read_obj_real_att(solid, "PART_EDM_SHEET_ORI_POINT_X", &p[0]) ||
        !read_obj_real_att(solid, "PART_EDM_SHEET_ORI_POINT_Y", &p[1]) ||
        !read_obj_real_att(solid, "PART_EDM_SHEET_ORI_POINT_Z", &p[2]))
      continue;
    MY_disp_temp_point(p);
    std::memcpy(at, p, sizeof at);
    ++found;
  }
  if (found > 1) {
    char line[256];
    std::snprintf(line, sizeof line, "当前选择模仁的EDM放电图纸的原点数目为 %d 个, 只能为1个，原点将不启用!", found);
    MY_write_listing_window(line);
    return 1;
  }
  if (found == 0) return 1;
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(g_run.wcs.matrix, &matrix)) != 0) return 1;
  // The WCS as it was, to give back at the end of the run.
  if (g_run.saved_wcs == NULL_TAG && UF_CALL(UF_CSYS_create_temp_csys(g_run.wcs.origin, matrix, &g_run.saved_wcs)) != 0)
    g_run.saved_wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_temp_csys(at, matrix, &csys)) != 0 || UF_CALL(UF_CSYS_set_wcs(csys)) != 0) return 1;
  tag_t wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !get_wcs_math_csys_dat(wcs, &g_run.wcs)) return 0;
  g_run.state.use_wcs = 1;
  return 1;
}

/* The insert box (exact box of the shown insert solids, at most 1000, more
   refused) and the solids for the quick box. */
int chart_mr_layer_min_ma(double lo[3], double hi[3]) {
  sheet_context *ctx = g_run.ctx;
  ctx->mr_solid_count = 0;
  bool first = true;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && g_run.mr_layers[i] != 0; ++i) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(g_run.mr_layers[i], &object) == 0 && object != NULL_TAG) {
      int type = 0, subtype = 0;
      UF_OBJ_disp_props_t p{};
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_solid_type ||
          subtype != UF_solid_body_subtype || UF_OBJ_ask_display_properties(object, &p) != 0 ||
          p.blank_status == UF_OBJ_BLANKED)
        continue;
      if (ctx->mr_solid_count >= CHART_INSERT_SOLID_MAX || ctx->mr_solid_count >= SHEET_MR_SOLID_MAX) {
        char text[128];
        std::snprintf(text, sizeof text, "模仁层中的实体超过了 %d 个, 不能出图!", CHART_INSERT_SOLID_MAX);
        uc1601(text, 1);
        return 0;
      }
      double a[3], b[3];
      if (!MY_solid_box_edge(object, a, b)) return 0;
      ctx->mr_solids[ctx->mr_solid_count++] = object;
      for (int k = 0; k < 3; ++k) {
        lo[k] = first ? a[k] : std::min(lo[k], a[k]);
        hi[k] = first ? b[k] : std::max(hi[k], b[k]);
      }
      first = false;
    }
  }
  if (first) {
    show_text("check_mr_have_soli_01:");
    return 0;
  }
  return 1;
}

/* The mirror copies of one layer: listed, then the question. */
int ask_mirror_copies(elec_list_node *list) {
  if (check_layer_mirror_elec(list)) return 1;
  return MY_ask_yes_back_no("分析到同层中有镜像电极, 是否退出检查?") == 1 ? 0 : 1;
}

/* A search the host fails (reported, so the run does not end done) counts
   the name as taken: a name that may be in use is never given twice. */
bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_CALL(UF_OBJ_cycle_by_name(name, &object)) != 0 || object != NULL_TAG;
}

/* The first free series letter: none of the composer's series marks
   MY_ELEC_SHEET<letter>1 and no chart sheet ELEC_SHEET_<letter>01. */
int first_free_letter(char *letter) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    char mark[32], sheet[32];
    chart_series_mark_name(c, mark, sizeof mark);
    chart_sheet_name(c, 1, sheet, sizeof sheet);
    if (name_taken(mark) || name_taken(sheet)) continue;
    *letter = c;
    return 1;
  }
  show_text("import_vie_04:");
  return 0;
}

/* The next series name after *counter that nothing carries. */
int next_series_name(char letter, int *counter, char *out, size_t size) {
  for (++*counter; *counter <= CHART_SHEET_COUNTER_MAX; ++*counter)
    if (chart_sheet_name(letter, *counter, out, size) && !name_taken(out)) return 1;
  return 0;
}

/* The electrode's name, made free with "_1", "_2", ... */
int elec_sheet_name(tag_t elec, char *out, size_t size) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(elec, name) <= 0 || !name[0]) {
    show_text("import_vie_06:");
    return 0;
  }
  for (int k = 0;; ++k) {
    if (!chart_elec_sheet_name(name, k, out, size)) return 0;
    if (!sheet_drawing_name_taken(out)) return 1;
  }
}

/* What a sheet being filled holds. */
struct open_sheet {
  tag_t drawing = NULL_TAG;
  elec_list_node *slots[CHART_SLOT_MAX + 1] = {};
  int continued = 0;   // the current drawing of append mode
};

/* The electrodes on the sheet in slot order, null ended. */
void sheet_electrodes(const open_sheet &sheet, elec_list_node *out[CHART_SLOT_MAX + 1]) {
  int n = 0;
  for (int s = 1; s <= CHART_SLOT_MAX; ++s)
    if (sheet.slots[s]) out[n++] = sheet.slots[s];
  out[n] = nullptr;
}

/* The insert views of a sheet, on which the layout pass leaves the notes
   set inside them (the base mark). */
void keep_note_views(tag_t top, tag_t side) {
  tag_t *grown = static_cast<tag_t *>(std::realloc(g_run.note_views, (g_run.note_view_count + 2) * sizeof(tag_t)));
  if (!grown) return;
  g_run.note_views = grown;
  if (top != NULL_TAG) g_run.note_views[g_run.note_view_count++] = top;
  if (side != NULL_TAG) g_run.note_views[g_run.note_view_count++] = side;
}

/* The insert views of a full sheet, their ordinates, the base mark and the
   manual note. */
int finish_sheet_insert_views(open_sheet &sheet) {
  const chart_edition *ed = g_run.edition;
  elec_list_node *elecs[CHART_SLOT_MAX + 1];
  sheet_electrodes(sheet, elecs);
  tag_t top = NULL_TAG, side = NULL_TAG;
  double vmin[3], vmax[3];
  if (!chart_import_mr_view(sheet.drawing, &top, &side, elecs, vmin, vmax, ed->insert_layout)) return 0;
  keep_note_views(top, side);
  sheet_create_mr_base_word_note(top, vmin, vmax);
  const int use_wcs = g_run.state.use_wcs;
  // The ordinates end on the insert's own edges: the inserts are shown for
  // them, the quick box again afterwards.
  sheet_show_mr_hide_quick_box();
  struct quick_box_back {
    ~quick_box_back() { sheet_show_quick_box_hide_mr(); }
  } back;
  if (ed->right_ordinates) {
    if (!MY_create_ord_dim5(top, g_run.mr_layers[0], vmin, vmax, g_run.top_edges, g_run.mr_min, g_run.mr_max,
                            use_wcs) ||
        !MY_create_ord_dim5_right(side, g_run.mr_layers[0], vmin, vmax, g_run.right_edges, g_run.mr_min,
                                  g_run.mr_max, use_wcs))
      return 0;
  } else if (!MY_create_ord_dim(top, g_run.mr_layers[0], vmin, vmax, g_run.top_edges, g_run.mr_min, g_run.mr_max,
                                use_wcs)) {
    return 0;
  }
  if (g_run.state.manual_notes) manual_not(top);
  return 1;
}

int finish_solo_sheet(open_sheet &sheet, elec_list_node *last) {
  if (!finish_sheet_insert_views(sheet)) return 0;
  chart_elec_body_view_and_di(last->elec_tag, last);
  // Gaps it could not read (a failed call) leave the sheet unfinished.
  const int failures_before = MY_reported_call_failures();
  return sheet_check_note_edm_space_and_number(last->elec_tag) || MY_reported_call_failures() == failures_before;
}

/* The settings the sheets' notes are placed, sized and switched by, read
   before the shop system is asked for the part's barcodes: a refused one
   stops the run with nothing requested or written. */
int read_note_settings(void) {
  return chart_read_slot_settings() && chart_read_sphere_settings() &&
         (!g_run.edition->one_layer || sheet_check_note_settings_read());
}

/* The steps before the sheets, shared by both drivers: note settings,
   barcodes, datum, electrodes, sphere note, mirror copies. 0 when the run
   stops. */
int collect_run(elec_list_node **list) {
  *list = nullptr;
  if (!read_note_settings() || !fetch_barcodes() || !use_sheet_datum_origin()) return 0;
  char texts[6][FRAME_TEXT_BUFSIZE];
  const char *keys[6] = {"check_ele_01:", "check_ele_03:", "check_ele_04:", "check_ele_05:", "check_ele_06:",
                         "check_ele_02:"};
  for (int i = 0; i < 6; ++i)
    if (!read_lang_text(keys[i], texts[i], CHART_CATALOGUE)) return 0;
  const std::string name_format = std::string(texts[1]) + " %d " + texts[2];
  const std::string size_format = std::string(texts[3]) + " %d " + texts[4];
  sheet_elec_collection edition{};
  edition.memory_text = texts[0];
  edition.name_format = name_format.c_str();
  edition.size_format = size_format.c_str();
  edition.incomplete_text = "电极信息不全, 请查看窗口信息!";
  edition.distance_method = g_run.distance_method;
  if (!sheet_check_ele(&edition, g_run.first_layer, g_run.last_layer, list)) return 0;
  if (!chart_check_elec_fz_sphere_dia(*list, g_run.sphere_text)) return 0;
  return ask_mirror_copies(*list);
}

/* The insert's box, edges, base point and quick box. */
int prepare_inserts(void) {
  if (!chart_mr_layer_min_ma(g_run.mr_min, g_run.mr_max)) return 0;
  if (!analy_mr_top(g_run.mr_layers, g_run.mr_min, g_run.mr_max, &g_run.top_edges) ||
      !analy_mr_right(g_run.mr_layers, g_run.mr_min, g_run.mr_max, &g_run.right_edges))
    return 0;
  sheet_context *ctx = g_run.ctx;
  sheet_get_mr_base_point(ctx, ctx->mr_solids, ctx->mr_solid_count);
  if (ctx->quick_box_wanted && !sheet_place_quick_box(g_run.mr_layers[0], g_run.mr_min, g_run.mr_max)) return 0;
  return 1;
}

/* Append mode: the current drawing continues its series. 0 after the
   message. */
int continue_current(char *letter, int *counter, open_sheet &sheet) {
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_DRAFTING) {
    show_text("import_vie_01:");
    return 0;
  }
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) {
    show_text("import_vie_02:");
    return 0;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(UF_OBJ_ask_name(drawing, name));
  if (!chart_parse_sheet_name(name, letter, counter)) {
    show_text("import_vie_03:");
    return 0;
  }
  // The sheet is drawn on while it is shown.
  UF_CALL(UF_DRAW_open_drawing(drawing));
  sheet.drawing = drawing;
  sheet.continued = 1;
  g_run.continued = drawing;
  return 1;
}

int import_vie(void) {
  const chart_edition *ed = g_run.edition;
  for (int i = 1; i <= 7; ++i) {
    char key[20], text[FRAME_TEXT_BUFSIZE];
    std::snprintf(key, sizeof key, "import_vie_%02d:", i);
    if (!read_lang_text(key, text, CHART_CATALOGUE)) return 0;
  }
  elec_list_node *list = nullptr;
  int result = 0;
  char letter = 'A';
  int counter = 0;
  open_sheet sheet;
  const int open_at = ed->slots + 1;   // the slot counter that opens a new sheet
  int slot = open_at, k = 1, append = g_run.append, finished = 0, filled = 0;
  elec_list_node *last = nullptr;
  if (!collect_run(&list)) goto done;
  if (ed->one_layer)
    number_sheet_pages(list, 5);
  else if (ed->first_sheet_only)
    chart_number_fifteen(list);
  else
    sheet_number_list_pages(list, ed->slots);
  if (append) {
    if (!continue_current(&letter, &counter, sheet)) goto done;
    slot = g_run.start_slot;
    if (slot >= open_at) append = 0, sheet.continued = 0;
  } else if (!first_free_letter(&letter)) {
    goto done;
  }
  if (!prepare_inserts()) goto done;
  for (elec_list_node *e = list; e; e = e->next) {
    if (slot >= open_at) {
      char name[UF_OBJ_NAME_BUFSIZE + 16];
      const int by_series = !ed->one_layer || g_run.state.name_by_series == 1;
      if (by_series ? !next_series_name(letter, &counter, name, sizeof name)
                    : !elec_sheet_name(e->elec_tag, name, sizeof name))
        goto done;
      if (!chart_import_dra(name, g_run.mold_no, g_run.mr_no, &sheet.drawing, e->sheet_count, e->sheet_no)) goto done;
      std::memset(sheet.slots, 0, sizeof sheet.slots);
      sheet.continued = 0;
      slot = ed->first_sheet_only && !filled ? 6 : 1;
      k = 1;
    }
    if (!MY_elec_view(e->elec_tag, sheet.drawing, slot, ed->slots, g_run.state.use_wcs, *e)) goto done;
    if (slot <= CHART_SLOT_MAX) sheet.slots[slot] = e;
    last = e;
    finished = 0;
    bool full;
    if (ed->one_layer)
      full = k >= e->layer_info[1] || e->layer_info[2] == e->layer_info[1] || slot == 5;
    else
      full = slot == ed->slots;
    if (full) {
      if (append) {
        append = 0;
      } else if (!ed->first_sheet_only || !filled) {
        if (ed->one_layer ? !finish_solo_sheet(sheet, e) : !finish_sheet_insert_views(sheet)) goto done;
        finished = 1;
      }
      if (ed->first_sheet_only) filled = 1;
      std::memset(sheet.slots, 0, sizeof sheet.slots);
      slot = open_at;
      continue;
    }
    ++slot;
    ++k;
  }
  if (sheet.drawing == NULL_TAG) {
    show_text("import_vie_07:");
    goto done;
  }
  // The last sheet, opened by this run and left short, gets its insert views.
  if (!ed->one_layer && !finished && !append && !sheet.continued && last && slot < open_at &&
      (!ed->first_sheet_only || !filled) && !finish_sheet_insert_views(sheet))
    goto done;
  result = 1;
done:
  // The sheets this run added to a continued series count in its page
  // notes, and the series' earlier sheets count them.
  if (g_run.append && !ed->one_layer && sheet.drawing != NULL_TAG) chart_number_series_pages(letter);
  sheet_free_elec_list(&list);
  return result;
}

/* ---- the entry -------------------------------------------------------- */

/* Preferences of the run (ufusr's working values). */
void set_run_preferences(int blockfont) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  MY_drf_apply_prefs(&MY_drf_chart_run, mpi, mpr);
  if (blockfont) MY_drf_apply_prefs(&MY_drf_chart_blockfont, mpi, mpr);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

/* After the run: the decimals, the arrow setting and the blockfont fonts
   keep the chart's values, everything else as it was. */
void keep_chart_preferences(int blockfont) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  MY_drf_apply_prefs(&MY_drf_chart_kept, mpi, mpr);
  if (blockfont) MY_drf_apply_prefs(&MY_drf_chart_blockfont, mpi, mpr);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

/* The attribute readers take a look-up the host refused for "no such
   attribute" without a word (an electrode's free note, its mirror mark):
   the slots lack what it held, so the run says so and does not end done. */
void report_refused_attribute_reads(void) {
  const int refused = MY_attribute_call_failures() - g_run.attribute_failures_at_start;
  if (refused <= 0) return;
  char text[160];
  std::snprintf(text, sizeof text, "\n有 %d 次电极属性读取失败, 图纸中可能缺少相应的注释!", refused);
  MY_report_failure(text);
}

/* The end of a run that drew: done only when no call failed and no
   attribute read was refused since the command began. A chart that met a
   failure lacks what the failed call would have drawn (a slot, a note, a
   dimension) and would be sent to the shop as if whole: the part goes back
   to the mark taken at the start, and the end says so. */
void end_chart_run(const char *done_text, bool finished, UF_UNDO_mark_id_t mark) {
  report_refused_attribute_reads();
  sheet_hide_run_points();
  sheet_end_run(done_text, finished, mark, g_run.failures_at_start);
}

void run_command(void) {
  const chart_edition *ed = g_run.edition;
  char texts[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], CHART_CATALOGUE)) return;
  }
  char font[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char("edm_sheet_font_blockfont:", font, SHEET_CONFIG_EDM_SHEET)) return;
  g_run.blockfont = ed->tenfold_session ? 0 : std::atoi(font) != 0;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(texts[0], 1);
    return;
  }
  clean_quick_box_leftovers();
  MY_set_grid_off();
  tag_t wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !get_wcs_math_csys_dat(wcs, &g_run.wcs) || !restrict_nx_versio())
    return;
  if (!check_sheet_in_modelling_or_drafting()) {
    uc1601(texts[1], 1);
    return;
  }
  sheet_context_scope scope;
  sheet_context *ctx = &scope.ctx;
  g_run.ctx = ctx;
  MY_copy_text(ctx->settings.edm_sheet, sizeof ctx->settings.edm_sheet, CHART_MORE_SETTINGS);
  MY_copy_text(ctx->settings.catalogue, sizeof ctx->settings.catalogue, CHART_CATALOGUE);
  // The session is given back whole at the end: preferences, view-update
  // suppression, layers and layout (check_sheet_session).
  check_sheet_session session;
  check_sheet_begin(&session);
  // a run with a failure, or a dialog left without one, goes back to this
  // mark: without it the run does not start
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    check_sheet_end(&session);
    return;
  }
  const std::vector<tag_t> drawings_before = sheet_part_drawings();
  if (!ed->tenfold_session) set_run_preferences(g_run.blockfont);
  if (ed->spark_defaults && !read_config_edm_descr(&g_run.spark)) {
    check_sheet_end(&session);
    return;
  }
  ctx->spark_defaults = g_run.spark;
  check_sheet_keep_layout(&session);
  char path[FRAME_PATH_BUFSIZE];
  state_path(path, 1);
  MY_dialog dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.source = ed->source;
  dialog.dialog_file = BURN_CHART_DIALOG;
  dialog.record = &g_record;
  dialog.state_file = path;
  dialog.defaults = default_state;
  dialog.open = open_step;
  dialog.ok = ok_step;
  dialog.back = back_step;
  dialog.cancel = cancel_step;
  dialog.close = close_step;
  dialog.items = kItemSteps;
  dialog.item_count = static_cast<int>(sizeof kItemSteps / sizeof kItemSteps[0]);
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  bool finished = false, ran = false;
  if (MY_dialog_run(&dialog) == 0 && dialog.response == UF_UI_DIALOG_OK && g_run.handed_over) {
    ran = true;
    // The hidden-line view style only for a run that draws: a dialog left
    // with Cancel or Back leaves the part as it was.
    call_occluded_edge_setup();
    ctx->quick_box_wanted = g_run.state.quick_box;
    std::memcpy(ctx->mr_layers, g_run.mr_layers, sizeof ctx->mr_layers);
    const int done = import_vie();
    // A run that stopped before its first sheet leaves nothing of its
    // preparations (view style, standard views, quick box, points).
    if (!done && g_run.sheets_made == 0 && !g_run.append) {
      sheet_delete_quick_box(ctx);
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    }
    check_sheet_show_result(&session);
    sheet_delete_quick_box(ctx);
    sheet_update_listed_views(ctx);
    // The sheets are laid out as they show for good: the real inserts in
    // their views and every page note written. The end box only after a
    // run that went through, its sheets laid out.
    const int laid_out = sheet_lay_out_run_sheets(drawings_before, g_run.continued, g_run.note_views,
                                                  g_run.note_view_count);
    finished = done && laid_out >= 0;
  } else {
    // A dialog left without a run takes back what its refused OKs did (the
    // insert solids' widths, a half-made view family).
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  }
  sheet_delete_quick_box(ctx);
  check_sheet_end(&session);
  if (!ed->tenfold_session) keep_chart_preferences(g_run.blockfont);
  // The WCS moved to the sheet datum goes back.
  if (g_run.saved_wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(g_run.saved_wcs));
  // The end last, once the session is given back: a failure there (layers,
  // preferences) keeps the run from ending done.
  if (ran) end_chart_run(texts[2], finished, mark);
}

}  // namespace

const char *chart_source(void) { return g_run.edition ? g_run.edition->source : "burn_chart_solo"; }

chart_run *chart_run_state(void) { return &g_run; }

void chart_command(const chart_edition *edition) {
  std::memset(&g_run, 0, sizeof g_run);
  g_run.edition = edition;
  g_run.manual.asking = 1;
  g_run.failures_at_start = MY_reported_call_failures();
  g_run.attribute_failures_at_start = MY_attribute_call_failures();
  g_record = {edition->source, kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), &g_run.state,
              sizeof g_run.state, 0};
  run_command();
  std::free(g_run.note_views);
  g_run.note_views = nullptr;
  g_run.note_view_count = 0;
  g_run.ctx = nullptr;
}
