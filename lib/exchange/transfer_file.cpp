/* The release transfer file: writer and reader. Bodies go to this host's
   transmit files, which keep face colours, so the mark colours of
   attributed faces survive; the writer gives every marked face its colour
   back once the file is written. */
#define UF_CALL_SOURCE "model_release_bridge"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <utility>
#include <vector>

#include "kx_win.h"
#include "my_func.h"
#include "transfer_file.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_errors.h"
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

/* The tags of a list, which is deleted; 0 when they cannot all be read
   (reported), so that no face or body is passed over without a word. */
static int take_list(uf_list_p_t list, std::vector<tag_t> &tags) {
  int count = 0, ok = UF_CALL(UF_MODL_ask_list_count(list, &count)) == 0;
  tags.assign(ok ? (size_t)count : 0, NULL_TAG);
  for (int i = 0; ok && i < count; ++i) ok = UF_CALL(UF_MODL_ask_list_item(list, i, &tags[(size_t)i])) == 0;
  UF_MODL_delete_list(&list);
  return ok;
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
   prefix before the title when given (face records carry their colours).
   0 when they could not all be read. */
static int add_attribute_records(block_records &records, tag_t object, const char *kind_prefix,
                                 const char *fields_before) {
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t v;
  for (;;) {
    if (UF_CALL(UF_ATTR_cycle(object, &index, UF_ATTR_any, title, &v)) != 0) return 0;
    if (index == 0) return 1;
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

/* The object's name and display properties; 0 when they cannot be read
   (an object without a name has no name record; a name that cannot be
   read is a failure, or the transfer would lose it without a word). */
static int add_property_records(block_records &records, tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int named = UF_OBJ_ask_name(object, name);
  if (named != 0 && named != UF_err_no_name) {
    report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_OBJ_ask_name(object, name)", named);
    return 0;
  }
  if (named == 0 && name[0] != '\0') add_record(records, "object_name:%s", name);
  UF_OBJ_disp_props_t p;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &p)) != 0) return 0;
  add_record(records, "object_blank:%d", p.blank_status);
  add_record(records, "object_color:%d", p.color);
  add_record(records, "object_font:%d", p.font);
  add_record(records, "object_layer:%d", p.layer);
  add_record(records, "object_line_width:%d", p.line_width);
  return 1;
}

/* Face records of a body: each attributed face gets a colour no face in
   the register has; it is noted to be given its colour back. Faces beyond
   the mark colours are counted in *unmarked. 0 when a face's colour or
   attributes cannot be read or its mark cannot be set: the reader could not
   find it again. */
static int add_face_records(block_records &records, tag_t body, colour_register *reg,
                            std::vector<marked_face> &marked, int *unmarked) {
  uf_list_p_t faces = NULL;
  std::vector<tag_t> list;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0 || !take_list(faces, list)) return 0;
  std::vector<int> colours;
  for (tag_t face : list) {
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(face, &p)) != 0) return 0;
    register_colour(reg, p.color);
    colours.push_back(p.color);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    tag_t face = list[i];
    int attributes = 0;
    if (UF_CALL(UF_ATTR_count_attributes(face, UF_ATTR_any, &attributes)) != 0) return 0;
    if (attributes == 0) continue;
    int c = MY_free_mark_colour(reg->colours, reg->count);
    if (c == 0) {
      ++*unmarked;
      continue;
    }
    char before[64];
    snprintf(before, sizeof before, "%d~%d~", c, colours[i]);
    if (!add_attribute_records(records, face, "face_", before)) return 0;
    if (UF_CALL(UF_OBJ_set_color(face, c)) != 0) return 0;
    marked.push_back(marked_face{face, colours[i]});
    register_colour(reg, c);
  }
  return 1;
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
  MY_read_object_name(object, name);
  snprintf(w->refusal, sizeof w->refusal, "对象 %.100s (%u) 的数据%s (%d 条, 上限 %d 条), 无法导出.",
           name[0] ? name : "-", (unsigned)object, fault, (int)records.size(), TRANSFER_BLOCK_RECORDS);
  return 0;
}

