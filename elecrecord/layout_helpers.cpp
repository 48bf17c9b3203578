/* Helpers of the electrode layout and list commands: the pick that keeps one
   body per electrode name, and the move or copy of several bodies by a
   translation.

   Catalogue: my_func.txt (remove_same_nam_01:, elec_pw_tran_more_solid_01:
   and _02:). */

#include <stdio.h>
#include <string.h>

#define UF_CALL_SOURCE "my_func"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_ui.h"

#include "elecrecord.h"

/* Status of the transform when an object could not be moved or copied. */
#define TRANSFORM_FAILED_STATUS 11

static void show_catalogue_text(const char *key)
{
  char catalogue[MAX_FSPEC_SIZE], text[FRAME_TEXT_BUFSIZE];
  snprintf(catalogue, sizeof catalogue, "%s\\my_func.txt", FRAME_LANG_DIR);
  if (read_lang_text(key, text, catalogue)) MY_show_message(text);
}

/* ---- one body per electrode name ---------------------------------------------- */

static int int_marker(tag_t body, const char *title)
{
  int value = 0;
  if (!read_obj_int_att(body, title, &value)) value = 0;
  return value;
}

/* Whether pick P takes the place of the kept body K of the same name. */
static int pick_replaces_kept(tag_t kept, tag_t pick)
{
  if (int_marker(kept, "HAVE_SET_SOLID_FACE_AXIS") == 1) return 0;
  if (int_marker(pick, "HAVE_SET_SOLID_FACE_AXIS") == 1) return 1;
  return int_marker(kept, "USE_INPUT_KL_SIZE") != 1 && int_marker(pick, "USE_INPUT_KL_SIZE") == 1;
}

/* The index in result[0 .. count) of the first named body with the name and
   mirror flag; -1 when there is none, -2 when a name cannot be read (the
   failure reported). */
static int same_electrode_at(const tag_t *result, int count, const char *name, int mirror)
{
  for (int i = 0; i < count; i++) {
    char kept_name[UF_OBJ_NAME_BUFSIZE];
    const int named = MY_read_object_name(result[i], kept_name);
    if (named < 0) return -2;
    if (named == 0) continue;
    if (strcmp(kept_name, name) == 0 && int_marker(result[i], "IS_MIRROR_ELEC") == mirror) return i;
  }
  return -1;
}

/* Grows the result by one tag. 0 after the message when it cannot grow. */
static int append_tag(tag_t **result, int *count, tag_t tag)
{
  int error = 0;
  tag_t *grown = (tag_t *)UF_reallocate_memory(*result, (unsigned int)((*count + 1) * sizeof(tag_t)), &error);
  if (!grown || error != 0) {
    show_catalogue_text("remove_same_nam_01:");
    return 0;
  }
  grown[*count] = tag;
  *result = grown;
  (*count)++;
  return 1;
}

int remove_same_nam(tag_t **solids, int *count, const char *prompt)
{
  UF_UI_mask_t mask = {UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};
  UF_UI_selection_options_t option = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
  const char *message = prompt ? prompt : "";
  int resp = 0, picked = 0;
  tag_t *solid = NULL;
  *solids = NULL;
  *count = 0;
  UF_CALL(UF_UI_select_by_class( message, &option, &resp, &picked, &solid ));
  if (resp != UF_UI_OK) {
    if (solid) UF_free(solid);
    return 0;
  }
  for (int loop1 = 0; loop1 < picked; loop1++) {
    UF_CALL(UF_DISP_set_highlight( *( solid + loop1 ), 0 ));
  }

  tag_t *result = NULL;
  int kept = 0;
  for (int i = 0; i < picked; i++) {
    char name[UF_OBJ_NAME_BUFSIZE];
    int at = -1;
    // a name that cannot be read (reported) cannot be matched with its
    // namesakes: the pick is refused rather than taking a body twice
    const int named = i > 0 ? MY_read_object_name(solid[i], name) : 0;
    if (named > 0) at = same_electrode_at(result, kept, name, int_marker(solid[i], "IS_MIRROR_ELEC"));
    if (named < 0 || at == -2) {
      if (result) UF_free(result);
      UF_free(solid);
      return 0;
    }
    if (at < 0) {
      if (!append_tag(&result, &kept, solid[i])) {
        if (result) UF_free(result);
        UF_free(solid);
        return 0;
      }
    } else if (pick_replaces_kept(result[at], solid[i])) {
      result[at] = solid[i];
    }
  }
  if (solid) UF_free(solid);
  *solids = result;
  *count = kept;
  return 1;
}

/* ---- move or copy by a translation ------------------------------------------- */

int elec_pw_tran_more_solid(tag_t *solids, tag_t *copies, const double translation[3], int count, int mode)
{
  if (mode != 1 && mode != 2) {
    show_catalogue_text("elec_pw_tran_more_solid_01:");
    return 0;
  }
  if (mode == 1) MY_remove_parameters(solids, count, MY_PARMS_OBJECT);

  /* A copy without the caller's array still needs room for the new tags. */
  tag_t *scratch = NULL;
  if (mode == 2 && !copies && count > 0) {
    int error = 0;
    scratch = (tag_t *)UF_allocate_memory((unsigned int)(count * sizeof(tag_t)), &error);
    if (!scratch || error != 0) return 0;
    copies = scratch;
  }
  double matrix[12];
  uf5943(translation, matrix);
  int dest_layer = 0, trace_curves = 2, status = 0;
  tag_t trace_group = NULL_TAG;
  uf5947(matrix, solids, &count, &mode, &dest_layer, &trace_curves, copies, &trace_group, &status);
  if (scratch) UF_free(scratch);
  if (status == TRANSFORM_FAILED_STATUS) {
    show_catalogue_text("elec_pw_tran_more_solid_02:");
    char number[32];
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
    return 0;
  }
  return 1;
}
