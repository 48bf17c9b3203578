/* Solid lettering from TrueType outlines: lays a text out in one of the six
   axis-aligned orientations and either draws its outlines as lines or
   extrudes them into letter solids. Each glyph's contours are sorted into
   outer loops, holes and islands by a ray-parity test; an outer loop and an
   island become solids of their own, with their holes subtracted.

   Catalogue: my_func.txt (create_double_line_wor_01: to _03:). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define UF_CALL_SOURCE "my_func_true_font_other_func"
#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"

#include "elecrecord.h"

#define ENTRY_SOURCE "my_func_true_font"
/* A letter solid a failed call left unmade or unfound (the call listed). */
#define GLYPH_SOLID_FAILED_TEXT "字体实体构建失败 (见信息窗口), 没有生成字体!"

static const char *const LETTER_FONT = "Arial";
static const double LETTER_GAP_FACTOR = 0.2;
static const double LETTER_ABOVE = 0.1;        /* the solids reach this far above the text plane */

/* ---- text frames ----------------------------------------------------------- */

/* Text X axis, text Y axis and normal (rows) of a direction code; a code not
   listed takes the frame of 1. */
static void text_frame_of(int dir, double frame[9])
{
  static const double frames[6][9] = {
      /* X axis         Y axis         normal        code */
      {1, 0, 0,       0, 1, 0,       0, 0, 1},   /*  1 */
      {1, 0, 0,       0, -1, 0,      0, 0, -1},  /* -1 */
      {1, 0, 0,       0, 0, 1,       0, -1, 0},  /*  2 */
      {-1, 0, 0,      0, 0, 1,       0, 1, 0},   /* -2 */
      {0, 1, 0,       0, 0, 1,       1, 0, 0},   /*  3 */
      {0, -1, 0,      0, 0, 1,       -1, 0, 0},  /* -3 */
  };
  int row = 0;
  switch (dir) {
  case -1: row = 1; break;
  case 2: row = 2; break;
  case -2: row = 3; break;
  case 3: row = 4; break;
  case -3: row = 5; break;
  default: row = 0; break;
  }
  memcpy(frame, frames[row], sizeof frames[row]);
}

/* ---- contour references ----------------------------------------------------- */

static int ref_holds(const glyph_contour_ref *list, const glyph_contour *contour)
{
  for (; list; list = list->next) {
    if (list->contour == contour) return 1;
  }
  return 0;
}

/* Appends a reference to contour; 0 when it cannot be allocated. */
static int ref_append(glyph_contour_ref **list, glyph_contour *contour)
{
  glyph_contour_ref *node = (glyph_contour_ref *)calloc(1, sizeof *node);
  if (!node) return 0;
  node->contour = contour;
  MY_glyph_list_append(list, node);
  return 1;
}

/* Moves every node of `from` to the end of `to`. */
static void ref_join(glyph_contour_ref **to, glyph_contour_ref **from)
{
  glyph_contour_ref **tail = to;
  while (*tail) tail = &(*tail)->next;
  *tail = *from;
  *from = NULL;
}

static glyph_nest_record *record_of(glyph_nest_record *records, const glyph_contour *contour)
{
  for (; records; records = records->next) {
    if (records->contour == contour) return records;
  }
  return NULL;
}

/* ---- inside test --------------------------------------------------------------- */

static void xyz(const glyph_point *p, double out[3])
{
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
}

int MY_glyph_loop_inside(const glyph_point *a, const glyph_point *b)
{
  if (!a) return 0;
  if (!b || !b->next) return 1;
  for (const glyph_point *r = b; r->next; r = r->next) {
    double rs[3], rt[3];
    xyz(r, rs);
    xyz(r->next, rt);
    int crossings = 0, at_vertex = 0;
    for (const glyph_point *s = a; s->next && !at_vertex; s = s->next) {
      double sa[3], sb[3], x[3];
      xyz(s, sa);
      xyz(s->next, sb);
      if (MY_glyph_ray_cross(rs, rt, sa, sb, x, &at_vertex) && !at_vertex) crossings++;
    }
    if (!at_vertex) return crossings % 2 == 1;
  }
  return 1;
}

/* ---- extrusion ----------------------------------------------------------------- */

