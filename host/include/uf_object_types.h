/* Object types and subtypes, numbered as the commands compare them. */
#ifndef KX_UF_OBJECT_TYPES_H
#define KX_UF_OBJECT_TYPES_H

/* Gives the integer codes that UF_OBJ_ask_type_and_subtype answers and that the cycling calls take
   as their type filter. A subtype has meaning only beside its type: 2 is a face under
   UF_solid_type but a label under UF_drafting_entity_type, so compare the type first. */
#define UF_point_type 2
#define UF_line_type 3
#define UF_circle_type 5
#define UF_conic_type 6
#define UF_spline_type 9
#define UF_pattern_type 10
#define UF_layer_category_type 12
#define UF_group_type 15
#define UF_drafting_entity_type 25
#define UF_dimension_type 26
#define UF_font_table_type 27
#define UF_coordinate_system_type 45
#define UF_plane_type 46
#define UF_matrix_type 55
#define UF_view_type 60
#define UF_layout_type 61
#define UF_drawing_type 62
#define UF_solid_type 70
#define UF_face_type 71
#define UF_machining_operation_type 100
#define UF_machining_geometry_grp_type 105
#define UF_machining_tool_type 109
#define UF_machining_task_type 121
#define UF_part_type 125
#define UF_datum_plane_type 197
#define UF_feature_type 205
#define UF_smart_model_instance_type 206
/* This value and the next break the ascending order, so search the whole list before giving a new
   type a number. */
#define UF_tabular_note_type 165
#define UF_caegeom_type 155

/* Subtypes of UF_solid_type */
#define UF_solid_body_subtype 0
/* The cycling calls filter by type alone, so a caller walking UF_solid_type must ask the subtype
   to tell these from bodies. The value 1 has no name here. */
#define UF_solid_face_subtype 2
#define UF_solid_edge_subtype 3
#define UF_solid_vertex_subtype 4

/* Subtypes of UF_line_type */
#define UF_line_normal_subtype 0

/* Subtypes of UF_view_type */
#define UF_view_model_subtype 7
#define UF_view_drawing_member_subtype 1
#define UF_view_instance_subtype 0

/* Subtypes of UF_drafting_entity_type */
#define UF_draft_note_subtype 1
#define UF_draft_label_subtype 2
#define UF_draft_id_symbol_subtype 3
#define UF_draft_ord_origin_subtype 4
#define UF_draft_ord_margin_subtype 5

/* Subtypes of UF_dimension_type */
#define UF_dim_horizontal_subtype 1
/* The named values have gaps (1, 2, 4, 10), so they do not serve as a dense table index. */
#define UF_dim_vertical_subtype 2
#define UF_dim_angular_subtype 4
#define UF_dim_ordinate_subtype 10

/* Subtypes of UF_tabular_note_type */
#define UF_tabular_note_subtype 0
#define UF_tabular_note_row_subtype 1
#define UF_tabular_note_column_subtype 2

/* Subtype of UF_drawing_type */
#define UF_drawing_sheet_subtype 0

/* Subtypes of UF_machining_task_type */
#define UF_mach_order_task_subtype 160

#endif
