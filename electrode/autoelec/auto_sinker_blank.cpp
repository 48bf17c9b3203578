// The automatic electrode's face picks and its blank: the pick of the
// cavity faces (grown into a chain from one face), the sizing-face pick,
// the block round the faces with its margin, the clear button and the
// subtraction of the insert from the blank.
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <stdlib.h>
#include <string.h>

#include "auto_sinker_wizard.h"
#include "auto_sinker_wizard_dlg_items.h"
#include "kx_geom.h"
#include "elec_base_module.h"
#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"

// Joins an item's short name to the dialog's prefix: I(REAL_0) becomes AUTO_SINKER_WIZARD_REAL_0.
#define I(id) AUTO_SINKER_WIZARD_##id

/* ---- small helpers ---- */

int asw_body_faces(tag_t body, tag_t **faces, int *count) {
  *faces = NULL;
  *count = 0;
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &list)) != 0) return 0;
  // 0 for a list that cannot be read (reported), never fewer faces
  int n = 0, read = UF_CALL(UF_MODL_ask_list_count(list, &n)) == 0;
  // At least one element is requested, so a body with an empty face list still gives a non-null
  // array and is not mistaken for a failed allocation.
  tag_t *out = read ? (tag_t *)malloc((n > 0 ? n : 1) * sizeof(tag_t)) : NULL;
  for (int i = 0; out != NULL && read && i < n; ++i) read = UF_CALL(UF_MODL_ask_list_item(list, i, &out[i])) == 0;
  UF_MODL_delete_list(&list);
  if (out == NULL || !read) {
    free(out);
    return 0;
  }
  *faces = out;
  *count = n;
  // The caller now owns the array and releases it with free(), not UF_free(), even when the count
  // is 0.
  return 1;
}

// The faces are found through the feature, so this must run before asw_remove_parms strips the
// body's features. A null feature is ignored, and a face that cannot be read is skipped while the
// others are still coloured.
void asw_colour_feature_faces(tag_t feature, int colour) {
  uf_list_p_t faces = NULL;
  if (feature == NULL_TAG || UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) == 0) UF_CALL(UF_OBJ_set_color(face, colour));
  }
  UF_MODL_delete_list(&faces);
}

// Works through a one-item list because the host call takes a list of bodies. Returns 1 only when
// the parameters were removed.
int asw_remove_parms(tag_t body) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return 0;
  UF_MODL_put_list_item(list, body);
  int code = UF_CALL(UF_MODL_delete_body_parms(list));
  UF_MODL_delete_list(&list);
  return code == 0;
}

/* ---- the face pick ---- */

/* Faces of solid bodies only. */
static int face_sel_filter(tag_t object, int type[3], void *, UF_UI_selection_p_t) {
  (void)type;
  int t = 0, subtype = 0;
  if (UF_OBJ_ask_type_and_subtype(object, &t, &subtype) != 0) return UF_UI_SEL_REJECT;
  return t == UF_solid_type && subtype == UF_solid_face_subtype ? UF_UI_SEL_ACCEPT : UF_UI_SEL_REJECT;
}

// The host calls this while it sets up the class dialog of pick_faces. It narrows the mask to
// faces, loads the earlier picks and installs the filter. A preselection that cannot be loaded is
// only reported, but a failed mask or filter stops the dialog.
int face_sel_init_proc(UF_UI_selection_p_t select, void *preselection) {
  const asw_faces *pre = (const asw_faces *)preselection;
  UF_UI_mask_t mask_triples = {UF_solid_type, UF_UI_SEL_NOT_A_FEATURE, UF_UI_SEL_FEATURE_ANY_FACE};
  mask_triples.object_subtype = 0;
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_ENABLE_SPECIFIC, 1, &mask_triples)) != 0)
    return UF_UI_SEL_FAILURE;
  if (pre != NULL && pre->count > 0) UF_CALL(UF_UI_add_to_sel_list(select, pre->count, pre->faces, TRUE));
  if (UF_CALL(UF_UI_set_sel_procs(select, face_sel_filter, NULL, NULL)) != 0) return UF_UI_SEL_FAILURE;
  return UF_UI_SEL_SUCCESS;
}

static void unhighlight(const tag_t *objects, int count) {
  for (int i = 0; i < count; ++i) UF_DISP_set_highlight(objects[i], 0);
}

/* A class selection of faces with the preselection; 1 on OK with the
   host's array (unhighlighted), else 0. */