/* Refuses the file at the first object the writer could not take whole
   (a read or a body file that failed): the text names the object and what
   failed, and nothing more is written. */
static void refuse_object(transfer_writer *w, tag_t object, const char *what) {
  if (!w->ok) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (object != NULL_TAG) MY_read_object_name(object, name);
  snprintf(w->refusal, sizeof w->refusal, "对象 %.100s (%u) %.250s, 无法导出.", name[0] ? name : "-",
           (unsigned)object, what);
  w->ok = 0;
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

/* The part's bodies, solids and sheets apart, as the options take them; a
   body whose kind cannot be read refuses the file (leaving it out would
   lose it without a word). */
static void collect_bodies(transfer_writer *w, const transfer_options *o, std::vector<tag_t> &solids,
                           std::vector<tag_t> &sheets) {
  for (tag_t body : objects_of_type(w->part, UF_solid_type)) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0) return refuse_object(w, body, "的类型读不出");
    if (subtype != 0) continue;
    if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0) return refuse_object(w, body, "的实体类型读不出");
    if (body_type == UF_MODL_SOLID_BODY && o->solids) solids.push_back(body);
    else if (body_type == UF_MODL_SHEET_BODY && o->sheets) sheets.push_back(body);
  }
}

/* A body file that could not be written (a full disk) refuses the file:
   a block naming it would import another body or none. What the failed
   write left of the file goes. */
static void refuse_body_file(transfer_writer *w, tag_t body, const char *body_file) {
  kx_remove(body_file);
  char what[400];
  snprintf(what, sizeof what, "的实体文件 %.300s 写不出", body_file);
  refuse_object(w, body, what);
}

/* The first free body file name, or the refusal. */
static int body_file_for(transfer_writer *w, tag_t object, int *n, char body_file[600]) {
  if (next_body_file(w->folder, w->name, n, body_file)) return 1;
  refuse_object(w, object, "没有可用的实体文件名");
  return 0;
}

/* Solids, one block and one body file each; the body file is written only
   when the block can be. */
static void write_solid_blocks(transfer_writer *w, const std::vector<tag_t> &solids) {
  int n = 1;
  char body_file[600];
  for (size_t i = 0; w->ok && i < solids.size(); ++i) {
    tag_t body = solids[i];
    if (!body_file_for(w, body, &n, body_file)) break;
    block_records records;
    add_record(records, "object_type:1");
    add_record(records, "import_obj_path:%s", body_file);
    if (!add_face_records(records, body, &w->reg, w->marked, &w->unmarked) ||
        !add_property_records(records, body) || !add_attribute_records(records, body, "", "")) {
      refuse_object(w, body, "的面, 显示属性或属性读不出");
      break;
    }
    if (records_fault(records)) {
      w->ok = put_block(w, records, body);
      break;
    }
    int not_written = 0;
    if (UF_CALL(UF_PS_export_linked_data(&body, 1, body_file, 70, NULL, &not_written)) != 0 || not_written != 0) {
      refuse_body_file(w, body, body_file);
      break;
    }
    w->body_files.push_back(body_file);
    w->ok = put_block(w, records, body);
  }
}

/* The sheets by layer (0 to 256); a sheet whose layer cannot be read, or
   a list that cannot be made, refuses the file. */
static void sheets_by_layer(transfer_writer *w, const std::vector<tag_t> &sheets,
                            std::vector<std::vector<tag_t>> &layers) {
  layers.assign(257, std::vector<tag_t>());
  for (tag_t sheet : sheets) {
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(sheet, &p)) != 0 || p.layer < 0 || p.layer > 256)
      return refuse_object(w, sheet, "的层读不出");
    layers[(size_t)p.layer].push_back(sheet);
  }
}

/* Writes the sheets of one layer into the body file; 0 when they were not
   all written. */
static int export_sheets(const std::vector<tag_t> &sheets, const char *body_file) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return 0;
  int ok = 1;
  for (size_t i = 0; ok && i < sheets.size(); ++i) ok = UF_CALL(UF_MODL_put_list_item(list, sheets[i])) == 0;
  ok = ok && UF_CALL(UF_PS_export_data(list, body_file)) == 0;
  UF_MODL_delete_list(&list);
  return ok;
}

