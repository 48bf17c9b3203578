/* Return codes of the host interface. 0 is success; every other code has a
   message that UF_get_fail_message returns. */
#ifndef KX_UF_ERRORS_H
#define KX_UF_ERRORS_H

enum {
  UF_ERR_OK = 0,
  UF_err_program_not_initialized = 1001,
  UF_err_bad_parameter_number_1 = 1011,
  UF_err_bad_parameter_number_2 = 1012,
  UF_err_bad_parameter_number_3 = 1013,
  UF_err_bad_parameter_number_4 = 1014,
  UF_err_bad_parameter_number_5 = 1015,
  UF_err_bad_parameter_number_6 = 1016,
  UF_err_bad_parameter_number_7 = 1017,
  UF_err_bad_parameter_number_8 = 1018,
  UF_err_bad_parameter_number_9 = 1019,
  UF_err_invalid_tag = 1101,          /* null or never-created tag */
  UF_err_object_deleted = 1102,       /* the tag's object was deleted */
  UF_err_wrong_object_type = 1103,    /* the object is not of the kind the call needs */
  UF_err_object_not_in_part = 1104,
  UF_err_no_name = 1110,              /* the object has no name */
  UF_err_name_too_long = 1111,
  UF_err_attribute_not_found = 1120,
  UF_err_attribute_title_invalid = 1121,
  UF_err_attribute_wrong_type = 1122,
  UF_err_no_part = 1200,              /* no displayed or work part */
  UF_err_part_not_found = 1201,       /* the part file does not exist */
  UF_err_part_damaged = 1202,         /* not a part file, or damaged */
  UF_err_part_version = 1203,         /* written by a newer version */
  UF_err_part_write = 1204,           /* the part file could not be written */
  UF_err_part_already_loaded = 1205,
  UF_err_part_name_invalid = 1206,
  UF_err_import_failed = 1207,
  UF_err_layer_invalid = 1300,
  UF_err_layer_status = 1301,         /* e.g. the work layer cannot be made inactive */
  UF_err_category_exists = 1302,
  UF_err_undo_mark_invalid = 1400,
  UF_err_undo_failed = 1401,
  UF_err_memory = 1500,
  UF_err_file_not_found = 1600,
  UF_err_file_access = 1601,
  UF_err_no_selection = 1700,
  UF_err_dialog = 1701,               /* a dialog could not be created */
  UF_err_not_supported = 1800,        /* the call exists but this host does not do it */
  UF_err_modeling_failed = 2000,      /* the kernel refused or failed an operation */
  UF_err_geometry_invalid = 2001,
  UF_err_no_intersection = 2002,      /* a tool does not cut the body through */
  UF_err_beyond_model_size = 2003,    /* a value not finite, or a position beyond UF_TRNS_MODEL_SIZE */
  UF_err_trim_misses_body = 670030,   /* a trim's tool does not meet the body at all */
  UF_err_trim_several_bodies = 670032, /* a trim would leave the body in several pieces */
  UF_err_view_not_found = 2100,
  UF_err_layout_not_found = 2101,
  UF_err_view_name_in_use = 2102,     /* a standard view, a shown view or an existing layout */
  UF_err_drawing_name_in_use = 2110,  /* another drawing of the part has the name */
  UF_err_view_not_on_drawing = 2111,  /* the view stands on another drawing */
  UF_err_not_a_member_view = 2112,    /* a drawing member view is needed */
  UF_err_object_not_in_view = 2113,   /* the object is erased from or blanked in the view */
  UF_err_no_drawing = 2114,           /* no current drawing */
  UF_err_last_table_section = 2115,   /* a tabular note keeps one row and one column */
  UF_err_dimension_detached = 2116,   /* the object or view a dimension measures is gone */
  UF_err_matrix_invalid = 2200,       /* not orthonormal or degenerate */
  UF_err_cam_not_initialized = 2300, /* the CAM session is not initialised */
  UF_err_cam_unknown_type = 2301,   /* no template type of that name is loaded */
  UF_err_cam_unknown_subtype = 2302, /* the type has no such subtype in that class */
  UF_err_cam_not_a_template = 2303, /* the part holds no CAM set-up */
  UF_err_cam_setup_exists = 2304,   /* the part has a set-up already */
  UF_err_cam_no_setup = 2305,       /* the work part has no set-up */
  UF_err_cam_not_setup = 2306,      /* the tag is not a set-up */
  UF_err_cam_not_group = 2307,      /* the object is not a CAM group */
  UF_err_cam_cannot_accept = 2308,  /* the group cannot take the object */
  UF_err_cam_not_tool = 2309,       /* the object is not a tool */
  UF_err_cam_not_operation = 2310,  /* the object is not an operation */
  UF_err_cam_path_not_generated = 2311, /* the operation has no generated path */
  UF_err_cam_not_mcs = 2312,        /* the object is not an MCS group */
  UF_err_cam_not_workpiece = 2313,  /* the object is not a workpiece group */
  UF_err_cam_bad_value = 2314,      /* a value out of its range */
  UF_err_cam_no_geometry = 2315,    /* the object holds no geometry of that kind */
  UF_err_cam_not_item = 2316,       /* not an item or boundary of the object */
  UF_err_cam_no_cut_levels = 2317,  /* the operation has no cut levels */
  UF_err_cam_param_not_on_object = 2318, /* the object has no such parameter */
  UF_err_cam_param_kind = 2319,     /* the parameter is of another kind */
  UF_err_grip_not_found = 2320,     /* no GRIP programme of that name */
  UF_err_cam_unknown_post = 2340,   /* no postprocessor of that name is listed */
  UF_err_cam_unknown_clsf_format = 2341, /* no CLSF format of that name */
  UF_err_cam_empty_program = 2342,  /* no operation stands below the group */
  UF_err_cam_post_definition = 2343, /* the post's definition is missing or wrong, or cannot do the path */
  UF_err_fault_injected = 9000        /* made by a test's fault injection */
};

#endif
