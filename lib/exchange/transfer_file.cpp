/* The release transfer file: writer and reader. Bodies go to this host's
   transmit files, which keep face colours, so the mark colours of
   attributed faces survive; the writer gives every marked face its colour
   back once the file is written. */
#define UF_CALL_SOURCE "model_release_bridge"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "kx_win.h"
#include "my_func.h"
#include "transfer_file.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ps.h"

#define BODY_EXTENSION ".kxt"

/* ---- fields and colours ---- */

int split_tilde_fields(const char *value, char fields[][TRANSFER_RECORD_BUFSIZE], int max) {
  if (!value || max <= 0) return 0;
  std::string v = value;
  while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
  int count = 0;
  size_t start = 0;
  while (count < max) {
    size_t tilde = count == max - 1 ? std::string::npos : v.find('~', start);
    std::string field = v.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start);
    snprintf(fields[count++], TRANSFER_RECORD_BUFSIZE, "%s", field.c_str());
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  return count;
}

int MY_free_mark_colour(const int *register_colours, int count) {
  for (int c = 1; c <= TRANSFER_MARK_COLOUR_MAX; ++c) {
    int used = 0;
    for (int i = 0; i < count && !used; ++i) used = register_colours[i] == c;
    if (!used) return c;
  }
  return 0;
}

/* ---- writing ---- */

typedef struct colour_register {
  int colours[TRANSFER_COLOUR_REGISTER];
  int count;
} colour_register;

static void register_colour(colour_register *r, int colour) {
  for (int i = 0; i < r->count; ++i)
    if (r->colours[i] == colour) return;
  if (r->count < TRANSFER_COLOUR_REGISTER) r->colours[r->count++] = colour;
}

typedef struct marked_face {
  tag_t face;
  int prior;
} marked_face;

/* The records of one block, gathered before any is written, so that a block
   the reader could not take whole is refused before the file holds it. */
typedef std::vector<std::string> block_records;

static void add_record(block_records &records, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void add_record(block_records &records, const char *format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = vsnprintf(NULL, 0, format, args);
  va_end(args);
  std::string record(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) vsnprintf(&record[0], (size_t)n + 1, format, again);
  va_end(again);
  records.push_back(record);
}

/* The attributes of an object as records: "KEY:title~value" lines, with
   prefix before the title when given (face records carry their colours). */
static void add_attribute_records(block_records &records, tag_t object, const char *kind_prefix,
                                  const char *fields_before) {
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t v;
  while (UF_CALL(UF_ATTR_cycle(object, &index, UF_ATTR_any, title, &v)) == 0 && index != 0) {
    if (v.type == UF_ATTR_string) {
      add_record(records, "%sstring_attr:%s%s~%s", kind_prefix, fields_before, title,
                 v.value.string ? v.value.string : "");
      UF_free(v.value.string);
    } else if (v.type == UF_ATTR_integer) {
      add_record(records, "%sinteger_attr:%s%s~%d", kind_prefix, fields_before, title, v.value.integer);
    } else if (v.type == UF_ATTR_real) {
      add_record(records, "%sreal_attr:%s%s~%f", kind_prefix, fields_before, title, v.value.real);
    }
  }
}

static void add_property_records(block_records &records, tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (UF_OBJ_ask_name(object, name) == 0 && name[0] != '\0') add_record(records, "object_name:%s", name);
  UF_OBJ_disp_props_t p;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &p)) != 0) return;
  add_record(records, "object_blank:%d", p.blank_status);
  add_record(records, "object_color:%d", p.color);
  add_record(records, "object_font:%d", p.font);
  add_record(records, "object_layer:%d", p.layer);
  add_record(records, "object_line_width:%d", p.line_width);
}

/* Face records of a body: each attributed face gets a colour no face in
   the register has; it is noted to be given its colour back. Faces beyond
   the mark colours are counted in *unmarked. */
static void add_face_records(block_records &records, tag_t body, colour_register *reg,
                             std::vector<marked_face> &marked, int *unmarked) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  int count = 0;
  UF_MODL_ask_list_count(faces, &count);
  std::vector<tag_t> list((size_t)count);
  for (int i = 0; i < count; ++i) UF_MODL_ask_list_item(faces, i, &list[(size_t)i]);
  UF_MODL_delete_list(&faces);
  for (tag_t face : list) {
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(face, &p)) == 0) register_colour(reg, p.color);
  }
  for (tag_t face : list) {
    int attributes = 0;
    UF_ATTR_count_attributes(face, UF_ATTR_any, &attributes);
    if (attributes == 0) continue;
    int c = MY_free_mark_colour(reg->colours, reg->count);
    if (c == 0) {
      ++*unmarked;
      continue;
    }
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(face, &p)) != 0) continue;
    char before[64];
    snprintf(before, sizeof before, "%d~%d~", c, p.color);
    add_attribute_records(records, face, "face_", before);
    if (UF_CALL(UF_OBJ_set_color(face, c)) == 0) marked.push_back(marked_face{face, p.color});
    register_colour(reg, c);
  }
}

