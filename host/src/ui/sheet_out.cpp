// The C calls that write drawing sheets to PDF, DXF and CGM for outside
// components; the renderer, loaded on first use, draws and writes them.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "display.hpp"
#include "kx_cgm_read.h"
#include "kx_sheet_out.h"
#include "uf_cgm.h"
#include "win/paths.hpp"

using namespace kx;

static_assert(offsetof(UF_CGM_export_options_t, text_mode) == 88, "the text option sits 88 bytes in");

namespace {

Part& loaded_part(tag_t tag) {
  Part* part = session().find_part(tag);
  if (!part) fail(UF_err_bad_parameter_number_1, "not a loaded part");
  return *part;
}

std::string target_path(const char* path, int parameter) {
  if (!path || !*path) fail(parameter, "no file name");
  return map_path(path);
}

}  // namespace

int KX_SHEET_write_pdf(tag_t part, const char* const* names, int count, const char* path) {
  return api("KX_SHEET_write_pdf", [&] {
    Part& p = loaded_part(part);
    if (count <= 0 || !names) fail(UF_err_bad_parameter_number_3, "no drawing named");
    std::vector<std::string> list;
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

int KX_CGM_read_file(const char* path, KX_CGM_picture_t** picture) {
  return api("KX_CGM_read_file", [&] {
    if (!picture) fail(UF_err_bad_parameter_number_2);
    *picture = nullptr;
    if (!path || !*path) fail(UF_err_bad_parameter_number_1, "no file name");
    *picture = ui::render_calls().read_cgm_file(map_path(path));
  });
}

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
