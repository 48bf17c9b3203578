/* The electrode collection of the per-layer sheets, their EDM points, page
   numbers, drawing names and the wire-cut sheet's size. */
#define UF_CALL_SOURCE "my_func"

#include "sheet_steps.h"
#include "sheet_check_elec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "my_func.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

// A refused look-up is reported, not taken for "no such mark".
bool has_attr(tag_t object, int kind, const char *title) {
  int type = 0;
  return UF_CALL(UF_ATTR_find_attribute(object, kind, title, &type)) == 0 && type != 0;
}

/* A wire-cut electrode is one whose require_wcut is there and not 0. */
bool wants_wire_cut(tag_t object) {
  int value = 0;
  return has_attr(object, UF_ATTR_integer, "require_wcut") && read_obj_int_att(object, "require_wcut", &value) &&
         value != 0;
}

bool is_layer_electrode(tag_t object, int wcut_only) {
  return sheet_is_layer_elec_solid(object) && (!wcut_only || wants_wire_cut(object));
}

std::string object_name(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(object, name) <= 0) name[0] = '\0';
  return name;
}

void show_layer_box(const char *format, int layer) {
  char text[FRAME_TEXT_BUFSIZE * 3];
  std::snprintf(text, sizeof text, format, layer);
  uc1601(text, 1);
}

const double *edm_site(const elec_data *rec) { return rec->use_att_side_pt ? rec->att_side_pt : rec->elec_point; }

tag_t point_at_site(const elec_data *rec, int layer) {
  const double *p = edm_site(rec);
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_point_type) continue;
    double q[3];
    if (UF_CALL(UF_CURVE_ask_point_data(object, q)) != 0) continue;
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = MY_round_to_decimals(q[i], 3) == MY_round_to_decimals(p[i], 3);
    if (same) return object;
  }
  return NULL_TAG;
}

/* The analysis messages of one collection; past the cap they are counted. */
struct Messages {
  std::vector<std::string> kept;
  long dropped = 0;
  void add(const char *text) {
    if (kept.size() < SHEET_CHECK_ELEC_MESSAGES_MAX)
      kept.push_back(text);
    else
      ++dropped;
  }
  void write() const {
    for (const std::string &m : kept) {
      MY_write_listing_window("\n");
      MY_write_listing_window(m.c_str());
    }
    if (dropped > 0) {
      char line[96];
      std::snprintf(line, sizeof line, "\n... %ld more", dropped);
      MY_write_listing_window(line);
    }
  }
};

/* Analyses one solid by the box methods 1, 2, 3 in turn: the record, or
   null with the last message kept (no_memory: the record could not be had). */
elec_data *analyse(const sheet_elec_collection *e, tag_t solid, int layer, int k, int l, Messages *messages,
                   bool *no_memory) {
  *no_memory = false;
  elec_data *rec = static_cast<elec_data *>(std::calloc(1, sizeof *rec));
  if (!rec) {
    *no_memory = true;
    return nullptr;
  }
  char msg[GEOM_MSG_SIZE * 2] = "";
  for (int method = 1; method <= 3; ++method) {
    msg[0] = '\0';
    int ok = e->distance_method ? analy_elec_data_new_dist(solid, rec, layer, k, l, 1, 1, method, msg)
                                : analy_elec_data_new(solid, rec, layer, k, l, 1, 1, method, msg);
    if (ok) {
      rec->next = nullptr;
      return rec;
    }
  }
  std::free(rec);
  messages->add(msg);
  return nullptr;
}

/* The hook's analysis by the box methods 1, 2, 3 in turn: the record, or
   null (no_memory: the record could not be had). */
elec_data *analyse_by_hook(const sheet_elec_check_hooks *h, tag_t solid, int layer, int k, int l, bool *no_memory) {
  *no_memory = false;
  elec_data *rec = static_cast<elec_data *>(std::calloc(1, sizeof *rec));
  if (!rec) {
    *no_memory = true;
    return nullptr;
  }
  for (int method = 1; method <= 3; ++method)
    if (h->analyse(solid, rec, layer, k, l, method, h->user)) {
      rec->next = nullptr;
      return rec;
    }
  std::free(rec);
  return nullptr;
}

void append(elec_list_node **head, elec_list_node *rec);