/* Why the reader could not take the block whole, or NULL: more records
   than it keeps, a record longer than a kept one, or one with a line end. */
static const char *records_fault(const block_records &records) {
  if (records.size() > TRANSFER_BLOCK_RECORDS) return "记录条数超过读入的上限";
  for (const std::string &r : records)
    if (r.size() >= TRANSFER_RECORD_BUFSIZE || r.find_first_of("\r\n") != std::string::npos)
      return "有一条记录太长或含有换行";
  return NULL;
}

static void write_block(FILE *f, const block_records &records) {
  fprintf(f, "object_bengin:{");
  for (const std::string &r : records) fprintf(f, "\n%s", r.c_str());
  fprintf(f, "\n}\n");
}

/* The first free "FOLDERNAME__N.kxt" from 1 on. */
static int next_body_file(const char *folder, const char *name, int *n, char out[600]) {
  for (; *n < 100000; ++*n) {
    if (snprintf(out, 600, "%s%s__%d%s", folder, name, *n, BODY_EXTENSION) >= 600) return 0;
    if (!MY_file_exists(out)) return 1;
  }
  return 0;
}

static std::vector<tag_t> objects_of_type(tag_t part, int type) {
  std::vector<tag_t> out;
  tag_t t = NULL_TAG;
  while ((t = UF_OBJ_cycle_objs_in_part(part, type, t)) != NULL_TAG) out.push_back(t);
  return out;
}

/* The writer's progress: the new file, the body files it wrote (removed
   again when the file is refused), the first refusal, the colour register
   and the faces marked so far. ok falls to 0 at the first refusal, and
   nothing more is written then. */
typedef struct transfer_writer {
  char folder[600], name[300];
  tag_t part;
  FILE *f;
  int ok;
  std::vector<std::string> body_files;
  char refusal[400];
  colour_register reg;
  std::vector<marked_face> marked;
  int unmarked;
} transfer_writer;

/* Writes the block unless the reader could not take it whole; then the
   refusal names the object and nothing more is written. 1 when written. */
static int put_block(transfer_writer *w, const block_records &records, tag_t object) {
  const char *fault = records_fault(records);
  if (!fault) {
    write_block(w->f, records);
    return 1;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(object, name);
  snprintf(w->refusal, sizeof w->refusal, "对象 %.100s (%u) 的数据%s (%d 条, 上限 %d 条), 无法导出.",
           name[0] ? name : "-", (unsigned)object, fault, (int)records.size(), TRANSFER_BLOCK_RECORDS);
  return 0;
}

/* The folder (with its "\") and the part name (the file name without its
   ending); 0 after the message when the path has no "\". */
static int split_transfer_path(const char *path, transfer_writer *w) {
  const char *slash = strrchr(path, '\\');
  if (!slash) {
    MY_show_message("分解导出路径错误.");
    return 0;
  }
  snprintf(w->folder, sizeof w->folder, "%.*s", (int)(slash - path + 1), path);
  snprintf(w->name, sizeof w->name, "%s", slash + 1);
  char *dot = strrchr(w->name, '.');
  if (dot) *dot = '\0';
  return 1;
}

/* The part's bodies, solids and sheets apart, as the options take them. */
static void collect_bodies(tag_t part, const transfer_options *o, std::vector<tag_t> &solids,
                           std::vector<tag_t> &sheets) {
  for (tag_t body : objects_of_type(part, UF_solid_type)) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0 || subtype != 0) continue;
    if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0) continue;
    if (body_type == UF_MODL_SOLID_BODY && o->solids) solids.push_back(body);
    else if (body_type == UF_MODL_SHEET_BODY && o->sheets) sheets.push_back(body);
  }
}

/* Solids, one block and one body file each; the body file is written only
   when the block can be. */
