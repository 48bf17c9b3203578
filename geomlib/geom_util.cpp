// Small helpers shared by the library's sources.
#include <stdarg.h>
#include <stdlib.h>

#include "geom_internal.h"

// Zeroing clears the have flag, which marks the box as empty.
void geom_acc_init(geom_box_acc *acc) {
  memset(acc, 0, sizeof *acc);
}

void geom_acc_point(geom_box_acc *acc, const double p[3]) {
  geom_acc_box(acc, p, p);
}

void geom_acc_box(geom_box_acc *acc, const double min[3], const double max[3]) {
  for (int i = 0; i < 3; i++) {
    // The first box is taken as it is. Compared with the zeroed start, a first minimum of 5 would
    // lose against 0 and the box would wrongly reach the origin.
    if (!acc->have || min[i] < acc->min[i]) acc->min[i] = min[i];
    if (!acc->have || max[i] > acc->max[i]) acc->max[i] = max[i];
  }
  // Set after the loop, so that all three axes of the first box are copied.
  acc->have = 1;
}

void geom_acc_write(const geom_box_acc *acc, double min[3], double max[3]) {
  // An empty accumulator leaves the caller's values alone; the body box in the top face analysis
  // relies on this to keep its starting values.
  if (!acc->have) return;
  for (int i = 0; i < 3; i++) {
    min[i] = acc->min[i];
    max[i] = acc->max[i];
  }
}

double geom_round(double value, int decimals) {
  return MY_round_to_decimals(value, decimals);
}

void geom_round_point(double p[3], int decimals) {
  for (int i = 0; i < 3; i++) p[i] = geom_round(p[i], decimals);
}

void geom_round_box(double min[3], double max[3], int decimals) {
  geom_round_point(min, decimals);
  geom_round_point(max, decimals);
}

static int code_of_axis(int axis, double component) {
  // Codes for the positive ends of X, Y and Z. Y is reversed: +Y is -2 and -Y is 2.
  static const int positive[3] = {3, -2, 1};
  // A unit vector has at least one component of 0.577 or more in size, so the 0.5 limit finds a
  // code for any such vector on some axis.
  if (component >= 0.5) return positive[axis];
  if (component <= -0.5) return -positive[axis];
  return 0;
}

// The first axis in the order that reaches 0.5 wins, not the largest component: (0, 0.8, 0.6)
// gives 1 because Z is tried first in both orders.
static int code_in_order(const double v[3], const int order[3]) {
  for (int i = 0; i < 3; i++) {
    int code = code_of_axis(order[i], v[order[i]]);
    if (code != 0) return code;
  }
  // A vector too short for any axis, such as (0, 0, 0), ends up as +Z, so the result is never 0.
  return 1;
}

int geom_code_zxy(const double v[3]) {
  static const int order[3] = {2, 0, 1};
  return code_in_order(v, order);
}

// Differs from the zxy order only when X and Y both reach 0.5 and Z does not: (0.7, 0.7, 0.1)
// gives -2 here and 3 there.
int geom_code_zyx(const double v[3]) {
  static const int order[3] = {2, 1, 0};
  return code_in_order(v, order);
}

// Returns -1 for a code outside the six directions, so check the result before using it as an
// index.
int geom_code_axis(int dir) {
  switch (dir) {
    case 1: case -1: return 2;
    case 2: case -2: return 1;
    case 3: case -3: return 0;
    default: return -1;
  }
}

// Gives the two other axes in ascending order. The default branch serves Z but also takes invalid
// codes, so a and b are set in every case without telling whether the code was good.
void geom_code_cross_axes(int dir, int *a, int *b) {
  switch (geom_code_axis(dir)) {
    case 1: *a = 0; *b = 2; break;
    case 0: *a = 1; *b = 2; break;
    default: *a = 0; *b = 1; break;
  }
}

void geom_show(const char *text) {
  uc1601(text, 1);
}

int geom_lang_text(const char *file, const char *key, char text[GEOM_TEXT_SIZE]) {
  char path[MAX_FSPEC_SIZE];
  snprintf(path, sizeof path, "%s\\%s", GEOM_LANG_DIR, file);
  return read_lang_text(key, text, path) == 1;
}

int geom_is_type(tag_t object, int subtype) {
  int type = 0, sub = 0;
  if (object == NULL_TAG) return 0;
  // A failed query counts as "not this type" and is not passed through GEOM_CALL.
  if (UF_OBJ_ask_type_and_subtype(object, &type, &sub) != 0) return 0;
  return type == GEOM_SOLID_TYPE && sub == subtype;
}

// The subtype check comes first so that the body query is only made on a body; that query then
// tells solid bodies from sheet bodies.
int geom_is_solid_body(tag_t object) {
  int body_type = 0;
  if (!geom_is_type(object, GEOM_BODY_SUBTYPE)) return 0;
  if (UF_MODL_ask_body_type(object, &body_type) != 0) return 0;
  return body_type == GEOM_SOLID_BODY;
}

