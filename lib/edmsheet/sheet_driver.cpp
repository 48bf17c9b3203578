/* The sheet run: checks the electrodes and inserts, lists the electrodes by
   layer, groups the inserts, and makes one sheet for each batch of
   electrodes of one layer (per insert group in group mode), handing every
   sheet to the view, dimension and note builders. Then the page notes. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "sheet_builders.h"
#include "sheet_run_steps.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

/* The edition boxes in the sheet frame (sheet_edition.frame_box). */
bool frame_boxes(const sheet_run *run) { return run->ctx.edition && run->ctx.edition->frame_box; }

bool wcs_axis_aligned(const math_csys_record *m) {
  for (double v : m->matrix)
    if (!MY_equal_in_tol(v, 1, 1e-4) && !MY_equal_in_tol(v, -1, 1e-4) && !MY_equal_in_tol(v, 0, 1e-4)) return false;
  return true;
}

/* The sheets measure in a frame turned against the absolute axes. */
bool frame_turned(const sheet_run *run) {
  return frame_boxes(run) && run->state.use_wcs && sheet_frame_turned(run->ctx.math.matrix);
}


/* The switches of config_edm_sheet.def the run reads, in the order read. */
struct RunKeys {
  int single_xy, many_xy, edm_z, many_csys, single_csys, mirror_label, many_seq, single_seq, edm_list, project_type,
      seq_prefix, len_width_high, ori_csys, check_list, top_check_type, chamf_outside, base_top_z;
  int fz_axis_prompt, barcode, barcode_create;
  char user_code[FRAME_TEXT_BUFSIZE];
};

struct KeyRow {
  const char *key;
  int RunKeys::*field;
  bool nonzero = false;   // 0 or any other number, by its whole part
};

/* key                              field */
const KeyRow kSheetKeys[] = {
    {"single_elec_dis_edm_xy:", &RunKeys::single_xy},
    {"many_elec_dis_edm_xy:", &RunKeys::many_xy},
    {"elec_dis_edm_z:", &RunKeys::edm_z},
    {"many_elec_csys_edm_xyz:", &RunKeys::many_csys},
    {"single_elec_csys_edm_xyz:", &RunKeys::single_csys},
    {"require_label_mirror_elec:", &RunKeys::mirror_label},
    {"require_many_elec_note_seq:", &RunKeys::many_seq},
    {"require_single_elec_note_seq:", &RunKeys::single_seq},
    {"require_elec_edm_list:", &RunKeys::edm_list},
    {"project_type:", &RunKeys::project_type},
    {"require_draw_add_eoo1_sort:", &RunKeys::seq_prefix},
    {"require_elec_len_width_high:", &RunKeys::len_width_high},
    {"elec_ori_csys_edm_xyz:", &RunKeys::ori_csys},
    {"require_elec_check_list:", &RunKeys::check_list},
    {"elec_top_check_dim_type:", &RunKeys::top_check_type, true},
    {"mr_view_chamf_site:", &RunKeys::chamf_outside},
    {"elec_dis_edm_elec_base_top_z:", &RunKeys::base_top_z},
};

/* Switches, modes and codes of the run: a value outside them (or no number)
   is said, naming the default 0 the run goes on with (it was made 0 without
   a word). */
bool read_int(const char *key, const char *path, int *value) {
  *value = 0;
  return MY_read_config_int_in(key, value, path, -1000000, 1000000, 0) != 0;
}

/* A key whose 0 means one thing and every other number another: 1e308 is
   one of the others, not out of a range, and 0.5 is 0 (settings are
   truncated to whole numbers); no number is refused, with no default. The
   electrode views read the same key so, and must decide as the driver
   does. */
bool read_row(const KeyRow &row, const char *path, int *value) {
  if (!row.nonzero) return read_int(row.key, path, value);
  *value = 0;
  return MY_read_config_nonzero(row.key, value, path) != 0;
}

bool read_run_keys(RunKeys *k) {
  std::memset(k, 0, sizeof *k);
  for (const KeyRow &row : kSheetKeys)
    if (!read_row(row, SHEET_CONFIG_EDM_SHEET, &(k->*row.field))) return false;
  if (!read_int("require_not_edm_elec_fz_axis_pt_prompt:", SHEET_CONFIG_EDM_SHEET_AUTO, &k->fz_axis_prompt) ||
      !read_int("require_kx_auto_sys_part_barcode:", SHEET_CONFIG_EDM_SHEET_AUTO, &k->barcode))
    return false;
  if (k->barcode) {
    if (!read_int("require_get_part_barcode_create_part:", SHEET_CONFIG_EDM_SHEET_AUTO, &k->barcode_create) ||
        !read_config_value_char("kx_auto_sys_user_code:", k->user_code, SHEET_CONFIG_AUTO_SYS))
      return false;
    if (!k->user_code[0]) MY_copy_text(k->user_code, sizeof k->user_code, "-");
  }
  return true;
}

/* The catalogue texts of the run, read at its first call in a sheet
   context. */
struct RunTexts {
  bool read;
  char texts[11][FRAME_TEXT_BUFSIZE];
};
RunTexts s_run_texts;

RunTexts &run_texts(void) { return sheet_context_record(s_run_texts, "driver.texts"); }

bool read_run_texts(void) {
  RunTexts &t = run_texts();
  if (t.read) return true;
  for (int i = 0; i < 11; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "import_vie_%02d:", i + 1);
    if (!read_lang_text(key, t.texts[i], SHEET_CATALOGUE)) return false;
  }
  t.read = true;
  return true;
}
const char *text_of(int number) { return run_texts().texts[number - 1]; }

/* A sheet whose electrodes burn at different heights: no common front
   dimension; listed at the end of the run. */
struct Mismatch {
  std::string sheet;
  std::string elec;
};

bool ask_quit(const char *question) { return MY_ask_yes_back_no(question) == 1; }

bool solids_copy(sheet_solids *to, const tag_t *tags, int count) {
  int error = 0;
  to->tags = static_cast<tag_t *>(UF_allocate_memory(sizeof(tag_t) * (count > 0 ? count : 1), &error));
  if (!to->tags || error) {
    to->tags = nullptr;
    to->count = 0;
    return false;
  }
  std::memcpy(to->tags, tags, sizeof(tag_t) * count);
  to->count = count;
  return true;
}

/* The insert groups of group mode: the dialog's, else one per picked insert,
   else one per insert solid of the insert layers. */
