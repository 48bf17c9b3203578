// Drawings of a part as files for outside components (PDF of several named
// drawings, DXF and CGM of one). Each throws kx::Error with a message and
// leaves the target as it was when anything fails.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include "core/session.hpp"
#include "kx_cgm_read.h"

namespace kx::render {

// The drawings named (code page 936, matched exactly, else without regard
// to case), in that order, a page each, as one PDF; a name may repeat.
// Refused: no names, a name the part has no drawing of, a drawing without
// views, a folder that is missing.
KX_INTERNAL void write_named_sheets_pdf(Part& part, const std::vector<std::string>& cp936_names,
                                        const std::string& machine_path);

// The named drawing as ASCII DXF, R2000 or R12.
KX_INTERNAL void write_sheet_dxf(Part& part, const std::string& cp936_name, const std::string& machine_path,
                                 bool r2000);

// A CGM file read back as the C picture of include/kx_cgm_read.h (freed
// by KX_CGM_free_picture). Throws kx::Error when it cannot be read.
KX_INTERNAL KX_CGM_picture_t* read_cgm_file(const std::string& machine_path);

// The drawing (a tag of any loaded part) as a binary CGM.
KX_INTERNAL void write_drawing_cgm(tag_t drawing, const std::string& machine_path);

}  // namespace kx::render