/* Deletes the loop's lines (the list stays the caller's). */
static void delete_loop_lines(uf_list_p_t line_list)
{
  int line_count = 0;
  if (UF_CALL(UF_MODL_ask_list_count( line_list, &line_count )) != 0) return;
  for (int i = 0; i < line_count; i++) {
    tag_t line_tag = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item( line_list, i, &line_tag )) == 0) UF_CALL(UF_OBJ_delete_object( line_tag ));
  }
}

/* The solid of the loop's one extrusion; null (reported) when the list or
   the body cannot be read, the extrusion then deleted: a letter solid that
   cannot be found would be missing from the word, and its extrusion left
   beside it in the part. */
static tag_t extruded_loop_solid(uf_list_p_t feature_list, int counted)
{
  tag_t feature = NULL_TAG, solid = NULL_TAG;
  if (counted && UF_CALL(UF_MODL_ask_list_item( feature_list, 0, &feature )) == 0 &&
      UF_CALL(UF_MODL_ask_feat_body( feature, &solid )) == 0 && solid != NULL_TAG)
    return solid;
  UF_CALL(UF_MODL_delete_feature( feature_list ));
  return NULL_TAG;
}

int MY_extrude_glyph_loop(glyph_point *points, const double normal[3], double depth, double above, tag_t *body)
{
  uf_list_p_t line_list = NULL;
  uf_list_p_t feature_list = NULL;
  *body = NULL_TAG;
  UF_CALL(UF_MODL_create_list( &line_list ));
  for (glyph_point *p = points; p && p->next; p = p->next) {
    UF_CURVE_line_t line_coord;
    tag_t line_tag = NULL_TAG;
    xyz(p, line_coord.start_point);
    xyz(p->next, line_coord.end_point);
    UF_CALL(UF_CURVE_create_line( &line_coord, &line_tag ));
    UF_CALL(UF_MODL_put_list_item( line_list, line_tag ));
  }

  char below_text[64], above_text[64];
  snprintf(below_text, sizeof below_text, "%f", -depth);
  snprintf(above_text, sizeof above_text, "%f", above);
  char *limits[2] = {below_text, above_text};
  char taper[] = "0.0";
  double point[3] = {0.0, 0.0, 0.0};
  double direction[3] = {normal[0], normal[1], normal[2]};
  if (UF_MODL_create_extruded(line_list, taper, limits, point, direction, UF_NULLSIGN, &feature_list) != 0) {
    delete_loop_lines(line_list);
    UF_MODL_delete_list(&line_list);
    if (feature_list) UF_MODL_delete_list(&feature_list);
    MY_show_message("线段长度小于曲线的串联公差, 请修改尺寸链公差值至0.001. (首选项->选择->尺寸链公差值)");
    return 0;
  }
  int feature_count = 0;
  const int counted = UF_CALL(UF_MODL_ask_list_count( feature_list, &feature_count )) == 0;
  if (counted && feature_count >= 2) {
    UF_MODL_delete_list(&line_list);
    UF_MODL_delete_list(&feature_list);
    MY_show_message("字体环中的拉伸体数目大于1, 请报错给岚拓自动化。");
    return 0;
  }

  tag_t solid = extruded_loop_solid(feature_list, counted);
  UF_MODL_delete_list(&feature_list);
  if (solid == NULL_TAG) {
    delete_loop_lines(line_list);
    UF_MODL_delete_list(&line_list);
    MY_show_message(GLYPH_SOLID_FAILED_TEXT);
    return 0;
  }
  uf_list_p_t body_list = NULL;
  UF_CALL(UF_MODL_create_list( &body_list ));
  UF_CALL(UF_MODL_put_list_item( body_list, solid ));
  if (UF_CALL(UF_MODL_delete_body_parms( body_list )) == 0) delete_loop_lines(line_list);
  UF_MODL_delete_list(&line_list);
  UF_MODL_delete_list(&body_list);
  *body = solid;
  return 1;
}

/* ---- nesting ----------------------------------------------------------------------- */