bool build_groups(sheet_run *run) {
  if (run->group_count > SHEET_GROUP_MAX) run->group_count = SHEET_GROUP_MAX;
  if (run->group_count > 0) return true;
  std::vector<tag_t> solids;
  if (run->picked_inserts.count > 0) {
    solids.assign(run->picked_inserts.tags, run->picked_inserts.tags + run->picked_inserts.count);
  } else {
    tag_t *found = nullptr;
    int count = 0;
    if (!ask_mr_layer_solids(run->values.mr_layers, &found, &count)) return false;
    solids.assign(found, found + count);
    if (found) UF_free(found);
  }
  // One group per solid: more solids than groups would leave inserts
  // without their sheets, so such a run stops.
  if (solids.size() > SHEET_GROUP_MAX) {
    char message[FRAME_TEXT_BUFSIZE];
    std::snprintf(message, sizeof message, "模仁实体有 %d 个, 超过 %d 组的上限, 请减少模仁后再出图!",
                  static_cast<int>(solids.size()), SHEET_GROUP_MAX);
    uc1601(message, 1);
    return false;
  }
  for (tag_t solid : solids) {
    if (!solids_copy(&run->groups[run->group_count], &solid, 1)) {
      MY_show_catalogue_text(run->group_count ? "import_vie_13:" : "import_vie_12:", SHEET_CATALOGUE);
      return false;
    }
    ++run->group_count;
  }
  return true;
}

/* The insert solids a step of the single insert works on: the picks, else
   the run's insert solid list. */
void single_solids(const sheet_run *run, const tag_t **solids, int *count) {
  if (run->picked_inserts.count > 0) {
    *solids = run->picked_inserts.tags;
    *count = run->picked_inserts.count;
  } else {
    *solids = run->ctx.mr_solids;
    *count = run->ctx.mr_solid_count;
  }
}

/* The edge tables and dimension faces of one group (or the single insert). */
bool collect_group_edges(sheet_run *run, mr_group_data *d, const tag_t *solids, int count) {
  const int *layers = run->values.mr_layers;
  if (!sheet_ask_mr_layer_box_edges(layers, d->box_min, d->box_max, &d->top_edges, solids, count, &run->ctx.math) ||
      !sheet_ask_mr_layer_box_edges_front(layers, d->box_min, d->box_max, &d->front_edges, solids, count, &run->ctx.math))
    return false;
  // The side edges serve only an edition that measures sheets burning
  // along X from them.
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  if (hooks && hooks->ordinate_edges && count > 0 &&
      !sheet_ask_mr_box_edges_side(solids, count, d->box_min, d->box_max, &d->side_edges, &run->ctx.math))
    return false;
  tag_t *faces = nullptr;
  int face_count = 0;
  ask_mr_kt_dim_faces(solids, count, &faces, &face_count);
  if (face_count > 0 && hooks && hooks->ordinate_edges)
    collect_face_props_lists(faces, face_count, &d->dim_faces, &d->front_dim_faces, &d->side_dim_faces,
                             &run->ctx.math);
  else if (face_count > 0)
    collect_face_props_list(faces, face_count, &d->dim_faces, &run->ctx.math);
  if (faces) UF_free(faces);
  return true;
}

/* The group's coordinate system and origin become the sheet's. */
void make_group_current(sheet_run *run, int g) {
  mr_group_data *d = &run->group_data[g];
  run->ctx.csys = d->csys;
  run->ctx.origin_point = run->ctx.group_lines[g].origin_point;
  run->ctx.math = d->csys_math;
  std::memcpy(run->mr_box_min, d->box_min, sizeof d->box_min);
  std::memcpy(run->mr_box_max, d->box_max, sizeof d->box_max);
}

int first_solid_layer(const sheet_solids *s) {
  if (s->count < 1) return 0;
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(s->tags[0], &props)) != 0) return 0;
  return props.layer;
}

/* The electrodes of one layer run that a sheet pass takes: all of them, or
   in group mode those inside the group's box. */
std::vector<elec_edm_record *> taken_electrodes(elec_edm_record *first, int group) {
  const sheet_run *run = sheet_run_state();
  std::vector<elec_edm_record *> out;
  for (elec_edm_record *e = first; e && e->layer_info[0] == first->layer_info[0]; e = e->next) {
    if (group >= 0) {
      const mr_group_data *d = &run->group_data[group];
      if (!is_elec_in_mr_group(d->box_min, d->box_max, e->elec_body_min, e->elec_body_max, e->elec_dir,
                               e->edm_face_tag))
        continue;
    }
    out.push_back(e);
  }
  return out;
}

/* The batches of the taken electrodes. A batch closes when it holds the
   layer's electrodes, at its last electrode, at the per-sheet limit, or at
   the last electrode taken (so that a group's electrodes always get their
   sheet). */
const sheet_run_hooks *run_hooks(void) { return sheet_run_hooks_in_use(); }

/* 1 when the edition parts the two electrodes onto different sheets. */
bool parted(const elec_edm_record *prev, const elec_edm_record *next) {
  const sheet_run_hooks *hooks = run_hooks();
  return hooks && hooks->closes_sheet_between && hooks->closes_sheet_between(prev, next);
}

std::vector<std::vector<elec_edm_record *>> make_batches(const std::vector<elec_edm_record *> &taken, int limit) {
  std::vector<std::vector<elec_edm_record *>> batches;
  std::vector<elec_edm_record *> open;
  for (size_t i = 0; i < taken.size(); ++i) {
    elec_edm_record *e = taken[i];
    open.push_back(e);
    bool last_taken = i + 1 == taken.size();
    if (sheet_batch_closes(static_cast<int>(open.size()), e->layer_info[1], e->layer_info[2] == e->layer_info[1],
                           limit) ||
        last_taken || parted(e, taken[i + 1])) {
      batches.push_back(open);
      open.clear();
    }
  }
  return batches;
}

bool drawing_exists(const char *name) {
  tag_t part = UF_PART_ask_display_part(), drawing = NULL_TAG;
  return UF_OBJ_cycle_by_name_and_type(part, name, UF_drawing_type, FALSE, &drawing) == 0 && drawing != NULL_TAG;
}

/* The sheet's name from the electrode that closed the batch; false after the
   message when it cannot be had. */
bool sheet_name_for(const elec_edm_record *closer, int prefix_on, int seq, char *out, size_t size) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(closer->elec_tag, name) <= 0) {
    uc1601(text_of(6), 1);
    return false;
  }
  if (!format_sheet_name(out, size, prefix_on, seq, name, 0)) {
    uc1601(text_of(6), 1);
    return false;
  }
  for (int k = 1; drawing_exists(out); ++k)
    if (!format_sheet_name(out, size, prefix_on, seq, name, k)) {
      uc1601(text_of(6), 1);
      return false;
    }
  return true;
}

/* The insert number of a group sheet: the name of its first solid carrying
   PART_PROJECT_NO, else its first MR_NUMBER, else empty. */
