/* Drawings (sheets) and their member views.

   A drawing (UF_drawing_type) is a named sheet of the part: its size in
   sheet millimetres (x to the right, y up, origin at the lower left corner),
   its scale, units and projection angle. The part has at most one current
   drawing; while the display state is UF_DRAW_DRAWING_DISPLAY the current
   drawing is the one shown, and notes, labels, symbols and dimensions made
   then stand on it, in sheet millimetres. Drawing names are unique in the
   part and matched without regard to case.

   A member view (UF_view_type, UF_view_drawing_member_subtype) shows the
   model on one drawing. It is a copy of a model view taken when imported:
   an orientation (rows: sheet right, sheet up, towards the viewer, in
   absolute coordinates), a model centre (absolute), a scale (sheet
   millimetres per model millimetre) and a reference point on the sheet.
   The mapping of model to sheet is exact:

       sheet = ref + scale * (X . (p - centre), Y . (p - centre))

   with X and Y the first two rows of the orientation; its inverse puts a
   sheet point on the plane through the centre normal to the view
   (UF_VIEW_map_model_to_drawing, UF_VIEW_map_drawing_to_model in uf_view.h).
   An imported view's centre is the centre of the absolute box of the model
   objects shown, or the model view's centre when nothing is shown; moving the view
   (UF_DRAW_set_drawing_ref_pt) moves the reference point and keeps the
   centre, so the whole picture moves. Member views are named
   "<MODEL VIEW>@<n>" with n counting the part's member views; the view calls
   by name (uc6446, uc6447, uc6400) take these names.

   A member view's bounds are automatic (the box of the objects it shows,
   measured along the view's own X and Y, so a body turned against the
   view is bounded as it lies) or manual (UF_DRAW_define_view_manual_rect); manual bounds move
   with the view. Updates are recorded (there is no screen): each update
   counts, and automatic update is a stored flag.

   Every call returns 0 or an error code and changes nothing when it fails:
   UF_err_invalid_tag / UF_err_object_deleted for a bad tag,
   UF_err_wrong_object_type for a tag that is not a drawing or member view,
   UF_err_view_not_on_drawing for a view given with another drawing,
   UF_err_drawing_name_in_use for a name another drawing has. */
#ifndef KX_UF_DRAW_H
#define KX_UF_DRAW_H

#include "uf_defs.h"

#define UF_DRAW_MODEL_DISPLAY 1     /* the modelling view is shown */
#define UF_DRAW_DRAWING_DISPLAY 2   /* a drawing is shown */

/* Size states of a drawing */
#define UF_DRAW_METRIC_SIZE 1       /* a standard metric sheet (A0..A4) */
#define UF_DRAW_CUSTOM_SIZE 2       /* height and width as given */

/* Standard metric sheets (size.metric_size_code) */
#define UF_DRAW_A0 0
#define UF_DRAW_A1 1
#define UF_DRAW_A2 2
#define UF_DRAW_A3 3
#define UF_DRAW_A4 4

/* Units of a drawing */
#define UF_DRAW_METRIC 1
#define UF_DRAW_ENGLISH 2

/* Projection angle of a drawing (stored; projected views are always placed
   as the caller says) */
#define UF_DRAW_THIRD_ANGLE_PROJECTION 1
#define UF_DRAW_FIRST_ANGLE_PROJECTION 2

/* Projection directions of UF_DRAW_add_orthographic_view: where the new view
   stands against its parent, third-angle style: the view below the top view
   looks at the model from the front. */
#define UF_DRAW_project_above 1
#define UF_DRAW_project_right 2
#define UF_DRAW_project_below 3
#define UF_DRAW_project_left 4

typedef struct UF_DRAW_custom_size_s {
  double height;   /* sheet millimetres */
  double width;
} UF_DRAW_custom_size_t;

typedef union UF_DRAW_size_u {
  int metric_size_code;             /* UF_DRAW_A0 .. UF_DRAW_A4 */
  UF_DRAW_custom_size_t custom_size;
} UF_DRAW_size_t;