/* Sheets, one block and one body file per layer that has any. */
static void write_sheet_blocks(transfer_writer *w, const std::vector<tag_t> &sheets) {
  std::vector<std::vector<tag_t>> layers;
  sheets_by_layer(w, sheets, layers);
  int n = 1;
  char body_file[600];
  for (int layer = 0; w->ok && layer <= 256; ++layer) {
    const std::vector<tag_t> &on_layer = layers[(size_t)layer];
    if (on_layer.empty()) continue;
    if (!body_file_for(w, on_layer[0], &n, body_file)) break;
    block_records records;
    add_record(records, "object_type:2");
    add_record(records, "import_obj_path:%s", body_file);
    add_record(records, "object_layer:%d", layer);
    if (!records_fault(records) && !export_sheets(on_layer, body_file)) {
      refuse_body_file(w, on_layer[0], body_file);
      break;
    }
    if (!records_fault(records)) w->body_files.push_back(body_file);
    w->ok = put_block(w, records, NULL_TAG);
  }
}

/* A curve's or point's block: its geometry record, properties and
   attributes. */
static void put_object_block(transfer_writer *w, block_records &records, tag_t object) {
  if (!add_property_records(records, object) || !add_attribute_records(records, object, "", ""))
    return refuse_object(w, object, "的显示属性或属性读不出");
  w->ok = put_block(w, records, object);
}

static void write_line_blocks(transfer_writer *w) {
  for (tag_t line : objects_of_type(w->part, UF_line_type)) {
    UF_CURVE_line_t l;
    if (!w->ok) return;
    if (UF_CALL(UF_CURVE_ask_line_data(line, &l)) != 0) return refuse_object(w, line, "的直线数据读不出");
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
    if (!w->ok) return;
    if (UF_CALL(UF_CURVE_ask_arc_data(arc, &a)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(a.matrix_tag, m)) != 0)
      return refuse_object(w, arc, "的圆弧数据读不出");
    block_records records;
    add_record(records, "object_type:4");
    records.push_back(arc_data_record(a, m));
    put_object_block(w, records, arc);
  }
}