static int pick_faces(const char *cue, const char *title, const asw_faces *pre, tag_t **faces, int *count) {
  int response = 0;
  *faces = NULL;
  *count = 0;
  asw_faces preselection = *pre;
  if (UF_CALL(UF_UI_select_with_class_dialog(cue, title, UF_UI_SEL_SCOPE_WORK_PART, face_sel_init_proc, &preselection,
                                             &response, count, faces)) != 0 ||
      response != UF_UI_OK) {
    // The host may have handed back an array although the user did not press OK. It is released
    // here, so callers have nothing to free after a 0.
    if (*faces != NULL) UF_free(*faces);
    *faces = NULL;
    *count = 0;
    return 0;
  }
  unhighlight(*faces, *count);
  return 1;
}

// The order is: optional chain from one seed face, class dialog with that chain preselected, then
// a new block round the result. Cancelling either dialog leaves run->picked as it was on reaching
// that dialog. The 1 says that faces were taken, not that the block could be made.
int sel_fac(asw_run *run, int dialog_id, int from_record) {
  static char single_cue[ASW_TEXT_BUFSIZE], cue[ASW_TEXT_BUFSIZE], title[ASW_TEXT_BUFSIZE];
  if (!asw_text_once("sel_fac_01:", single_cue) || !asw_text_once("sel_fac_02:", cue) ||
      !asw_text_once("sel_fac_03:", title))
    return 0;
  // box_done means the present blank has already been cut, so a further pick belongs to a new
  // electrode.
  if (run->box_done) asw_start_new_electrode(run);
  int smart = asw_opt_int(dialog_id, from_record, I(TOGGLE_4), run->state.smart_chain);
  asw_faces chain = {NULL, 0};
  // The chain is grown only from an empty pick. With faces already picked, those are offered for
  // editing instead.
  if (smart && run->picked.count == 0) {
    tag_t seed = NULL_TAG;
    if (!MY_select_single_face(&seed, single_cue)) return 0;
    int error = 0;
    // This must come from the host's allocator: sel_adjac_face_18 enlarges the array with
    // UF_reallocate_memory, and it is released with UF_free below.
    chain.faces = (tag_t *)UF_allocate_memory(sizeof(tag_t), &error);
    if (chain.faces == NULL || error != 0) {
      asw_message("sel_fac_04:");
      return 0;
    }
    chain.faces[0] = seed;
    chain.count = 1;
    // The result is not needed: a walk that stops early leaves the array and count valid for the
    // faces found so far, and the user can complete them in the dialog.
    sel_adjac_face_18(seed, &chain.faces, &chain.count);
  }
  const asw_faces *pre = chain.count > 0 ? &chain : &run->picked;
  asw_blank_blank(run, 1);
  tag_t *faces = NULL;
  int count = 0;
  int picked = pick_faces(cue, title, pre, &faces, &count);
  // pre may point at this chain, so it can be released only after the dialog has closed.
  if (chain.faces != NULL) UF_free(chain.faces);
  if (!picked) {
    asw_blank_blank(run, 0);
    return 0;
  }
  asw_faces_take(&run->picked, faces, count);
  make_face_box_by_wcs_cb(run, dialog_id, from_record);
  return 1;
}

// The same course as sel_fac without a chain, but it fills run->sizing, which takes precedence
// over run->picked when the block is measured.
void sel_create_box_face(asw_run *run, int dialog_id) {
  char cue[ASW_TEXT_BUFSIZE], title[ASW_TEXT_BUFSIZE];
  if (!asw_text("sel_create_box_face_c_01:", cue) || !asw_text("sel_create_box_face_c_02:", title)) return;
  UF_CALL(UF_DISP_refresh());
  if (run->box_done) asw_start_new_electrode(run);
  else asw_blank_blank(run, 1);
  tag_t *faces = NULL;
  int count = 0;
  if (!pick_faces(cue, title, &run->sizing, &faces, &count)) {
    asw_blank_blank(run, 0);
    return;
  }
  asw_faces_take(&run->sizing, faces, count);
  make_face_box_by_wcs_cb(run, dialog_id, 0);
}

/* ---- the blank ---- */


