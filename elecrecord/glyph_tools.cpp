// Glyph lists as the solid lettering moves and shows them: temporary
// outlines in the work view, moves, outline lines in the part, deep copies.
#define UF_CALL_SOURCE "my_func_true_font"

#include <stdlib.h>

#include "elecrecord.h"
#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

// Each pair of neighbouring points gives one line, so n points give n - 1 lines. Nothing joins the
// last point to the first here: an outline looks closed only because its list ends with a copy of
// its first point, as clean_contour leaves it.
void MY_disp_glyph_outline_temp(glyph_outline_list *glyphs, int colour) {
  tag_t view = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view(&view));
  int layer = 1;
  UF_LAYER_ask_work_layer(&layer);
  UF_OBJ_disp_props_t props = {layer, colour, UF_OBJ_NOT_BLANKED, UF_OBJ_WIDTH_THICK, UF_OBJ_FONT_SOLID, false};
  for (glyph_outline_list *w = glyphs; w != NULL; w = w->next)
    for (glyph_contour *c = w->contours; c != NULL; c = c->next)
      for (glyph_point *p = c->points; p != NULL && p->next != NULL; p = p->next) {
        double a[3] = {p->x, p->y, p->z}, b[3] = {p->next->x, p->next->y, p->next->z};
        UF_CALL(UF_DISP_display_temporary_line(view, UF_DISP_USE_WORK_VIEW, a, b, &props));
      }
}

// The direction is used as given, not normalised: distance 2 along (0, 0, 3) moves z by 6. The
// closing point is a node of its own and moves with the rest, so a closed contour stays closed.
void MY_glyph_points_move(glyph_outline_list *glyphs, const double direction[3], double distance) {
  for (glyph_outline_list *w = glyphs; w != NULL; w = w->next)
    for (glyph_contour *c = w->contours; c != NULL; c = c->next)
      for (glyph_point *p = c->points; p != NULL; p = p->next) {
        p->x += distance * direction[0];
        p->y += distance * direction[1];
        p->z += distance * direction[2];
      }
}

// The tags of the new lines are not handed back; MY_glyph_outline_lines collects them in a list.
int MY_create_glyph_outline_lines(glyph_outline_list *glyphs) {
  for (glyph_outline_list *w = glyphs; w != NULL; w = w->next)
    for (glyph_contour *c = w->contours; c != NULL; c = c->next)
      for (glyph_point *p = c->points; p != NULL && p->next != NULL; p = p->next) {
        UF_CURVE_line_t line = {{p->x, p->y, p->z}, {p->next->x, p->next->y, p->next->z}};
        tag_t made = NULL_TAG;
        UF_CALL(UF_CURVE_create_line(&line, &made));
      }
  return 1;
}

/* The points of a contour copied; NULL (and what was copied freed) when
   memory runs out. */
static glyph_point *copy_points(const glyph_point *from, int *ok) {
  // tail addresses the link to fill next, at first head itself, so the first point needs no
  // special case.
  glyph_point *head = NULL, **tail = &head;
  for (const glyph_point *p = from; p != NULL; p = p->next) {
    glyph_point *q = (glyph_point *)malloc(sizeof *q);
    if (q == NULL) {
      *ok = 0;
      // The points copied so far are still returned; *ok tells the caller that the chain is short.
      break;
    }
    *q = *p;
    // The struct copy also brought the source's link, which would tie the copy to the source's
    // nodes.
    q->next = NULL;
    *tail = q;
    tail = &q->next;
  }
  return head;
}

void MY_glyph_list_copy(const glyph_outline_list *glyphs, glyph_outline_list **copy) {
  *copy = NULL;
  glyph_outline_list **wtail = copy;
  int ok = 1;
  for (const glyph_outline_list *w = glyphs; w != NULL && ok; w = w->next) {
    glyph_outline_list *nw = (glyph_outline_list *)calloc(1, sizeof *nw);
    if (nw == NULL) {
      ok = 0;
      break;
    }
    *wtail = nw;
    // The glyph is linked before its contours are filled, so a partial copy stays reachable from
    // *copy for MY_glyph_words_free.
    wtail = &nw->next;
    glyph_contour **ctail = &nw->contours;
    for (const glyph_contour *c = w->contours; c != NULL && ok; c = c->next) {
      glyph_contour *nc = (glyph_contour *)calloc(1, sizeof *nc);
      if (nc == NULL) {
        ok = 0;
        break;
      }
      *ctail = nc;
      ctail = &nc->next;
      nc->points = copy_points(c->points, &ok);
    }
  }
  if (!ok) uc1601("分配字数据的连表内存失败, 可能是内存不够的原因!", 1);
}