int MY_glyph_collect_sub_loops(glyph_contour_ref *built, glyph_contour_ref *contained,
                               glyph_nest_record *records, glyph_contour_ref **children)
{
  *children = NULL;
  for (glyph_contour_ref *c = contained; c; c = c->next) {
    if (ref_holds(built, c->contour) || ref_holds(*children, c->contour)) continue;
    int deeper = 0;
    for (glyph_nest_record *r = records; r && !deeper; r = r->next) {
      if (r->contour != c->contour && !ref_holds(built, r->contour) && ref_holds(r->inside, c->contour))
        deeper = 1;
    }
    if (deeper) continue;
    if (!ref_append(children, c->contour)) {
      MY_glyph_list_free(children);
      MY_show_message("分配子环内存失败.");
      return 0;
    }
  }
  return *children != NULL;
}

/* The direct children of the contour's record; they join the tree's built
   list (a copy of the children stays in *children for the caller). */
static int children_of(glyph_contour *contour, glyph_contour_ref **tree_built, glyph_nest_record *records,
                       glyph_contour_ref **children)
{
  glyph_nest_record *rec = record_of(records, contour);
  *children = NULL;
  if (!rec || !MY_glyph_collect_sub_loops(*tree_built, rec->inside, records, children)) return 0;
  for (glyph_contour_ref *c = *children; c; c = c->next) {
    if (!ref_append(tree_built, c->contour)) {
      MY_show_message("分配子环内存失败.");
      break;
    }
  }
  return 1;
}

/* The hole's solid taken from the letter's; 0 (reported, the hole's
   solid deleted, said) when the host refuses: the letter would stand
   without its hole beside a solid of the hole's shape. */
static int subtract_hole(tag_t solid, tag_t hole_solid, tag_t *result_tag)
{
  if (UF_CALL(UF_MODL_subtract_bodies_with_retained_options( solid,hole_solid,false,false,result_tag )) == 0)
    return 1;
  UF_CALL(UF_OBJ_delete_object( hole_solid ));
  MY_show_message(GLYPH_SOLID_FAILED_TEXT);
  return 0;
}

/* Extrudes each hole and subtracts it from the solid; 0 after a message
   when one cannot be made or taken away. */
static int cut_holes(tag_t solid, glyph_contour_ref *holes, const double normal[3], double depth, double above)
{
  for (glyph_contour_ref *h = holes; h; h = h->next) {
    tag_t hole_solid = NULL_TAG, result_tag = NULL_TAG;
    if (!MY_extrude_glyph_loop(h->contour->points, normal, depth, above, &hole_solid)) return 0;
    tag_t solid_1_tag = solid, solid_2_tag = hole_solid;
    if (!subtract_hole(solid_1_tag, solid_2_tag, &result_tag)) return 0;
  }
  return 1;
}

/* Extrudes each hole of an island and subtracts it from the island; 0 as
   cut_holes. */
static int cut_island_holes(tag_t island, glyph_contour_ref *holes, const double normal[3], double depth,
                            double above)
{
  for (glyph_contour_ref *h = holes; h; h = h->next) {
    tag_t hole_solid = NULL_TAG, result_tag = NULL_TAG;
    if (!MY_extrude_glyph_loop(h->contour->points, normal, depth, above, &hole_solid)) return 0;
    tag_t solid_3_tag = island, solid_4_tag = hole_solid;
    if (!subtract_hole(solid_3_tag, solid_4_tag, &result_tag)) return 0;
  }
  return 1;
}

/* The islands of one hole, each with its own holes cut; deeper levels are
   only marked as built. 0 when an extrusion fails. */
static int build_islands(glyph_contour *hole, glyph_contour_ref **tree_built, glyph_nest_record *records,
                         const double normal[3], double depth, double above, uf_list_p_t solid_word_list)
{
  glyph_contour_ref *islands = NULL;
  children_of(hole, tree_built, records, &islands);
  for (glyph_contour_ref *i = islands; i; i = i->next) {
    tag_t solid_3_tag = NULL_TAG;
    if (!MY_extrude_glyph_loop(i->contour->points, normal, depth, above, &solid_3_tag)) {
      MY_glyph_list_free(&islands);
      return 0;
    }
    UF_CALL(UF_MODL_put_list_item( solid_word_list, solid_3_tag ));
    glyph_contour_ref *island_holes = NULL;
    children_of(i->contour, tree_built, records, &island_holes);
    int ok = cut_island_holes(solid_3_tag, island_holes, normal, depth, above);
    for (glyph_contour_ref *h = island_holes; ok && h; h = h->next) {
      glyph_contour_ref *deeper = NULL;
      if (children_of(h->contour, tree_built, records, &deeper))
        MY_show_message("还有更深次的字体,请报给岚拓自动科技做测试.");
      MY_glyph_list_free(&deeper);
    }
    MY_glyph_list_free(&island_holes);
    if (!ok) {
      MY_glyph_list_free(&islands);
      return 0;
    }
  }
  MY_glyph_list_free(&islands);
  return 1;
}

