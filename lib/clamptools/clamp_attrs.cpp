/* The clamp attribute set: markers, the part's clamp counter and the
   removal of an electrode's clamp data. */
#define UF_CALL_SOURCE "clamptools"

#include "clamptools.h"

#include "geomlib.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_clear.h"
#include "uf_disp.h"
#include "uf_part.h"

// The marker is the attribute's presence: value is read but its text is never looked at. A null
// body, or any read result other than 1, counts as unmarked.
static int has_string_marker(tag_t body, const char *title) {
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  return body != NULL_TAG && read_obj_string_att(body, title, value) == 1;
}

int clamp_is_clamp_solid(tag_t body) { return has_string_marker(body, CLAMP_ATTR_IS_CLAMP); }

int clamp_is_bottom_block(tag_t body) { return has_string_marker(body, CLAMP_ATTR_IS_BOTTOM_BLOCK); }

// Unlike the two single queries above, this tells a failed lookup (0) from a body without markers
// (1 with both outputs 0). The outputs are set only after both lookups succeed, so a failure never
// leaves half an answer.
int clamp_ask_markers(tag_t body, int *is_clamp, int *is_block) {
  int clamp_type = 0, block_type = 0;
  *is_clamp = *is_block = 0;
  if (UF_CALL(UF_ATTR_find_attribute(body, UF_ATTR_string, CLAMP_ATTR_IS_CLAMP, &clamp_type)) != 0 ||
      UF_CALL(UF_ATTR_find_attribute(body, UF_ATTR_string, CLAMP_ATTR_IS_BOTTOM_BLOCK, &block_type)) != 0)
    return 0;
  *is_clamp = clamp_type != 0;
  *is_block = block_type != 0;
  return 1;
}

// Returns -1 when there is no displayed part or the read fails, and 0 when the part holds no
// positive counter. clamp_take_next_id stops on the first and starts at id 1 on the second.
int get_part_max_de_i(void) {
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    MY_show_catalogue_text("get_part_max_de_i_01:", CLAMP_MOUNT_CATALOGUE);
    return -1;
  }
  /* A counter that cannot be read is no counter of 0: ids would repeat. */
  UF_ATTR_value_t value;
  value.type = 0;
  value.value.integer = 0;
  if (UF_CALL(UF_ATTR_read_value(part, CLAMP_ATTR_MAX_ID, UF_ATTR_integer, &value)) != 0) return -1;
  return value.type == UF_ATTR_integer && value.value.integer > 0 ? value.value.integer : 0;
}

int set_part_max_de_i(int id) {
  if (id <= 0) {
    MY_show_catalogue_text("set_part_max_de_i_01:", CLAMP_MOUNT_CATALOGUE);
    return 0;
  }
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    MY_show_catalogue_text("set_part_max_de_i_02:", CLAMP_MOUNT_CATALOGUE);
    return 0;
  }
  return MY_set_obj_int_attr(part, CLAMP_ATTR_MAX_ID, id);
}

// The raised counter is stored before the id is handed out, so an id that could not be recorded is
// never used. With a counter of 7, 8 is stored and returned; 0 means no id.
int clamp_take_next_id(void) {
  int last = get_part_max_de_i();
  // The bound keeps last + 1 within a 32-bit int; the highest id given is 2147483646.
  if (last < 0 || last >= 2147483646) return 0;
  return set_part_max_de_i(last + 1) ? last + 1 : 0;
}

int not_open_part_prompt(void) {
  if (UF_PART_ask_display_part() != NULL_TAG) return 1;
  MY_show_catalogue_text("not_open_part_prompt_01:", MY_FUNC_CATALOGUE);
  return 0;
}

int clamp_remove_electrode_data(tag_t electrode) {
  static const char *const kStrings[] = {CLAMP_ATTR_TYPE, CLAMP_ATTR_NAME};
  static const char *const kReals[] = {CLAMP_ATTR_Z_BLANK, CLAMP_ATTR_BLANK_LEN, CLAMP_ATTR_BLANK_WIDTH,
                                       CLAMP_ATTR_BLANK_HEIGHT};
  int ok = 1;
  // The delete call stands before "&& ok" so that it still runs after an earlier failure; the
  // other order would skip the remaining attributes.
  for (const char *title : kStrings) ok = delete_obj_string_att(electrode, title) && ok;
  for (const char *title : kReals) ok = delete_obj_real_att(electrode, title) && ok;
  return ok;
}

