// STEP and IGES models read into new part files through an importer object
// (kx_dex_import.h). The model is read into a part built aside, which joins
// the session only when the importer is to open it; the part file is
// written whole (beside its place, then renamed). And the extracted-face
// feature the face-extraction bridge makes.
#include <BRepBuilderAPI_Copy.hxx>
#include <TopoDS.hxx>

#include <string>
#include <vector>

#include "core/session.hpp"
#include "geom/geom.hpp"
#include "geom/modelling.hpp"
#include "kx_dex_import.h"
#include "part/parts.hpp"
#include "win/paths.hpp"

// What the setters gather for a later commit. They only store values, so they may be called in any
// order and a later call replaces an earlier one.
struct kx_dex_importer_s {
  int kind = KX_DEX_STEP214;
  std::string settings_file, input_file, output_file;
  int layer_default = 1;
  bool solids_only = false;
  bool open_file = false;
};

using namespace kx;

namespace {

kx_dex_importer_s& importer_of(kx_dex_importer_t i) {
  if (!i) fail(UF_err_bad_parameter_number_1, "no importer");
  return *i;
}

// Null is refused with the caller's code, because a std::string cannot be built from it. An empty
// text passes here; for the input and output files commit refuses it.
std::string text_arg(const char* text, int code) {
  if (!text) fail(code, "no text given");
  return text;
}

// Removes every body of the part that is not a solid (with its faces and
// edges); the count of solid bodies left.
int keep_solids_only(Part& part, bool solids_only) {
  Session& s = session();
  // Sheets are collected first and erased after the loop, since erasing would change the object
  // map while it is being walked.
  std::vector<tag_t> sheets;
  int solids = 0;
  for (const auto& [tag, object] : part.state.objects) {
    if (!geom::is_body(*object)) continue;
    const geom::BodyPayload* b = object->as<geom::BodyPayload>();
    // A body without a payload counts as a sheet.
    if (b && b->is_solid()) ++solids;
    else sheets.push_back(tag);
  }
  if (solids_only)
    for (tag_t sheet : sheets) {
      // The children go before the body, while the body can still be asked for them.
      for (tag_t child : s.children_of(part, sheet)) s.erase(child);
      s.erase(sheet);
    }
  // With 2 solids and 3 sheets this gives 2 when only solids are kept, and 5 otherwise, so without
  // the flag a part of sheets alone still passes the caller's check for 0.
  return solids_only ? solids : solids + static_cast<int>(sheets.size());
}

// Builds the part, fills it through the registered reader, saves it, then either opens it or takes
// it out of the session again. The checks up to the reader lookup come before the part exists, so
// their failures need no undoing.
void commit(kx_dex_importer_s& imp) {
  if (imp.input_file.empty()) fail(UF_err_bad_parameter_number_1, "no model file to read");
  if (imp.output_file.empty()) fail(UF_err_bad_parameter_number_1, "no part file to write");
  Session& s = session();
  if (s.part_by_name(imp.output_file)) fail(UF_err_part_write, "a part of that name is loaded: " + imp.output_file);
  // The file names here serve only to pick a reader by extension; both STEP kinds share one.
  const Importer* reader = importer_for(imp.kind == KX_DEX_IGES ? "model.igs" : "model.stp");
  if (!reader) fail(UF_err_import_failed, "no reader for this kind of model");
  // Remembered before the new part is made, so that a failure or a closed import can put the
  // user's parts back.
  tag_t display = s.display_part, work = s.work_part;
  Part& part = s.new_part(imp.output_file, 1);
  try {
    // The chosen layer is the work layer only while the reader runs; it is set back to 1 before
    // saving, so the file does not keep it.
    part.state.work_layer = imp.layer_default;
    (*reader)(map_path(imp.input_file), part);
    part.state.work_layer = 1;
    // Sheets must be gone before the save, or they would be written to the part file.
    if (keep_solids_only(part, imp.solids_only) == 0) fail(UF_err_import_failed, "the model holds no solid body");
    part.modified = true;
    save_part(part, imp.output_file);
  } catch (...) {
    // Any failure, the save included, drops the half-built part and restores the session before
    // the error travels on to api.
    s.remove_part(part.tag);
    s.display_part = display;
    s.work_part = work;
    throw;
  }
  if (imp.open_file) {
    s.display_part = s.work_part = part.tag;
  } else {
    s.remove_part(part.tag);
    s.display_part = display;
    s.work_part = work;
  }
}

}  // namespace