int MY_true_font_word_solids(glyph_nest_record *records, const double normal[3], double depth, double above,
                             uf_list_p_t solid_word_list)
{
  glyph_contour_ref *glyph_built = NULL;
  int ok = 1;
  for (glyph_nest_record *rec = records; rec && ok; rec = rec->next) {
    if (ref_holds(glyph_built, rec->contour)) continue;
    glyph_contour_ref *tree_built = NULL;
    if (!ref_append(&tree_built, rec->contour)) {
      MY_show_message("分配子环内存失败.");
      ok = 0;
      break;
    }
    tag_t solid_1_tag = NULL_TAG;
    if (!MY_extrude_glyph_loop(rec->contour->points, normal, depth, above, &solid_1_tag)) {
      MY_glyph_list_free(&tree_built);
      ok = 0;
      break;
    }
    UF_CALL(UF_MODL_put_list_item( solid_word_list, solid_1_tag ));

    glyph_contour_ref *holes = NULL;
    children_of(rec->contour, &tree_built, records, &holes);
    ok = cut_holes(solid_1_tag, holes, normal, depth, above);
    for (glyph_contour_ref *h = holes; ok && h; h = h->next)
      ok = build_islands(h->contour, &tree_built, records, normal, depth, above, solid_word_list);
    MY_glyph_list_free(&holes);
    ref_join(&glyph_built, &tree_built);
  }
  MY_glyph_list_free(&glyph_built);
  return ok;
}

static void free_nest_records(glyph_nest_record *r)
{
  while (r) {
    glyph_nest_record *next = r->next;
    MY_glyph_list_free(&r->inside);
    free(r);
    r = next;
  }
}

/* Inserts the record before the first record with a smaller count. */
static void insert_by_count(glyph_nest_record **sorted, glyph_nest_record *rec)
{
  glyph_nest_record **at = sorted;
  while (*at && (*at)->inside_count >= rec->inside_count) at = &(*at)->next;
  rec->next = *at;
  *at = rec;
}

int MY_glyph_nest_records(glyph_contour *contours, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list)
{
  glyph_nest_record *sorted = NULL;
  for (glyph_contour *c = contours; c; c = c->next) {
    glyph_nest_record *rec = (glyph_nest_record *)calloc(1, sizeof *rec);
    if (!rec) {
      free_nest_records(sorted);
      MY_show_message("分配包含的环线内存失败.");
      return 0;
    }
    rec->contour = c;
    for (glyph_contour *d = contours; d; d = d->next) {
      if (d == c || !MY_glyph_loop_inside(c->points, d->points)) continue;
      if (!ref_append(&rec->inside, d)) {
        free_nest_records(rec);
        free_nest_records(sorted);
        MY_show_message("分配子环内存失败.");
        return 0;
      }
      rec->inside_count++;
    }
    insert_by_count(&sorted, rec);
  }
  int ok = MY_true_font_word_solids(sorted, normal, depth, above, solid_list);
  free_nest_records(sorted);
  return ok;
}

int MY_glyph_word_nesting(glyph_contour *contours, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list)
{
  return MY_glyph_nest_records(contours, normal, depth, above, solid_list);
}

int MY_extrude_glyph_list(glyph_outline_list *glyphs, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list)
{
  for (glyph_outline_list *g = glyphs; g; g = g->next) {
    if (!MY_glyph_nest_records(g->contours, normal, depth, above, solid_list)) return 0;
  }
  return 1;
}

/* ---- entry point ------------------------------------------------------------------- */

/* Deletes the solids of the list (the list stays the caller's). */
static void delete_listed_solids(uf_list_p_t solids)
{
  int count = 0;
  if (UF_CALL_AS(ENTRY_SOURCE, UF_MODL_ask_list_count( solids, &count )) != 0) return;
  for (int i = 0; i < count; i++) {
    tag_t solid = NULL_TAG;
    if (UF_CALL_AS(ENTRY_SOURCE, UF_MODL_ask_list_item( solids, i, &solid )) == 0)
      UF_CALL_AS(ENTRY_SOURCE, UF_OBJ_delete_object( solid ));
  }
}