static void write_solid_blocks(transfer_writer *w, const std::vector<tag_t> &solids) {
  int n = 1;
  char body_file[600];
  for (size_t i = 0; w->ok && i < solids.size(); ++i) {
    tag_t body = solids[i];
    if (!next_body_file(w->folder, w->name, &n, body_file)) break;
    block_records records;
    add_record(records, "object_type:1");
    add_record(records, "import_obj_path:%s", body_file);
    add_face_records(records, body, &w->reg, w->marked, &w->unmarked);
    add_property_records(records, body);
    add_attribute_records(records, body, "", "");
    if (records_fault(records)) {
      w->ok = put_block(w, records, body);
      break;
    }
    int not_written = 0;
    if (UF_CALL(UF_PS_export_linked_data(&body, 1, body_file, 70, NULL, &not_written)) == 0)
      w->body_files.push_back(body_file);
    w->ok = put_block(w, records, body);
  }
}

/* The sheets on one layer, as a new list (NULL when there are none), and
   their number in *count. */
static uf_list_p_t sheets_on_layer(const std::vector<tag_t> &sheets, int layer, int *count) {
  uf_list_p_t list = NULL;
  *count = 0;
  for (tag_t sheet : sheets) {
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(sheet, &p)) != 0 || p.layer != layer) continue;
    if (!list) UF_CALL(UF_MODL_create_list(&list));
    if (list) UF_CALL(UF_MODL_put_list_item(list, sheet)), ++*count;
  }
  return list;
}

/* Sheets, one block and one body file per layer that has any. */
static void write_sheet_blocks(transfer_writer *w, const std::vector<tag_t> &sheets) {
  int n = 1;
  char body_file[600];
  for (int layer = 0; w->ok && layer <= 256; ++layer) {
    int in_layer = 0;
    uf_list_p_t list = sheets_on_layer(sheets, layer, &in_layer);
    if (in_layer == 0 || !next_body_file(w->folder, w->name, &n, body_file)) {
      if (list) UF_MODL_delete_list(&list);
      continue;
    }
    block_records records;
    add_record(records, "object_type:2");
    add_record(records, "import_obj_path:%s", body_file);
    add_record(records, "object_layer:%d", layer);
    if (!records_fault(records) && UF_CALL(UF_PS_export_data(list, body_file)) == 0)
      w->body_files.push_back(body_file);
    UF_MODL_delete_list(&list);
    w->ok = put_block(w, records, NULL_TAG);
  }
}

/* A curve's or point's block: its geometry record, properties and
   attributes. */
static void put_object_block(transfer_writer *w, block_records &records, tag_t object) {
  add_property_records(records, object);
  add_attribute_records(records, object, "", "");
  w->ok = put_block(w, records, object);
}

static void write_line_blocks(transfer_writer *w) {
  for (tag_t line : objects_of_type(w->part, UF_line_type)) {
    UF_CURVE_line_t l;
    if (!w->ok || UF_CALL(UF_CURVE_ask_line_data(line, &l)) != 0) continue;
    block_records records;
    add_record(records, "object_type:3");
    add_record(records, "line_data:%f~%f~%f~%f~%f~%f", l.start_point[0], l.start_point[1], l.start_point[2],
               l.end_point[0], l.end_point[1], l.end_point[2]);
    put_object_block(w, records, line);
  }
}

static std::string arc_data_record(const UF_CURVE_arc_t &a, const double m[9]) {
  std::string data = "arc_data:";
  char value[64];
  for (int i = 0; i < 9; ++i) snprintf(value, sizeof value, "%f~", m[i]), data += value;
  snprintf(value, sizeof value, "%f~%f~", a.start_angle, a.end_angle), data += value;
  snprintf(value, sizeof value, "%f~%f~%f~", a.arc_center[0], a.arc_center[1], a.arc_center[2]), data += value;
  snprintf(value, sizeof value, "%f", a.radius), data += value;
  return data;
}

static void write_arc_blocks(transfer_writer *w) {
  for (tag_t arc : objects_of_type(w->part, UF_circle_type)) {
    UF_CURVE_arc_t a;
    double m[9];
    if (!w->ok || UF_CALL(UF_CURVE_ask_arc_data(arc, &a)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(a.matrix_tag, m)) != 0)
      continue;
    block_records records;
    add_record(records, "object_type:4");
    records.push_back(arc_data_record(a, m));
    put_object_block(w, records, arc);
  }
}

static void write_point_blocks(transfer_writer *w) {
  for (tag_t point : objects_of_type(w->part, UF_point_type)) {
    double p[3];
    if (!w->ok || UF_CALL(UF_CURVE_ask_point_data(point, p)) != 0) continue;
    block_records records;
    add_record(records, "object_type:5");
    add_record(records, "point_data:%f~%f~%f", p[0], p[1], p[2]);
    put_object_block(w, records, point);
  }
}