static void write_point_blocks(transfer_writer *w) {
  for (tag_t point : objects_of_type(w->part, UF_point_type)) {
    double p[3];
    if (!w->ok) return;
    if (UF_CALL(UF_CURVE_ask_point_data(point, p)) != 0) return refuse_object(w, point, "的点数据读不出");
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
  if (!add_attribute_records(attributes, w->part, "", "")) return refuse_object(w, w->part, "的属性读不出");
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
    if (!w->ok) return;
    if (UF_CALL(UF_LAYER_ask_category_info(category, &info)) != 0) return refuse_object(w, category, "的层类别读不出");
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
  if (UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return refuse_object(w, w->part, "的工作层读不出");
  block_records records;
  add_record(records, "object_type:7");
  add_record(records, "work_layer:%d", work);
  for (int layer = 1; layer <= 256; ++layer) {
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(layer, &status)) != 0) return refuse_object(w, w->part, "的层状态读不出");
    if (status == UF_LAYER_ACTIVE_LAYER) add_record(records, "layer_status:%d~%d", layer, UF_LAYER_ACTIVE_LAYER);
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
  w.refusal[0] = '\0';
  memset(&w.reg, 0, sizeof w.reg);
  w.unmarked = 0;
  w.ok = 1;
  std::vector<tag_t> solids, sheets;
  collect_bodies(&w, o, solids, sheets);
  if (!w.ok) {
    finish_transfer(&w, path, 0);
    return 0;
  }
  /* written beside its place and renamed: an older file goes only once the
     new one is whole */
  char temp_path[620];
  snprintf(temp_path, sizeof temp_path, "%s.kxnew", path);
  w.f = kx_fopen(temp_path, "w");
  if (!w.f) {
    char message[800];
    snprintf(message, sizeof message, "无法构建 %s 文件, 请查看选择的目录是否正确.", path);
    MY_show_message(message);
    return 0;
  }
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
   each shorter than TRANSFER_RECORD_BUFSIZE) with the numbers of their
   lines in the file, its type and the number of the line that opened it. */
typedef struct transfer_block {
  std::vector<std::string> lines;
  std::vector<int> line_nos;
  int type;
  int first_line;
} transfer_block;

/* One block being applied: the records that did not take are counted and
   each is told with its line, so that the user can see what the part
   lacks; the first one's line goes into the closing message. */
typedef struct block_apply {
  const transfer_block *b;
  const char *tra_path;
  int failed_records;
  int first_failed_line;
} block_apply;

static void record_failed(block_apply *a, int i, const char *why) {
  int line_no = a->b->line_nos[(size_t)i];
  if (a->failed_records++ == 0 || line_no < a->first_failed_line) a->first_failed_line = line_no;
  char line[900];
  snprintf(line, sizeof line, "\n%.300s 第 %d 行 “%.255s” 没有导入: %s\n", a->tra_path, a->b->line_nos[(size_t)i],
           a->b->lines[(size_t)i].c_str(), why);
  MY_write_listing_window(line);
}

static const char *value_of(const char *line) {
  const char *colon = strchr(line, ':');
  return colon ? colon + 1 : "";
}

/* The index of the first kept line holding the key, or -1. */
static int find_record_index(const transfer_block *b, const char *key) {
  for (int i = 0; i < (int)b->lines.size(); ++i)
    if (strstr(b->lines[(size_t)i].c_str(), key)) return i;
  return -1;
}

static const char *find_record(const transfer_block *b, const char *key) {
  int i = find_record_index(b, key);
  return i < 0 ? NULL : b->lines[(size_t)i].c_str();
}

/* The whole text as a decimal integer in the int range (blanks around it
   allowed); 0 for anything else, so that a damaged or overflowing value is
   not taken as some other number. */
static int int_value(const char *text, int *out) {
  char *end = NULL;
  errno = 0;
  long long v = strtoll(text, &end, 10);
  if (end == text || errno != 0 || v < INT_MIN || v > INT_MAX) return 0;
  while (*end == ' ') ++end;
  if (*end != '\0') return 0;
  *out = (int)v;
  return 1;
}

/* The whole text as a finite real; 0 for anything else. */
static int real_value(const char *text, double *out) {
  char *end = NULL;
  errno = 0;
  double v = strtod(text, &end);
  if (end == text || errno == ERANGE || !isfinite(v)) return 0;
  while (*end == ' ') ++end;
  if (*end != '\0') return 0;
  *out = v;
  return 1;
}

/* Sets one attribute; NULL when it is set, else why not. */
static const char *apply_attribute(tag_t object, const char *kind, const char *title, const char *value) {
  int n = 0;
  double r = 0;
  if (strcasecmp(kind, "string_attr") == 0) return set_obj_string_att(object, title, value) ? NULL : "属性没有设上";
  if (strcasecmp(kind, "integer_attr") == 0) {
    if (!int_value(value, &n)) return "值不是整数";
    return MY_set_obj_int_attr(object, title, n) ? NULL : "属性没有设上";
  }
  if (!real_value(value, &r)) return "值不是有限的实数";
  return set_obj_real_attr(object, title, r) ? NULL : "属性没有设上";
}

/* Display properties a record sets: key and setter. */
typedef struct property_setter {
  const char *key;
  int (*set)(tag_t, int);
} property_setter;

static const property_setter kPropertySetters[] = {
    {"object_blank", UF_OBJ_set_blank_status},
    {"object_color", UF_OBJ_set_color},
    {"object_layer", UF_OBJ_set_layer},
    {"object_line_width", UF_OBJ_set_line_width},
};

/* One property record on the object; NULL when it took, else why not. */
static const char *apply_property(tag_t object, const char *key, const char *v) {
  for (const property_setter &p : kPropertySetters) {
    if (strcasecmp(key, p.key) != 0) continue;
    int n = 0;
    if (!int_value(v, &n)) return "值不是整数";
    return UF_CALL(p.set(object, n)) == 0 ? NULL : "系统不接受这个值";
  }
  return NULL;
}

/* Properties and attributes of an object from the block's records; each
   record that does not take is told and counted. */
static void apply_properties(block_apply *a, tag_t object) {
  const transfer_block *b = a->b;
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[(size_t)i].c_str();
    const char *colon = strchr(line, ':');
    if (!colon) continue;
    std::string key(line, (size_t)(colon - line));
    const char *v = colon + 1;
    const char *why = NULL;
    if (strcasecmp(key.c_str(), "object_name") == 0) {
      if (UF_CALL(UF_OBJ_set_name(object, v)) != 0) why = "名称没有设上";
    } else if (strcasecmp(key.c_str(), "string_attr") == 0 || strcasecmp(key.c_str(), "integer_attr") == 0 ||
               strcasecmp(key.c_str(), "real_attr") == 0) {
      char fields[2][TRANSFER_RECORD_BUFSIZE];
      if (split_tilde_fields(v, fields, 2) != 2) why = "缺少 “~值”";
      else why = apply_attribute(object, key.c_str(), fields[0], fields[1]);
    } else {
      why = apply_property(object, key.c_str(), v);
    }
    if (why) record_failed(a, i, why);
  }
}