void group_insert_number(const sheet_solids *s, char *out, size_t size) {
  out[0] = '\0';
  for (int i = 0; i < s->count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (sheet_has_string_attr(s->tags[i], "PART_PROJECT_NO") && MY_read_object_name(s->tags[i], name) > 0) {
      MY_copy_text(out, size, name);
      return;
    }
  }
  for (int i = 0; i < s->count; ++i) {
    char value[FRAME_ATTR_TEXT_BUFSIZE];
    if (read_obj_string_att_sized(s->tags[i], "MR_NUMBER", value, sizeof value) == 1) {
      MY_copy_text(out, size, value);
      return;
    }
  }
}

/* The EDM point's Z as the sheet compares it. */
double compared_z(const sheet_run *run, const elec_edm_record *e) {
  if (!run->state.use_wcs) return e->elec_point[2];
  double p[3];
  MY_map_point_abs_to_csys(run->ctx.math.origin, run->ctx.math.matrix, e->elec_point, p);
  return p[2];
}

/* 1 when e burns at the height of the sheet's first electrode e0. */
bool same_height(const sheet_run *run, const elec_edm_record *e0, const elec_edm_record *e) {
  const sheet_run_hooks *hooks = run_hooks();
  if (hooks && hooks->same_height) return hooks->same_height(e0, e) != 0;
  return MY_equal_in_tol(compared_z(run, e), compared_z(run, e0), 0.01);
}

/* What the sheet loop carries from sheet to sheet. */
struct LoopState {
  RunKeys keys;
  int seq = 1;
  int since_save = 0;
  char previous_name[UF_OBJ_NAME_BUFSIZE] = "";
  int name_counter = 0;
  std::vector<Mismatch> mismatches;
  tag_t top_view = NULL_TAG, iso_view = NULL_TAG, elec_top_view = NULL_TAG;
  int site = 0;
};

void mark_sheet_name_counter(LoopState *ls, tag_t drawing, const elec_edm_record *e) {
  if (drawing == NULL_TAG) {
    uc1601("is null", 1);
    return;
  }
  ls->name_counter = strcasecmp(ls->previous_name, e->elec_name) == 0 ? ls->name_counter + 1 : 1;
  MY_copy_text(ls->previous_name, sizeof ls->previous_name, e->elec_name);
  char value[UF_OBJ_NAME_BUFSIZE + 16];
  if (std::snprintf(value, sizeof value, "%s+%d", e->elec_name, ls->name_counter) >= 0)
    set_obj_string_att(drawing, "ELEC_NAME_DRAW_ADD_NO", value);
}

void chamfer_label(const LoopState *ls, int site, tag_t view, const double vmin[3], const double vmax[3],
                   const elec_edm_record *e, int seq) {
  if (ls->keys.chamf_outside)
    sheet_note_elec_base_chamf_sit_outside(view, vmin, vmax, e, site, seq);
  else
    sheet_note_elec_base_chamf_sit(view, vmin, vmax, e, site, seq);
}

/* The model views and orientation code of a sheet's insert views, and the
   edges its ordinates measure from. */
struct SheetViews {
  tag_t top_view, iso_view;
  int site;
  const mr_box_edges *top_edges, *front_edges;
  mr_dim_face *top_dim_faces;   // the marked faces with the edges the top view measures from
};

mr_dim_face *dim_faces_of(const mr_group_data *d, int which) {
  switch (which) {
    case SHEET_EDGES_FRONT: return d->front_dim_faces;
    case SHEET_EDGES_SIDE: return d->side_dim_faces;
    default: return d->dim_faces;
  }
}

const mr_box_edges *edges_of(const mr_group_data *d, int which) {
  switch (which) {
    case SHEET_EDGES_TOP: return &d->top_edges;
    case SHEET_EDGES_FRONT: return &d->front_edges;
    case SHEET_EDGES_SIDE: return &d->side_edges;
    default: return nullptr;
  }
}

/* The run's frame views, or the edition's for the sheet's first electrode;
   false when the edition stops the run. */
bool sheet_views_for(const LoopState *ls, const mr_group_data *d, const elec_edm_record *e0, SheetViews *out) {
  *out = {ls->top_view, ls->iso_view, ls->site, &d->top_edges, &d->front_edges, d->dim_faces};
  const sheet_run_hooks *hooks = run_hooks();
  if (hooks && hooks->sheet_model_views && !hooks->sheet_model_views(e0, &out->top_view, &out->iso_view, &out->site))
    return false;
  if (hooks && hooks->ordinate_edges) {
    out->top_edges = edges_of(d, hooks->ordinate_edges(e0, 0));
    out->front_edges = edges_of(d, hooks->ordinate_edges(e0, 1));
    out->top_dim_faces = dim_faces_of(d, hooks->ordinate_edges(e0, 0));
    if (!out->top_edges || !out->front_edges) return false;
  }
  return true;
}

/* One sheet of a batch; false when the run stops. */
/* The block number of each batch among the batches of one layer run: it
   grows where the edition parts two neighbouring batches; blocks gets the
   count. */
std::vector<int> batch_blocks(const std::vector<std::vector<elec_edm_record *>> &batches, int *blocks) {
  std::vector<int> numbers;
  int block = 1;
  for (size_t i = 0; i < batches.size(); ++i) {
    if (i > 0 && parted(batches[i - 1].back(), batches[i].front())) ++block;
    numbers.push_back(block);
  }
  *blocks = batches.empty() ? 0 : block;
  return numbers;
}

/* Where a sheet stands among the sheets of its layer run. */
struct SheetPlace {
  int index, pages;   /* 1-based sheet and the sheets of the run */
  int block, blocks;  /* its block and the blocks of the run */
};

/* One sheet in the making: its drawing, views and the batch it shows (the
   batch and ended, its null-ended copy, in drawing order once sorted). */
struct SheetWork {
  std::vector<elec_edm_record *> batch, ended;
  elec_edm_record *e0 = nullptr;
  int group = -1;
  mr_group_data *d = nullptr;
  SheetViews sv;
  tag_t drawing = NULL_TAG, top = NULL_TAG, front = NULL_TAG, point = NULL_TAG;
  double vmin[3], vmax[3];
  bool shared_z = true;
};

/* The drawing of the sheet with its title block, its name counter and the
   group made current; false when the run stops. */
bool open_sheet_drawing(LoopState *ls, SheetWork *w) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  elec_edm_record *closer = w->batch.back();
  char name[UF_OBJ_NAME_BUFSIZE + 32];
  if (!sheet_name_for(closer, k.seq_prefix, ls->seq, name, sizeof name)) return false;
  const char *mold = (w->e0->elec_belong_m_no[0] && !k.barcode) ? w->e0->elec_belong_m_no : run->switches.mold_no;
  const char *part = (w->e0->elec_belong_mr_no[0] && !k.barcode) ? w->e0->elec_belong_mr_no : run->switches.mr_no;
  if (!sheet_import_dra(name, mold, part, &w->drawing)) return false;
  ++ls->seq;
  ++ls->since_save;
  mark_sheet_name_counter(ls, w->drawing, closer);
  if (w->group >= 0) make_group_current(run, w->group);
  w->d = w->group >= 0 ? &run->group_data[w->group] : &run->single;
  return sheet_views_for(ls, w->d, w->batch.front(), &w->sv);
}

