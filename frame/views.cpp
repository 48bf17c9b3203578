// The layout "L1" and the family of named model views that the sheet
// commands take their views from.
#define UF_CALL_SOURCE "my_func"
#include <strings.h>

#include <cstring>
#include <type_traits>

#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_view.h"
#if __has_include("uf_draw.h")
#include "uf_draw.h"
#define FRAME_HAS_DRAWINGS 1
#endif

namespace {

// The one argument type of a host function.
template <class F> struct ArgOf;
template <class R, class A> struct ArgOf<R (*)(A)> { using type = A; };

// The view family: each view is a standard view put into the work view,
// turned about an absolute axis through the origin, turned again about the
// screen's horizontal, and saved under its name.
struct FamilyView {
  const char *name;
  const char *standard;
  double first_axis[3];
  double first_angle;    // degrees
  double second_angle;   // degrees, about (1, 0, 0)
};
const FamilyView kFamily[] = {
    // name            standard   first axis   first  second
    {"positive_iso", "TOP", {0, 0, 1}, -45, -55},
    {"reve_iso", "BOTTOM", {0, 0, 1}, 45, -45},
    {"reve_s", "RIGHT", {1, 0, 0}, -45, -45},
    {"reve_s_r", "LEFT", {1, 0, 0}, 45, -45},
    {"reve_f", "FRONT", {0, 1, 0}, 45, -45},
    {"reve_f_r", "BACK", {0, 1, 0}, -45, -45},
};

// Whether a model view of the name is in the part.
bool model_view_exists(const char *view_name) {
  tag_t cycle_tag = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name( view_name, &cycle_tag )) != 0 || cycle_tag == NULL_TAG) return false;
    int type = 0, subtype = 0;
    UF_CALL(UF_OBJ_ask_type_and_subtype( cycle_tag, &type, &subtype ));
    if (type == UF_view_type && subtype == UF_view_model_subtype) return true;
  }
}

void create_family_view(const FamilyView &v) {
  const double origin[3] = {0, 0, 0};
  const double screen_x[3] = {1, 0, 0};
  // A step that fails is reported; the family is judged by its views below.
  if (UF_CALL(uc6464("", "", v.standard)) != 0) return;
  tag_t work = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_work_view(&work)) != 0) return;
  if (UF_CALL(UF_VIEW_rotate_view_abs_csys(work, origin, v.first_axis, v.first_angle, 1)) != 0) return;
  if (UF_CALL(UF_VIEW_rotate_view(work, screen_x, v.second_angle, 1)) != 0) return;
  UF_CALL(uc6450("", v.name, 0, 0));
}

bool any_object_named(const char *name) {
  tag_t cycle_tag = NULL_TAG;
  return UF_OBJ_cycle_by_name(name, &cycle_tag) == 0 && cycle_tag != NULL_TAG;
}

}  // namespace

void MY_open_layout_L1(void) {
  // A modelling layout is current only while the model is shown: a drawing
  // left displayed by a sheet command would take what the caller makes next
  // (notes, views) onto its sheet.
#ifdef FRAME_HAS_DRAWINGS
  int draw_state = 0;
  if (UF_CALL(UF_DRAW_ask_display_state(&draw_state)) == 0 && draw_state == UF_DRAW_DRAWING_DISPLAY)
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
#endif
  char layout[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(uc6466(layout, view)) == 0 && strcasecmp(layout, "L1") == 0) return;
  UF_CALL(uc6468( "L1", 2, 1.0 ));
}

int MY_create_std_view_family(void) {
  int module = 0;
  UF_ask_application_module(&module);
  bool back_to_drawing = false;
  if (module == UF_APP_DRAFTING) {
#ifdef FRAME_HAS_DRAWINGS
    // The drawing layer may give its display states a type of their own.
    using StateOut = ArgOf<decltype(&UF_DRAW_ask_display_state)>::type;
    using StateIn = ArgOf<decltype(&UF_DRAW_set_display_state)>::type;
    std::remove_pointer_t<StateOut> draw_state{};
    UF_CALL(UF_DRAW_ask_display_state ( &draw_state ));
    if (static_cast<int>(draw_state) == 2) {
      report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_DRAW_set_display_state( 1 )",
                           UF_DRAW_set_display_state(static_cast<StateIn>(1)));
      back_to_drawing = true;
    }
#endif
  } else if (module != UF_APP_MODELING) {
    MY_show_message("is not MODELING or DRAFTING modl!");
    return 0;
  }

  char ori_layout_name[UF_OBJ_NAME_BUFSIZE] = "", ori_view_name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466( ori_layout_name, ori_view_name ));
  for (const FamilyView &v : kFamily)
    if (!model_view_exists(v.name)) create_family_view(v);
  UF_CALL(uc6464(ori_layout_name, "", ori_view_name));
#ifdef FRAME_HAS_DRAWINGS
  if (back_to_drawing) UF_DRAW_set_display_state(static_cast<ArgOf<decltype(&UF_DRAW_set_display_state)>::type>(2));
#else
  (void)back_to_drawing;
#endif

  if (any_object_named("reve_iso")) return 1;
  MY_show_message("create reve_iso view err!");
  return 0;
}
