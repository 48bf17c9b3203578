/* The release transfer file: writer and reader. Bodies go to this host's
   transmit files, which keep face colours, so the mark colours of
   attributed faces survive; the writer gives every marked face its colour
   back once the file is written. */
#define UF_CALL_SOURCE "model_release_bridge"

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
  // The last field takes the rest of the text, later tildes included, so "3~1~NOTE~a~b" with max 4
  // gives "3", "1", "NOTE" and "a~b". An empty value still gives one empty field and returns 1.
  // Callers compare the returned count with the number of fields a record must have.
  if (!value || max <= 0) return 0;
  std::string v = value;
  while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
  int count = 0;
  size_t start = 0;
  while (count < max) {
    size_t tilde = count == max - 1 ? std::string::npos : v.find('~', start);
    std::string field = v.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start);
    // A field longer than the row is cut to TRANSFER_RECORD_BUFSIZE - 1 characters.
    snprintf(fields[count++], TRANSFER_RECORD_BUFSIZE, "%s", field.c_str());
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  return count;
}

// Returns the lowest colour from 1 up that is not in the register: with 1, 2 and 5 registered it
// gives 3. Since marks start at 1, a return of 0 can stand for "none left".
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

// A colour already present is not added again, so many faces of one colour take a single slot.
static void register_colour(colour_register *r, int colour) {
  for (int i = 0; i < r->count; ++i)
    if (r->colours[i] == colour) return;
  if (r->count < TRANSFER_COLOUR_REGISTER) r->colours[r->count++] = colour;
}

// A face whose colour was changed to a mark, with the colour it had before.
typedef struct marked_face {
  tag_t face;
  int prior;
} marked_face;

/* The attributes of an object as records: "KEY:title~value" lines, with
   prefix before the title when given (face records carry their colours). */
static void write_attributes(FILE *f, tag_t object, const char *kind_prefix, const char *fields_before) {
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t v;
  // The cycle starts from index 0 and hands back 0 when the attributes are used up, so both the
  // error code and the index end the loop.
  while (UF_CALL(UF_ATTR_cycle(object, &index, UF_ATTR_any, title, &v)) == 0 && index != 0) {
    if (v.type == UF_ATTR_string) {
      fprintf(f, "\n%sstring_attr:%s%s~%s", kind_prefix, fields_before, title, v.value.string ? v.value.string : "");
      // UF allocates the string for the caller, so it is freed once it is printed.
      UF_free(v.value.string);
    } else if (v.type == UF_ATTR_integer) {
      fprintf(f, "\n%sinteger_attr:%s%s~%d", kind_prefix, fields_before, title, v.value.integer);
    } else if (v.type == UF_ATTR_real) {
      fprintf(f, "\n%sreal_attr:%s%s~%f", kind_prefix, fields_before, title, v.value.real);
    }
  }
}

static void write_properties(FILE *f, tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  // An object without a name gets no object_name record; the display records below are written all
  // the same.
  if (UF_OBJ_ask_name(object, name) == 0 && name[0] != '\0') fprintf(f, "\nobject_name:%s", name);
  UF_OBJ_disp_props_t p;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &p)) != 0) return;
  fprintf(f, "\nobject_blank:%d\nobject_color:%d\nobject_font:%d\nobject_layer:%d\nobject_line_width:%d",
          p.blank_status, p.color, p.font, p.layer, p.line_width);
}

/* Face records of a body: each attributed face gets a colour no face in
   the register has; it is noted to be given its colour back. Faces beyond
   the mark colours are counted in *unmarked. */
static void write_face_records(FILE *f, tag_t body, colour_register *reg, std::vector<marked_face> &marked,
                               int *unmarked) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  int count = 0;
  UF_MODL_ask_list_count(faces, &count);
  // The tags are copied out so that the UF list can be released before the faces are worked on.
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
    // A face without attributes needs no record and uses up no mark.
    if (attributes == 0) continue;
    int c = MY_free_mark_colour(reg->colours, reg->count);
    if (c == 0) {
      ++*unmarked;
      continue;
    }
    UF_OBJ_disp_props_t p;
    // Asked before the face is recoloured, because p.color is the colour the records and the
    // marked list must carry.
    if (UF_CALL(UF_OBJ_ask_display_properties(face, &p)) != 0) continue;
    char before[64];
    snprintf(before, sizeof before, "%d~%d~", c, p.color);
    write_attributes(f, face, "face_", before);
    // Noted only if the colour really changed, so the restoring loop touches no other face.
    if (UF_CALL(UF_OBJ_set_color(face, c)) == 0) marked.push_back(marked_face{face, p.color});
    // The mark joins the register, otherwise the next attributed face would be given the same one.
    register_colour(reg, c);
  }
}