/* The electrodes a sheet takes: the dialog's count, four with the position
   dimensions, and no more than the EDM list on the sheet has rows for
   before the frame, the check list or the insert views stop it. */
int run_batch_limit(const sheet_run *run, const RunKeys &k) {
  int limit = sheet_batch_limit(run->state.elecs_per_sheet, k.many_xy);
  if (k.edm_list) {
    // What stands in the list's way: the check list beside it, the insert views.
    double blocks[2][4];
    int count = 0;
    if (k.check_list && sheet_check_list_band(run->elecs, blocks[count])) ++count;
    if (sheet_insert_views_block(blocks[count])) ++count;
    int rows = sheet_edm_list_rows_fit(blocks, count);
    if (rows > 0 && rows < limit) limit = rows;
  }
  return limit;
}

/* The insert views carry the notes of the insert (its marks, check
   points, manual notes): the layout pass lets notes stand on them. */
void keep_note_views(sheet_run *run, tag_t top, tag_t front) {
  tag_t *grown = static_cast<tag_t *>(std::realloc(run->note_views, (run->note_view_count + 2) * sizeof(tag_t)));
  if (!grown) return;
  run->note_views = grown;
  run->note_views[run->note_view_count++] = top;
  run->note_views[run->note_view_count++] = front;
}

/* The insert's views on the sheet; false when the run stops. */
bool place_insert_views(SheetWork *w) {
  sheet_run *run = sheet_run_state();
  w->ended = w->batch;
  w->ended.push_back(nullptr);
  if (!sheet_import_mr_view(w->drawing, &w->top, &w->front, run->values.mr_layers, run->values.last_value,
                            w->ended.data(), w->vmin, w->vmax, 5, run->mr_box_min, run->mr_box_max, w->sv.top_view,
                            w->sv.iso_view, w->sv.site, w->group))
    return false;
  sheet_create_mr_base_word_note(w->top, w->vmin, w->vmax);
  keep_note_views(run, w->top, w->front);
  return true;
}

/* The top-view EDM dimensions, labels and list of a one-electrode sheet. */
bool dimension_single_electrode(LoopState *ls, SheetWork *w) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  const double *mr_min = run->mr_box_min, *mr_max = run->mr_box_max;
  elec_edm_record *e0 = w->e0;
  if (!find_edm_point(&w->point, e0, e0->layer_info[0])) return false;
  if (k.single_xy) {
    if (!sheet_create_mr_top_edm_dim(w->top, mr_min, mr_max, w->point, &run->top_side, w->sv.site)) return false;
  } else {
    sheet_ask_mr_top_edm_dim_side(w->top, mr_min, mr_max, w->point, &run->top_side, w->sv.site);
  }
  if (k.single_csys && !sheet_create_csys_edm_numbe(w->top, w->ended.data(), w->vmin, w->vmax, w->sv.site)) return false;
  if (k.mirror_label && !sheet_create_mirror_elec_label(w->top, w->ended.data(), w->drawing, w->vmin, w->vmax))
    return false;
  if (k.edm_list && !sheet_create_edm_lis(w->ended.data(), w->sv.site, w->top)) return false;
  if (run->switches.write_edm_list && !sheet_get_elec_edm_excel_lis(w->ended.data(), w->sv.site, w->top, mr_min, mr_max))
    ++run->list_rows_refused;
  if (run->switches.chamfer_label) chamfer_label(ls, w->sv.site, w->top, w->vmin, w->vmax, e0, 1);
  if (k.single_seq) sheet_create_chamfer_id_symbol(w->top, e0, 1);
  return true;
}

/* An electrode whose EDM Z differs from the first one's: the sheet goes on
   the mismatch list and loses its front EDM dimensions. */
bool note_height_mismatch(LoopState *ls, SheetWork *w) {
  w->shared_z = false;
  tag_t current = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&current)) != 0 || current == NULL_TAG) {
    uc1601(" share_elec_z_err_err", 1);
    return false;
  }
  char sheet[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(current, sheet) <= 0) {
    uc1601("share_ask_draw_name_err!", 1);
    return false;
  }
  ls->mismatches.push_back({sheet, w->e0->elec_name});
  return true;
}

/* What stands under the insert's views across their width (the sheet's
   lines, the EDM list drawn, the check list to come): the lower lanes of
   the position dimensions keep above it (sheet_create_mr_top_dim_j). */
void find_lane_floor(const SheetWork *w) {
  sheet_context *ctx = sheet_ctx();
  double block[4];
  ctx->have_lane_floor = 0;
  if (!sheet_insert_views_block(block)) return;
  const double floor = sheet_floor_below(w->e0, block[0], block[2], block[3]);
  ctx->have_lane_floor = floor > -1e299 ? 1 : 0;
  ctx->lane_floor = floor;
}

/* The top-view EDM dimensions, labels and list of a sheet of several
   electrodes, sorted by their places in the drawing first. */
bool dimension_electrode_batch(LoopState *ls, SheetWork *w) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  const double *mr_min = run->mr_box_min, *mr_max = run->mr_box_max;
  if (!sheet_elec_dis_site_sor(w->ended.data(), w->top)) return false;
  w->batch.assign(w->ended.begin(), w->ended.end() - 1);
  w->e0 = w->batch.front();
  if (k.many_csys && !sheet_create_csys_edm_numbe(w->top, w->ended.data(), w->vmin, w->vmax, w->sv.site)) return false;
  if (k.mirror_label && !sheet_create_mirror_elec_label(w->top, w->ended.data(), w->drawing, w->vmin, w->vmax))
    return false;
  if (k.edm_list && !sheet_create_edm_lis(w->ended.data(), w->sv.site, w->top)) return false;
  if (run->switches.write_edm_list && !sheet_get_elec_edm_excel_lis(w->ended.data(), w->sv.site, w->top, mr_min, mr_max))
    ++run->list_rows_refused;
  run->top_side.flag[0] = 0;
  run->top_side.flag[1] = 1;
  if (k.many_xy) find_lane_floor(w);
  for (size_t i = 0; i < w->batch.size(); ++i) {
    elec_edm_record *e = w->batch[i];
    if (!find_edm_point(&w->point, e, e->layer_info[0])) return false;
    if (k.many_xy && !sheet_create_mr_top_dim_j(w->top, mr_min, mr_max, e, w->point, &run->top_side, w->sv.site))
      return false;
    if (run->switches.chamfer_label) chamfer_label(ls, w->sv.site, w->top, w->vmin, w->vmax, e, static_cast<int>(i) + 1);
    if (k.many_seq) sheet_create_chamfer_id_symbol(w->top, e, static_cast<int>(i) + 1);
    if (!same_height(run, w->e0, e) && w->shared_z && !note_height_mismatch(ls, w)) return false;
  }
  return true;
}