/* ---- The electrode's far end --------------------------------------------- */

int with_dist_method_solid_to(tag_t body, int code, double *far_end) {
  double lo[3], hi[3];
  if (!MY_solid_box_dist_method(body, lo, hi)) {
    MY_show_catalogue_text("with_dist_method_solid_to_01:", CLAMP_MOUNT_CATALOGUE);
    return 0;
  }
  // Codes of size 1, 2 and 3 select Z, Y and X, and the sign selects the side. For a box from Z -5
  // to 40, code 1 gives -5 and code -1 gives 40. Code 2 takes the upper side where 1 and 3 take
  // the lower. Unlisted codes are treated as 1.
  switch (code) {
    case -1: *far_end = hi[2]; break;
    case 2: *far_end = hi[1]; break;
    case -2: *far_end = lo[1]; break;
    case 3: *far_end = lo[0]; break;
    case -3: *far_end = hi[0]; break;
    default: *far_end = lo[2]; break;
  }
  return 1;
}

/* ---- Clearance ------------------------------------------------------------ */

int check_two_solid_interf(tag_t clearance_solid, tag_t body) {
  int result = clamp_pair_clearance(clearance_solid, body);
  if (result == 1) {
    UF_CALL(UF_DISP_set_highlight(clearance_solid, 1));
    UF_CALL(UF_DISP_set_highlight(body, 1));
  }
  return result;
}

// Returns 2 when the pair is clear, 1 when it interferes and 0 when the analysis could not be
// completed.
int clamp_pair_clearance(tag_t clearance_solid, tag_t body) {
  if (clearance_solid == NULL_TAG || body == NULL_TAG) return 0;
  tag_t dataset = NULL_TAG;
  if (UF_CALL(UF_CLEAR_ask_dataset_by_name(CLAMP_CLEARANCE_DATASET, &dataset)) != 0) return 0;
  // The dataset name is fixed, so one left by the previous check is deleted before a new one is
  // created. The new one stays in the part after the return.
  if (dataset != NULL_TAG && UF_CALL(UF_CLEAR_delete_dataset(dataset)) != 0) return 0;
  if (UF_CALL(UF_CLEAR_create_dataset(CLAMP_CLEARANCE_DATASET, &dataset)) != 0) return 0;
  tag_t pair[2] = {clearance_solid, body};
  UF_CLEAR_preferences_t prefs;
  UF_CLEAR_summary_t summary;
  if (UF_CALL(UF_CLEAR_set_obj_list(dataset, 1, UF_CLEAR_FIXED_LIST, 2, pair)) != 0 ||
      UF_CALL(UF_CLEAR_set_analysis_mode(dataset, UF_CLEAR_SOLID)) != 0 ||
      UF_CALL(UF_CLEAR_ask_preferences(dataset, &prefs)) != 0)
    return 0;
  // The preferences were read from the dataset first, so fields not set here keep their values.
  prefs.save_interf_geometry = FALSE;
  prefs.interf_geometry_layer = 253;
  prefs.interf_geometry_color_mode = 1;
  prefs.soft_interf_color = 100;
  prefs.hard_interf_color = 200;
  if (UF_CALL(UF_CLEAR_set_preferences(dataset, &prefs)) != 0 ||
      UF_CALL(UF_CLEAR_do_clearance_analysis(dataset)) != 0 || UF_CALL(UF_CLEAR_ask_results(dataset, &summary)) != 0)
    return 0;
  // Mere touching counts as interference, as does a soft one.
  return summary.n_soft_interferences == 0 && summary.n_touch_interferences == 0 &&
                 summary.n_hard_interferences == 0
             ? 2
             : 1;
}

// Stops at the first result other than 2, so a failed check (0) is never passed off as clear, and
// later solids are neither tested nor highlighted. An empty list gives 2.
int check_clamp_against_solids(const tag_t *solids, int count, tag_t body) {
  for (int i = 0; i < count; ++i) {
    int result = check_two_solid_interf(solids[i], body);
    if (result != 2) return result;
  }
  return 2;
}