/* The first free "FOLDERNAME__N.kxt" from 1 on. */
static int next_body_file(const char *folder, const char *name, int *n, char out[600]) {
  for (; *n < 100000; ++*n) {
    if (snprintf(out, 600, "%s%s__%d%s", folder, name, *n, BODY_EXTENSION) >= 600) return 0;
    if (!MY_file_exists(out)) return 1;
  }
  return 0;
}

// Collects the tags first, so that the work done on each object cannot disturb the cycle through
// the part. The cycle both starts from and ends with NULL_TAG.
static std::vector<tag_t> objects_of_type(tag_t part, int type) {
  std::vector<tag_t> out;
  tag_t t = NULL_TAG;
  while ((t = UF_OBJ_cycle_objs_in_part(part, type, t)) != NULL_TAG) out.push_back(t);
  return out;
}

// Writes one block per solid, per layer holding sheets, per curve, point, part attribute and layer
// category, and one last block for the layer states. The path must contain a backslash, as the
// body files are placed in the same folder: "D:\out\part.txt" gives "D:\out\part__1.kxt" and so
// on. Returns 1 only when the finished file has been renamed to path.
int write_transfer_file(const char *path, const transfer_options *o) {
  const char *slash = strrchr(path, '\\');
  if (!slash) {
    MY_show_message("分解导出路径错误.");
    return 0;
  }
  char folder[600], name[300];
  // The + 1 keeps the backslash, so file names can be appended directly.
  snprintf(folder, sizeof folder, "%.*s", (int)(slash - path + 1), path);
  snprintf(name, sizeof name, "%s", slash + 1);
  char *dot = strrchr(name, '.');
  if (dot) *dot = '\0';
  tag_t part = UF_PART_ask_display_part();
  std::vector<tag_t> solids, sheets;
  for (tag_t body : objects_of_type(part, UF_solid_type)) {
    int type = 0, subtype = 0, body_type = 0;
    // In UF, faces and edges share the solid type with bodies; subtype 0 keeps the bodies.
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0 || subtype != 0) continue;
    if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0) continue;
    if (body_type == UF_MODL_SOLID_BODY && o->solids) solids.push_back(body);
    else if (body_type == UF_MODL_SHEET_BODY && o->sheets) sheets.push_back(body);
  }
  /* written beside its place and renamed: an older file goes only once the
     new one is whole */
  char temp_path[620];
  snprintf(temp_path, sizeof temp_path, "%s.kxnew", path);
  FILE *f = kx_fopen(temp_path, "w");
  if (!f) {
    char message[800];
    snprintf(message, sizeof message, "无法构建 %s 文件, 请查看选择的目录是否正确.", path);
    MY_show_message(message);
    return 0;
  }
  colour_register reg;
  memset(&reg, 0, sizeof reg);
  // Collected over all solids and worked off after the file is closed, whether or not the writing
  // succeeded.
  std::vector<marked_face> marked;
  int unmarked = 0, n = 1;
  char body_file[600];
  for (tag_t body : solids) {
    if (!next_body_file(folder, name, &n, body_file)) break;
    // The type must be the first record of a block, because the reader compares the first kept
    // line with the type it found.
    fprintf(f, "object_bengin:{\nobject_type:1\nimport_obj_path:%s", body_file);
    // Has to come before the export below: the marks must be on the faces when the body file is
    // written, or the reader could not match the face records to faces.
    write_face_records(f, body, &reg, marked, &unmarked);
    int not_written = 0;
    UF_CALL(UF_PS_export_linked_data(&body, 1, body_file, 70, NULL, &not_written));
    write_properties(f, body);
    write_attributes(f, body, "", "");
    // The newline ends the last record and leaves "}" alone on its line; the reader compares whole
    // lines to find the end of a block.
    fprintf(f, "\n}\n");
  }
  // Counting starts again at 1; the numbers taken by the solids are passed over because their
  // files exist.
  n = 1;
  // Sheets are grouped by layer, one body file and one block for each layer that has some. Sheets
  // on layers 5, 5 and 20 give two files, the first holding two bodies.
  for (int layer = 0; layer <= 256; ++layer) {
    uf_list_p_t list = NULL;
    int in_layer = 0;
    for (tag_t sheet : sheets) {
      UF_OBJ_disp_props_t p;
      if (UF_CALL(UF_OBJ_ask_display_properties(sheet, &p)) != 0 || p.layer != layer) continue;
      if (!list) UF_CALL(UF_MODL_create_list(&list));
      if (list) UF_CALL(UF_MODL_put_list_item(list, sheet)), ++in_layer;
    }
    if (in_layer == 0 || !next_body_file(folder, name, &n, body_file)) {
      if (list) UF_MODL_delete_list(&list);
      continue;
    }
    fprintf(f, "object_bengin:{\nobject_type:2\nimport_obj_path:%s", body_file);
    UF_CALL(UF_PS_export_data(list, body_file));
    UF_MODL_delete_list(&list);
    // The layer is the one property recorded for sheets; the reader sets it on every body it
    // imports from this file.
    fprintf(f, "\nobject_layer:%d\n}\n", layer);
  }
  if (o->lines)
    for (tag_t line : objects_of_type(part, UF_line_type)) {
      UF_CURVE_line_t l;
      if (UF_CALL(UF_CURVE_ask_line_data(line, &l)) != 0) continue;
      // Start point, then end point, six fields in all. %f writes six decimals, which is the
      // precision that survives the transfer.
      fprintf(f, "object_bengin:{\nobject_type:3\nline_data:%f~%f~%f~%f~%f~%f", l.start_point[0], l.start_point[1],
              l.start_point[2], l.end_point[0], l.end_point[1], l.end_point[2]);
      write_properties(f, line);
      write_attributes(f, line, "", "");
      fprintf(f, "\n}\n");
    }
  if (o->arcs)
    for (tag_t arc : objects_of_type(part, UF_circle_type)) {
      UF_CURVE_arc_t a;
      double m[9];
      if (UF_CALL(UF_CURVE_ask_arc_data(arc, &a)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(a.matrix_tag, m)) != 0)
        continue;
      // Nine matrix values, start and end angle, centre and radius make the 15 fields the reader
      // asks for. Each matrix value brings its own trailing tilde, so the angles can follow
      // directly.
      fprintf(f, "object_bengin:{\nobject_type:4\narc_data:");
      for (double v : m) fprintf(f, "%f~", v);
      fprintf(f, "%f~%f~%f~%f~%f~%f", a.start_angle, a.end_angle, a.arc_center[0], a.arc_center[1], a.arc_center[2],
              a.radius);
      write_properties(f, arc);
      write_attributes(f, arc, "", "");
      fprintf(f, "\n}\n");
    }
  if (o->points)
    for (tag_t point : objects_of_type(part, UF_point_type)) {
      double p[3];
      if (UF_CALL(UF_CURVE_ask_point_data(point, p)) != 0) continue;
      fprintf(f, "object_bengin:{\nobject_type:5\npoint_data:%f~%f~%f", p[0], p[1], p[2]);
      write_properties(f, point);
      write_attributes(f, point, "", "");
      fprintf(f, "\n}\n");
    }
  {
    /* part attributes: one block each */
    int index = 0;
    char title[UF_ATTR_MAX_TITLE_LEN + 1];
    UF_ATTR_value_t v;
    // The same cycle as in write_attributes, but each attribute gets a whole block of type 6,
    // which the reader applies to the displayed part.
    while (UF_CALL(UF_ATTR_cycle(part, &index, UF_ATTR_any, title, &v)) == 0 && index != 0) {
      if (v.type == UF_ATTR_string) {
        fprintf(f, "object_bengin:{\nobject_type:6\nstring_attr:%s~%s\n}\n", title, v.value.string ? v.value.string : "");
        UF_free(v.value.string);
      } else if (v.type == UF_ATTR_integer) {
        fprintf(f, "object_bengin:{\nobject_type:6\ninteger_attr:%s~%d\n}\n", title, v.value.integer);
      } else if (v.type == UF_ATTR_real) {
        fprintf(f, "object_bengin:{\nobject_type:6\nreal_attr:%s~%f\n}\n", title, v.value.real);
      }
    }
  }
  for (tag_t category : objects_of_type(part, UF_layer_category_type)) {
    UF_LAYER_category_info_t info;
    if (UF_CALL(UF_LAYER_ask_category_info(category, &info)) != 0) continue;
    fprintf(f, "object_bengin:{\nobject_type:8");
    // The category ALL gets a block without a name, and the reader creates nothing for a nameless
    // block.
    if (strcasecmp(info.name, "ALL") != 0) {
      fprintf(f, "\nlayer_category_name:%s", info.name);
      // The index written is the mask index itself, counted from 0, and the reader puts the value
      // back at the same index. Changing the base on one side would shift every layer.
      for (int p = 0; p < UF_LAYER_MAX_LAYER; ++p)
        if (info.layer_mask[p]) fprintf(f, "\nlayer_category_layer:%d~%d", p, (int)info.layer_mask[p]);
    }
    fprintf(f, "\n}\n");
  }
  // Layer 1 stands in if the work layer cannot be asked.
  int work = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  // work_layer has to precede the layer_status records, since reading it turns off all other
  // layers. Only active layers are listed, so a layer that is neither the work layer nor listed is
  // inactive after reading.
  fprintf(f, "object_bengin:{\nobject_type:7\nwork_layer:%d", work);
  for (int layer = 1; layer <= 256; ++layer) {
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status == UF_LAYER_ACTIVE_LAYER)
      fprintf(f, "\nlayer_status:%d~%d", layer, UF_LAYER_ACTIVE_LAYER);
  }
  fprintf(f, "\n}\n");
  // The error flag must be read before the file is closed. Closing can fail too, when the last
  // buffered text is written out, so both results count before the rename. The fclose stands first
  // in its expression so that it runs even after an error.
  int ok = !ferror(f);
  ok = (fclose(f) == 0) && ok;
  if (ok) ok = kx_rename(temp_path, path) == 0;
  if (!ok) kx_remove(temp_path);
  /* the source part keeps its own colours: the marks live in the files */
  for (const marked_face &m : marked) UF_CALL(UF_OBJ_set_color(m.face, m.prior));
  // Faces left without a mark are reported in the listing window but do not make the export fail.
  if (unmarked > 0) {
    char line[300];
    snprintf(line, sizeof line, "\n%s: %d 个有属性的面没有可用的标记颜色, 这些面的属性没有导出!\n", path, unmarked);
    MY_write_listing_window(line);
  }
  if (!ok) {
    char message[800];
    snprintf(message, sizeof message, "无法构建 %s 文件, 请查看选择的目录是否正确.", path);
    MY_show_message(message);
  }
  return ok;
}