/* The front-view EDM dimensions, when the batch shares one EDM Z. */
bool dimension_front_edm(const LoopState *ls, SheetWork *w) {
  if (!w->shared_z) return true;
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  const double *mr_min = run->mr_box_min, *mr_max = run->mr_box_max;
  if (k.edm_z && !sheet_create_mr_front_edm_dim(w->front, mr_min, mr_max, w->e0, w->point, &run->front_side, w->sv.site))
    return false;
  if (k.base_top_z && !sheet_create_mr_front_height_dim(w->front, w->vmin, w->vmax, w->e0, &run->front_side, w->sv.site))
    return false;
  if (!k.edm_z && !k.base_top_z)
    sheet_ask_mr_front_edm_dim_side(w->front, mr_min, mr_max, w->e0, w->point, &run->front_side, w->sv.site);
  return true;
}

/* The ordinate dimensions of the top and front views; false when the run
   stops. */
bool dimension_ordinates(const LoopState *ls, SheetWork *w) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  const double *mr_min = run->mr_box_min, *mr_max = run->mr_box_max;
  int layer_count = w->e0->layer_info[1];
  if (!sheet_create_mr_top_ord(w->top, w->vmin, w->vmax, w->sv.top_edges, &w->d->rate_points, mr_min, mr_max,
                               &run->top_side, layer_count, w->ended.data(), w->sv.top_dim_faces, &run->ctx.math))
    return false;
  if (k.ori_csys) {
    if (!sheet_create_mr_front_ord_csys(w->front, w->vmin, w->vmax, w->sv.front_edges, &w->d->rate_points, mr_min,
                                        mr_max, &run->front_side, layer_count, w->ended.data(), w->sv.site))
      return false;
  } else if (!sheet_create_mr_front_ord(w->front, w->vmin, w->vmax, w->sv.front_edges, mr_min, mr_max,
                                        &run->front_side, w->point, w->sv.site)) {
    return false;
  }
  if (w->shared_z && !k.ori_csys)
    sheet_create_mr_front_elec_top_line_ord(w->front, w->vmin, w->vmax, &run->front_side, w->point,
                                            sheet_box_direction_of_elec(w->e0), w->e0, w->sv.site);
  return true;
}

/* A check list drawn (by_site: along the site's axes, else the record's);
   false when a failed call stopped it, since the electrode's gaps or counts
   it could not read leave the sheet without its list. A list its settings
   or the electrode's direction refused (said in its own box) lets the run
   go on. */
bool check_list_drawn(const elec_edm_record *e, bool by_site, int site_code) {
  const int failures_before = MY_reported_call_failures();
  const int drawn = by_site ? sheet_create_elec_check_number_lis_site(e, site_code)
                            : sheet_create_elec_check_number_lis(e);
  return drawn || MY_reported_call_failures() == failures_before;
}

/* The check list along the electrode's own axes, which stand in the
   record's axes for an electrode burning along Z (a side electrode keeps
   its record's sizes). */
bool own_axes_check_list(const elec_edm_record *e0, const elec_dist_record *dist) {
  elec_edm_record own = *e0;
  if (std::abs(sheet_box_direction_of_elec(e0)) == 1) {
    std::memcpy(own.elec_box_min, dist->elec_box_min, sizeof own.elec_box_min);
    std::memcpy(own.elec_box_max, dist->elec_box_max, sizeof own.elec_box_max);
    std::memcpy(own.elec_body_min, dist->elec_body_min, sizeof own.elec_body_min);
    std::memcpy(own.elec_body_max, dist->elec_body_max, sizeof own.elec_body_max);
  }
  return check_list_drawn(&own, false, 0);
}

/* The first electrode's own views and check list, by the road its record
   allows; false when the run stops. */
bool electrode_views(const LoopState *ls, const SheetWork *w) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  elec_edm_record *e0 = w->e0;
  elec_dist_record dist;
  std::memset(&dist, 0, sizeof dist);
  // The distance road needs the electrode's own views, which the run made
  // for tilted electrodes only, or for every electrode of an edition that
  // draws them all along their own axes; an upright electrode whose
  // direction came from a marked face takes the plain road otherwise (it
  // would stop the run). An electrode whose own axes cannot be analysed
  // takes the plain roads too.
  const bool by_distance = sheet_elec_views_by_distance();
  const bool wants_own_axes = (e0->body_box_unset && e0->is_tilt_elec) || by_distance;
  const int analysed = wants_own_axes ? sheet_elec_own_axes(e0, &run->ctx.math.origin[0], &dist) : 0;
  // A failed call in the analysis is not an electrode without axes of its
  // own: the plain roads would draw it without its own views and say done.
  if (analysed < 0) {
    uc1601("取出电极的等角视图失败!", 1);
    return false;
  }
  if (analysed > 0) {
    // The electrode's views stop the run when they cannot be made (after
    // their own message), as a sheet without them is of no use.
    if (!sheet_elec_body_view_and_di_dist(e0->elec_tag, &dist)) return false;
    // The list gives the sizes the views measure.
    if (by_distance && k.check_list && !own_axes_check_list(e0, &dist)) return false;
  } else if (!e0->body_box_unset && sheet_check_dir_site_code(ls->site, e0->elec_dir) && k.top_check_type == 0 &&
             !frame_turned(run)) {
    // (In a turned frame the sheet's electrode top view shows the
    // electrode turned, so its sizes are measured in its own views below.)
    if (!sheet_elec_body_view_and_di_side(e0->elec_tag, e0, ls->elec_top_view, ls->site)) return false;
    if (k.check_list && !check_list_drawn(e0, true, ls->site)) return false;
  } else {
    if (!sheet_elec_body_view_and_di(e0->elec_tag, e0)) return false;
    if (k.check_list && !check_list_drawn(e0, false, 0)) return false;
  }
  return true;
}

/* The electrode's top view with its chamfer, when the batch shares one
   chamfer quadrant; else the turned-electrode note. */
void electrode_top_view(const LoopState *ls, const SheetWork *w) {
  bool same_quadrant = true;
  for (const elec_edm_record *e : w->batch) same_quadrant = same_quadrant && e->chamfer_quadrant == w->e0->chamfer_quadrant;
  if (same_quadrant)
    sheet_create_elec_top_c_vie(w->e0->elec_tag, w->e0, ls->top_view, ls->iso_view, ls->site);
  else
    sheet_create_elec_rote_not();
}