/* The faces of the body with the colour: the one face, or NULL_TAG with
   *count telling how many there were (-1 when they cannot be read). */
static tag_t find_face_by_colour(tag_t body, int colour, int *count_found) {
  uf_list_p_t faces = NULL;
  std::vector<tag_t> list;
  *count_found = -1;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0 || !take_list(faces, list)) return NULL_TAG;
  int found = 0;
  tag_t hit = NULL_TAG;
  for (tag_t face : list) {
    UF_OBJ_disp_props_t p;
    if (UF_CALL(UF_OBJ_ask_display_properties(face, &p)) != 0) return NULL_TAG;
    if (p.color == colour) ++found, hit = face;
  }
  *count_found = found;
  return found == 1 ? hit : NULL_TAG;
}

static const char *face_record_kind(const char *line) {
  return strncmp(line, "face_string_attr:", 17) == 0    ? "string_attr"
         : strncmp(line, "face_integer_attr:", 18) == 0 ? "integer_attr"
         : strncmp(line, "face_real_attr:", 15) == 0    ? "real_attr"
                                                        : NULL;
}

/* The face a face record names by its mark colour, or NULL_TAG after the
   record was told. The fields are the record's four. */
static tag_t face_of_record(block_apply *a, tag_t body, int i, char fields[4][TRANSFER_RECORD_BUFSIZE]) {
  int mark = 0, prior = 0, found = 0;
  if (!int_value(fields[0], &mark) || !int_value(fields[1], &prior)) {
    record_failed(a, i, "颜色不是整数");
    return NULL_TAG;
  }
  tag_t face = find_face_by_colour(body, mark, &found);
  if (face == NULL_TAG) record_failed(a, i, found < 0 ? "面的颜色读不出" : "没有且只有一个这个标记颜色的面");
  return face;
}

/* Face records: attribute set on the face of the mark colour, which then
   gets its own colour back (only after every record looked for its face,
   as two records may name one face). */
static void apply_face_records(block_apply *a, tag_t body) {
  const transfer_block *b = a->b;
  std::vector<std::pair<tag_t, int>> colours_back;
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[(size_t)i].c_str();
    const char *kind = face_record_kind(line);
    if (!kind) continue;
    char fields[4][TRANSFER_RECORD_BUFSIZE];
    if (split_tilde_fields(value_of(line), fields, 4) != 4) {
      MY_show_message("分析实体面数据失败.");
      record_failed(a, i, "不是 4 个字段");
      return;
    }
    tag_t face = face_of_record(a, body, i, fields);
    if (face == NULL_TAG) continue;
    const char *why = apply_attribute(face, kind, fields[2], fields[3]);
    if (why) record_failed(a, i, why);
    colours_back.push_back(std::make_pair(face, atoi(fields[1])));
  }
  for (const std::pair<tag_t, int> &c : colours_back)
    if (UF_CALL(UF_OBJ_set_color(c.first, c.second)) != 0) ++a->failed_records;
}