typedef struct UF_DRAW_info_s {
  int size_state;                   /* UF_DRAW_METRIC_SIZE or UF_DRAW_CUSTOM_SIZE */
  UF_DRAW_size_t size;
  double drawing_scale;             /* > 0; also the default scale of imported views */
  int units;                        /* UF_DRAW_METRIC or UF_DRAW_ENGLISH */
  int projection_angle;             /* UF_DRAW_THIRD_ANGLE_PROJECTION or _FIRST_ */
} UF_DRAW_info_t;

/* What an imported view starts with. */
typedef struct UF_DRAW_view_info_s {
  double view_scale;                /* > 0: the view's scale; 0: the drawing's scale */
  logical use_bounds;               /* true: bounds below, relative to the reference point */
  double bounds[4];                 /* xmin, ymin, xmax, ymax (sheet millimetres) */
} UF_DRAW_view_info_t;

/* The display record of a member view. Every member is a 32-bit setting at
   a fixed byte position (noted on the right), so code that addresses the
   record by position reads and writes the same members. Line fonts: 0
   invisible, 1 solid, 2 dashed; widths: -1 the original width, 1 normal,
   2 thin, 3 thick. */
typedef struct UF_DRAW_view_prfs_s {
  int hidden_line_removal;          /*   0: 1 hidden lines removed */
  int hidden_line_color;            /*   4: 0 the objects' colour */
  int hidden_line_font;             /*   8 */
  int hidden_line_width;            /*  12 */
  int hidden_line_edges_first;      /*  16: 1 hidden edges drawn before visible ones */
  int visible_line_color_source;    /*  20: 1 the objects' own colours */
  int interference_display;         /*  24 */
  int referenced_edges_only;        /*  28 */
  int small_feature_display;        /*  32 */
  int smooth_edges;                 /*  36: 1 smooth edges shown */
  int smooth_edge_font;             /*  40 */
  int smooth_edge_width;            /*  44 */
  int smooth_edge_gap;              /*  48 */
  int silhouettes;                  /*  52 */
  int uv_grid;                      /*  56 */
  int uv_grid_u;                    /*  60 */
  int virtual_intersections;        /*  64: 1 shown */
  int virtual_intersection_font;    /*  68 */
  int virtual_intersection_width;   /*  72 */
  int virtual_intersection_gap;     /*  76 */
  int tracelines;                   /*  80 */
  int traceline_font;               /*  84 */
  int traceline_width;              /*  88 */
  int traceline_gap;                /*  92 */
  int section_background;           /*  96 */
  int thread_display;               /* 100 */
  int visible_line_font;            /* 104 */
  int visible_line_width;           /* 108 */
  int visible_line_color;           /* 112: 0 the objects' colour */
  char hidden_line_self;            /* 116: 1 edges hidden by their own solid shown hidden */
  char edges_hidden_by_own_solid;   /* 117: 1 edges hidden by their own solid drawn as hidden lines */
  char hidden_line_overlap;         /* 118 */
  char include_sketches;            /* 119 */
  int extracted_edges;              /* 120 */
  int perspective;                  /* 124 */
  int lightweight;                  /* 128 */
  int wireframe_color;              /* 132 */
  int shaded_mode;                  /* 136 */
  int shaded_edges;                 /* 140 */
  int shaded_edge_font;             /* 144 */
  int shaded_edge_width;            /* 148 */
  int shaded_edge_color;            /* 152 */
  int shaded_hidden_font;           /* 156 */
} UF_DRAW_view_prfs_t;

/* ---- display state */
KX_HOST_API int UF_DRAW_ask_display_state(int *draw_state);
/* draw_state UF_DRAW_MODEL_DISPLAY or UF_DRAW_DRAWING_DISPLAY; showing the
   drawing without a current drawing is allowed (nothing is on it). */
KX_HOST_API int UF_DRAW_set_display_state(int draw_state);