/* Part attributes: one block each. */
static void write_part_attribute_blocks(transfer_writer *w) {
  if (!w->ok) return;
  block_records attributes;
  add_attribute_records(attributes, w->part, "", "");
  for (size_t i = 0; w->ok && i < attributes.size(); ++i) {
    block_records records;
    add_record(records, "object_type:6");
    records.push_back(attributes[i]);
    w->ok = put_block(w, records, w->part);
  }
}

static void write_category_blocks(transfer_writer *w) {
  for (tag_t category : objects_of_type(w->part, UF_layer_category_type)) {
    UF_LAYER_category_info_t info;
    if (!w->ok || UF_CALL(UF_LAYER_ask_category_info(category, &info)) != 0) continue;
    block_records records;
    add_record(records, "object_type:8");
    if (strcasecmp(info.name, "ALL") != 0) {
      add_record(records, "layer_category_name:%s", info.name);
      for (int p = 0; p < UF_LAYER_MAX_LAYER; ++p)
        if (info.layer_mask[p]) add_record(records, "layer_category_layer:%d~%d", p, (int)info.layer_mask[p]);
    }
    w->ok = put_block(w, records, category);
  }
}

/* The work layer and the selectable layers. */
static void write_layer_state_block(transfer_writer *w) {
  if (!w->ok) return;
  int work = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  block_records records;
  add_record(records, "object_type:7");
  add_record(records, "work_layer:%d", work);
  for (int layer = 1; layer <= 256; ++layer) {
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status == UF_LAYER_ACTIVE_LAYER)
      add_record(records, "layer_status:%d~%d", layer, UF_LAYER_ACTIVE_LAYER);
  }
  w->ok = put_block(w, records, w->part);
}

/* Closes the new file and puts it in place; a refused file leaves nothing
   behind, its body files being of no use. 1 when the file is in place. */
static int close_transfer_file(transfer_writer *w, const char *temp_path, const char *path) {
  int written = w->ok && !ferror(w->f);
  written = (fclose(w->f) == 0) && written;
  if (written) written = kx_move_file(temp_path, path, 1) != 0;
  if (!written) {
    kx_remove(temp_path);
    for (const std::string &file : w->body_files) kx_remove(file.c_str());
  }
  return written;
}

/* The source part keeps its own colours (the marks live in the files);
   then what went wrong is told. */
static void finish_transfer(const transfer_writer *w, const char *path, int written) {
  for (const marked_face &m : w->marked) UF_CALL(UF_OBJ_set_color(m.face, m.prior));
  if (w->unmarked > 0) {
    char line[300];
    snprintf(line, sizeof line, "\n%s: %d 个有属性的面没有可用的标记颜色, 这些面的属性没有导出!\n", path, w->unmarked);
    MY_write_listing_window(line);
  }
  if (!w->ok) {
    char message[1100];
    snprintf(message, sizeof message, "%.500s: %s", path, w->refusal);
    MY_show_message(message);
  } else if (!written) {
    char message[800];
    snprintf(message, sizeof message, "无法构建 %s 文件, 请查看选择的目录是否正确.", path);
    MY_show_message(message);
  }
}

int write_transfer_file(const char *path, const transfer_options *o) {
  transfer_writer w;
  if (!split_transfer_path(path, &w)) return 0;
  w.part = UF_PART_ask_display_part();
  std::vector<tag_t> solids, sheets;
  collect_bodies(w.part, o, solids, sheets);
  /* written beside its place and renamed: an older file goes only once the
     new one is whole */
  char temp_path[620];
  snprintf(temp_path, sizeof temp_path, "%s.kxnew", path);
  w.f = kx_fopen(temp_path, "w");
  w.refusal[0] = '\0';
  if (!w.f) {
    char message[800];
    snprintf(message, sizeof message, "无法构建 %s 文件, 请查看选择的目录是否正确.", path);
    MY_show_message(message);
    return 0;
  }
  memset(&w.reg, 0, sizeof w.reg);
  w.unmarked = 0;
  w.ok = 1;
  write_solid_blocks(&w, solids);
  write_sheet_blocks(&w, sheets);
  if (o->lines) write_line_blocks(&w);
  if (o->arcs) write_arc_blocks(&w);
  if (o->points) write_point_blocks(&w);
  write_part_attribute_blocks(&w);
  write_category_blocks(&w);
  write_layer_state_block(&w);
  int written = close_transfer_file(&w, temp_path, path);
  finish_transfer(&w, path, written);
  return written;
}