/* ---- reading ---- */

typedef struct transfer_block {
  // The kept lines of one block in file order, one record to a row.
  char lines[TRANSFER_BLOCK_RECORDS][TRANSFER_RECORD_BUFSIZE];
  int count;
} transfer_block;

// Splits at the first colon, so a value may hold colons itself:
// "import_obj_path:D:\out\part__1.kxt" gives "D:\out\part__1.kxt". The result points into the line
// and lasts as long as the block's text; a line without a colon gives an empty string.
static const char *value_of(const char *line) {
  const char *colon = strchr(line, ':');
  return colon ? colon + 1 : "";
}

/* The first kept line holding the key, or NULL. */
static const char *find_record(const transfer_block *b, const char *key) {
  for (int i = 0; i < b->count; ++i)
    if (strstr(b->lines[i], key)) return b->lines[i];
  return NULL;
}

// The setters return nonzero on success. An attribute that is refused is named in the listing
// window and the remaining records are still applied.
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
  for (int i = 0; i < b->count; ++i) {
    const char *line = b->lines[i];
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
      // With a limit of 2 the title ends at the first tilde and any further tildes stay in the
      // value.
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
  // With two faces of that colour there is no telling which one a record means, so this counts as
  // not found.
  return found == 1 ? hit : NULL_TAG;
}

