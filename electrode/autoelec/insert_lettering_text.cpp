// What the insert lettering commands share: text rules, the component
// solid's pick and the names of parts.
#define UF_CALL_SOURCE "my_func"

#include "insert_lettering_text.h"

#include <stdio.h>
#include <string.h>

#include "elec_name_rules.h"
#include "my_func.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_cfi.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_ui.h"

// Prepares the text of the lettering commands and works out where a picked component solid sits in
// the displayed assembly. The pick keeps the occurrence it came through in a static, and the part
// name, the placement and the work part switch all reach the component through the one lookup that
// prefers it. A solid placed several times is therefore handled at the picked place only while
// that static holds. Transforms are twelve values, three rows of four with the translation at 3, 7
// and 11.
void lettering_upper_ascii(char *text) {
  for (unsigned char *p = (unsigned char *)text; *p != '\0'; ++p) {
    if (*p >= 0x80) {
      // A lone lead byte ends the text: skipping its missing partner would carry the loop past the
      // terminator.
      if (p[1] == '\0') break;
      // The second byte of a two-byte character can lie in the a to z range, so it is stepped over
      // untested.
      ++p;
      continue;
    }
    if (*p >= 'a' && *p <= 'z') *p = (unsigned char)(*p - 'a' + 'A');
  }
}

double rotation_type_angle(int type, double current) {
  static const double kAngles[4] = {0, 90, 180, 270};
  return type >= 0 && type <= 3 ? kAngles[type] : current;
}

int kz_text_next(char *text, size_t size) {
  size_t n = strlen(text);
  if (n == 0) return NEXT_TEXT_KEPT;
  char last = text[n - 1];
  if ((last >= 'a' && last <= 'y') || (last >= 'A' && last <= 'Y')) {
    text[n - 1] = (char)(last + 1);
    return NEXT_TEXT_MADE;
  }
  if (last == 'z' || last == 'Z') return NEXT_TEXT_AFTER_Z;
  if (last < '0' || last > '9') return NEXT_TEXT_KEPT;
  size_t digits = 0;
  while (digits < n && text[n - 1 - digits] >= '0' && text[n - 1 - digits] <= '9') ++digits;
  // Seven digits at most keep number + 1 within 10000000, which an int holds.
  if (digits > 7) return NEXT_TEXT_TOO_LONG;
  char prefix[LETTERING_TEXT_BUFSIZE];
  int number = 0, width = 0;
  divide_elec_name(text, prefix, sizeof prefix, &number, &width);
  char next[LETTERING_TEXT_BUFSIZE];
  // The width is a minimum: A009 has width 3 and gives A010, while A99 has width 2 and grows to
  // A100.
  int written = snprintf(next, sizeof next, "%s%0*d", prefix, width, number + 1);
  // snprintf counts without the terminator, so a length equal to a buffer size is already too
  // long. The caller's text is still untouched here.
  if (written < 0 || (size_t)written >= size || (size_t)written >= sizeof next) return NEXT_TEXT_TOO_LONG;
  memcpy(text, next, (size_t)written + 1);
  return NEXT_TEXT_MADE;
}

/* The occurrence the last component pick of the run named, if it named one;
   forgotten at each command's entry and at each new pick. */
static tag_t s_picked_occurrence = NULL_TAG;

// Leaves s_pick_unusable alone; the next pick resets it.
void lettering_forget_pick(void) { s_picked_occurrence = NULL_TAG; }

/* Whether the last component pick was made but could not be used. */
static int s_pick_unusable = 0;

int lettering_pick_unusable(void) { return s_pick_unusable; }

/* Solid bodies only. */
static int solid_only_init(UF_UI_selection_p_t select, void *) {
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  return UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask)) == 0
             ? UF_UI_SEL_SUCCESS
             : UF_UI_SEL_FAILURE;
}

int select_component_solid(tag_t *solid, const char *prompt, const char *catalogue) {
  *solid = NULL_TAG;
  // Cleared before the dialog, so a cancelled pick also drops the earlier occurrence and lookups
  // fall back to the first one.
  s_picked_occurrence = NULL_TAG;
  s_pick_unusable = 0;
  int response = 0;
  tag_t object = NULL_TAG, view = NULL_TAG;
  double cursor[3];
  if (UF_CALL(UF_UI_select_with_single_dialog(prompt, prompt, 4, solid_only_init, NULL, &response, &object, cursor,
                                              &view)) != 0)
    return 0;
  if ((response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) || object == NULL_TAG) return 0;
  UF_DISP_set_highlight(object, 0);
  /* A pick in the assembly names the component's solid by its occurrence:
     the commands work on the solid, placed where that occurrence puts it. */
  if (UF_ASSEM_is_occurrence(object)) {
    tag_t prototype = UF_ASSEM_ask_prototype_of_occ(object);
    if (prototype == NULL_TAG) {
      /* the occurrence names no solid: no component solid was picked */
      char text[FRAME_TEXT_BUFSIZE] = "";
      if (read_lang_text("ufusr_07:", text, catalogue)) uc1601(text, 1);
      // Tells this case from Back or Cancel, which return 0 too.
      s_pick_unusable = 1;
      return 0;
    }
    s_picked_occurrence = object;
    object = prototype;
  }
  *solid = object;
  return 1;
}

