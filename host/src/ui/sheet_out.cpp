// The C calls that write drawing sheets to PDF, DXF and CGM for outside
// components; the renderer, loaded on first use, draws and writes them.
#include <cmath>
#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "display.hpp"
#include "drafting/drafting.hpp"
#include "kx_cgm_read.h"
#include "kx_sheet_out.h"
#include "uf_cgm.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "win/paths.hpp"

using namespace kx;

// Callers fill this struct in their own code and pass its address, so a shifted field would be
// misread without any error at run time. The check stops the build instead.
static_assert(offsetof(UF_CGM_export_options_t, text_mode) == 88, "the text option sits 88 bytes in");

namespace {

// The error names parameter 1, so this suits only calls that take the part as their first
// argument.
Part& loaded_part(tag_t tag) {
  Part* part = session().find_part(tag);
  if (!part) fail(UF_err_bad_parameter_number_1, "not a loaded part");
  return *part;
}

// parameter is the error code for the position of the path in the calling function. An empty
// result of map_path counts as a refused name. Transcript lines show the path as the caller gave
// it, not the mapped one.
std::string target_path(const char* path, int parameter) {
  if (!path || !*path) fail(parameter, "no file name");
  std::string machine = map_path(path);
  if (machine.empty()) fail(parameter, std::string("a name Windows refuses: ") + path);
  return machine;
}

}  // namespace

int KX_SHEET_write_pdf(tag_t part, const char* const* names, int count, const char* path) {
  return api("KX_SHEET_write_pdf", [&] {
    Part& p = loaded_part(part);
    if (count <= 0 || !names) fail(UF_err_bad_parameter_number_3, "no drawing named");
    std::vector<std::string> list;
    // All names are checked and copied before the renderer is called, so a null among them fails
    // the call before any file is written.
    for (int i = 0; i < count; ++i) {
      if (!names[i]) fail(UF_err_bad_parameter_number_2, "a drawing name is missing");
      list.emplace_back(names[i]);
    }
    ui::render_calls().write_named_sheets_pdf(p, list, target_path(path, UF_err_bad_parameter_number_4));
    std::string names_text;
    for (const std::string& n : list) names_text += (names_text.empty() ? "" : ", ") + cp936_to_utf8(n);
    session().transcript.add_utf8("sheets", "PDF of " + names_text + " written to " + cp936_to_utf8(path));
  });
}

int KX_SHEET_write_dxf(tag_t part, const char* name, const char* path, int release) {
  return api("KX_SHEET_write_dxf", [&] {
    Part& p = loaded_part(part);
    if (!name || !*name) fail(UF_err_bad_parameter_number_2, "no drawing named");
    // Only the two known releases pass, which is why the comparisons with KX_SHEET_DXF_R2000 below
    // can treat everything else as R12.
    if (release != KX_SHEET_DXF_R12 && release != KX_SHEET_DXF_R2000)
      fail(UF_err_bad_parameter_number_4, "unknown DXF release");
    ui::render_calls().write_sheet_dxf(p, name, target_path(path, UF_err_bad_parameter_number_3),
                                       release == KX_SHEET_DXF_R2000);
    session().transcript.add_utf8("sheets", "sheet " + cp936_to_utf8(name) + " written to " + cp936_to_utf8(path) +
                                                (release == KX_SHEET_DXF_R2000 ? " (DXF R2000)" : " (DXF R12)"));
  });
}

int UF_CGM_ask_default_export_options(UF_CGM_export_options_t* options) {
  return api("UF_CGM_ask_default_export_options", [&] {
    if (!options) fail(UF_err_bad_parameter_number_1);
    *options = UF_CGM_export_options_t{};
  });
}

// Takes the options that UF_CGM_ask_default_export_options hands out: both sides start from the
// same value-initialised struct. Only size_mode and text_mode are compared; the other fields are
// not looked at here.
int UF_CGM_export_cgm(tag_t drawing, UF_CGM_export_options_t* options, const char* file_name) {
  return api("UF_CGM_export_cgm", [&] {
    if (!options) fail(UF_err_bad_parameter_number_2);
    UF_CGM_export_options_t defaults{};
    if (options->size_mode != defaults.size_mode || options->text_mode != defaults.text_mode)
      fail(UF_err_bad_parameter_number_2, "only the default CGM options are written");
    ui::render_calls().write_drawing_cgm(drawing, target_path(file_name, UF_err_bad_parameter_number_3));
    session().transcript.add_utf8("sheets", "sheet " + cp936_to_utf8(session().get(drawing).name) + " written to " +
                                                cp936_to_utf8(file_name) + " (CGM)");
  });
}

// The output is set to null before the path is checked, so a failure after that point leaves no
// stale pointer. The picture belongs to the caller, who releases it with KX_CGM_free_picture.
int KX_CGM_read_file(const char* path, KX_CGM_picture_t** picture) {
  return api("KX_CGM_read_file", [&] {
    if (!picture) fail(UF_err_bad_parameter_number_2);
    *picture = nullptr;
    if (!path || !*path) fail(UF_err_bad_parameter_number_1, "no file name");
    *picture = ui::render_calls().read_cgm_file(map_path(path));
  });
}