int make_face_box_by_wcs_cb(asw_run *run, int dialog_id, int from_record) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  if (run->sizing.count == 0 && run->picked.count == 0) return 0;
  const asw_state *s = &run->state;
  int along_wcs = asw_opt_int(dialog_id, from_record, I(TOGGLE_11), s->along_wcs);
  int edge_box = asw_opt_int(dialog_id, from_record, I(TOGGLE_8), s->edge_box);
  double margin = asw_opt_real(dialog_id, from_record, I(REAL_0), s->margin);
  int translucency = asw_opt_int(dialog_id, from_record, I(SCALE_INT_13), s->box_translucency);
  int colour = asw_opt_int(dialog_id, from_record, I(CTOL_9), s->box_colour);
  double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
  int measured = 0;
  // Sizing faces rule out the edge box. Without them, a result of 0 gives up, 1 accepts the edge
  // box, and other values fall through to the plain box of the faces below.
  if (run->sizing.count == 0 && edge_box) {
    int shared = ask_face_set_edge_box_wcs(run->picked.faces, run->picked.count, min, max, along_wcs);
    if (shared == 0) return 0;
    measured = shared == 1;
  } else if (run->sizing.count == 0 && !along_wcs) {
    if (!MY_faces_bound_box(run->picked.faces, run->picked.count, min, max)) return 0;
    measured = 1;
  }
  if (!measured) {
    const asw_faces *faces = run->sizing.count > 0 ? &run->sizing : &run->picked;
    int ok = along_wcs ? MY_face_list_box_wcs(faces->faces, faces->count, min, max)
                       : MY_faces_bound_box(faces->faces, faces->count, min, max);
    if (!ok) return 0;
  }
  // The margin is added on both sides of each axis: a span from 0 to 10 with margin 2 becomes -2
  // to 12, so the block grows by 4.
  for (int a = 0; a < 3; ++a) {
    min[a] -= margin;
    max[a] += margin;
  }
  if (run->blank != NULL_TAG) UF_CALL(UF_OBJ_delete_object(g_asw.blank));
  // Cleared before the new box is tried, so that a failed creation returns with no blank and not
  // with the tag of the deleted one.
  run->blank = NULL_TAG;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t body = NULL_TAG;
  // The corners are in the frame they were measured in, so the same along_wcs switch must choose
  // both the measuring and the creating call.
  int made = along_wcs ? MY_create_box_by_corners(&body, min, max) : MY_create_box_abs_body(min, max, &body);
  if (!made || body == NULL_TAG) return 0;
  run->blank = body;
  if (translucency != 0) UF_CALL(UF_OBJ_set_translucency(body, translucency));
  UF_CALL(UF_OBJ_set_color(body, colour));
  return 1;
}

void clear_sel_face(asw_run *run) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  free_sel_lists(run);
  if (run->blank != NULL_TAG) UF_CALL(UF_OBJ_delete_object(g_asw.blank));
  run->blank = NULL_TAG;
  run->box_done = 0;
  run->single_trim_ask = 0;
}

// Collects distinct bodies in the order their faces first meet them: faces on A, A, B give A, B
// and a count of 2. Faces whose body cannot be read are skipped, and the search ends once max
// bodies are held.
int asw_face_bodies(const asw_faces *faces, tag_t bodies[], int max) {
  int n = 0;
  for (int i = 0; i < faces->count && n < max; ++i) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(faces->faces[i], &body)) != 0 || body == NULL_TAG) continue;
    int seen = 0;
    for (int j = 0; j < n && !seen; ++j) seen = bodies[j] == body;
    if (!seen) bodies[n++] = body;
  }
  return n;
}

/* Steel an electrode may hold and still count as clear of it (mm3): what
   the kernel's approximations of freeform faces leave along a face they
   share, a thousandth of a millimetre over some square centimetres. */
#define ASW_STEEL_SLACK 0.05
// The allowance grows with the electrode: at 200000 mm3 it is 0.05 + 0.2 = 0.25 mm3.
#define ASW_STEEL_SLACK_SHARE 1e-6

