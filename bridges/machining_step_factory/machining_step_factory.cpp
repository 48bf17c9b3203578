// The operation creation bridge: one operation of a template type's subtype
// in the work part, under the given programme, tool and geometry groups and
// the method group "NONE", through the CAM object interface. Undo marks
// "kx_Operation" (visible) before and "kx_Start" (hidden) after. Any failure
// answers the null tag; nothing escapes the call.
#include "cam_facade.hpp"
#include "uf_object_types.h"
#include "uf_undo.h"

KX_EXPORT tag_t machining_step_factory(const char* type, const char* subtype, tag_t program, tag_t tool,
                                       tag_t geometry) {
  if (!type || !subtype) return NULL_TAG;
  try {
    kxcam::Session session = kxcam::Session::get();
    kxcam::Part part = session.work_part();
    UF_UNDO_mark_id_t mark = 0;
    UF_UNDO_set_mark(UF_UNDO_visible, "kx_Operation", &mark);
    kxcam::CamObject method = part.method_group("NONE");
    if (!method.valid()) return NULL_TAG;
    // A workpiece group serves as feature geometry, any other geometry group
    // as the orientation (an MCS); other objects are no geometry parent.
    int geometry_type = 0, geometry_subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(geometry, &geometry_type, &geometry_subtype) != 0 ||
        geometry_type != UF_machining_geometry_grp_type)
      return NULL_TAG;
    kxcam::Operation made = part.cam_operations().create(type, subtype, kxcam::CamObject(program), method,
                                                         kxcam::CamObject(geometry), kxcam::CamObject(tool));
    UF_UNDO_set_mark(UF_UNDO_invisible, "kx_Start", &mark);
    return made.tag();
  } catch (const std::exception&) {
    return NULL_TAG;
  }
}

// Stays loaded until the host ends.
KX_EXPORT int ufusr_ask_unload(void) { return 3; }
