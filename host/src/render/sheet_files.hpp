// Drawings of a part as files for outside components (PDF of several named
// drawings, DXF and CGM of one). Each throws kx::Error with a message and
// leaves the target as it was when anything fails.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include "core/session.hpp"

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

// The drawing (a tag of any loaded part) as a binary CGM.
KX_INTERNAL void write_drawing_cgm(tag_t drawing, const std::string& machine_path);

}  // namespace kx::render