/* ---- reading ---- */

/* One block of the file: its record lines (at most TRANSFER_BLOCK_RECORDS,
   each shorter than TRANSFER_RECORD_BUFSIZE), its type and the number of
   the line that opened it. */
typedef struct transfer_block {
  std::vector<std::string> lines;
  int type;
  int first_line;
} transfer_block;

static const char *value_of(const char *line) {
  const char *colon = strchr(line, ':');
  return colon ? colon + 1 : "";
}

/* The first kept line holding the key, or NULL. */
static const char *find_record(const transfer_block *b, const char *key) {
  for (int i = 0; i < (int)b->lines.size(); ++i)
    if (strstr(b->lines[i].c_str(), key)) return b->lines[i].c_str();
  return NULL;
}

static void apply_attribute(tag_t object, const char *kind, const char *title, const char *value) {
  int ok = 1;
  if (strcasecmp(kind, "string_attr") == 0) ok = set_obj_string_att(object, title, value);
  else if (strcasecmp(kind, "integer_attr") == 0) ok = MY_set_obj_int_attr(object, title, atoi(value));
  else if (strcasecmp(kind, "real_attr") == 0) ok = set_obj_real_attr(object, title, atof(value));
  if (ok) return;
  char line[400];
  snprintf(line, sizeof line, "\n属性 %.150s 没有导入.\n", title);
  MY_write_listing_window(line);
}

/* Properties and attributes of an object from the block's records. */
static void apply_properties(tag_t object, const transfer_block *b) {
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[i].c_str();
    const char *colon = strchr(line, ':');
    if (!colon) continue;
    std::string key(line, (size_t)(colon - line));
    const char *v = colon + 1;
    if (strcasecmp(key.c_str(), "object_name") == 0) UF_CALL(UF_OBJ_set_name(object, v));
    else if (strcasecmp(key.c_str(), "object_blank") == 0) UF_CALL(UF_OBJ_set_blank_status(object, atoi(v)));
    else if (strcasecmp(key.c_str(), "object_color") == 0) UF_CALL(UF_OBJ_set_color(object, atoi(v)));
    else if (strcasecmp(key.c_str(), "object_layer") == 0) UF_CALL(UF_OBJ_set_layer(object, atoi(v)));
    else if (strcasecmp(key.c_str(), "object_line_width") == 0) UF_CALL(UF_OBJ_set_line_width(object, atoi(v)));
    else if (strcasecmp(key.c_str(), "string_attr") == 0 || strcasecmp(key.c_str(), "integer_attr") == 0 ||
             strcasecmp(key.c_str(), "real_attr") == 0) {
      char fields[2][TRANSFER_RECORD_BUFSIZE];
      if (split_tilde_fields(v, fields, 2) == 2) apply_attribute(object, key.c_str(), fields[0], fields[1]);
    }
  }
}

/* The one face of the body with the colour, or NULL_TAG. */
static tag_t find_face_by_colour(tag_t body, int colour) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return NULL_TAG;
  int count = 0, found = 0;
  tag_t hit = NULL_TAG;
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &face);
    UF_OBJ_disp_props_t p;
    if (UF_OBJ_ask_display_properties(face, &p) == 0 && p.color == colour) ++found, hit = face;
  }
  UF_MODL_delete_list(&faces);
  return found == 1 ? hit : NULL_TAG;
}

/* Face records: attribute set on the face of the mark colour, which then
   gets its own colour back. */
static void apply_face_records(tag_t body, const transfer_block *b) {
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[i].c_str();
    const char *kind = strncmp(line, "face_string_attr:", 17) == 0    ? "string_attr"
                       : strncmp(line, "face_integer_attr:", 18) == 0 ? "integer_attr"
                       : strncmp(line, "face_real_attr:", 15) == 0    ? "real_attr"
                                                                      : NULL;
    if (!kind) continue;
    char fields[4][TRANSFER_RECORD_BUFSIZE];
    if (split_tilde_fields(value_of(line), fields, 4) != 4) {
      MY_show_message("分析实体面数据失败.");
      return;
    }
    tag_t face = find_face_by_colour(body, atoi(fields[0]));
    if (face == NULL_TAG) continue;
    apply_attribute(face, kind, fields[2], fields[3]);
  }
  /* colours back only after every record found its face */
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[i].c_str();
    if (strncmp(line, "face_", 5) != 0) continue;
    char fields[4][TRANSFER_RECORD_BUFSIZE];
    if (split_tilde_fields(value_of(line), fields, 4) != 4) continue;
    tag_t face = find_face_by_colour(body, atoi(fields[0]));
    if (face != NULL_TAG) UF_CALL(UF_OBJ_set_color(face, atoi(fields[1])));
  }
}