// Accepts null. The points, texts and fonts are freed before the arrays that hold their pointers,
// since they could not be reached afterwards. Every block goes to std::free, so whatever fills a
// picture must allocate with malloc.
void KX_CGM_free_picture(KX_CGM_picture_t* picture) {
  if (!picture) return;
  for (int i = 0; i < picture->line_count; ++i) std::free(picture->lines[i].points);
  for (int i = 0; i < picture->text_count; ++i) {
    std::free(picture->texts[i].text);
    std::free(picture->texts[i].font);
  }
  std::free(picture->lines);
  std::free(picture->arcs);
  std::free(picture->texts);
  std::free(picture->name);
  std::free(picture);
}

namespace {

// The first CGM_<n> no object of the work part bears.
std::string fresh_sheet_name() {
  // With CGM_1 and CGM_2 taken, the third round finds nothing under CGM_3 and returns it. found is
  // reset in each round because the cycle starts from the null tag.
  for (int n = 1;; ++n) {
    std::string name = "CGM_" + std::to_string(n);
    tag_t found = NULL_TAG;
    UF_OBJ_cycle_by_name(name.c_str(), &found);
    if (found == NULL_TAG) return name;
  }
}

// Turns the return code of a C call into an exception, so that a failure deep in draw_picture
// reaches the clean-up in UF_CGM_import_cgm.
void need_ok(int code, const char* what) {
  if (code != 0) fail(code, what);
}

// The picture's elements on the drawing shown now, in sheet millimetres;
// every object made goes into `made`.
void draw_picture(const KX_CGM_picture_t& pic, std::vector<tag_t>& made) {
  for (int i = 0; i < pic.line_count; ++i) {
    const KX_CGM_line_t& l = pic.lines[i];
    // A polyline of n points becomes n - 1 separate lines. The points lie flat as x, y pairs: k =
    // 1 joins points[2], points[3] to points[4], points[5]. With 0 or 1 points the loop does not
    // run. Segments whose ends are exactly equal are left out.
    for (int k = 0; k + 1 < l.point_count; ++k) {
      UF_CURVE_line_t seg = {{l.points[2 * k], l.points[2 * k + 1], 0}, {l.points[2 * k + 2], l.points[2 * k + 3], 0}};
      if (seg.start_point[0] == seg.end_point[0] && seg.start_point[1] == seg.end_point[1]) continue;
      tag_t line = NULL_TAG;
      need_ok(UF_CURVE_create_line(&seg, &line), "a line of the picture");
      made.push_back(line);
    }
  }
  if (pic.arc_count > 0) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    need_ok(UF_CSYS_create_matrix(identity, &matrix), "the arcs' frame");
    // One matrix serves all arcs. It is recorded before them, so the reverse clean-up deletes the
    // arcs first and the matrix they refer to after them.
    made.push_back(matrix);
    for (int i = 0; i < pic.arc_count; ++i) {
      const KX_CGM_arc_t& a = pic.arcs[i];
      UF_CURVE_arc_t data{};
      data.matrix_tag = matrix;
      data.start_angle = a.start_angle * M_PI / 180;
      data.end_angle = a.end_angle * M_PI / 180;
      // The end must lie beyond the start. From 270 to 90 degrees the end becomes 450, an arc of
      // 180 degrees through 0; equal angles become a full circle.
      if (data.end_angle <= data.start_angle) data.end_angle += 2 * M_PI;
      data.arc_center[0] = a.centre[0], data.arc_center[1] = a.centre[1];
      data.radius = a.radius;
      tag_t arc = NULL_TAG;
      need_ok(UF_CURVE_create_arc(&data, &arc), "an arc of the picture");
      made.push_back(arc);
    }
  }
  if (pic.text_count == 0) return;
  // Notes take their size, angle and alignment from the current lettering preferences, so these
  // are changed for each text and set back after the last one. Each text starts from kept, so one
  // text's height or angle does not carry over to the next.
  UF_DRF_lettering_preferences_t kept{};
  need_ok(UF_DRF_ask_lettering_preferences(&kept), "the lettering");
  for (int i = 0; i < pic.text_count; ++i) {
    const KX_CGM_text_t& t = pic.texts[i];
    if (!t.text || !*t.text) continue;
    UF_DRF_lettering_preferences_t l = kept;
    if (t.height > 0) l.general_text.size = t.height;
    l.general_text.angle = t.angle;
    /* alignment: the origin's place, left/centre/right on the base line */
    static const int kAlign[3] = {7, 8, 9};
    // A horizontal value outside 0 to 2 is treated as 0, which keeps the index inside the table.
    l.align_position = kAlign[t.horizontal >= 0 && t.horizontal <= 2 ? t.horizontal : 0];
    need_ok(UF_DRF_set_lettering_preferences(&l), "the text's lettering");
    // A copy, because the note call takes writable characters. It must live until that call
    // returns, since lines only points into it.
    std::string text = t.text;
    char* lines[1] = {text.data()};
    double origin[3] = {t.origin[0], t.origin[1], 0};
    tag_t note = NULL_TAG;
    need_ok(UF_DRF_create_note(1, lines, origin, 0, &note), "a text of the picture");
    made.push_back(note);
  }
  need_ok(UF_DRF_set_lettering_preferences(&kept), "the lettering");
}

}  // namespace

