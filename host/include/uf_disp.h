/* The graphics display of a session: highlighting, temporary marks (points,
   lines, texts, cone-head arrows, overlays while a position is asked), the
   refresh that clears them, grid, name display, drawing display and system
   display settings, and pictures of the graphics window. Nothing here changes
   the model except the highlight flag of objects; what a person would notice
   goes to the transcript. */
#ifndef KX_UF_DISP_H
#define KX_UF_DISP_H

#include "uf_defs.h"
#include "uf_obj.h"

/* Which views a temporary mark goes to */
typedef enum {
  UF_DISP_USE_VIEW_TAG = 1,
  UF_DISP_USE_ACTIVE_PLUS = 2,
  UF_DISP_USE_ACTIVE_MINUS = 3,
  UF_DISP_USE_WORK_VIEW = 4
} UF_DISP_view_type_t;

/* Marker kinds of temporary points */
typedef enum {
  UF_DISP_POINT = 1,
  UF_DISP_PLUS = 2,
  UF_DISP_ASTERISK = 3,
  UF_DISP_CIRCLE = 4,
  UF_DISP_SQUARE = 5
} UF_DISP_poly_marker_t;

/* Where a temporary text sits on its point */
typedef enum {
  UF_DISP_TOPLEFT = 1,
  UF_DISP_TOPCENTER = 2,
  UF_DISP_TOPRIGHT = 3,
  UF_DISP_MIDLEFT = 4,
  UF_DISP_MIDCENTER = 5,
  UF_DISP_MIDRIGHT = 6,
  UF_DISP_BOTLEFT = 7,
  UF_DISP_BOTCENTER = 8,
  UF_DISP_BOTRIGHT = 9
} UF_DISP_text_ref_t;

KX_HOST_API int UF_DISP_set_highlight(tag_t object, int is_on);
/* Redraws the graphics window: every temporary mark goes. */
KX_HOST_API int UF_DISP_refresh(void);

/* Temporary marks; props gives colour, width and font (NULL: defaults).
   view is used with UF_DISP_USE_VIEW_TAG. */
KX_HOST_API int UF_DISP_display_temporary_point(tag_t view, UF_DISP_view_type_t which_views, double point[3],
                                                UF_OBJ_disp_props_p_t props, UF_DISP_poly_marker_t marker);
KX_HOST_API int UF_DISP_display_temporary_line(tag_t view, UF_DISP_view_type_t which_views, double start[3],
                                               double end[3], UF_OBJ_disp_props_p_t props);
KX_HOST_API int UF_DISP_display_temporary_text(tag_t view, UF_DISP_view_type_t which_views, const char *text,
                                               double point[3], UF_DISP_text_ref_t ref,
                                               UF_OBJ_disp_props_p_t props, double char_size, int font);
/* A cone-head arrow at origin along direction; view_code -3 or
   UF_DISP_USE_ACTIVE_PLUS: all active views. */
KX_HOST_API void UF_DISP_conehead(int view_code, double origin[3], double direction[3], int flag);

/* Overlays drawn while a position is asked (they go with the next motion). */
KX_HOST_API int UF_DISP_display_ogp_line(tag_t view, double start[3], double end[3]);
KX_HOST_API int UF_DISP_display_ogp_polyline(tag_t view, double points[][3], int count);
KX_HOST_API int UF_DISP_display_ogp_circle(tag_t view, double matrix[9], double center[3], double radius);

/* Grids: type 1 is the work-plane grid. */
typedef struct UF_DISP_grid_s {
  logical show_grid;
  logical snap_to_grid;
  double spacing_x;
  double spacing_y;
  int color;
} UF_DISP_grid_t, *UF_DISP_grid_p_t;

KX_HOST_API int UF_DISP_ask_grid_parameters(int grid_type, UF_DISP_grid_p_t grid);
KX_HOST_API int UF_DISP_set_grid_parameters(int grid_type, const UF_DISP_grid_t *grid);

#define UF_DISP_NAME_DISPLAY_OFF 0
#define UF_DISP_NAME_DISPLAY_ON 1
KX_HOST_API int UF_DISP_ask_name_display_status(int *status);
KX_HOST_API int UF_DISP_set_name_display_status(int status);

/* Drawing display settings. Commands address them by byte position, so the
   layout is fixed: 1 byte at 0, 32-bit values at 4, 8, 12, 16, 1 byte at 20. */
typedef struct UF_DISP_drawing_display_s {
  char monochrome_display;        /* 0: on/off */
  char reserved_1[3];
  int line_width_display;         /* 4 */
  int foreground_color;           /* 8 */
  int background_color;           /* 12 */
  int preview_color;              /* 16 */
  char show_widths;               /* 20: on/off */
  char reserved_2[3];
} UF_DISP_drawing_display_t, *UF_DISP_drawing_display_p_t;

KX_HOST_API int UF_DISP_ask_drawing_display(UF_DISP_drawing_display_t *settings);
KX_HOST_API int UF_DISP_set_drawing_display(const UF_DISP_drawing_display_t *settings);

/* System display parameters: the commands address them by position
   (value[19] is the twentieth). */
#define UF_DISP_SYSTEM_PARAM_COUNT 32
typedef struct UF_DISP_system_params_s {
  int value[UF_DISP_SYSTEM_PARAM_COUNT];
} UF_DISP_system_params_t, *UF_DISP_system_params_p_t;

KX_HOST_API int UF_DISP_ask_system_parameters(UF_DISP_system_params_t *params);
KX_HOST_API int UF_DISP_set_system_parameters(const UF_DISP_system_params_t *params);

/* Pictures of the graphics window. The format values are the host's own
   image format numbers. */
typedef enum {
  UF_DISP_PNG = 0,
  UF_DISP_JPEG = 1,
  UF_DISP_TIFF = 2,
  UF_DISP_GIF = 4,
  UF_DISP_BMP = 6
} UF_DISP_image_format_t;
/* ORIGINAL: the window's own background (light grey for the model, the
   drawing background colour for a drawing); WHITE: white. */
typedef enum { UF_DISP_ORIGINAL = 0, UF_DISP_WHITE = 1 } UF_DISP_background_color_t;

/* The graphics window of a headless session, in pixels; it shows the
   UF_VIEW_AREA_WIDTH x UF_VIEW_AREA_HEIGHT screen millimetres of the work
   view, or the current drawing fitted into it. */
#define UF_DISP_WINDOW_WIDTH 1024
#define UF_DISP_WINDOW_HEIGHT 768

/* Writes a picture of what the window shows now (hidden lines removed,
   blanked objects absent, colours, translucency and highlight applied,
   temporary marks drawn): the frame from upper_left (x, y) of width x height
   pixels (0, or a size reaching past the window: up to the window's edge),
   in the format given, whatever the file's extension. The file is written
   whole or not at all. */
KX_HOST_API int UF_DISP_create_framed_image(const char *file_name, UF_DISP_image_format_t format,
                                            UF_DISP_background_color_t background, int upper_left[2], int width,
                                            int height);

#endif