int geom_face_type(const char *source, tag_t face) {
  int type = 0;
  GEOM_CALL(source, UF_MODL_ask_face_type(face, &type));
  return type;
}

// Takes over the host's list and deletes it once copied. The caller owns the array and releases it
// with geom_free_tags. A count of 0 comes with a NULL array.
static int list_to_array(const char *source, uf_list_p_t list, tag_t **out) {
  int count = 0;
  *out = NULL;
  if (list == NULL) return 0;
  GEOM_CALL(source, UF_MODL_ask_list_count(list, &count));
  if (count > 0) {
    *out = (tag_t *)calloc((size_t)count, sizeof(tag_t));
    if (*out == NULL) count = 0;
    // An item that cannot be read (reported) would stand as a null tag
    // among the others: the list is then none rather than a wrong one.
    for (int i = 0; i < count; i++)
      if (GEOM_CALL(source, UF_MODL_ask_list_item(list, i, &(*out)[i])) != 0) {
        // Setting the count to 0 also ends the loop, so the freed array is not touched again, and
        // the host's list is still deleted below.
        free(*out);
        *out = NULL;
        count = 0;
      }
  }
  GEOM_CALL(source, UF_MODL_delete_list(&list));
  return count;
}

// If the host supplies no list the pointer stays NULL and the result is 0, so a caller cannot tell
// a failed query from a body without faces. The two edge queries below behave the same way.
int geom_body_faces(const char *source, tag_t body, tag_t **faces) {
  uf_list_p_t list = NULL;
  GEOM_CALL(source, UF_MODL_ask_body_faces(body, &list));
  return list_to_array(source, list, faces);
}

int geom_body_edges(const char *source, tag_t body, tag_t **edges) {
  uf_list_p_t list = NULL;
  GEOM_CALL(source, UF_MODL_ask_body_edges(body, &list));
  return list_to_array(source, list, edges);
}

int geom_face_edges(const char *source, tag_t face, tag_t **edges) {
  uf_list_p_t list = NULL;
  GEOM_CALL(source, UF_MODL_ask_face_edges(face, &list));
  return list_to_array(source, list, edges);
}

// Accepts NULL, so callers can release the array without looking at the count.
void geom_free_tags(tag_t *tags) {
  free(tags);
}