typedef struct read_state {
  int failed_blocks;
  std::vector<std::string> body_files;
} read_state;

static uf_list_p_t import_bodies(const char *file, const char *missing_format, read_state *st) {
  const char *dot = strrchr(file, '.');
  if (!dot) {
    MY_show_message("文件的后缀名错误!");
    return NULL;
  }
  if (strcasecmp(dot, ".stp") == 0) return NULL;
  if (strcasecmp(dot, ".x_t") == 0) {
    char message[600];
    snprintf(message, sizeof message, "本系统不能读 Parasolid 文件 (x_t), 没有导入: %s", file);
    MY_show_message(message);
    return NULL;
  }
  if (strcasecmp(dot, BODY_EXTENSION) != 0) {
    MY_show_message("数据文件的后缀名错误!");
    return NULL;
  }
  if (!MY_file_exists(file)) {
    char message[600];
    snprintf(message, sizeof message, missing_format, file);
    MY_show_message(message);
    return NULL;
  }
  uf_list_p_t bodies = NULL;
  if (UF_CALL(UF_MODL_create_list(&bodies)) != 0) return NULL;
  if (UF_CALL(UF_PS_import_data(file, bodies)) != 0) {
    UF_MODL_delete_list(&bodies);
    return NULL;
  }
  st->body_files.push_back(file);
  return bodies;
}

/* Types 1 and 2: the bodies of the block's body file, with the block's
   properties (and, for one solid, its face records). */
static int restore_bodies(const transfer_block *b, int type, read_state *st) {
  const char *path = find_record(b, "import_obj_path:");
  if (!path) return 0;
  uf_list_p_t bodies = import_bodies(value_of(path), type == 1 ? "%s 文件不存在, 无法导入实体数据."
                                                                : "%s 文件不存在, 无法导入片体数据.", st);
  if (!bodies) return 0;
  int count = 0;
  UF_MODL_ask_list_count(bodies, &count);
  for (int i = 0; i < count; ++i) {
    tag_t body = NULL_TAG;
    UF_MODL_ask_list_item(bodies, i, &body);
    if (type == 2 || count == 1) apply_properties(body, b);
    if (type == 1 && count == 1) apply_face_records(body, b);
  }
  UF_MODL_delete_list(&bodies);
  return 1;
}

/* The fields of the block's record of that key, when there are exactly
   count of them; else the message and 0. */
static int record_fields(const transfer_block *b, const char *key, int count, const char *fault,
                         char fields[][TRANSFER_RECORD_BUFSIZE]) {
  const char *r = find_record(b, key);
  if (!r || split_tilde_fields(value_of(r), fields, TRANSFER_FIELDS_MAX) != count) {
    MY_show_message(fault);
    return 0;
  }
  return 1;
}

static int restore_line(const transfer_block *b) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  if (!record_fields(b, "line_data:", 6, "分析线数据失败.", fields)) return 0;
  UF_CURVE_line_t l;
  for (int k = 0; k < 3; ++k) l.start_point[k] = atof(fields[k]), l.end_point[k] = atof(fields[k + 3]);
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) apply_properties(line, b);
  return 1;
}

static int restore_arc(const transfer_block *b) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  if (!record_fields(b, "arc_data:", 15, "分析圆数据失败.", fields)) return 0;
  double m[9];
  for (int k = 0; k < 9; ++k) m[k] = atof(fields[k]);
  UF_CURVE_arc_t a;
  memset(&a, 0, sizeof a);
  if (UF_CALL(UF_CSYS_create_matrix(m, &a.matrix_tag)) != 0) return 0;
  a.start_angle = atof(fields[9]), a.end_angle = atof(fields[10]);
  for (int k = 0; k < 3; ++k) a.arc_center[k] = atof(fields[11 + k]);
  a.radius = atof(fields[14]);
  tag_t arc = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_arc(&a, &arc)) == 0) apply_properties(arc, b);
  return 1;
}

static int restore_point(const transfer_block *b) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  if (!record_fields(b, "point_data:", 3, "分析点数据失败.", fields)) return 0;
  double p[3] = {atof(fields[0]), atof(fields[1]), atof(fields[2])};
  tag_t point = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_point(p, &point)) == 0) apply_properties(point, b);
  return 1;
}