/* The collection of an edition with hooks: nothing stops it but memory. */
int check_ele_by_hooks(const sheet_elec_collection *e, int first_layer, int last_layer, elec_list_node **head) {
  const sheet_elec_check_hooks *h = e->hooks;
  for (int layer = first_layer; layer <= last_layer; ++layer) {
    std::vector<tag_t> solids;
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG)
      if (sheet_is_checked_solid(object)) solids.push_back(object);
    const int k = static_cast<int>(solids.size());
    const elec_data *previous = nullptr;
    for (int l = 1; l <= k; ++l) {
      bool no_memory = false;
      elec_data *rec = analyse_by_hook(h, solids[l - 1], layer, k, l, &no_memory);
      if (no_memory) {
        uc1601(e->memory_text, 1);
        return 0;
      }
      if (!rec) continue;
      append(head, rec);
      if (rec->have_att_side_pt && h->touch_arc) h->touch_arc(rec, h->user);
      if (previous) {
        if (object_name(rec->elec_tag) != object_name(previous->elec_tag)) {
          h->unlike(layer, 0, h->user);
        } else if (h->shape_check) {
          double a[3], b[3];
          MY_elec_data_extents(rec, a);
          MY_elec_data_extents(previous, b);
          if (!sheet_elec_sizes_match(a, b, 0.02)) h->unlike(layer, 1, h->user);
        }
      }
      previous = rec;
    }
  }
  return 1;
}

void append(elec_list_node **head, elec_list_node *rec) {
  elec_list_node **at = head;
  while (*at) at = &(*at)->next;
  *at = rec;
}

}  // namespace

int sheet_is_checked_solid(tag_t object) {
  // Every read reported: a solid passed over unseen would pass the check.
  int type = 0, subtype = 0, body = 0;
  if (object == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body)) != 0 || body != UF_MODL_SOLID_BODY) return 0;
  return sheet_is_visible(object) && sheet_box_volume(object) > 6.0;
}

int sheet_elec_sizes_match(const double a[3], const double b[3], double tol) {
  static const int kOrders[6][3] = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}};
  // A hair over tol so that a difference of exactly tol, read from rounded
  // sizes, still matches.
  const double limit = tol + 1e-9;
  for (const auto &o : kOrders) {
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = std::fabs(a[i] - b[o[i]]) <= limit;
    if (same) return 1;
  }
  return 0;
}

int sheet_add_edm_point(const elec_data *rec, int layer) {
  tag_t found = point_at_site(rec, layer);
  if (found != NULL_TAG) return sheet_show_run_point(found), 1;
  UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  double at[3];
  std::memcpy(at, edm_site(rec), sizeof at);
  tag_t point = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_point(at, &point)) != 0 || point == NULL_TAG) {
    uc1601(rec->use_att_side_pt ? "Create edm point err! att_side_pt " : "Create edm point err! elec_point ", 1);
    return 0;
  }
  UF_CALL(UF_OBJ_set_layer(point, layer));
  sheet_show_run_point(point);
  return 1;
}

void sheet_free_elec_list(elec_list_node **head) {
  elec_list_node *e = *head;
  while (e) {
    elec_list_node *next = e->next;
    std::free(e);
    e = next;
  }
  *head = nullptr;
}

int sheet_check_ele(const sheet_elec_collection *edition, int first_layer, int last_layer, elec_list_node **head) {
  *head = nullptr;
  if (edition->hooks) return check_ele_by_hooks(edition, first_layer, last_layer, head);
  Messages messages;
  bool failed = false;
  for (int layer = first_layer; layer <= last_layer; ++layer) {
    std::vector<tag_t> solids;
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG)
      if (is_layer_electrode(object, edition->wcut_only)) solids.push_back(object);
    const int k = static_cast<int>(solids.size());
    const elec_data *previous = nullptr;
    for (int l = 1; l <= k; ++l) {
      bool no_memory = false;
      elec_data *rec = analyse(edition, solids[l - 1], layer, k, l, &messages, &no_memory);
      if (no_memory) {
        uc1601(edition->memory_text, 1);
        return 0;
      }
      if (!rec) {
        failed = true;
        continue;
      }
      if (failed) {  // the run is refused: the rest are analysed for their messages only
        std::free(rec);
        continue;
      }
      append(head, rec);
      if (!sheet_add_edm_point(rec, layer)) return 0;
      if (rec->use_att_side_pt && !check_elec_side_have_arc(rec->elec_tag, rec)) return 0;
      if (previous) {
        if (object_name(rec->elec_tag) != object_name(previous->elec_tag)) {
          show_layer_box(edition->name_format, layer);
          return 0;
        }
        double a[3], b[3];
        MY_elec_data_extents(rec, a);
        MY_elec_data_extents(previous, b);
        if (!sheet_elec_sizes_match(a, b, 0.02)) {
          show_layer_box(edition->size_format, layer);
          return 0;
        }
      }
      previous = rec;
    }
  }
  if (failed) {
    messages.write();
    uc1601(edition->incomplete_text, 1);
    return 0;
  }
  return 1;
}