int geom_face_mid_normal(tag_t face, double point[3], double normal[3]) {
  double uv[4], param[2], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (GEOM_CALL(GEOM_SRC_FUNC, UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  // The limits arrive as u minimum, u maximum, v minimum, v maximum: 0, 10, 0, 4 gives the
  // parameter (5, 2). On a planar face the normal is the same everywhere, so the midpoint is as
  // good as any.
  param[0] = (uv[0] + uv[1]) / 2.0;
  param[1] = (uv[2] + uv[3]) / 2.0;
  if (GEOM_CALL(GEOM_SRC_FUNC, UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0)
    return 0;
  return 1;
}

// The size includes the terminator, so longer text is cut: "abcdef" in a field of 4 becomes "abc".
// A NULL text gives an empty field.
void geom_copy_text(char *field, size_t size, const char *text) {
  if (size == 0) return;
  snprintf(field, size, "%s", text ? text : "");
}

// Returns the code of the covered side, or 0. The comparison is exact, so both boxes must be
// rounded alike. A face over X 0..40, Y 0..30 at Z 50 covers the top of a box with the same X and
// Y and Z 0..50, which gives 1.
int geom_box_side_covered(const double fmin[3], const double fmax[3],
                          const double bmin[3], const double bmax[3]) {
  // Each side: the axis it is flat across, which end of the box, its code.
  static const struct { int axis; int at_max; int code; } sides[6] = {
      {2, 1, 1}, {2, 0, -1}, {1, 0, 2}, {1, 1, -2}, {0, 1, 3}, {0, 0, -3}};
  for (int s = 0; s < 6; s++) {
    int ok = 1;
    for (int i = 0; i < 3 && ok; i++) {
      if (i == sides[s].axis) {
        double v = sides[s].at_max ? bmax[i] : bmin[i];
        // Across its flat axis the face must have no thickness and lie exactly on that end of the
        // box; along the other two it must span the full range.
        ok = fmin[i] == v && fmax[i] == v;
      } else {
        ok = fmin[i] == bmin[i] && fmax[i] == bmax[i];
      }
    }
    if (ok) return sides[s].code;
  }
  return 0;
}

// Values of attributes that are there but could not be read, and look-ups
// the host failed, so far: a reader compares the count before and after to
// tell "missing" from "failed".
static int attr_read_failures = 0;

// A look-up the host fails is no "missing": it is reported and counted, so
// that a sheet or list that goes on without the value does not end as done.
int geom_has_attr(tag_t object, int type, const char *title) {
  int found = 0;
  if (GEOM_CALL(GEOM_SRC_FUNC, UF_ATTR_find_attribute(object, type, title, &found)) != 0) {
    ++attr_read_failures;
    return 0;
  }
  return found != 0;
}

int geom_attr_read_failures(void) { return attr_read_failures; }

// Reads the value of an attribute known to exist; 1 when the host answered.
static int read_value(const char *source, tag_t object, const char *title, UF_ATTR_value_t *value) {
  // The value is read with UF_ATTR_any, so the callers check the type before they use a member of
  // the union.
  memset(value, 0, sizeof *value);
  if (GEOM_CALL(source, UF_ATTR_read_value(object, title, UF_ATTR_any, value)) == 0) return 1;
  ++attr_read_failures;
  return 0;
}

// The value is 0 on failure, so only the return value tells a stored 0 from a missing one. The
// real and string readers follow the same pattern.
int geom_attr_int(const char *source, tag_t object, const char *title, int *value) {
  UF_ATTR_value_t v;
  *value = 0;
  if (!geom_has_attr(object, UF_ATTR_integer, title)) return 0;
  if (!read_value(source, object, title, &v) || v.type != UF_ATTR_integer) return 0;
  *value = v.value.integer;
  return 1;
}

int geom_attr_real(const char *source, tag_t object, const char *title, double *value) {
  UF_ATTR_value_t v;
  *value = 0.0;
  if (!geom_has_attr(object, UF_ATTR_real, title)) return 0;
  if (!read_value(source, object, title, &v) || v.type != UF_ATTR_real) return 0;
  *value = v.value.real;
  return 1;
}

int geom_attr_string(const char *source, tag_t object, const char *title, char *field, size_t size) {
  UF_ATTR_value_t v;
  if (size > 0) field[0] = '\0';
  if (!geom_has_attr(object, UF_ATTR_string, title)) return 0;
  if (!read_value(source, object, title, &v)) return 0;
  // Only a string value holds a text pointer, so the type is checked before the copy and the
  // UF_free below.
  if (v.type != UF_ATTR_string) return 0;
  geom_copy_text(field, size, v.value.string);
  // The text belongs to this call once read, so it is released after being copied into the field.
  UF_free(v.value.string);
  return 1;
}

// Each loop gets its own edge array, so the result must go to geom_free_loops together with the
// returned count.
int geom_face_loops(const char *source, tag_t face, geom_loop **loops) {
  uf_loop_p_t list = NULL;
  int count = 0;
  *loops = NULL;
  GEOM_CALL(source, UF_MODL_ask_face_loops(face, &list));
  if (list == NULL) return 0;
  GEOM_CALL(source, UF_MODL_ask_loop_list_count(list, &count));
  // Zeroed memory gives each loop a NULL edge array at first, which the allocation check below and
  // geom_free_loops depend on.
  if (count > 0) *loops = (geom_loop *)calloc((size_t)count, sizeof(geom_loop));
  if (*loops == NULL) count = 0;
  for (int i = 0; i < count; i++) {
    uf_list_p_t edges = NULL;
    int n = 0;
    GEOM_CALL(source, UF_MODL_ask_loop_list_item(list, i, &(*loops)[i].type, &edges));
    if (edges != NULL) GEOM_CALL(source, UF_MODL_ask_list_count(edges, &n));
    if (n > 0) (*loops)[i].edges = (tag_t *)calloc((size_t)n, sizeof(tag_t));
    if ((*loops)[i].edges == NULL) n = 0;
    for (int k = 0; k < n; k++) GEOM_CALL(source, UF_MODL_ask_list_item(edges, k, &(*loops)[i].edges[k]));
    (*loops)[i].count = n;
  }
  GEOM_CALL(source, UF_MODL_delete_loop_list(&list));
  return count;
}

void geom_free_loops(geom_loop *loops, int count) {
  if (loops == NULL) return;
  // The edge arrays go first, since their pointers live in the block freed last.
  for (int i = 0; i < count; i++) free(loops[i].edges);
  free(loops);
}

int geom_arc_centre(const char *source, tag_t arc, double centre[3], double *radius) {
  UF_CURVE_arc_t data;
  // Starts as the identity, so the centre is passed on unrotated if the host does not supply a
  // matrix.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static const double zero[3] = {0, 0, 0};
  memset(&data, 0, sizeof data);
  if (GEOM_CALL(source, UF_CURVE_ask_arc_data(arc, &data)) != 0) return 0;
  GEOM_CALL(source, UF_CSYS_ask_matrix_values(data.matrix_tag, matrix));
  // The host gives the arc's centre in the arc's own matrix coordinates; this turns it into
  // absolute ones.
  MY_map_point_csys_to_abs(zero, matrix, data.arc_center, centre);
  *radius = data.radius;
  return 1;
}

void geom_format(char *out, size_t size, const char *format, ...) {
  va_list args;
  // With no room even for the terminator nothing is written. Otherwise the text is cut to fit and
  // always terminated.
  if (size == 0) return;
  va_start(args, format);
  vsnprintf(out, size, format, args);
  va_end(args);
}