/* Type 7: the work layer (every other layer made invisible), then each
   layer's status. */
static int restore_layer_state(const transfer_block *b) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    if (strncmp(b->lines[i].c_str(), "work_layer:", 11) == 0) {
      int work = atoi(value_of(b->lines[i].c_str()));
      if (UF_CALL(UF_LAYER_set_status(work, UF_LAYER_WORK_LAYER)) == 0)
        for (int layer = 1; layer <= 256; ++layer)
          if (layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
    } else if (strncmp(b->lines[i].c_str(), "layer_status:", 13) == 0) {
      if (split_tilde_fields(value_of(b->lines[i].c_str()), fields, TRANSFER_FIELDS_MAX) != 2) {
        MY_show_message("分析层状态数据失败.");
        return 0;
      }
      UF_CALL(UF_LAYER_set_status(atoi(fields[0]), atoi(fields[1])));
    }
  }
  return 1;
}

/* Type 8: a layer category, made when the block names it. */
static int restore_category(const transfer_block *b) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    if (strncmp(b->lines[i].c_str(), "layer_category_name:", 20) == 0) {
      snprintf(info.name, sizeof info.name, "%s", value_of(b->lines[i].c_str()));
    } else if (strncmp(b->lines[i].c_str(), "layer_category_layer:", 21) == 0) {
      if (split_tilde_fields(value_of(b->lines[i].c_str()), fields, TRANSFER_FIELDS_MAX) != 2) {
        MY_show_message("分析层状态数据失败.");
        return 0;
      }
      int p = atoi(fields[0]);
      if (p >= 0 && p < UF_LAYER_MAX_LAYER) info.layer_mask[p] = atoi(fields[1]) != 0;
    }
  }
  if (info.name[0] != '\0') {
    tag_t category = NULL_TAG;
    UF_CALL(UF_LAYER_create_category(&info, &category));
  }
  return 1;
}

/* A block of a known type is restored by its type's step; one without a
   type, or of another, is passed over. 0 when the block is abandoned. */
static int apply_transfer_block(const transfer_block *b, read_state *st) {
  const char *type_line = find_record(b, "object_type:");
  if (!type_line) return 1;
  int type = atoi(value_of(type_line));
  if (type < 1 || type > 8) return 1;
  if (!strchr(b->lines[0].c_str(), ':')) {
    MY_show_message("分析元体数据失败.");
    return 0;
  }
  if (atoi(value_of(b->lines[0].c_str())) != type) {
    MY_show_message("传入的数据类型错误.");
    return 0;
  }
  switch (type) {
    case 1:
    case 2:
      return restore_bodies(b, type, st);
    case 3:
      return restore_line(b);
    case 4:
      return restore_arc(b);
    case 5:
      return restore_point(b);
    case 6:
      apply_properties(UF_PART_ask_display_part(), b);
      return 1;
    case 7:
      return restore_layer_state(b);
    case 8:
      return restore_category(b);
    default:
      return 1;
  }
}

/* ---- the file's structure, checked whole before anything is applied ---- */

#define BYTE_ORDER_MARK "\xEF\xBB\xBF"
#define BLOCK_OPEN "object_bengin:{"

/* A path's folder (up to its last separator) in one form: "/" as "\",
   repeated separators as one, letters in one case. */
