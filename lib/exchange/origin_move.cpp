/* Move to origin and upright turn of the batch conversion. Each body is
   analysed as an electrode (three box methods in turn), turned by its burn
   direction and chamfer corner, and moved so that its box centre lies on
   the Z axis and the chosen level at Z 0. */
#define UF_CALL_SOURCE "model_format_swap"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "layout_rules.h"
#include "my_func.h"
#include "origin_move.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"

int MY_plan_upright_turns(spark_layout_record *rec, upright_turns *turns) {
  memset(turns, 0, sizeof *turns);
  int direction = rec->elec_dir == 0 ? 1 : rec->elec_dir;
  int axis = -1, half_turn[2], quarter_270[2];
  double degrees = 0.0;
  if (!layout_first_turn(direction, &axis, &degrees) || !layout_corner_quadrants(direction, half_turn, quarter_270))
    return 0;
  layout_first_turn_record(rec);
  double c[3] = {rec->elec_center[0], rec->elec_center[1], rec->elec_center[2]};
  /* upright_turns numbers the axes 1 X, 2 Y (0 none) */
  turns->first_axis = axis + 1;
  turns->first_degrees = degrees;
  double x_extent = MY_round_to_decimals(rec->elec_box_max[0] - rec->elec_box_min[0], 2);
  double y_extent = MY_round_to_decimals(rec->elec_box_max[1] - rec->elec_box_min[1], 2);
  if (x_extent < y_extent) {
    turns->has_second = 1;
    turns->second_degrees =
        rec->chamfer_corner == quarter_270[0] || rec->chamfer_corner == quarter_270[1] ? 270.0 : 90.0;
    rec->elec_box_min[0] = c[0] - y_extent / 2.0, rec->elec_box_max[0] = c[0] + y_extent / 2.0;
    rec->elec_box_min[1] = c[1] - x_extent / 2.0, rec->elec_box_max[1] = c[1] + x_extent / 2.0;
  } else if (rec->chamfer_corner == half_turn[0] || rec->chamfer_corner == half_turn[1]) {
    turns->has_second = 1;
    turns->second_degrees = 180.0;
  } else if (direction == -1) {
    turns->has_second = 1;
    turns->second_degrees = 360.0;
  }
  return 1;
}

static int catalogue_text(const char *key, const char *catalogue, char text[FRAME_TEXT_BUFSIZE]) {
  return read_lang_text(key, text, catalogue);
}

int upright_rotat(spark_layout_record *rec, const char *catalogue) {
  char text[FRAME_TEXT_BUFSIZE];
  upright_turns turns;
  int direction = rec->elec_dir == 0 ? 1 : rec->elec_dir;
  if (!MY_plan_upright_turns(rec, &turns)) {
    if (catalogue_text("spark_nest_rows_rotat_03:", catalogue, text)) MY_show_message(text);
    return 0;
  }
  static const double kAxes[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  double matrix[12], second[12];
  int status = 0, have = 0;
  if (turns.first_axis != 0) {
    uf5945(rec->elec_center, kAxes[turns.first_axis], &turns.first_degrees, matrix, &status);
    if (status != 0) {
      if (catalogue_text("spark_nest_rows_rotat_01:", catalogue, text)) MY_show_message(text);
      return 0;
    }
    have = 1;
  }
  if (turns.has_second) {
    uf5945(rec->elec_center, kAxes[0], &turns.second_degrees, second, &status);
    if (status != 0) {
      if (catalogue_text("spark_nest_rows_rotat_01:", catalogue, text)) MY_show_message(text);
      return 0;
    }
    if (have) {
      double product[12];
      uf5942(matrix, second, product);
      memcpy(matrix, product, sizeof matrix);
    } else {
      memcpy(matrix, second, sizeof matrix);
    }
    have = 1;
  }
  if (!have) return 1;
  int one = 1, move = 1, own_layer = 0, no_trace = 2;
  tag_t trace = NULL_TAG;
  uf5947(matrix, &rec->elec_tag, &one, &move, &own_layer, &no_trace, NULL, &trace, &status);
  if (status == UF_TRNS_STATUS_FAILED) {
    if (catalogue_text("spark_nest_rows_rotat_02:", catalogue, text)) {
      if (direction != -1) snprintf(text + strlen(text), sizeof text - strlen(text), " %d", status);
      MY_show_message(text);
    }
    return 0;
  }
  return 1;
}

/* The part's shown solid bodies (not blanked), at most the limit. */
static int shown_solid_bodies(tag_t part, tag_t *bodies) {
  int count = 0;
  tag_t body = NULL_TAG;
  while (count < ORIGIN_MOVE_BODIES_MAX && (body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0 || subtype != 0) continue;
    if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) continue;
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0 || props.blank_status == UF_OBJ_BLANKED) continue;
    bodies[count++] = body;
  }
  return count;
}

static void strip_parameters(tag_t *bodies, int count) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_put_list_item(list, bodies[i]));
  UF_CALL(UF_MODL_delete_object_parms(list));
  UF_CALL(UF_MODL_delete_body_parms(list));
  UF_CALL(UF_MODL_delete_list(&list));
}

static int move_by(tag_t body, const double vector[3]) {
  double matrix[12];
  uf5943(vector, matrix);
  int one = 1, move = 1, own_layer = 0, no_trace = 2, status = 0;
  tag_t trace = NULL_TAG;
  uf5947(matrix, &body, &one, &move, &own_layer, &no_trace, NULL, &trace, &status);
  if (status != UF_TRNS_STATUS_FAILED) return 1;
  MY_write_listing_window("移动实体失败!\n");
  return 0;
}

int move_bodies_to_origin(tag_t part, int mode, const char *catalogue) {
  static tag_t bodies[ORIGIN_MOVE_BODIES_MAX];
  int count = shown_solid_bodies(part, bodies), whole = 1;
  if (count == 0) return 1;
  strip_parameters(bodies, count);
  for (int i = 0; i < count; ++i) {
    spark_layout_record rec;
    int found = 0;
    for (int method = 1; method <= 3 && !found; ++method) {
      MY_init_elec_pw_data(&rec);
      found = MY_analy_elec_pw_data(bodies[i], &rec, method);
    }
    if (!found) continue;
    rec.elec_tag = bodies[i];
    if (!upright_rotat(&rec, catalogue)) {
      whole = 0;
      continue;
    }
    double z = mode == 1 ? rec.elec_box_max[2] : mode == 2 ? rec.elec_point[2] : rec.elec_box_min[2];
    const double vector[3] = {-rec.elec_center[0], -rec.elec_center[1], -z};
    whole &= move_by(bodies[i], vector);
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(bodies[i], name) > 0 && name[0] != '\0') {
      UF_CALL(UF_OBJ_delete_name(bodies[i]));
      UF_CALL(UF_OBJ_set_name(bodies[i], name));
    }
  }
  return whole;
}
