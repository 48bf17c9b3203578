/* Face and solid picks of the electrode steps, with a three-way answer: -1
   Back, 0 Cancel, 1 picked. The plain picks of the frame cannot tell Back
   from Cancel, which the workflow needs: Back ends it, Cancel moves on. */
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "elec_base_module.h"

// Runs the host's selection dialogs under a type mask and turns the response into a small status
// code. Single picks go through one shared routine and face lists through another, while the solid
// pick has its own path that drops fixtures from the list. Picked objects have their highlight
// switched off one by one before control returns. Lists are handed over in host memory, which the
// caller releases with UF_free.
#define PICK_SOURCE "my_func"

static UF_UI_mask_t s_face_mask = {UF_face_type, 0, 0};
static UF_UI_mask_t s_solid_mask = {UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};

// The returned options keep only a pointer to the mask, so the mask must outlive the dialog call;
// the file-level masks do.
static UF_UI_selection_options_t options_of(UF_UI_mask_t *mask) {
  UF_UI_selection_options_t options;
  options.num_mask_triples = 1;
  options.mask_triples = mask;
  options.scope = UF_UI_SEL_SCOPE_WORK_PART;
  return options;
}

static int select_single_back(tag_t *object, const char *prompt, UF_UI_mask_t *mask,
                              const char *call_text, const char *highlight_text) {
  UF_UI_selection_options_t options = options_of(mask);
  int response = 0;
  double cursor[3];
  tag_t view = NULL_TAG;
  report_uf_call_error(PICK_SOURCE, __LINE__, call_text,
                       UF_UI_select_single(prompt, &options, &response, object, cursor, &view));
  if (response == UF_UI_BACK) return -1;
  if (response == UF_UI_CANCEL) return 0;
  // A dialog closed without an object counts as Cancel, so a result of 1 guarantees a usable tag.
  if (*object == NULL_TAG) return 0;
  report_uf_call_error(PICK_SOURCE, __LINE__, highlight_text, UF_DISP_set_highlight(*object, 0));
  return 1;
}

int MY_select_single_face_back(tag_t *face, const char *prompt) {
  return select_single_back(face, prompt, &s_face_mask,
                            "UF_UI_select_single( message, &option, &resp, face, cursor, &view )",
                            "UF_DISP_set_highlight( *face, 0 )");
}

int MY_select_single_solid_back(tag_t *solid, const char *prompt) {
  return select_single_back(solid, prompt, &s_solid_mask,
                            "UF_UI_select_single( message, &option, &resp, solid_tag, cursor, &view )",
                            "UF_DISP_set_highlight( *solid_tag, 0 )");
}

// With tell_back zero, Back falls through to the test for OK and comes out as 0, the same as
// Cancel.
static int select_faces(tag_t **faces, int *count, const char *prompt, int tell_back) {
  UF_UI_selection_options_t options = options_of(&s_face_mask);
  int response = 0;
  report_uf_call_error(PICK_SOURCE, __LINE__, "UF_UI_select_by_class( message, &option, &resp, count, &face )",
                       UF_UI_select_by_class(prompt, &options, &response, count, faces));
  if (tell_back && response == UF_UI_BACK) {
    *count = 0;
    return -1;
  }
  if (response != UF_UI_OK) {
    *count = 0;
    return 0;
  }
  for (int i = 0; i < *count; ++i)
    report_uf_call_error(PICK_SOURCE, __LINE__, "UF_DISP_set_highlight( *( face + loop1 ), 0 )",
                         UF_DISP_set_highlight((*faces)[i], 0));
  return 1;
}

int MY_select_faces(tag_t **faces, int *count, const char *prompt) {
  *faces = NULL;
  *count = 0;
  return select_faces(faces, count, prompt, 0);
}

int MY_select_faces_back(tag_t **faces, int *count, const char *prompt) {
  return select_faces(faces, count, prompt, 1);
}

/* 1 for a clamp or a bottom block, 0 for another body, -1 when a mark could
   not be looked up (reported): a clamp would be taken for an electrode. */
static int is_fixture(tag_t body) {
  const int clamp = MY_obj_att_found(body, UF_ATTR_string, "IS_CLAMP");
  // Both a found mark and a failed lookup (-1) end here; the second attribute is read only when
  // the first is surely absent.
  if (clamp != 0) return clamp;
  return MY_obj_att_found(body, UF_ATTR_string, "IS_ELEC_BOT_BLOCK");
}

// A result of 1 can come with an empty list, so callers must test the count too. The outputs are
// filled only at the end; every 0 leaves them null and zero.
int MY_select_solids_skip_clamps(tag_t **solids, int *count, const char *prompt) {
  *solids = NULL;
  *count = 0;
  UF_UI_selection_options_t options = options_of(&s_solid_mask);
  int response = 0, picked = 0;
  tag_t *objects = NULL;
  report_uf_call_error(PICK_SOURCE, __LINE__,
                       "UF_UI_select_by_class( message, &option, &resp, &solid_count, &solid )",
                       UF_UI_select_by_class(prompt, &options, &response, &picked, &objects));
  if (response != UF_UI_OK) {
    if (objects != NULL) UF_free(objects);
    return 0;
  }
  int kept = 0;
  for (int i = 0; i < picked; ++i) {
    report_uf_call_error(PICK_SOURCE, __LINE__, "UF_DISP_set_highlight( *( solid + loop1 ), 0 )",
                         UF_DISP_set_highlight(objects[i], 0));
    const int fixture = is_fixture(objects[i]);
    if (fixture < 0) {
      UF_free(objects);
      return 0;
    }
    // Packs the kept bodies to the front in place; kept never passes i, so no unread tag is
    // overwritten. For body, clamp, body, kept runs 1, 1, 2 and the third tag moves to index 1.
    if (!fixture) objects[kept++] = objects[i];
  }
  // Only fixtures were picked, or nothing: this is still a completed pick, and it avoids a
  // zero-byte allocation.
  if (kept == 0) {
    if (objects != NULL) UF_free(objects);
    return 1;
  }
  int error = 0;
  tag_t *out = (tag_t *)UF_allocate_memory((unsigned int)(kept * sizeof(tag_t)), &error);
  if (out == NULL || error != 0) {
    UF_free(objects);
    uc1601("分配内存失败! 可能是内存不够的原因!", 1);
    return 0;
  }
  memcpy(out, objects, kept * sizeof(tag_t));
  UF_free(objects);
  *solids = out;
  *count = kept;
  return 1;
}