/* The sheet's notes after its views; false when the run stops. */
bool sheet_notes(const LoopState *ls, const SheetWork *w, const SheetPlace &place) {
  sheet_run *run = sheet_run_state();
  const RunKeys &k = ls->keys;
  elec_edm_record *e0 = w->e0;
  if (run->state.add_check_point_note) sheet_create_check_point_notes(w->top, w->ended.data(), w->vmin, w->vmax);
  // Gaps, counts or the material that could not be read (a failed call)
  // stop the sheet: it would go out without them, or with the defaults.
  int failures_before = MY_reported_call_failures();
  if (!sheet_note_edm_space_and_number(e0->elec_tag) && MY_reported_call_failures() != failures_before) return false;
  sheet_create_automation_notes(e0->elec_tag);
  failures_before = MY_reported_call_failures();
  if (!sheet_create_elec_info_not(e0->elec_tag) && MY_reported_call_failures() != failures_before) return false;
  const sheet_run_hooks *hooks = run_hooks();
  if (hooks && hooks->sheet_block_note && !hooks->sheet_block_note(e0, place.block, place.blocks)) return false;
  if (run->state.manual_note) {
    if (w->group >= 0)
      sheet_create_group_manual_note(w->top, w->group, run->groups[w->group].tags, run->groups[w->group].count);
    else
      sheet_create_manual_note(w->top, run->values.mr_layers);
  }
  if (k.len_width_high) sheet_create_len_width_high_dat(e0);
  return true;
}

/* Saves the work part every so many sheets, when the dialog asks it. */
void save_every_few_sheets(LoopState *ls) {
  sheet_run *run = sheet_run_state();
  if (!run->state.save_part || ls->since_save < run->state.save_create_sheet_number) return;
  UF_CALL(UF_PART_save());
  ls->since_save = 0;
}

/* One sheet of a batch, its steps in order; false when the run stops. */
bool make_sheet(LoopState *ls, std::vector<elec_edm_record *> batch, int group, const SheetPlace &place) {
  SheetWork w;
  w.batch = batch;
  w.e0 = w.batch.front();
  w.group = group;
  if (!open_sheet_drawing(ls, &w) || !place_insert_views(&w)) return false;
  if (w.batch.size() == 1 ? !dimension_single_electrode(ls, &w) : !dimension_electrode_batch(ls, &w)) return false;
  if (!dimension_front_edm(ls, &w) || !dimension_ordinates(ls, &w)) return false;
  sheet_create_xd_angle_dim(w.front, sheet_run_state()->mr_box_min, sheet_run_state()->mr_box_max, group);
  sheet_note_elec_name_and_shar(w.e0->elec_tag, place.index, place.pages);
  sheet_create_elec_fz_sphere_dia_note(w.e0->elec_tag);
  if (!electrode_views(ls, &w)) return false;
  electrode_top_view(ls, &w);
  if (!sheet_notes(ls, &w, place)) return false;
  // The insert's iso view keeps off the electrode views' dimension texts,
  // which stand where their views put them.
  sheet_keep_mr_iso_view_clear(w.drawing);
  // A count the electrode lacks (no rough electrodes, say) or an unnamed
  // electrode leaves its bar code empty: the sheet shows no "**" for it.
  sheet_remove_unfilled_barcodes();
  save_every_few_sheets(ls);
  return true;
}

/* The sheets of every layer (and group); false when the run stops. */
bool sheet_loop(LoopState *ls, int limit) {
  sheet_run *run = sheet_run_state();
  int groups = run->switches.group_mode ? run->group_count : 1;
  for (elec_edm_record *first = run->elecs; first;) {
    for (int g = 0; g < groups; ++g) {
      int group = run->switches.group_mode ? g : -1;
      if (group >= 0) {
        make_group_current(run, group);
        group_insert_number(&run->groups[group], run->switches.mr_no, sizeof run->switches.mr_no);
      }
      // The sheets counted are those made: an edition that parts electrodes
      // makes more than the count rules alone.
      std::vector<std::vector<elec_edm_record *>> batches = make_batches(taken_electrodes(first, group), limit);
      SheetPlace place = {0, static_cast<int>(batches.size()), 0, 0};
      std::vector<int> blocks = batch_blocks(batches, &place.blocks);
      for (size_t i = 0; i < batches.size(); ++i) {
        place.index = static_cast<int>(i) + 1;
        place.block = blocks[i];
        if (!make_sheet(ls, batches[i], group, place)) return false;
      }
    }
    int layer = first->layer_info[0];
    while (first && first->layer_info[0] == layer) first = first->next;
  }
  return true;
}

/* Group mode: the centre lines of each group that has electrodes, made once. */
bool group_center_lines(const LoopState *ls, int limit) {
  sheet_run *run = sheet_run_state();
  for (elec_edm_record *first = run->elecs; first;) {
    for (int g = 0; g < run->group_count; ++g) {
      mr_group_data *d = &run->group_data[g];
      const sheet_group_lines &lines = run->ctx.group_lines[g];
      if (lines.center_line_x && lines.center_line_y && lines.center_line_z) continue;
      for (auto &batch : make_batches(taken_electrodes(first, g), limit)) {
        make_group_current(run, g);
        SheetViews sv;
        if (!sheet_views_for(ls, d, batch.front(), &sv)) return false;
        batch.push_back(nullptr);
        double scale = 0;
        if (get_mr_view_space_and_bound(1, batch.data(), d->box_min, d->box_max, sv.site, &scale) == 1 &&
            !sheet_create_mr_group_center_lines(d->box_min, d->box_max, NULL_TAG, scale, first_solid_layer(&run->groups[g]), g))
          return false;
      }
    }
    int layer = first->layer_info[0];
    while (first && first->layer_info[0] == layer) first = first->next;
  }
  return true;
}

/* Steps 8 to 10 of the run: the questions on centring points, bar codes,
   mirror copies and clamps; false when the run stops. */
bool electrode_questions(sheet_run *run, const RunKeys &k, const char *mold_no, const char *mr_no) {
  if (k.fz_axis_prompt && !check_elec_fz_z_axis_point(run->elecs) &&
      ask_quit("有些电极没有设定火花机的Z轴分中点, 是否退出检查?"))
    return false;
  if (k.barcode) {
    if (!mold_no[0]) {
      if (ask_quit("模具编号为空的,将不能取出零件的条码, 是否退出检查?")) return false;
    } else if (!mr_no[0]) {
      if (ask_quit("零件编号为空的,将不能取出零件的条码, 是否退出检查?")) return false;
    } else {
      char error[ERP_ERROR_BUFSIZE] = "";
      if (!query_erp_part_barcode(mold_no, mr_no, k.barcode_create, k.user_code, run->ctx.barcodes,
                                  &run->ctx.barcode_count, error)) {
        char question[ERP_ERROR_BUFSIZE + 32];
        std::snprintf(question, sizeof question, "%s 是否退出检查?", error);
        if (ask_quit(question)) return false;
      }
    }
  }
  if (!check_layer_mirror_elec(run->elecs) && ask_quit("分析到同层中有镜像电极, 是否退出检查?")) return false;
  if (run->state.clamp_in_draw && !check_elec_de_clamp_and_replace_edm_p(run->elecs)) return false;
  return true;
}