// The caller owns the importer and releases it with kx_dex_importer_destroy. The handle is written
// only after both checks pass.
int kx_dex_create_importer(int kind, kx_dex_importer_t* importer) {
  return api("kx_dex_create_importer", [&] {
    if (kind != KX_DEX_IGES && kind != KX_DEX_STEP203 && kind != KX_DEX_STEP214)
      fail(UF_err_bad_parameter_number_1, "no such kind of importer");
    if (!importer) fail(UF_err_bad_parameter_number_2);
    *importer = new kx_dex_importer_s;
    (*importer)->kind = kind;
  });
}

int kx_dex_importer_set_settings_file(kx_dex_importer_t importer, const char* path) {
  return api("kx_dex_importer_set_settings_file",
             [&] { importer_of(importer).settings_file = text_arg(path, UF_err_bad_parameter_number_2); });
}

int kx_dex_importer_set_input_file(kx_dex_importer_t importer, const char* path) {
  return api("kx_dex_importer_set_input_file",
             [&] { importer_of(importer).input_file = text_arg(path, UF_err_bad_parameter_number_2); });
}

int kx_dex_importer_set_output_file(kx_dex_importer_t importer, const char* path) {
  return api("kx_dex_importer_set_output_file",
             [&] { importer_of(importer).output_file = text_arg(path, UF_err_bad_parameter_number_2); });
}

int kx_dex_importer_set_layer_default(kx_dex_importer_t importer, int layer) {
  return api("kx_dex_importer_set_layer_default", [&] {
    // Both ends are allowed: 1 and 256 pass, 0 and 257 fail. The layer is checked before the
    // handle, so a bad layer is reported first.
    if (layer < 1 || layer > 256) fail(UF_err_bad_parameter_number_2, "a layer is 1 to 256");
    importer_of(importer).layer_default = layer;
  });
}

int kx_dex_importer_set_solids_only(kx_dex_importer_t importer, int solids_only) {
  return api("kx_dex_importer_set_solids_only", [&] { importer_of(importer).solids_only = solids_only != 0; });
}

int kx_dex_importer_set_open_file(kx_dex_importer_t importer, int open_file) {
  return api("kx_dex_importer_set_open_file", [&] { importer_of(importer).open_file = open_file != 0; });
}

int kx_dex_importer_commit(kx_dex_importer_t importer) {
  return api("kx_dex_importer_commit", [&] { commit(importer_of(importer)); });
}

int kx_dex_importer_destroy(kx_dex_importer_t importer) {
  // Deleting a null handle does nothing. Parts already committed are not touched, as the importer
  // holds only settings.
  return api("kx_dex_importer_destroy", [&] { delete importer; });
}

int kx_modl_create_extracted_face(tag_t face, tag_t* feature) {
  return api("kx_modl_create_extracted_face", [&] {
    if (!feature) fail(UF_err_bad_parameter_number_2);
    *feature = NULL_TAG;
    // The result is already NULL_TAG here, so a failure from this point on leaves the caller with
    // no stale tag.
    TopoDS_Face f = geom::face_shape(face);
    // The copy has its own topology and geometry, so the new feature does not share them with the
    // source face.
    TopoDS_Shape copy = BRepBuilderAPI_Copy(f).Shape();
    *feature = geom::new_body_feature("EXTRACT_FACE", copy);
  });
}