int asw_judge_electrode(tag_t body, const tag_t *inserts, int n, double *steel, int *finding) {
  *steel = 0;
  *finding = KX_SOLID_SOUND;
  if (UF_CALL(kx_modl_ask_solid_soundness(body, finding)) != 0) return ASW_ELECTRODE_UNKNOWN;
  if (*finding != KX_SOLID_SOUND) return ASW_ELECTRODE_UNSOUND;
  double volume = 0, accuracy[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  if (n > 0 && UF_CALL(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, accuracy, props, stats)) != 0)
    return ASW_ELECTRODE_UNKNOWN;
  if (n > 0) volume = props[1] * 1000.0; /* cm3 to mm3 */
  // Overlaps are summed over the inserts, and one that cannot be measured makes the verdict
  // unknown rather than counting as zero. With n = 0 only soundness is judged.
  for (int i = 0; i < n; ++i) {
    double common = 0;
    if (UF_CALL(kx_modl_ask_common_volume(body, inserts[i], &common)) != 0) return ASW_ELECTRODE_UNKNOWN;
    *steel += common;
  }
  return *steel > ASW_STEEL_SLACK + ASW_STEEL_SLACK_SHARE * volume ? ASW_ELECTRODE_IN_STEEL : ASW_ELECTRODE_SOUND;
}

// The flags consume the blank as target and retain each insert as tool. A failed subtraction is
// shown and reported, the remaining inserts are still tried, and the result is then 0.
int asw_subtract_bodies(asw_run *run, const tag_t *bodies, int n, int colour) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  int all = 1;
  for (int i = 0; i < n; ++i) {
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_subtract_bodies_with_retained_options(g_asw.blank, bodies[i], FALSE, TRUE, &feature)) != 0) {
      UF_DISP_set_highlight(bodies[i], 1);
      asw_message("subtract_c_01:");
      UF_DISP_set_highlight(bodies[i], 0);
      all = 0;
    } else {
      // Colour first: once the parameters are gone, the feature can no longer name the faces it
      // made.
      asw_colour_feature_faces(feature, colour);
      asw_remove_parms(run->blank);
    }
  }
  return all;
}

void asw_refuse_blank_unchanged(const char *key, const char *what) {
  char text[ASW_TEXT_BUFSIZE];
  if (!asw_text(key, text)) return;
  char message[ASW_TEXT_BUFSIZE + 600];
  snprintf(message, sizeof message, "%s %s 毛坯没有改变。", text, what);
  uc1601(message, 1);
}

/* ACTION_16: the insert bodies of the faces subtracted from the blank; the
   inserts stay whole. What is left must be one sound solid: a subtraction
   that leaves pieces, or a body the kernel cannot close, is taken back
   whole and refused, so that no broken electrode stays in the part. */
void subtract_blank(asw_run *run, int dialog_id) {
  int colour = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(CTOL_11));
  // Here the cavity picks come first and the sizing faces are the fallback, the reverse of the
  // choice made when the block is measured.
  const asw_faces *faces = run->picked.count > 0 ? &run->picked : &run->sizing;
  if (faces->count == 0 || run->blank == NULL_TAG) return;
  tag_t bodies[100];
  int n = asw_face_bodies(faces, bodies, 100);
  if (n == 0) return;
  // Without the mark a broken result could not be taken back: nothing is
  // subtracted.
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) {
    asw_refuse_blank_unchanged("subtract_c_01:", "减去镶件前不能设置撤销标记 (见信息窗口):");
    return;
  }
  asw_subtract_bodies(run, bodies, n, colour);
  double steel = 0;
  int finding = 0;
  int verdict = asw_judge_electrode(run->blank, NULL, 0, &steel, &finding);
  if (verdict == ASW_ELECTRODE_SOUND) {
    UF_CALL(UF_UNDO_delete_mark(mark, NULL));
    run->box_done = 1;
    return;
  }
  // The mark is deleted only after the return to it, since the undo needs it.
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  UF_CALL(UF_UNDO_delete_mark(mark, NULL));
  char why[200];
  // When the check itself failed, finding may still hold its initial sound value, so -1 is passed
  // to get the default text instead.
  snprintf(why, sizeof why, "减去镶件后的毛坯不是一个完好的实体 (%s):",
           asw_solid_finding_text(verdict == ASW_ELECTRODE_UNKNOWN ? -1 : finding));
  asw_refuse_blank_unchanged("subtract_c_01:", why);
}

const char *asw_solid_finding_text(int finding) {
  switch (finding) {
    case KX_SOLID_SOUND: return "完好";
    case KX_SOLID_NOT_ONE_SOLID: return "不是一个实体";
    case KX_SOLID_OPEN: return "实体不封闭";
    case KX_SOLID_INVALID: return "几何不完好";
    case KX_SOLID_NO_VOLUME: return "没有体积";
    case KX_SOLID_BEYOND_ITS_BOX: return "体积大于它的包围盒";
    default: return "不能检查";
  }
}
