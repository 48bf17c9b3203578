/* The clamps that hold the electrodes: the clamps and bottom blocks of the
   electrode layers are listed with their boxes, each electrode must name
   exactly one clamp of its layer, and on request its EDM point moves to the
   clamp's reference point. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_ui.h"

namespace {

bool clamp_piece(int number, char *text) {
  char key[64];
  std::snprintf(key, sizeof key, "check_elec_de_clamp_and_replace_edm_p_%02d:", number);
  return read_lang_text(key, text, SHEET_CATALOGUE) == 1;
}

/* "%s %d %s(%s)%s": piece 01, the layer, the middle, the name, the end. */
bool clamp_problem(const elec_edm_record *e, int middle, int end, char *out, size_t size) {
  char first[FRAME_TEXT_BUFSIZE], mid[FRAME_TEXT_BUFSIZE], last[FRAME_TEXT_BUFSIZE];
  if (!clamp_piece(1, first) || !clamp_piece(middle, mid) || !clamp_piece(end, last)) return false;
  // A message cut at the buffer still names the layer and the problem.
  return std::snprintf(out, size, "%s %d %s(%s)%s", first, e->layer_info[0], mid, e->elec_name, last) >= 0;
}

/* The clamp's point on the side the burn direction names, the middle across. */
void clamp_edm_point(const clamp_entry *c, int dir, double p[3]) {
  for (int i = 0; i < 3; ++i) p[i] = (c->box_min[i] + c->box_max[i]) / 2;
  switch (dir) {
    case 1: p[2] = c->box_max[2]; break;
    case -1: p[2] = c->box_min[2]; break;
    case 2: p[1] = c->box_min[1]; break;
    case -2: p[1] = c->box_max[1]; break;
    case 3: p[0] = c->box_max[0]; break;
    case -3: p[0] = c->box_min[0]; break;
    default: break;
  }
}

int burn_axis(int dir) { return std::abs(dir) == 1 ? 2 : std::abs(dir) == 2 ? 1 : 0; }

/* The clamp's box in box coordinates: in a turned sheet frame the box along
   the absolute axes would put a tipped clamp's top at a corner, so the
   clamp is boxed in the frame; else its listed box. 0 when the frame box
   fails (after its message). */
int clamp_box_in_sheet(const clamp_entry *c, clamp_entry *boxed) {
  *boxed = *c;
  if (!sheet_boxes_in_frame()) return 1;
  const sheet_context *ctx = sheet_ctx();
  return ctx->edition->frame_box(&c->solid, 1, ctx->math.origin, ctx->math.matrix, boxed->box_min, boxed->box_max);
}

}  // namespace

int add_clamp_de_struct_to_lis(tag_t solid, clamp_entry **list, int layer) {
  clamp_entry *entry = static_cast<clamp_entry *>(std::calloc(1, sizeof *entry));
  if (!entry) {
    MY_show_catalogue_text("add_clamp_de_struct_to_lis_01:", SHEET_CATALOGUE);
    return 0;
  }
  // A number, name, mark or box read that fails (reported) would pair the
  // electrodes with another clamp or none, or box the clamp as another kind:
  // the entry is not listed.
  const int failures_before = MY_reported_call_failures();
  const int attr_failures_before = MY_attribute_call_failures();
  read_obj_int_att(solid, "CLAMP_DE_ID", &entry->clamp_id);
  if (!read_obj_string_att_sized(solid, "CLAMP_NAME", entry->name, sizeof entry->name)) entry->name[0] = '\0';
  entry->layer = layer;
  entry->solid = solid;
  const bool block = MY_obj_att_found(solid, UF_ATTR_string, "IS_ELEC_BOT_BLOCK") > 0;
  int ok;
  if (block) {
    ok = MY_obj_box(solid, entry->box_min, entry->box_max);
  } else {
    ok = MY_solid_box_max_faces(solid, entry->box_min, entry->box_max, 0) ||
         MY_solid_box_dist_method(solid, entry->box_min, entry->box_max);
  }
  if (MY_reported_call_failures() != failures_before ||
      MY_attribute_call_failures() != attr_failures_before) {
    std::free(entry);
    return -1;
  }
  if (!ok) {
    std::free(entry);
    return 0;
  }
  clamp_entry **at = list;
  while (*at) at = &(*at)->next;
  *at = entry;
  return 1;
}

int check_elec_de_clamp_and_replace_edm_p(elec_edm_record *head) {
  sheet_run *run = sheet_run_state();
  for (elec_edm_record *e = head; e; e = e->next) {
    int id = 0;
    const int failed_before = MY_attribute_call_failures();
    bool has_id = read_obj_int_att(e->elec_tag, "CLAMP_DE_ID", &id) == 1;
    char name[SHEET_CLAMP_NAME_BUFSIZE] = "";
    bool has_name = read_obj_string_att_sized(e->elec_tag, "CLAMP_NAME", name, sizeof name) == 1;
    // an electrode whose clamp could not be read (reported) is no electrode
    // without a clamp
    if (MY_attribute_call_failures() != failed_before) return 0;
    int matches = 0;
    const clamp_entry *match = nullptr;
    if (has_id && has_name) {
      for (const clamp_entry *c = run->ctx.clamps; c; c = c->next)
        if (c->clamp_id == id && c->layer == e->layer_info[0] && strcasecmp(c->name, name) == 0) {
          ++matches;
          match = c;
        }
    }
    int middle = 0, end = 0;
    if (!has_id) {
      middle = 6, end = 7;
    } else if (matches == 0) {
      middle = 2, end = run->state.edm_center_with_clamp ? 3 : 10;
    } else if (matches > 1) {
      middle = 4, end = run->state.edm_center_with_clamp ? 5 : 11;
    }
    if (middle) {
      char text[FRAME_TEXT_BUFSIZE * 4];
      if (!clamp_problem(e, middle, end, text, sizeof text)) return 0;
      if (run->state.not_clamp_exit) {
        UF_CALL(UF_DISP_set_highlight(e->elec_tag, 1));
        UF_CALL(UF_LAYER_set_status(e->layer_info[0], UF_LAYER_ACTIVE_LAYER));
        uc1601(text, 1);
        return 0;
      }
      MY_write_listing_window("\n");
      MY_write_listing_window(text);
      continue;
    }
    if (!run->state.edm_center_with_clamp) continue;
    // The point is found and compared in box coordinates, then stored in
    // the model.
    clamp_entry boxed;
    if (!clamp_box_in_sheet(match, &boxed)) return 0;
    const int dir = sheet_box_direction_of_elec(e);
    double p[3], point[3];
    clamp_edm_point(&boxed, dir, p);
    sheet_box_point_of_model(e->elec_point, point);
    int along = burn_axis(dir);
    bool moved = false;
    for (int i = 0; i < 3; ++i)
      if (i != along && !MY_equal_in_tol(point[i], p[i], 0.001)) moved = true;
    if (moved) {
      char text[FRAME_TEXT_BUFSIZE * 4];
      if (!clamp_problem(e, 8, 9, text, sizeof text)) return 0;
      MY_write_listing_window("\n");
      MY_write_listing_window(text);
    }
    sheet_box_model_point(p, e->elec_point);
    if (!ensure_edm_point(e, e->layer_info[0])) return 0;
  }
  return 1;
}