static std::string folder_key(const char *path) {
  std::string key;
  for (const char *c = path; *c; ++c) {
    char ch = *c == '/' ? '\\' : *c;
    if (ch == '\\' && !key.empty() && key.back() == '\\') continue;
    key += (char)((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
  }
  size_t sep = key.rfind('\\');
  return sep == std::string::npos ? std::string() : key.substr(0, sep + 1);
}

/* A body file the block may name: a file right in the transfer file's own
   folder, so that a file cannot reach (and delete) anything outside it. */
static int body_path_allowed(const char *body_path, const char *tra_path) {
  std::string folder = folder_key(tra_path);
  const char *name = body_path + strlen(body_path);
  while (name > body_path && name[-1] != '\\' && name[-1] != '/') --name;
  if (*name == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  return !folder.empty() && folder_key(body_path) == folder;
}

/* The reason a block cannot be applied as read (a text for the message), or
   NULL: its type is the first record and one of 1 to 8, and a body block
   names its file inside the transfer file's folder. */
static const char *block_fault(transfer_block *b, const char *tra_path) {
  if (b->lines.empty() || strncmp(b->lines[0].c_str(), "object_type:", 12) != 0) return "数据块没有类型";
  const char *v = b->lines[0].c_str() + 12;
  char *end = NULL;
  long type = strtol(v, &end, 10);
  if (end == v || *end != '\0' || type < 1 || type > 8) return "数据块的类型未知";
  b->type = (int)type;
  if (type == 1 || type == 2) {
    const char *path = find_record(b, "import_obj_path:");
    if (!path) return "实体数据块没有文件路径";
    if (!body_path_allowed(value_of(path), tra_path)) return "实体文件不在转换文件所在的目录中";
  }
  return NULL;
}

/* Splits the file's text into blocks. A byte-order mark, line ends other
   than LF or CR LF, a non-empty line outside a block, a block that does not
   end, a record longer than a kept record or more records than a block
   keeps, a block of no known type, or a file whose last block is not the
   layer state (which the writer always puts last) make the file refused:
   the text for the message is written to why and 0 returned. */
static int parse_transfer_text(const std::string &text, const char *tra_path, std::vector<transfer_block> &blocks,
                               char *why, size_t why_size) {
  if (text.compare(0, 3, BYTE_ORDER_MARK) == 0) {
    snprintf(why, why_size, "文件以字节顺序标记开头");
    return 0;
  }
  transfer_block block;
  int open = 0, line_no = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\r') != std::string::npos) {
      snprintf(why, why_size, "第 %d 行: 行尾不是换行符", line_no);
      return 0;
    }
    if (line == BLOCK_OPEN) {
      if (open) {
        snprintf(why, why_size, "第 %d 行的数据块没有结束", block.first_line);
        return 0;
      }
      block.lines.clear();
      block.type = 0;
      block.first_line = line_no;
      open = 1;
    } else if (line == "}" && open) {
      const char *fault = block_fault(&block, tra_path);
      if (fault) {
        snprintf(why, why_size, "第 %d 行: %s", block.first_line, fault);
        return 0;
      }
      blocks.push_back(block);
      open = 0;
    } else if (!open) {
      if (!line.empty()) {
        snprintf(why, why_size, "第 %d 行不在数据块中", line_no);
        return 0;
      }
    } else if (line.size() >= TRANSFER_RECORD_BUFSIZE) {
      snprintf(why, why_size, "第 %d 行超过 %d 个字符", line_no, TRANSFER_RECORD_BUFSIZE - 1);
      return 0;
    } else if (line.size() > 5) {
      if (block.lines.size() >= TRANSFER_BLOCK_RECORDS) {
        snprintf(why, why_size, "第 %d 行的数据块超过 %d 条记录", block.first_line, TRANSFER_BLOCK_RECORDS);
        return 0;
      }
      block.lines.push_back(line);
    }
  }
  if (open) {
    snprintf(why, why_size, "第 %d 行的数据块没有结束, 文件不完整", block.first_line);
    return 0;
  }
  if (blocks.empty() || blocks.back().type != 7) {
    snprintf(why, why_size, "缺少最后的层状态数据块, 文件不完整");
    return 0;
  }
  return 1;
}

/* The whole file as bytes; 0 when it cannot be read. */
static int read_whole_file(const char *path, std::string &text) {
  FILE *f = kx_fopen(path, "rb");
  if (!f) return 0;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  int ok = !ferror(f);
  fclose(f);
  return ok;
}

int read_transfer_file(const char *path, int delete_files) {
  std::string text;
  if (!read_whole_file(path, text)) {
    char message[800];
    snprintf(message, sizeof message, "找不到“%s”文件.", path);
    MY_show_message(message);
    return 0;
  }
  std::vector<transfer_block> blocks;
  char why[200];
  if (!parse_transfer_text(text, path, blocks, why, sizeof why)) {
    char message[1100];
    snprintf(message, sizeof message, "“%.600s”不是完整的转换文件 (%s), 没有导入, 文件都保留.", path, why);
    MY_show_message(message);
    return 0;
  }
  read_state st;
  st.failed_blocks = 0;
  for (const transfer_block &block : blocks)
    if (!apply_transfer_block(&block, &st)) ++st.failed_blocks;
  /* the files go only once every block was applied: a failed one can be read again */
  if (st.failed_blocks > 0) {
    char message[900];
    snprintf(message, sizeof message, "“%.600s”有 %d 个数据块没有导入, 文件都保留.", path, st.failed_blocks);
    MY_show_message(message);
    return 0;
  }
  if (delete_files) {
    for (const std::string &body_file : st.body_files) kx_remove(body_file.c_str());
    kx_remove(path);
  }
  return 1;
}