void show_mismatches(const std::vector<Mismatch> &list) {
  if (list.empty()) return;
  char line[FRAME_TEXT_BUFSIZE * 4];
  if (std::snprintf(line, sizeof line, "\n%s %d %s\n", text_of(8), static_cast<int>(list.size()), text_of(9)) >= 0)
    MY_write_listing_window(line);
  for (size_t i = 0; i < list.size(); ++i) {
    std::snprintf(line, sizeof line, "\n%d, %s %s %s %s\n", static_cast<int>(i) + 1, text_of(10), list[i].sheet.c_str(),
                  text_of(11), list[i].elec.c_str());
    MY_write_listing_window(line);
  }
}

void set_layers_selectable(const sheet_run *run) {
  if (run->picked_inserts.count > 0) {
    for (int i = 0; i < run->picked_inserts.count; ++i) {
      UF_OBJ_disp_props_t props;
      std::memset(&props, 0, sizeof props);
      if (UF_CALL(UF_OBJ_ask_display_properties(run->picked_inserts.tags[i], &props)) == 0)
        UF_CALL(UF_LAYER_set_status(props.layer, UF_LAYER_ACTIVE_LAYER));
    }
    return;
  }
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && run->values.mr_layers[i] != 0; ++i)
    UF_CALL(UF_LAYER_set_status(run->values.mr_layers[i], UF_LAYER_ACTIVE_LAYER));
}


/* False, after a message naming the limit, when a layer holds more
   electrodes than the edition's limit. */
bool within_layer_limit(const elec_edm_record *head) {
  const sheet_run_hooks *hooks = run_hooks();
  int limit = hooks ? hooks->layer_electrode_limit : 0;
  if (limit < 1) return true;
  for (const elec_edm_record *e = head; e; e = e->next) {
    if (e->layer_info[1] <= limit) continue;
    char message[FRAME_TEXT_BUFSIZE];
    std::snprintf(message, sizeof message, "第 %d 层中有 %d 个电极, 超过每层 %d 个的上限, 请分层后再出图!",
                  e->layer_info[0], e->layer_info[1], limit);
    uc1601(message, 1);
    return false;
  }
  return true;
}

/* Without group mode: the insert box of the insert layers (or of the
   picked inserts) is the run's box. */
bool prepare_single_insert_box(sheet_run *run, const int *mr_layers) {
  if (run->switches.group_mode) return true;
  const tag_t *picked = run->picked_inserts.count ? run->picked_inserts.tags : nullptr;
  if (!apply_sheet_datum_attrs(mr_layers) ||
      !mr_layer_min_ma(mr_layers, run->single.box_min, run->single.box_max, picked, run->picked_inserts.count))
    return false;
  std::memcpy(run->mr_box_min, run->single.box_min, sizeof run->mr_box_min);
  std::memcpy(run->mr_box_max, run->single.box_max, sizeof run->mr_box_max);
  return true;
}

/* The sheet's coordinate system; false when it cannot be made or is turned
   against the axes the builders measure along. */
bool prepare_sheet_frame(sheet_run *run) {
  get_mr_base_point();
  UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  if (!prepare_sheet_wcs() || UF_CALL(UF_CSYS_ask_wcs(&run->ctx.csys)) != 0 ||
      !get_wcs_math_csys_dat(run->ctx.csys, &run->ctx.math))
    return false;
  run->single.csys = run->ctx.csys;
  run->single.csys_math = run->ctx.math;
  // The builders measure along the axes of the frame's orientation code, so
  // a turned frame would give wrong positions; an edition that boxes in
  // the frame measures along the frame's own axes, whatever they are.
  if (run->state.use_wcs && !wcs_axis_aligned(&run->ctx.math) && !frame_boxes(run)) {
    uc1601("注意! 当前的工作坐标系的轴向有摆斜, 出图的数据会有问题, 请摆正后再出图!", 1);
    return false;
  }
  return true;
}

/* The electrode list, checked, coloured, asked about and numbered by
   sheets of at most *limit electrodes; false when the run stops. */
bool collect_sheet_electrodes(sheet_run *run, LoopState *ls, int first_layer, int last_layer, const char *mold_no,
                              const char *mr_no, int *limit) {
  const RunKeys &k = ls->keys;
  bool built = run->picked_elecs.count > 0 ? check_ele_display(run->picked_elecs.tags, run->picked_elecs.count, &run->elecs)
                                           : check_ele(first_layer, last_layer, &run->elecs);
  if (!built || !within_layer_limit(run->elecs) || !check_elec_fz_sphere_dia(run->elecs)) return false;
  if (run->state.change_elec_solid_color)
    for (elec_edm_record *e = run->elecs; e; e = e->next) UF_CALL(UF_OBJ_set_color(e->elec_tag, run->state.elec_solid_color));
  if (!electrode_questions(run, k, mold_no, mr_no)) return false;
  *limit = run_batch_limit(run, k);
  // Numbered by the batch size the sheets are made with.
  number_sheet_pages(run->elecs, *limit);
  return true;
}

/* The insert groups (in group mode) with their boxes and frames, and the
   box edges of every group or of the single insert. */
bool prepare_insert_edges(sheet_run *run) {
  if (run->centring_output && !get_mr_fz_data(&run->centring, run->mr_box_min, run->mr_box_max))
    run->centring_output = 0;
  run->ctx.center_line_x = run->ctx.center_line_y = run->ctx.center_line_z = NULL_TAG;
  if (!run->switches.group_mode) {
    const tag_t *solids = nullptr;
    int count = 0;
    single_solids(run, &solids, &count);
    return collect_group_edges(run, &run->single, solids, count);
  }
  if (!build_groups(run)) return false;
  run->ctx.group_count = run->group_count;
  // Boxes in the groups' frames need the frames first.
  bool made = frame_boxes(run) ? create_mr_group_ori_points() && mr_group_min_ma()
                               : mr_group_min_ma() && create_mr_group_ori_points();
  if (!made) return false;
  for (int g = 0; g < run->group_count; ++g) {
    make_group_current(run, g);
    if (!collect_group_edges(run, &run->group_data[g], run->groups[g].tags, run->groups[g].count)) return false;
  }
  return true;
}

