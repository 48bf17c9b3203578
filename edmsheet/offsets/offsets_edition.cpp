/* The ordinate-offset edition's hooks in the sheet run: a change of burn
   direction within a layer run closes the sheet and opens a block, and
   every sheet carries its block number among the run's blocks. */
#define UF_CALL_SOURCE "burn_sheet_offsets"

#include "offsets_edition.h"

#include "offsets_rules.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_ui.h"

#include <cstdio>

namespace {

int directions_part(const elec_edm_record *prev, const elec_edm_record *next) {
  return offsets_directions_part(prev->elec_dir, next->elec_dir);
}

int block_note(const elec_edm_record *first, int block, int blocks) {
  (void)first;
  return create_elec_edm_mach_dir_note(block, blocks);
}

int same_height(const elec_edm_record *first, const elec_edm_record *e) {
  return offsets_same_height(first->elec_dir, first->elec_point, e->elec_point);
}

/* The centring data is given in the frame of the first electrode's burn
   direction. */
int centring_axes(const elec_edm_record *first, double matrix[9]) {
  return offsets_elec_frame(first->elec_dir, matrix);
}

const offsets_direction_views *views_or_message(int dir) {
  const offsets_direction_views *row = offsets_views_of(dir);
  if (!row) uc1601("elec dir err", 1);
  return row;
}

/* The insert views look against the burn direction of the sheet's first
   electrode, from the part's standard-view family. */
int sheet_model_views(const elec_edm_record *first, tag_t *top_view, tag_t *iso_view, int *site) {
  const offsets_direction_views *row = views_or_message(first->elec_dir);
  if (!row || !MY_create_std_view_family()) return 0;
  tag_t top = sheet_model_view_named(row->principal_view), iso = sheet_model_view_named(row->iso_view);
  if (top == NULL_TAG || iso == NULL_TAG) {
    char message[FRAME_TEXT_BUFSIZE];
    std::snprintf(message, sizeof message, "没有找到模型视图 %s!", top == NULL_TAG ? row->principal_view : row->iso_view);
    uc1601(message, 1);
    return 0;
  }
  *top_view = top;
  *iso_view = iso;
  *site = row->site;
  return 1;
}

int ordinate_edges(const elec_edm_record *first, int view) {
  const offsets_direction_views *row = views_or_message(first->elec_dir);
  if (!row) return -1;
  return view == 0 ? row->top_view_edges : row->front_view_edges;
}

/* The top C view is the standard view looking against the electrode's burn
   direction, its extents measured across and up that view. */
int top_c_view(const elec_edm_record *rec, tag_t *model, int axes[2]) {
  const offsets_direction_views *row = offsets_views_of(rec->elec_dir);
  if (!row) {
    uc1601("analy elec body dir err", 1);
    return 0;
  }
  *model = sheet_model_view_named(row->principal_view);
  offsets_view_axes(rec->elec_dir, axes);
  return 1;
}

/* The electrodes of a layer the edition's sheets are laid out for. */
const int kLayerElectrodeLimit = 100;

sheet_run_hooks s_hooks = {nullptr,       nullptr,           directions_part, block_note,
                           same_height,   kLayerElectrodeLimit, centring_axes, sheet_model_views,
                           ordinate_edges, 0 /* the work frame is not kept */,
                           nullptr /* the library's model views */, nullptr /* no own electrode checks */,
                           0 /* a clamp without a box is left out */,
                           nullptr /* an electrode the library refuses stays refused */,
                           1 /* a layer's electrodes keep the order they were found in */,
                           1 /* the EDM list's exchange file stays in temp */};
/* Check dimensions carry "-" as their appended line; the EDM list gives
   positions in the electrode's burn frame; the electrode views switch
   automatic update off once updated or placed; the top C view, the
   marked faces' ordinates and the face-centre points the top-view
   ordinates fall back on follow the first electrode's burn direction; the
   top-view ordinates' texts are 3.2 high. */
const sheet_edition s_edition = {nullptr, &s_hooks, "-", offsets_burn_frame_point, 1, top_c_view,
                                  classify_face_direction, nullptr /* boxes along the absolute axes */,
                                  3.2 /* the top-view ordinates' text size */, offsets_extreme_fallback_point,
                                  nullptr /* the sheet's layout */, 0 /* dimensions left out silently */,
                                  nullptr /* electrode boxes along the absolute axes */,
                                  0 /* the composer's drafting preferences */,
                                  0 /* electrode views by the distance method for tilted electrodes only */,
                                  nullptr /* body boxes along the absolute axes */,
                                  nullptr /* burn directions from the records' codes */,
                                  0 /* the list rows carry the placement matrix */};

const char *const kNoteKeys[] = {"elec_edm_mach_dir_note_point_x:", "elec_edm_mach_dir_note_point_y:",
                                 "elec_edm_mach_dir_note_size:", nullptr};

}  // namespace

const sheet_edition *offsets_edition(int (*session_prepared)(void), void (*session_given_back)(void)) {
  s_hooks.session_prepared = session_prepared;
  s_hooks.session_given_back = session_given_back;
  return &s_edition;
}

int create_elec_edm_mach_dir_note(int block, int blocks) {
  sheet_key_table &keys = sheet_family_keys("offsets.direction_note");
  if (!keys.loaded) {
    if (!keys.read_switched("require_elec_edm_mach_dir_note:", kNoteKeys)) return 0;
    keys.loaded = true;
  }
  if (!keys.on("require_elec_edm_mach_dir_note:")) return 1;
  char text[32];
  if (!offsets_block_note_text(block, blocks, text, sizeof text)) return 0;
  UF_DRF_lettering_preferences_t saved, l;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    l = saved;
    l.general_text.size = keys.get("elec_edm_mach_dir_note_size:");
    l.general_text.cspace_factor = 0.1;
    l.general_text.aspect_ratio = 0.8;
    l.general_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
  char *lines[1] = {text};
  double origin[3] = {0, 0, 0};
  keys.point("elec_edm_mach_dir_note_point", &origin[0], &origin[1]);
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) == 0)
    MY_set_line_width(note, 2);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}