/* Face records: attribute set on the face of the mark colour, which then
   gets its own colour back. */
static void apply_face_records(tag_t body, const transfer_block *b) {
  for (int i = 0; i < b->count; ++i) {
    const char *line = b->lines[i];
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
  for (int i = 0; i < b->count; ++i) {
    const char *line = b->lines[i];
    if (strncmp(line, "face_", 5) != 0) continue;
    char fields[4][TRANSFER_RECORD_BUFSIZE];
    if (split_tilde_fields(value_of(line), fields, 4) != 4) continue;
    tag_t face = find_face_by_colour(body, atoi(fields[0]));
    // Later records with the same mark find no face any more and do nothing, as the face already
    // has its own colour.
    if (face != NULL_TAG) UF_CALL(UF_OBJ_set_color(face, atoi(fields[1])));
  }
}

typedef struct read_state {
  // Blocks that were abandoned; a single one is enough to keep all files on disk.
  int failed_blocks;
  // Body files that were imported, to be removed at the end if the caller asked for it.
  std::vector<std::string> body_files;
} read_state;

// Returns a list the caller must delete, or NULL, which the caller turns into a failed block. The
// extension decides first, and the file's existence is checked only for the extension that can be
// imported. missing_format must hold one %s for the path.
static uf_list_p_t import_bodies(const char *file, const char *missing_format, read_state *st) {
  const char *dot = strrchr(file, '.');
  if (!dot) {
    MY_show_message("文件的后缀名错误!");
    return NULL;
  }
  // Gives NULL without a message, unlike the other extensions that are turned away.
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
  // Entered only after a successful import, so a file that could not be read is not put up for
  // removal.
  st->body_files.push_back(file);
  return bodies;
}

/* 1 when the block was applied, 0 when it was abandoned (after a message). */
static int apply_transfer_block(const transfer_block *b, read_state *st) {
  const char *type_line = find_record(b, "object_type:");
  // A block without a type, or with one outside 1 to 8, is passed over and counts as applied.
  if (!type_line) return 1;
  int type = atoi(value_of(type_line));
  if (type < 1 || type > 8) return 1;
  // Row 0 is certain to be filled here, since a type line was found in the block.
  if (!strchr(b->lines[0], ':')) {
    MY_show_message("分析元体数据失败.");
    return 0;
  }
  if (atoi(value_of(b->lines[0])) != type) {
    MY_show_message("传入的数据类型错误.");
    return 0;
  }
  char fields[TRANSFER_FIELDS_MAX][TRANSFER_RECORD_BUFSIZE];
  switch (type) {
    case 1:
    case 2: {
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
        // The records of a solid block describe one body, so they are applied only when the file
        // held exactly one. A sheet block describes a whole layer, so its records go to each body.
        if (type == 2 || count == 1) apply_properties(body, b);
        if (type == 1 && count == 1) apply_face_records(body, b);
      }
      UF_MODL_delete_list(&bodies);
      return 1;
    }
    case 3: {
      const char *r = find_record(b, "line_data:");
      if (!r || split_tilde_fields(value_of(r), fields, TRANSFER_FIELDS_MAX) != 6) {
        MY_show_message("分析线数据失败.");
        return 0;
      }
      UF_CURVE_line_t l;
      // Fields 0 to 2 are the start point and 3 to 5 the end point.
      for (int k = 0; k < 3; ++k) l.start_point[k] = atof(fields[k]), l.end_point[k] = atof(fields[k + 3]);
      tag_t line = NULL_TAG;
      if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) apply_properties(line, b);
      return 1;
    }
    case 4: {
      const char *r = find_record(b, "arc_data:");
      if (!r || split_tilde_fields(value_of(r), fields, TRANSFER_FIELDS_MAX) != 15) {
        MY_show_message("分析圆数据失败.");
        return 0;
      }
      double m[9];
      for (int k = 0; k < 9; ++k) m[k] = atof(fields[k]);
      UF_CURVE_arc_t a;
      memset(&a, 0, sizeof a);
      // The matrix has to exist before the arc, which refers to it by tag. The remaining fields
      // are the angles at 9 and 10, the centre at 11 to 13 and the radius at 14.
      if (UF_CALL(UF_CSYS_create_matrix(m, &a.matrix_tag)) != 0) return 0;
      a.start_angle = atof(fields[9]), a.end_angle = atof(fields[10]);
      for (int k = 0; k < 3; ++k) a.arc_center[k] = atof(fields[11 + k]);
      a.radius = atof(fields[14]);
      tag_t arc = NULL_TAG;
      if (UF_CALL(UF_CURVE_create_arc(&a, &arc)) == 0) apply_properties(arc, b);
      return 1;
    }
    case 5: {
      const char *r = find_record(b, "point_data:");
      if (!r || split_tilde_fields(value_of(r), fields, TRANSFER_FIELDS_MAX) != 3) {
        MY_show_message("分析点数据失败.");
        return 0;
      }
      double p[3] = {atof(fields[0]), atof(fields[1]), atof(fields[2])};
      tag_t point = NULL_TAG;
      if (UF_CALL(UF_CURVE_create_point(p, &point)) == 0) apply_properties(point, b);
      return 1;
    }
    case 6:
      apply_properties(UF_PART_ask_display_part(), b);
      return 1;
    case 7: {
      for (int i = 0; i < b->count; ++i) {
        if (strncmp(b->lines[i], "work_layer:", 11) == 0) {
          int work = atoi(value_of(b->lines[i]));
          // The new work layer is set first, so that the previous one can be turned off with the
          // rest. With work layer 10 and layer 5 listed as active, 10 becomes the work layer, all
          // others go inactive, and the later record turns 5 on again.
          if (UF_CALL(UF_LAYER_set_status(work, UF_LAYER_WORK_LAYER)) == 0)
            for (int layer = 1; layer <= 256; ++layer)
              if (layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
        } else if (strncmp(b->lines[i], "layer_status:", 13) == 0) {
          if (split_tilde_fields(value_of(b->lines[i]), fields, TRANSFER_FIELDS_MAX) != 2) {
            MY_show_message("分析层状态数据失败.");
            return 0;
          }
          UF_CALL(UF_LAYER_set_status(atoi(fields[0]), atoi(fields[1])));
        }
      }
      return 1;
    }
    case 8: {
      UF_LAYER_category_info_t info;
      // The name and the mask arrive in separate records, so they are gathered here from a zeroed
      // struct and the category is created after the loop.
      memset(&info, 0, sizeof info);
      for (int i = 0; i < b->count; ++i) {
        if (strncmp(b->lines[i], "layer_category_name:", 20) == 0) {
          snprintf(info.name, sizeof info.name, "%s", value_of(b->lines[i]));
        } else if (strncmp(b->lines[i], "layer_category_layer:", 21) == 0) {
          if (split_tilde_fields(value_of(b->lines[i]), fields, TRANSFER_FIELDS_MAX) != 2) {
            MY_show_message("分析层状态数据失败.");
            return 0;
          }
          int p = atoi(fields[0]);
          // A layer index outside the mask is ignored, which keeps the write inside the array.
          if (p >= 0 && p < UF_LAYER_MAX_LAYER) info.layer_mask[p] = atoi(fields[1]) != 0;
        }
      }
      if (info.name[0] != '\0') {
        tag_t category = NULL_TAG;
        UF_CALL(UF_LAYER_create_category(&info, &category));
      }
      return 1;
    }
    default:
      return 1;
  }
}