/* The hint where the EDM origin lies, asked when the dialog wants it, then
   the edition's own check of the electrodes; false when the run stops. */
bool check_origin_and_electrodes(const sheet_run *run) {
  if (run->state.check_edm_ori_xy || run->state.check_edm_ori_z) {
    char hint[FRAME_TEXT_BUFSIZE + 32] = "";
    if (!hint_edm_origin_position(run->mr_box_min, run->mr_box_max, run->state.check_edm_ori_tol, hint)) {
      std::strncat(hint, ", 是否继续?", sizeof hint - std::strlen(hint) - 1);
      if (!ask_quit(hint)) return false;
    }
  }
  const sheet_run_hooks *checks = run_hooks();
  return !(checks && checks->electrodes_checked && !checks->electrodes_checked(run->elecs));
}

/* The lifter slope planes: the marked ones, else found when the dialog
   asks it. */
void collect_slope_planes(sheet_run *run) {
  if (run->switches.group_mode) {
    for (int g = 0; g < run->group_count; ++g)
      collect_marked_xd_slope_planes(run->groups[g].tags, run->groups[g].count, &run->ctx.slope_planes);
  } else {
    collect_marked_xd_slope_planes(run->ctx.mr_solids, run->ctx.mr_solid_count, &run->ctx.slope_planes);
  }
  if (run->ctx.slope_planes || !run->state.auto_analyse_xd_slope_plane) return;
  if (run->switches.group_mode) {
    for (int g = 0; g < run->group_count; ++g)
      find_xd_slope_planes(run->groups[g].tags, run->groups[g].count, &run->ctx.slope_planes);
  } else {
    find_xd_slope_planes(run->ctx.mr_solids, run->ctx.mr_solid_count, &run->ctx.slope_planes);
  }
}

/* The model views of the sheet frame and of the electrodes. */
bool make_model_views(sheet_run *run, LoopState *ls) {
  const sheet_run_hooks *hooks = run_hooks();
  int views_made = hooks && hooks->edm_model_views
                       ? hooks->edm_model_views(run->ctx.csys, &ls->top_view, &ls->iso_view, &ls->elec_top_view, &ls->site)
                       : sheet_create_edm_model_views(run->ctx.csys, &ls->top_view, &ls->iso_view, &ls->elec_top_view, &ls->site);
  if (!views_made) return false;
  run->edm_top_view = ls->top_view;
  run->edm_iso_view = ls->iso_view;
  run->edm_elec_top_view = ls->elec_top_view;
  run->view_site_code = ls->site;
  model_view_entry *views = nullptr;
  sheet_create_elec_model_views(run->elecs, &views);
  sheet_free_model_view_list(&views);
  return true;
}

/* The rate points, once per group or once for the single insert. */
void compute_rate_points(sheet_run *run, const int *mr_layers) {
  if (run->switches.group_mode) {
    for (int g = 0; g < run->group_count; ++g) {
      mr_group_data *d = &run->group_data[g];
      create_mr_compute_rate_points(mr_layers, &d->top_edges, &d->front_edges, run->groups[g].tags, run->groups[g].count,
                                    d->box_min, d->box_max, &d->rate_points, d->csys);
    }
    return;
  }
  const tag_t *solids = nullptr;
  int count = 0;
  single_solids(run, &solids, &count);
  create_mr_compute_rate_points(mr_layers, &run->single.top_edges, &run->single.front_edges, solids, count,
                                run->single.box_min, run->single.box_max, &run->single.rate_points, run->ctx.csys);
}

/* The first sheet's sequence number: after the last "E" sheet with the
   prefix on, else 1. */
void start_sheet_sequence(LoopState *ls) {
  ls->seq = 1;
  if (!ls->keys.seq_prefix) return;
  int last = 0;
  find_last_sheet_seq_no('E', &last);
  ls->seq = last + 1;
}

/* Everything before the sheet loop, its steps in order; false when the run
   stops. */
bool prepare_run(sheet_run *run, LoopState *ls, int first_layer, int last_layer, const char *mold_no, const char *mr_no,
                 const int *mr_layers) {
  int limit = 0;
  if (!prepare_single_insert_box(run, mr_layers) || !prepare_sheet_frame(run) ||
      !collect_sheet_electrodes(run, ls, first_layer, last_layer, mold_no, mr_no, &limit) ||
      !prepare_insert_edges(run) || !check_origin_and_electrodes(run))
    return false;
  collect_slope_planes(run);
  if (!make_model_views(run, ls)) return false;
  if (run->switches.group_mode && !group_center_lines(ls, limit)) return false;
  compute_rate_points(run, mr_layers);
  if (run->switches.quick_box && !sheet_place_quick_box(mr_layers[0], run->mr_box_min, run->mr_box_max)) return false;
  start_sheet_sequence(ls);
  return true;
}

}  // namespace

int find_last_sheet_seq_no(char letter, int *out) {
  *out = 0;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t d = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, NULL_TAG); d != NULL_TAG;
       d = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, d)) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(d, name) <= 0) continue;
    int seq = sheet_seq_of_name(name, letter);
    if (seq > *out) *out = seq;
  }
  return 1;
}

int sheet_compose_edm_sheets(int first_unused, int second_unused, int first_layer, int last_layer, int use_wcs,
                       const char *mold_no, const char *mr_no, const int mr_layers[SHEET_LAYER_LIST_MAX],
                       int last_value) {
  (void)first_unused, (void)second_unused, (void)use_wcs, (void)last_value;
  sheet_run *run = sheet_run_state();
  fill_sheet_context(run);
  // The run draws in a coordinate system of its own; the user's WCS comes
  // back at the end, whatever the run did.
  tag_t users_wcs = NULL_TAG;
  UF_CALL(UF_CSYS_ask_wcs(&users_wcs));
  // The insert views show only the insert and electrode layers, which they
  // do by switching every other layer off; the user's layers come back as
  // they were when the run ends, however it ends.
  sheet_layer_statuses *layers = new sheet_layer_statuses();
  sheet_remember_layer_statuses(layers);
  LoopState *ls = new LoopState();
  bool ok = read_run_texts() && read_run_keys(&ls->keys) &&
            prepare_run(run, ls, first_layer, last_layer, mold_no, mr_no, mr_layers) &&
            sheet_loop(ls, run_batch_limit(run, ls->keys));
  sheet_give_back_layer_statuses(layers);
  delete layers;
  if (ok) {
    create_sheet_page_note();
    set_layers_selectable(run);
    if (run->state.save_part) UF_CALL(UF_PART_save());
    show_mismatches(ls->mismatches);
  }
  free_elec_list(run->elecs);
  run->elecs = nullptr;
  delete ls;
  if (users_wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(users_wcs));
  return ok ? 1 : 0;
}
