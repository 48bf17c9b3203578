/* Model views, layouts and the work view.

   A model view (UF_view_type, UF_view_model_subtype) is a named object of the
   display part with an orientation matrix (rows: the view's X axis to the
   right of the screen, Y up, Z towards the viewer, in absolute coordinates),
   a centre (absolute) and a scale (screen millimetres per model millimetre).
   Every part has the standard views TOP, FRONT, RIGHT, BACK, BOTTOM, LEFT,
   TFR-ISO and TFR-TRI (also found as "Isometric" and "Trimetric"), and the
   layout L1 with TFR-TRI as its one view. View and layout names are matched
   without regard to case; an empty view name means the work view, an empty
   layout name the current layout.

   A layout (UF_layout_type) shows one or more views. While a layout is
   current, turning, scaling or fitting one of its views changes what the
   layout shows, not the saved view: uc6450 saves it (under the same or a new
   name), and replacing the view or opening the layout again shows the saved
   view. Views that the current layout does not show are changed directly.

   The graphics area is UF_VIEW_AREA_WIDTH x UF_VIEW_AREA_HEIGHT screen
   millimetres; fitting a view scales it so that the visible objects fill that
   fraction of it. Name buffers filled by these calls hold
   UF_OBJ_NAME_BUFSIZE bytes. Angles are in degrees; a positive angle turns
   the model on the screen right-handed about the axis. */
#ifndef KX_UF_VIEW_H
#define KX_UF_VIEW_H

#include "uf_defs.h"

#define UF_VIEW_AREA_WIDTH 400.0
#define UF_VIEW_AREA_HEIGHT 300.0

/* Layout styles of uc6460 */
#define UF_VIEW_LAYOUT_SINGLE 1        /* one view */
#define UF_VIEW_LAYOUT_SIDE_BY_SIDE 2  /* two views */
#define UF_VIEW_LAYOUT_STACKED 3       /* two views */
#define UF_VIEW_LAYOUT_FOUR 4          /* four views */
#define UF_VIEW_LAYOUT_SIX 6           /* six views */

/* Options of uc6460 and uc6468: how the layout's views are shown. */
#define UF_VIEW_LAYOUT_FIT 1           /* every view fitted */
#define UF_VIEW_LAYOUT_AS_SAVED 2      /* every view as saved */
#define UF_VIEW_LAYOUT_SCALE 3         /* every view at the given scale */

/* Option of uc6434 */
#define UF_VIEW_ORIENT_BY_MATRIX 4

typedef enum {
  UF_VIEW_VISIBLE_OBJECTS = 0,    /* shown in the view */
  UF_VIEW_INVISIBLE_OBJECTS = 1   /* displayable but not shown (blanked, hidden layer) */
} UF_VIEW_cycle_objects_t;

/* ---- views by tag */
KX_HOST_API int UF_VIEW_ask_work_view(tag_t *view);
/* Model views first, then other views (drawing member views) of the name;
   NULL_TAG and UF_err_view_not_found when no view has the name. */
KX_HOST_API int UF_VIEW_ask_tag_of_view_name(const char *view_name, tag_t *view);
/* view NULL_TAG: the work view. fit_fraction in (0, 1]. A drawing member
   view with manual bounds keeps them and takes the scale at which what it
   shows fills fit_fraction of them in the tighter direction, centred in
   them; one with automatic bounds is centred on what it shows and does not
   move on the sheet; one that shows nothing is left as it is. */
KX_HOST_API int UF_VIEW_fit_view(tag_t view, double fit_fraction);
KX_HOST_API int UF_VIEW_ask_rotation(tag_t view, double matrix[9]);
KX_HOST_API int UF_VIEW_set_view_matrix(tag_t view, const double matrix[9]);
/* Turns the view about an axis given in the view's own axes (1,0,0 is the
   screen's horizontal), through the view centre. update is accepted for the
   callers' sake: this host has no screen to refresh. */
KX_HOST_API int UF_VIEW_rotate_view(tag_t view, const double axis[3], double angle, int update);
/* Turns the view about the absolute axis through point; the centre turns too. */
KX_HOST_API int UF_VIEW_rotate_view_abs_csys(tag_t view, const double point[3], const double axis[3], double angle,
                                             int update);
