// The writers of the CAM module: CLSF text and NC programmes from the stored
// paths of a programme group or an operation, and the post definitions
// that drive the NC programmes. Everything is made in memory first; the C
// calls (uf_post.cpp) write a file only when the whole text is ready.
#pragma once

#include "../module_guard.hpp"

#include <memory>
#include <string>
#include <vector>

#include "../toolpath.hpp"

namespace kx::cam::post {

// One operation as the writers see it: its name and stored path, and what
// its parameters give when it is posted (an edit of the speed, a feed, the
// tool number, a register or the coolant after the generation reaches the
// output; the path's positions stay as generated).
struct OutputOperation {
  tag_t oper = NULL_TAG;
  std::string name;
  std::shared_ptr<const ToolPath> path;
  bool coolant = false;
  double spindle_rpm = 0;
  int tool_number = 0, adjust_register = 0, cutcom_register = 0;
  std::vector<double> feeds;   // mm/min, one per motion of the path
};

// The operations at or below a programme group or an operation, in
// programme order, each with its stored path. Throws UF_err_cam_not_group
// for an object that is neither (the set-up among them),
// UF_err_cam_empty_program when none stands below it, and
// UF_err_cam_path_not_generated when one of them has no path.
KX_INTERNAL std::vector<OutputOperation> operations_for_output(tag_t object);

// Output units: 1 metric (mm, mm/min), 2 inch (in, in/min); 0 counts as
// metric, the part's own units. Anything else throws `bad_argument`.
KX_INTERNAL bool inch_output(int units, int bad_argument);

// ---- CLSF

// The CLSF formats the writer knows, by name (any case); -1 for another.
KX_INTERNAL int clsf_format_index(const std::string& name);
// The CLSF text of the operations in the format (a clsf_format_index).
KX_INTERNAL std::string write_clsf(const std::vector<OutputOperation>& ops, int format, bool inch,
                                   const std::string& program_name);

// ---- post definitions

// A post of the install's list: its name, definition file (as the list
// gives it) and NC file extension (without the point, may be empty).
struct PostEntry {
  std::string name, definition, extension;
};
// The install's postprocessor list in file order: lines that are empty or
// start with '#' are skipped, fields are separated by commas and trimmed.
// Throws UF_err_file_not_found when the list file is missing.
KX_INTERNAL std::vector<PostEntry> installed_posts();
// The entry of the name (any case). Throws UF_err_cam_unknown_post.
KX_INTERNAL PostEntry find_post(const std::string& name);

struct PostDefinition;
// Reads a post definition text (file name for messages). Throws
// UF_err_cam_post_definition with the file and line of what is wrong.
KX_INTERNAL std::shared_ptr<const PostDefinition> parse_post_definition(const std::string& text,
                                                                        const std::string& file);
// The definition of a listed post, read from the postprocessor folder.
// Throws UF_err_cam_unknown_post, UF_err_cam_post_definition.
KX_INTERNAL std::shared_ptr<const PostDefinition> load_post(const PostEntry& entry);
// The NC programme of the operations through the definition, under the
// programme number ({program_number}).
KX_INTERNAL std::string write_nc(const PostDefinition& def, const std::vector<OutputOperation>& ops, bool inch,
                                 const std::string& program_name, long program_number);
// The programme number of a programme posted into `file`: unique among the
// O numbers of the NC files beside it (every file of its folder that starts
// with an O block, read from the files): the file's own number when it is posted again, else the one
// this session gave the programme, else the lowest the definition's range
// leaves free. Throws UF_err_cam_bad_value when the range has none free.
KX_INTERNAL long program_number_for(const PostDefinition& def, const std::string& program_name,
                                    const std::string& file);
// How many numbers of the definition's range the NC files beside `files`
// (all in one folder) leave free, the files themselves (about to
// be replaced) not counted.
KX_INTERNAL long free_program_numbers(const PostDefinition& def, const std::vector<std::string>& files);

}  // namespace kx::cam::post