/* The file name of a path without folder and extension. */
static void bare_name(const char *path, char *name, size_t size) {
  const char *start = path;
  for (const char *p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') start = p + 1;
  size_t n = strlen(start);
  // Searched from the file name on, so dots in folders don't count; only the last one cuts:
  // D:\a.b\K1.2.prt gives K1.2.
  const char *dot = strrchr(start, '.');
  if (dot != NULL) n = (size_t)(dot - start);
  if (n >= size) n = size - 1;
  memcpy(name, start, n);
  name[n] = '\0';
}

void lettering_part_bare_name(tag_t part, char *name, size_t size) {
  name[0] = '\0';
  char path[MAX_FSPEC_SIZE + 1] = "";
  if (part == NULL_TAG || UF_CALL(UF_PART_ask_part_name(part, path)) != 0) return;
  bare_name(path, name, size);
}

tag_t lettering_solid_occurrence(tag_t solid) {
  if (solid == NULL_TAG) return NULL_TAG;
  // The kept occurrence is used only if it still is one and belongs to this very solid; another
  // solid gets its own first occurrence.
  if (s_picked_occurrence != NULL_TAG && UF_ASSEM_is_occurrence(s_picked_occurrence) &&
      UF_ASSEM_ask_prototype_of_occ(s_picked_occurrence) == solid)
    return s_picked_occurrence;
  tag_t *occs = NULL;
  int n = UF_ASSEM_ask_occs_of_entity(solid, &occs);
  tag_t occ = n > 0 ? occs[0] : NULL_TAG;
  if (occs != NULL) UF_free(occs);
  return occ;
}

tag_t lettering_component_occurrence(tag_t solid) {
  tag_t occ = lettering_solid_occurrence(solid);
  return occ != NULL_TAG ? UF_ASSEM_ask_part_occurrence(occ) : NULL_TAG;
}

void lettering_component_part_name(tag_t solid, char *name, size_t size) {
  name[0] = '\0';
  tag_t part_occ = lettering_component_occurrence(solid);
  char path[MAX_FSPEC_SIZE + 1] = "", bare[MAX_FSPEC_SIZE + 1] = "";
  if (part_occ == NULL_TAG ||
      UF_CALL(UF_ASSEM_ask_component_data(part_occ, path, NULL, NULL, NULL, NULL, NULL)) != 0)
    return;
  if (UF_CALL(uc4574(path, 2, bare)) != 0) return;
  snprintf(name, size, "%s", bare);
}

int lettering_component_placement(tag_t solid, double placement[12]) {
  static const double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  // Set first, so that callers such as site_on_faces can use the result without testing the return
  // value.
  memcpy(placement, kIdentity, sizeof kIdentity);
  tag_t part_occ = lettering_component_occurrence(solid);
  double t[4][4];
  if (part_occ == NULL_TAG || UF_CALL(UF_ASSEM_ask_component_data(part_occ, NULL, NULL, NULL, NULL, NULL, t)) != 0)
    return 0;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) placement[r * 4 + k] = t[r][k];
  return 1;
}

// Transposes the rotation and turns the negated translation by it, which holds only without scale
// or shear. For a quarter turn about z with translation (10, 0, 0) the inverse's translation is
// (0, 10, 0). The two arrays must not overlap, as m is read while inverse is written.
void lettering_invert_rigid(const double m[12], double inverse[12]) {
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) inverse[r * 4 + k] = m[k * 4 + r];
    inverse[r * 4 + 3] = -(m[0 * 4 + r] * m[3] + m[1 * 4 + r] * m[7] + m[2 * 4 + r] * m[11]);
  }
}

void component_transform_to_part(tag_t solid, double transform[12]) {
  double placement[12], inverse[12], product[12];
  if (!lettering_component_placement(solid, placement)) return;
  lettering_invert_rigid(placement, inverse);
  uf5942(transform, inverse, product);
  memcpy(transform, product, sizeof product);
}

void lettering_map_point(const double m[12], const double p[3], double out[3]) {
  // Collected apart, so out may be the same array as p.
  double q[3];
  for (int r = 0; r < 3; ++r) q[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
  memcpy(out, q, sizeof q);
}

void lettering_map_direction(const double m[12], const double d[3], double out[3]) {
  double q[3];
  for (int r = 0; r < 3; ++r) q[r] = m[r * 4] * d[0] + m[r * 4 + 1] * d[1] + m[r * 4 + 2] * d[2];
  memcpy(out, q, sizeof q);
}

// Fills *work even when it returns 0, so the value can go to lettering_leave_component either way.
int lettering_enter_component(tag_t solid, tag_t *work) {
  *work = UF_ASSEM_ask_work_part();
  tag_t part_occ = lettering_component_occurrence(solid);
  if (part_occ == NULL_TAG) return 0;
  return UF_CALL(UF_ASSEM_set_work_occurrence(part_occ)) == 0;
}

void lettering_leave_component(tag_t work) {
  if (work != NULL_TAG && UF_ASSEM_ask_work_part() != work) UF_CALL(UF_ASSEM_set_work_part(work));
}