/* ---- drawings */
/* Creates a drawing of the work part; it becomes current and is shown. */
KX_HOST_API int UF_DRAW_create_drawing(const char *drawing_name, UF_DRAW_info_t *drawing_info, tag_t *drawing);
KX_HOST_API int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t *drawing_info);
/* The work part's drawings in creation order, in host memory (UF_free);
   *drawings is NULL when there are none. */
KX_HOST_API int UF_DRAW_ask_drawings(int *num_drawings, tag_t **drawings);
/* Makes the drawing current and shows it (display state 2). */
KX_HOST_API int UF_DRAW_open_drawing(tag_t drawing);
/* The current drawing, NULL_TAG when the part has none. */
KX_HOST_API int UF_DRAW_ask_current_drawing(tag_t *drawing);
KX_HOST_API int UF_DRAW_rename_drawing(tag_t drawing, const char *new_name);
/* Deletes the drawing with its member views and everything standing on it;
   the modelling view is shown when it was current. */
KX_HOST_API int UF_DRAW_delete_drawing(tag_t drawing);

/* ---- member views */
/* Fills the record with its defaults: the drawing's scale, automatic bounds. */
KX_HOST_API int UF_DRAW_initialize_view_info(UF_DRAW_view_info_t *view_info);
/* Puts a copy of a model view of the part on the drawing with its reference
   point at ref_point (sheet millimetres); view_info may be NULL. */
KX_HOST_API int UF_DRAW_import_view(tag_t drawing, tag_t model_view, double ref_point[2],
                                    UF_DRAW_view_info_t *view_info, tag_t *view);
/* A view projected from a member view of the drawing: turned a quarter
   about the parent's sheet axis, same centre, scale and display record,
   reference point ref_point. */
KX_HOST_API int UF_DRAW_add_orthographic_view(tag_t drawing, tag_t parent_view, int projection_direction,
                                              double ref_point[2], tag_t *view);
/* drawing NULL_TAG: the view's own drawing. */
KX_HOST_API int UF_DRAW_ask_drawing_ref_pt(tag_t drawing, tag_t view, double ref_point[2]);
KX_HOST_API int UF_DRAW_set_drawing_ref_pt(tag_t drawing, tag_t view, double ref_point[2]);
KX_HOST_API int UF_DRAW_ask_view_scale(tag_t view, double *scale);
/* Scale > 0; the reference point and the centre stay. */
KX_HOST_API int UF_DRAW_set_view_scale(tag_t view, double scale);
/* Manual bounds in sheet millimetres: xmin, ymin, xmax, ymax (xmin < xmax, ymin < ymax). */
KX_HOST_API int UF_DRAW_define_view_manual_rect(tag_t view, double rect[4]);
/* The view's bounds as they stand now (manual, or the box of what it shows along the view's axes). */
KX_HOST_API int UF_DRAW_ask_view_bounds(tag_t view, double rect[4]);
KX_HOST_API int UF_DRAW_ask_drawing_of_view(tag_t view, tag_t *drawing);
/* The views on a drawing in creation order (UF_free); NULL when none. */
KX_HOST_API int UF_DRAW_ask_views(tag_t drawing, int *num_views, tag_t **views);
KX_HOST_API int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_prfs_t *view_prefs);
KX_HOST_API int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_prfs_t *view_prefs);
/* Records an update of the view (drawing NULL_TAG: the view's own drawing). */
KX_HOST_API int UF_DRAW_update_one_view(tag_t drawing, tag_t view);
KX_HOST_API int UF_DRAW_set_auto_update(tag_t view, logical auto_update);
KX_HOST_API int UF_DRAW_ask_auto_update(tag_t view, logical *auto_update);
/* Whether view borders are drawn: part-wide, on for a new part. */
KX_HOST_API int UF_DRAW_set_border_display(logical display);
KX_HOST_API int UF_DRAW_ask_border_display(logical *display);

#endif