int UF_CGM_import_cgm(const char* file_name, void* options) {
  (void)options;
  return api("UF_CGM_import_cgm", [&] {
    if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_1, "no file name");
    session().require_work_part();
    KX_CGM_picture_t* pic = ui::render_calls().read_cgm_file(map_path(file_name));
    // Frees the picture on every way out, including the throws below; a null picture is accepted
    // by KX_CGM_free_picture.
    struct Owned {
      KX_CGM_picture_t* p;
      ~Owned() { KX_CGM_free_picture(p); }
    } owned{pic};
    // Written as "not greater than 0" so that a NaN extent is refused too.
    if (!pic || !(pic->width > 0) || !(pic->height > 0)) fail(UF_err_bad_parameter_number_1, "the picture has no extent");
    // The sheet is exactly as large as the picture and has scale 1, so draw_picture can use the
    // picture's coordinates as they are. A picture of 420 by 297 gives a metric sheet 420 wide and
    // 297 high.
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size.height = pic->height;
    info.size.custom_size.width = pic->width;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    const std::string name = fresh_sheet_name();
    tag_t drawing = NULL_TAG;
    // Stands before the try block: if the sheet cannot be created, there is nothing to delete yet.
    need_ok(UF_DRAW_create_drawing(name.c_str(), &info, &drawing), "the sheet");
    std::vector<tag_t> made;
    try {
      // The sheet must be shown before anything is drawn, because the curve and note calls in
      // draw_picture name no drawing.
      need_ok(UF_DRAW_open_drawing(drawing), "the sheet shown");
      draw_picture(*pic, made);
    } catch (...) {
      // Nothing half-made stays: what the sheet got goes, then the sheet.
      for (auto it = made.rbegin(); it != made.rend(); ++it) UF_OBJ_delete_object(*it);
      UF_OBJ_delete_object(drawing);
      throw;
    }
    session().transcript.add_utf8("sheets", cp936_to_utf8(file_name) + " imported as sheet " + name);
  });
}

int KX_SHEET_ask_items(tag_t drawing, tag_t only, int* count, KX_SHEET_item_t** items) {
  return api("KX_SHEET_ask_items", [&] {
    if (!count) fail(UF_err_bad_parameter_number_3);
    if (!items) fail(UF_err_bad_parameter_number_4);
    *count = 0;
    *items = nullptr;
    Part* part = session().owner_of(drawing);
    if (!part) fail(UF_err_invalid_tag, "not a drawing");
    std::vector<KX_SHEET_item_t> list = ui::render_calls().drawn_items(*part, drawing, only);
    // A drawing without items is a success with count 0 and a null array.
    if (list.empty()) return;
    auto* out = static_cast<KX_SHEET_item_t*>(std::malloc(list.size() * sizeof(KX_SHEET_item_t)));
    if (!out) fail(UF_err_bad_parameter_number_4, "out of memory");
    std::copy(list.begin(), list.end(), out);
    *items = out;
    *count = static_cast<int>(list.size());
  });
}

int KX_SHEET_ask_objects(tag_t drawing, int* count, tag_t** objects) {
  return api("KX_SHEET_ask_objects", [&] {
    if (!count) fail(UF_err_bad_parameter_number_2);
    if (!objects) fail(UF_err_bad_parameter_number_3);
    *count = 0;
    *objects = nullptr;
    Part* part = session().owner_of(drawing);
    if (!part) fail(UF_err_invalid_tag, "not a drawing");
    drawing_of(drawing);
    std::vector<tag_t> list = objects_on_sheet(*part, drawing);
    // The two sources can name the same object, so the lists are merged and then sorted, since
    // unique drops only neighbours that are equal. For example 12, 7 and 7, 9 give 7, 9, 12. The
    // caller thus gets each object once, in tag order.
    for (tag_t t : session().on_sheet_of(*part, drawing)) list.push_back(t);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (list.empty()) return;
    // Allocated with malloc and handed to the caller. The outputs are set only after the copy, so
    // a failed allocation leaves them at 0 and null.
    auto* out = static_cast<tag_t*>(std::malloc(list.size() * sizeof(tag_t)));
    if (!out) fail(UF_err_bad_parameter_number_3, "out of memory");
    std::copy(list.begin(), list.end(), out);
    *objects = out;
    *count = static_cast<int>(list.size());
  });
}