typedef struct read_state {
  int failed_blocks;
  int first_failed_line;
} read_state;

static uf_list_p_t import_bodies(const char *file, const char *missing_format) {
  const char *dot = strrchr(file, '.');
  if (!dot) {
    MY_show_message("文件的后缀名错误!");
    return NULL;
  }
  if (strcasecmp(dot, ".stp") == 0) {
    char message[600];
    snprintf(message, sizeof message, "%s 是 STEP 文件, 转换文件不导入它.", file);
    MY_show_message(message);
    return NULL;
  }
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
  return bodies;
}

/* Types 1 and 2: the bodies of the block's body file, with the block's
   properties (and, for one solid, its face records). A solid block whose
   file gives no body or several cannot be applied whole. */
static int restore_bodies(block_apply *a, int type) {
  int at = find_record_index(a->b, "import_obj_path:");
  if (at < 0) return 0;
  const char *file = value_of(a->b->lines[(size_t)at].c_str());
  uf_list_p_t bodies = import_bodies(file, type == 1 ? "%s 文件不存在, 无法导入实体数据."
                                                     : "%s 文件不存在, 无法导入片体数据.");
  if (!bodies) return 0;
  std::vector<tag_t> list;
  if (!take_list(bodies, list)) {
    record_failed(a, at, "导入的实体读不出");
    return 1;
  }
  size_t count = list.size();
  if (count == 0 || (type == 1 && count != 1))
    record_failed(a, at, count == 0 ? "文件中没有实体" : "文件中不止一个实体, 属性无法对应");
  for (size_t i = 0; i < count && (type == 2 || count == 1); ++i) {
    apply_properties(a, list[i]);
    if (type == 1) apply_face_records(a, list[i]);
  }
  return 1;
}

/* The reals of the block's record of that key, when there are exactly
   count of them and every one is a finite number; else the message (or
   the record told) and -1. The record's index otherwise. */
static int record_reals(block_apply *a, const char *key, int count, const char *fault, double *out) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  int at = find_record_index(a->b, key);
  if (at < 0 || split_tilde_fields(value_of(a->b->lines[(size_t)at].c_str()), fields, TRANSFER_FIELDS_MAX) != count) {
    MY_show_message(fault);
    return -1;
  }
  for (int k = 0; k < count; ++k)
    if (!real_value(fields[k], &out[k])) {
      record_failed(a, at, "有一个值不是有限的实数");
      return -1;
    }
  return at;
}

static int restore_line(block_apply *a) {
  double v[6];
  int at = record_reals(a, "line_data:", 6, "分析线数据失败.", v);
  if (at < 0) return 0;
  UF_CURVE_line_t l;
  for (int k = 0; k < 3; ++k) l.start_point[k] = v[k], l.end_point[k] = v[k + 3];
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &line)) != 0) record_failed(a, at, "系统不接受这条直线");
  else apply_properties(a, line);
  return 1;
}

static int restore_arc(block_apply *a) {
  double v[15];
  int at = record_reals(a, "arc_data:", 15, "分析圆数据失败.", v);
  if (at < 0) return 0;
  UF_CURVE_arc_t arc_data;
  memset(&arc_data, 0, sizeof arc_data);
  if (UF_CALL(UF_CSYS_create_matrix(v, &arc_data.matrix_tag)) != 0) {
    record_failed(a, at, "系统不接受圆的方向");
    return 1;
  }
  arc_data.start_angle = v[9], arc_data.end_angle = v[10];
  for (int k = 0; k < 3; ++k) arc_data.arc_center[k] = v[11 + k];
  arc_data.radius = v[14];
  tag_t arc = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_arc(&arc_data, &arc)) != 0) record_failed(a, at, "系统不接受这个圆");
  else apply_properties(a, arc);
  return 1;
}

static int restore_point(block_apply *a) {
  double p[3];
  int at = record_reals(a, "point_data:", 3, "分析点数据失败.", p);
  if (at < 0) return 0;
  tag_t point = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_point(p, &point)) != 0) record_failed(a, at, "系统不接受这个点");
  else apply_properties(a, point);
  return 1;
}