// Returns 1 as soon as the file could be opened, even if blocks failed. Failures show in the
// messages and in the files being kept despite delete_files.
int read_transfer_file(const char *path, int delete_files) {
  FILE *f = kx_fopen(path, "r");
  if (!f) {
    char message[800];
    snprintf(message, sizeof message, "找不到“%s”文件.", path);
    MY_show_message(message);
    return 0;
  }
  // Static, so the rows do not sit on the stack. It is shared by all calls, so two reads must not
  // overlap; the count is reset at each block start.
  static transfer_block block;
  read_state st;
  st.failed_blocks = 0;
  int open = 0;
  char line[TRANSFER_LINE_MAX + 2];
  while (fgets(line, sizeof line, f)) {
    size_t len = strlen(line);
    if (len > 0 && line[len - 1] == '\n') line[--len] = '\0';
    if (strcmp(line, "object_bengin:{") == 0) {
      block.count = 0;
      open = 1;
    } else if (strcmp(line, "}") == 0) {
      // A closing brace outside a block is ignored, as open is still 0.
      if (open && !apply_transfer_block(&block, &st)) ++st.failed_blocks;
      open = 0;
    } else if (open && len > 5 && block.count < TRANSFER_BLOCK_RECORDS) {
      // Lines of five characters or fewer, and lines outside a block, are not kept.
      snprintf(block.lines[block.count++], TRANSFER_RECORD_BUFSIZE, "%s", line);
    }
  }
  // Closed before the removal below, because Windows does not normally delete a file that is still
  // open.
  fclose(f);
  /* the files go only once every block was applied: a failed one can be read again */
  if (delete_files && st.failed_blocks == 0) {
    for (const std::string &body_file : st.body_files) kx_remove(body_file.c_str());
    kx_remove(path);
  }
  return 1;
}