int sheet_number_list_pages(elec_list_node *head, int n) {
  if (!head) return 1;
  if (n < 1) n = 1;
  int k = 0, last = 0;
  for (elec_list_node *e = head; e; e = e->next, ++k) last = e->sheet_no = k / n + 1;
  for (elec_list_node *e = head; e; e = e->next) e->sheet_count = last;
  return 1;
}

int sheet_check_drawing_name(int numbered, int number, const char *elec_name, int count, char *out, size_t size) {
  int n = 0;
  if (numbered && count == 0) n = std::snprintf(out, size, "C%03d_%s", number, elec_name);
  if (numbered && count > 0) n = std::snprintf(out, size, "C%03d_%s_%d", number, elec_name, count);
  if (!numbered && count == 0) n = std::snprintf(out, size, "C_%s", elec_name);
  if (!numbered && count > 0) n = std::snprintf(out, size, "C_%s_%d", elec_name, count);
  return n >= 0 && static_cast<size_t>(n) < size;
}

int sheet_drawing_number_of(const char *name, char letter, int *number) {
  *number = 0;
  if (!name || name[0] != letter) return 0;
  const char *p = name + 1;
  long value = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits)
    if (value < 100000000) value = value * 10 + (*p - '0');
  if (digits < 3 || *p != '_' || value == 0) return 0;
  *number = static_cast<int>(value);
  return 1;
}

int sheet_ask_max_drawing_number(char letter, int *number) {
  *number = 0;
  int count = 0;
  tag_t *drawings = nullptr;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) return 0;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int value = 0;
    if (MY_read_object_name(drawings[i], name) <= 0) continue;
    if (!sheet_drawing_number_of(name, letter, &value)) continue;
    found = 1;
    *number = std::max(*number, value);
  }
  if (drawings) UF_free(drawings);
  return found;
}

int sheet_drawing_name_taken(const char *name) {
  tag_t object = NULL_TAG;
  tag_t part = UF_PART_ask_display_part();
  while (UF_OBJ_cycle_by_name_and_type(part, name, UF_drawing_type, FALSE, &object) == 0 && object != NULL_TAG)
    return 1;
  return 0;
}

int sheet_wcut_drawing_name(const char *elec_name, int count, char *out, size_t size) {
  int n = count == 0 ? std::snprintf(out, size, "WC_%s", elec_name)
                     : std::snprintf(out, size, "WC_%s_%d", elec_name, count);
  return n >= 0 && static_cast<size_t>(n) < size;
}

int sheet_elec_extents_by_dir(int dir, const double box_min[3], const double box_max[3], double *b, double *w,
                              double *c) {
  double e[3];
  for (int i = 0; i < 3; ++i) e[i] = box_max[i] - box_min[i];
  switch (dir) {
    case 1: case -1: *b = e[2]; *w = e[0]; *c = e[1]; return 1;
    case 2: case -2: *b = e[1]; *w = e[0]; *c = e[2]; return 1;
    case 3: case -3: *b = e[0]; *w = e[1]; *c = e[2]; return 1;
    default: *b = *w = *c = 0; return 0;
  }
}

void sheet_wcut_sheet_need(double w, double b, double c, double left, double bottom, double gap, double iso_gap,
                           int with_iso, double *need_width, double *need_height) {
  *need_width = w + left + gap + b + (with_iso ? iso_gap + std::max(b, std::max(w, c)) : 15);
  *need_height = b + bottom + gap + c + 15;
}

int sheet_standard_size(double need_width, double need_height, double *height, double *width) {
  static const double kSizes[5][2] = {{210, 297}, {297, 420}, {420, 594}, {594, 841}, {841, 1189}};
  int i = 0;
  while (i < 4 && !(need_height < kSizes[i][0] && need_width < kSizes[i][1])) ++i;
  *height = kSizes[i][0];
  *width = kSizes[i][1];
  return i;
}