/* The three catalogue texts the lettering needs before it makes anything. */
static int lettering_texts_present(void)
{
  char catalogue[MAX_FSPEC_SIZE];
  char text[FRAME_TEXT_BUFSIZE];
  snprintf(catalogue, sizeof catalogue, "%s\\my_func.txt", "D:\\kx_conf\\lang");
  return read_lang_text("create_double_line_wor_01:", text, catalogue) &&
         read_lang_text("create_double_line_wor_02:", text, catalogue) &&
         read_lang_text("create_double_line_wor_03:", text, catalogue);
}

int MY_create_font_word_solids(const char *text, int dir, double height, double width_ratio,
                               const double origin[3], double angle, uf_list_p_t *line_list, int colour,
                               char mode, double depth, tag_t **solids, int *count)
{
  if (solids) *solids = NULL;
  if (count) *count = 0;
  if (!lettering_texts_present()) return 0;

  double frame[9];
  text_frame_of(dir, frame);
  const double *normal = frame + 6;

  glyph_outline_list *glyphs = NULL;
  double centre[3], width = 0.0;
  if (!MY_build_glyph_contours(text, LETTER_FONT, height, width_ratio, LETTER_GAP_FACTOR, &glyphs, centre,
                               &width))
    return 0;
  MY_glyph_loops_orient(glyphs);
  MY_glyph_points_to_csys(glyphs, centre, frame, origin);
  MY_glyph_points_rotate(glyphs, origin, normal, angle);

  if (mode == 0) {
    uf_list_p_t total_2d_line_list = NULL;
    UF_CALL_AS(ENTRY_SOURCE, UF_MODL_create_list( &total_2d_line_list));
    MY_glyph_outline_lines(glyphs, colour, total_2d_line_list);
    MY_glyph_words_free(&glyphs);
    if (line_list) *line_list = total_2d_line_list;
    else UF_MODL_delete_list(&total_2d_line_list); /* the lines stay; nobody takes the list */
    return 1;
  }

  uf_list_p_t solid_word_list = NULL;
  UF_CALL_AS(ENTRY_SOURCE, UF_MODL_create_list( &solid_word_list ));
  int ok = MY_extrude_glyph_list(glyphs, normal, depth, LETTER_ABOVE, solid_word_list);
  MY_glyph_words_free(&glyphs);
  if (!ok) {
    // The letters made before the one that failed would stand as half a word.
    delete_listed_solids(solid_word_list);
    UF_MODL_delete_list(&solid_word_list);
    return 0;
  }
  int solid_count = 0;
  // Unread, the count would hand out no letters while they stand in the part.
  if (UF_CALL_AS(ENTRY_SOURCE, UF_MODL_ask_list_count( solid_word_list, &solid_count )) != 0) {
    UF_MODL_delete_list(&solid_word_list);
    MY_show_message(GLYPH_SOLID_FAILED_TEXT);
    return 0;
  }
  if (solid_count == 0) {
    UF_MODL_delete_list(&solid_word_list);
    return 1;
  }
  int error = 0;
  tag_t *tags = (tag_t *)UF_allocate_memory((unsigned int)(solid_count * sizeof(tag_t)), &error);
  if (!tags || error != 0) {
    if (tags) UF_free(tags);
    UF_MODL_delete_list(&solid_word_list);
    MY_show_message("分配字体内存失败, 可能是内存不够的原因.");
    return 0;
  }
  for (int i = 0; i < solid_count; i++) {
    if (UF_CALL_AS(ENTRY_SOURCE, UF_MODL_ask_list_item( solid_word_list, i, &tags[i] )) == 0) continue;
    // A letter not handed out would be left in the part beside the word.
    UF_free(tags);
    delete_listed_solids(solid_word_list);
    UF_MODL_delete_list(&solid_word_list);
    MY_show_message(GLYPH_SOLID_FAILED_TEXT);
    return 0;
  }
  UF_MODL_delete_list(&solid_word_list);
  if (solids) *solids = tags;
  else UF_free(tags);
  if (count) *count = solid_count;
  return 1;
}