/* Cycles the display part's objects by what the view shows (blank status,
   layer status, the view's own layers and erased objects); start with
   NULL_TAG, ends with NULL_TAG. Any view object may be given. */
KX_HOST_API int UF_VIEW_cycle_objects(tag_t view, UF_VIEW_cycle_objects_t which, tag_t *object);

/* The sheet point (millimetres) of a model point seen through a drawing
   member view: ref + scale * (X . (p - centre), Y . (p - centre)), with the
   view's reference point, scale, model centre and first two orientation
   rows (uf_draw.h). A model view gives UF_err_not_a_member_view. */
KX_HOST_API int UF_VIEW_map_model_to_drawing(tag_t view, const double model_pt[3], double map_pt[2]);
/* The inverse: the model point on the plane through the view's centre,
   normal to the view, that the sheet point shows. */
KX_HOST_API int UF_VIEW_map_drawing_to_model(tag_t view, const double drawing_pt[2], double model_pt[3]);

/* ---- views and layouts by name */
/* The centre and scale of a view. */
KX_HOST_API int uc6430(const char *view_name, double center[3], double *scale);
KX_HOST_API int uc6431(const char *view_name, const double center[3], double scale);
/* Fits a view; option 1 or 2 (both fit to the visible objects). */
KX_HOST_API int uc6432(const char *view_name, int option);
/* The orientation matrix of a view. */
KX_HOST_API int uc6433(const char *view_name, double matrix[9]);
/* Orients a view: option UF_VIEW_ORIENT_BY_MATRIX takes the nine values
   (a right-handed orthonormal matrix); object is unused then. */
KX_HOST_API int uc6434(const char *view_name, int option, tag_t object, const double matrix[9]);
/* Saves a view (empty: the work view) under new_view_name: a new view, or an
   existing one of that name overwritten (a standard view only by itself).
   When the saved view is shown in the current layout, the layout shows the
   new one in its place and the source view keeps its saved state.
   keep1 and keep2 are accepted for the callers' sake: orientation, centre and
   scale are always saved. */
KX_HOST_API int uc6450(const char *view_name, const char *new_view_name, int keep1, int keep2);
/* Creates a layout of a style with the named views (as many as the style
   shows; the first becomes the work view) and makes it current. option is a
   UF_VIEW_LAYOUT_ option; scale is used with UF_VIEW_LAYOUT_SCALE. */
KX_HOST_API int uc6460(const char *layout_name, int style, char view_names[][UF_OBJ_NAME_BUFSIZE], int option,
                       double scale);
/* Replaces old_view_name (empty: the work view) in a layout by
   new_view_name, which becomes the work view. A named layout that is not
   current is opened first (as uc6468 with UF_VIEW_LAYOUT_AS_SAVED). */
KX_HOST_API int uc6464(const char *layout_name, const char *old_view_name, const char *new_view_name);
/* The current layout's name and its work view's name. */
KX_HOST_API int uc6466(char layout_name[UF_OBJ_NAME_BUFSIZE], char view_name[UF_OBJ_NAME_BUFSIZE]);
/* Opens a layout: it becomes current and shows its views as option says. */
KX_HOST_API int uc6468(const char *layout_name, int option, double scale);
/* Deletes a layout other than the current one. */
KX_HOST_API int uc6469(const char *layout_name);
/* View-dependent display, for model and drawing member views alike: the
   layers a view shows (entry i is layer i + 1; 1 shown, 0 hidden in this
   view; a layer the part hides stays hidden), and objects erased from one
   view only. */
KX_HOST_API int uc6446(const char *view_name, int layer_visibility[256]);
KX_HOST_API int uc6447(const char *view_name, const int layer_visibility[256]);
KX_HOST_API int uc6400(const char *view_name, tag_t object);
/* Cycles the views of a layout (empty: the current one): an empty view_name
   gives the first, a name the one after it; an empty result ends. */
KX_HOST_API int uc6473(const char *layout_name, char view_name[UF_OBJ_NAME_BUFSIZE]);

#endif
