/* The run state of burn_sheet_composer, the quick box that stands for the
   inserts while views are made, and the entries of the run's later steps. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kx_win.h"
#include "sheet_run.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

sheet_run s_run;   // one run per load of the library

// These two titles must stay the same as those in sheet_quick_box.cpp, which sets them; otherwise
// clean_quick_box_leftovers no longer finds what a broken run left.
const char *const kQuickBoxInsertMark = "QUICK_BOX_DRAW_MR_ATTR";
const char *const kQuickBoxMark = "QUICK_BOX_DRAW_TEMP_BOX";

// Tag arrays come from the host's allocator and go back through UF_free, unlike the run's own
// records, which use std::free. The list is left empty and can be freed again.
void free_solids(sheet_solids *solids) {
  if (solids->tags) UF_free(solids->tags);
  solids->tags = nullptr;
  solids->count = 0;
}

// Blanked bodies pass as well, which the clean-up needs because the inserts it looks for were
// blanked.
bool is_solid_body(tag_t object) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_solid_type &&
         subtype == UF_solid_body_subtype;
}

// Only the presence of the attribute counts; the text read is dropped.
bool has_string_attr(tag_t object, const char *title) {
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  return read_obj_string_att(object, title, value) == 1;
}

// Takes the address of the head, so the owner's pointer ends up null and a second call does
// nothing.
void free_dim_faces(mr_dim_face **head) {
  while (*head) {
    mr_dim_face *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}

}  // namespace

sheet_run *sheet_run_state(void) { return &s_run; }

// Keeps the pointer, not a copy, so what must outlive the run. A text already listed is not added
// again, and once SHEET_LEFT_OUT_MAX texts are held further ones are dropped.
void sheet_run_leave_out(sheet_run *run, const char *what) {
  for (int i = 0; i < run->left_out_count; ++i)
    if (std::strcmp(run->left_out[i], what) == 0) return;
  if (run->left_out_count < SHEET_LEFT_OUT_MAX) run->left_out[run->left_out_count++] = what;
}

void sheet_run_free_lists(sheet_run *run) {
  std::free(run->note_views);
  run->note_views = nullptr;
  run->note_view_count = 0;
  free_solids(&run->picked_inserts);
  free_solids(&run->picked_elecs);
  for (int i = 0; i < SHEET_GROUP_MAX; ++i) free_solids(&run->groups[i]);
  run->group_count = 0;
  while (run->elecs) {
    elec_edm_record *next = run->elecs->next;
    std::free(run->elecs);
    run->elecs = next;
  }
  // Goes over every slot instead of group_count, which is already 0 by now; unused slots hold null
  // lists and cost nothing.
  for (mr_group_data *d = run->group_data; d < run->group_data + SHEET_GROUP_MAX; ++d) {
    free_dim_faces(&d->dim_faces);
    free_dim_faces(&d->front_dim_faces);
    free_dim_faces(&d->side_dim_faces);
  }
  free_dim_faces(&run->single.dim_faces);
  free_dim_faces(&run->single.front_dim_faces);
  free_dim_faces(&run->single.side_dim_faces);
  sheet_context_reset(&run->ctx);
}

void fill_sheet_context(sheet_run *run) {
  sheet_context *ctx = &run->ctx;
  // The hooks are looked up through the context in use at this moment; the run's own context is
  // made current only at the end of this function.
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  // Set in the dialog state itself and before the copying below, so that the context and later
  // readers of the state agree.
  if (hooks && hooks->keeps_work_frame) run->state.use_wcs = 1;
  const sheet_dialog_state &s = run->state;
  const sheet_run_switches &w = run->switches;
  ctx->use_wcs = s.use_wcs;
  ctx->colours = s.colours;
  ctx->use_note_color = s.use_note_color;
  ctx->font_1 = w.font_1, ctx->font_2 = w.font_2;
  ctx->monochrome_type = s.monochrome_type;
  ctx->mon_background_color = s.mon_background_color;
  ctx->mon_foreground_color = s.mon_foreground_color;
  ctx->no_hidden_lines = w.no_hidden_lines;
  ctx->iso_view_without_elecs = w.iso_view_without_elecs;
  ctx->mr_top_view_elec_hide_line = s.mr_top_view_elec_hide_line;
  ctx->clamp_in_draw = s.clamp_in_draw;
  ctx->note_single_side = s.note_single_side;
  ctx->elec_view_check_dims = s.elec_view_check_dims;
  MY_copy_text(ctx->single_side_text, sizeof ctx->single_side_text, w.single_side_text);
  MY_copy_text(ctx->client, sizeof ctx->client, w.client);
  MY_copy_text(ctx->mold_no, sizeof ctx->mold_no, w.mold_no);
  MY_copy_text(ctx->mr_no, sizeof ctx->mr_no, w.mr_no);
  MY_copy_text(ctx->part_type, sizeof ctx->part_type, w.part_type);
  MY_copy_text(ctx->char_mr_layer, sizeof ctx->char_mr_layer, s.char_mr_layer);
  std::memcpy(ctx->mr_layers, run->values.mr_layers, sizeof ctx->mr_layers);
  // Shares the run's tag array instead of copying it. sheet_run_free_lists frees that array, so
  // the context has to be filled again before the picks are used after that.
  ctx->picked_inserts = run->picked_inserts;
  ctx->group_mode = w.group_mode;
  // The context points at the run's own group array but holds a copy of the count, so a later
  // change of run->group_count does not reach it by itself.
  ctx->groups = run->groups;
  ctx->group_count = run->group_count;
  ctx->quick_box_wanted = w.quick_box;
  sheet_context_use(ctx);
}

void clean_quick_box_leftovers(void) {
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return;
  // Boxes are collected first and deleted after the walk, because the cycle goes on from the body
  // it last returned and that body must still exist.
  std::vector<tag_t> boxes;
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    if (!is_solid_body(body)) continue;
    if (has_string_attr(body, kQuickBoxInsertMark)) {
      UF_CALL(UF_OBJ_set_blank_status(body, UF_OBJ_NOT_BLANKED));
      delete_obj_string_att(body, kQuickBoxInsertMark);
    }
    if (has_string_attr(body, kQuickBoxMark)) boxes.push_back(body);
  }
  // Every box a broken run left goes, not only the last one found.
  for (tag_t box : boxes) UF_CALL(UF_OBJ_delete_object(box));
}

// Does nothing without a box, so it can be called at any end of a run, also twice.
void sheet_delete_quick_box(sheet_context *ctx) {
  if (ctx->quick_box == NULL_TAG) return;
  UF_CALL(UF_OBJ_delete_object(ctx->quick_box));
  ctx->quick_box = NULL_TAG;
  for (int i = 0; i < ctx->quick_box_inserts.count; ++i) {
    tag_t insert = ctx->quick_box_inserts.tags[i];
    // The mark is removed only after the insert is shown again; if the run breaks in between,
    // clean_quick_box_leftovers can still find the insert.
    UF_CALL(UF_OBJ_set_blank_status(insert, UF_OBJ_NOT_BLANKED));
    delete_obj_string_att(insert, kQuickBoxInsertMark);
  }
  free_solids(&ctx->quick_box_inserts);
}

// Works on the run's own context, whichever context is current for the builders.
void delete_quick_box(void) { sheet_delete_quick_box(&s_run.ctx); }

void sheet_update_listed_views(const sheet_context *ctx) {
  if (ctx->view_count < 1) return;
  double release = 0;
  MY_ask_nx_release_real(&release);
  // Before release 7 the views are updated one by one, each through its drawing; a view whose
  // drawing cannot be asked is skipped and the rest still go on. Later releases take the whole
  // list in one call.
  if (release < 7) {
    for (int i = 0; i < ctx->view_count; ++i) {
      tag_t drawing = NULL_TAG;
      if (UF_CALL(UF_DRAW_ask_drawing_of_view(ctx->views[i], &drawing)) != 0) continue;
      UF_CALL(UF_DRAW_update_one_view(drawing, ctx->views[i]));
    }
    return;
  }
  call_pane_refresh_shim(ctx->views, ctx->view_count);
}

void update_listed_views(void) { sheet_update_listed_views(&s_run.ctx); }

// Reads the current context, not the run's own, so the answer follows the last sheet_context_use.
// Callers must test for null, which also stands for a context without an edition.
const sheet_run_hooks *sheet_run_hooks_in_use(void) {
  const sheet_edition *edition = sheet_ctx()->edition;
  return edition ? edition->run : nullptr;
}