/* The two integers of a "~" record; 0 when it holds other than two, or a
   field is no integer. */
static int two_ints(const char *value, int *first, int *second) {
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  return split_tilde_fields(value, fields, TRANSFER_FIELDS_MAX) == 2 && int_value(fields[0], first) &&
         int_value(fields[1], second);
}

/* The work layer of a "work_layer" record, every other layer made
   invisible. */
static void restore_work_layer(block_apply *a, int i) {
  int work = 0;
  if (!int_value(value_of(a->b->lines[(size_t)i].c_str()), &work)) return record_failed(a, i, "层号不是整数");
  if (UF_CALL(UF_LAYER_set_status(work, UF_LAYER_WORK_LAYER)) != 0) return record_failed(a, i, "系统不接受这个工作层");
  int refused = 0;
  for (int layer = 1; layer <= 256; ++layer)
    if (layer != work && UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER)) != 0) ++refused;
  if (refused > 0) record_failed(a, i, "其他层没有全部设为不可见");
}

/* Type 7: the work layer, then each layer's status. */
static int restore_layer_state(block_apply *a) {
  const transfer_block *b = a->b;
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[(size_t)i].c_str();
    if (strncmp(line, "work_layer:", 11) == 0) {
      restore_work_layer(a, i);
    } else if (strncmp(line, "layer_status:", 13) == 0) {
      int layer = 0, status = 0;
      if (!two_ints(value_of(line), &layer, &status)) {
        MY_show_message("分析层状态数据失败.");
        return 0;
      }
      if (UF_CALL(UF_LAYER_set_status(layer, status)) != 0) record_failed(a, i, "系统不接受这个层状态");
    }
  }
  return 1;
}

/* Type 8: a layer category, made when the block names it. */
static int restore_category(block_apply *a) {
  const transfer_block *b = a->b;
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  int name_at = -1;
  for (int i = 0; i < (int)b->lines.size(); ++i) {
    const char *line = b->lines[(size_t)i].c_str();
    if (strncmp(line, "layer_category_name:", 20) == 0) {
      snprintf(info.name, sizeof info.name, "%s", value_of(line));
      name_at = i;
    } else if (strncmp(line, "layer_category_layer:", 21) == 0) {
      int p = 0, flag = 0;
      if (!two_ints(value_of(line), &p, &flag)) {
        MY_show_message("分析层状态数据失败.");
        return 0;
      }
      if (p >= 0 && p < UF_LAYER_MAX_LAYER) info.layer_mask[p] = flag != 0;
    }
  }
  tag_t category = NULL_TAG;
  if (info.name[0] != '\0' && UF_CALL(UF_LAYER_create_category(&info, &category)) != 0)
    record_failed(a, name_at, "系统不接受这个层类别");
  return 1;
}

/* The keys a block of the type may hold, beside its "object_type". */
static const char *const kObjectKeys[] = {"object_name", "object_blank", "object_color", "object_font",
                                          "object_layer", "object_line_width", "string_attr", "integer_attr",
                                          "real_attr", NULL};
static const char *const kAttributeKeys[] = {"string_attr", "integer_attr", "real_attr", NULL};
static const char *const kSolidKeys[] = {"import_obj_path", "face_string_attr", "face_integer_attr",
                                         "face_real_attr", NULL};
static const char *const kSheetKeys[] = {"import_obj_path", "object_layer", NULL};
static const char *const kLineKeys[] = {"line_data", NULL};
static const char *const kArcKeys[] = {"arc_data", NULL};
static const char *const kPointKeys[] = {"point_data", NULL};
static const char *const kLayerKeys[] = {"work_layer", "layer_status", NULL};
static const char *const kCategoryKeys[] = {"layer_category_name", "layer_category_layer", NULL};

static int key_in(const char *const *keys, const std::string &key) {
  for (; keys && *keys; ++keys)
    if (strcasecmp(*keys, key.c_str()) == 0) return 1;
  return 0;
}

/* A record whose key the block's type does not know (a misspelt key, a
   line without ":") would be passed over: each is told and counted. */
