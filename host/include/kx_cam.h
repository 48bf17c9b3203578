/* Host extensions of the CAM module (kxhost_cam) for authoring template
   parts: the objects a template type offers are made here, in a part whose
   set-up is bare (UF_SETUP_create with no type). */
#ifndef KX_CAM_H
#define KX_CAM_H

#include "uf_defs.h"

/* Makes a template object of a class (UF_CAM_OPT_STYPE_CLS_*) with the object
   subtype (operation subtypes, UF_mach_geom_*_subtype, ...) named `name` (its
   subtype name) in the work part's set-up; it stands in no group, so it is a
   subtype only until a group accepts it. Failures: UF_err_cam_no_setup,
   UF_err_bad_parameter_number_1 (class), UF_err_name_too_long. */
KX_HOST_API int KX_CAM_create_template_object(int subtype_class, int object_subtype, const char *name,
                                              tag_t *object);
/* Sets a tool's cutter type and subtype (UF_CUTTER_TYPE_*, UF_CUTTER_SUBTYPE_*).
   Failures: UF_err_cam_not_tool. */
KX_HOST_API int KX_CAM_set_cutter_type(tag_t tool, int type, int subtype);

#endif