static void check_record_keys(block_apply *a) {
  static const char *const *const own[9] = {NULL,      kSolidKeys, kSheetKeys, kLineKeys,    kArcKeys,
                                            kPointKeys, NULL,       kLayerKeys, kCategoryKeys};
  int type = a->b->type;
  const char *const *shared = type == 6 ? kAttributeKeys : (type == 1 || (type >= 3 && type <= 5)) ? kObjectKeys : NULL;
  for (int i = 1; i < (int)a->b->lines.size(); ++i) {
    const char *line = a->b->lines[(size_t)i].c_str();
    const char *colon = strchr(line, ':');
    std::string key = colon ? std::string(line, (size_t)(colon - line)) : std::string();
    if (!colon || !(key_in(own[type], key) || key_in(shared, key) || key == "object_type"))
      record_failed(a, i, "这类数据块没有这个记录");
  }
}

static int restore_by_type(block_apply *a) {
  switch (a->b->type) {
    case 1:
    case 2:
      return restore_bodies(a, a->b->type);
    case 3:
      return restore_line(a);
    case 4:
      return restore_arc(a);
    case 5:
      return restore_point(a);
    case 6:
      apply_properties(a, UF_PART_ask_display_part());
      return 1;
    case 7:
      return restore_layer_state(a);
    case 8:
      return restore_category(a);
    default:
      return 1;
  }
}

/* A block (its type checked when the file was parsed) restored by its
   type's step. 0 when it was abandoned or a record of it did not take. */
static int apply_transfer_block(const transfer_block *b, const char *tra_path, read_state *st) {
  block_apply a = {b, tra_path, 0, 0};
  check_record_keys(&a);
  int restored = restore_by_type(&a);
  if (restored && a.failed_records == 0) return 1;
  if (st->failed_blocks == 0) st->first_failed_line = a.failed_records > 0 ? a.first_failed_line : b->first_line;
  return 0;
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
      block.line_nos.clear();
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
      block.line_nos.push_back(line_no);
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

/* The file parsed whole, or 0 after the message. */
static int parse_transfer_file(const char *path, std::vector<transfer_block> &blocks) {
  std::string text;
  if (!read_whole_file(path, text)) {
    char message[800];
    snprintf(message, sizeof message, "找不到“%s”文件.", path);
    MY_show_message(message);
    return 0;
  }
  char why[200];
  if (!parse_transfer_text(text, path, blocks, why, sizeof why)) {
    char message[1100];
    snprintf(message, sizeof message, "“%.600s”不是完整的转换文件 (%s), 没有导入, 文件都保留.", path, why);
    MY_show_message(message);
    return 0;
  }
  return 1;
}

int read_transfer_file(const char *path) {
  std::vector<transfer_block> blocks;
  if (!parse_transfer_file(path, blocks)) return 0;
  read_state st = {0, 0};
  for (const transfer_block &block : blocks)
    if (!apply_transfer_block(&block, path, &st)) ++st.failed_blocks;
  if (st.failed_blocks > 0) {
    char message[900];
    snprintf(message, sizeof message, "“%.600s”有 %d 个数据块没有完整导入 (第一处在第 %d 行), 文件都保留.", path,
             st.failed_blocks, st.first_failed_line);
    MY_show_message(message);
    return 0;
  }
  return 1;
}

int remove_transfer_files(const char *path) {
  std::vector<transfer_block> blocks;
  if (!parse_transfer_file(path, blocks)) return 0;
  int kept = 0;
  for (const transfer_block &block : blocks) {
    if (block.type != 1 && block.type != 2) continue;
    const char *file = value_of(find_record(&block, "import_obj_path:"));
    const char *dot = strrchr(file, '.');
    if (dot && strcasecmp(dot, BODY_EXTENSION) == 0 && MY_file_exists(file) && kx_remove(file) != 0) ++kept;
  }
  if (kx_remove(path) != 0) ++kept;
  if (kept > 0) {
    char message[900];
    snprintf(message, sizeof message, "“%.600s”已导入, 但有 %d 个文件没有删除.", path, kept);
    MY_show_message(message);
  }
  return kept == 0;
}
