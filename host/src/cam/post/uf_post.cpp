// The output calls: CLSF and NC programmes of a programme group or an
// operation, each file written whole and renamed into place.
#include "../cam.hpp"
#include "../../core/error.hpp"
#include "../../core/modules.hpp"
#include "../../win/paths.hpp"
#include "definition.hpp"
#include "post.hpp"
#include "uf_cam_output.h"
#include "uf_errors.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

using namespace kx;
using namespace kx::cam;

namespace kx::cam::post {

std::vector<OutputOperation> operations_for_output(tag_t object) {
  const CamPayload* p = find_cam(object);
  if (!p || p->role == kSetup) fail(UF_err_cam_not_group);
  std::vector<OutputOperation> out;
  for (tag_t op : operations_below(object)) {
    OutputOperation o;
    o.oper = op;
    o.name = session().get(op).name;
    o.path = stored_path(op);
    if (!o.path) fail(UF_err_cam_path_not_generated, o.name + ": the operation has no tool path");
    // A path without motions has nothing to cut: posting it would send the
    // tool to its start, the MCS origin. It is left out, and said so.
    if (o.path->motions.empty()) {
      write_host_listing("Output of " + session().get(object).name + ": " + o.name +
                         " has an empty tool path and is left out\n");
      continue;
    }
    o.coolant = param_value(op, UF_PARAM_COOLANT).ival != 0;
    o.spindle_rpm = current_spindle_rpm(*o.path, op);
    o.tool_number = current_int_param(*o.path, op, UF_PARAM_TL_NUMBER);
    o.adjust_register = current_int_param(*o.path, op, UF_PARAM_TL_ADJ_REG);
    o.cutcom_register = current_int_param(*o.path, op, UF_PARAM_TL_CUTCOM_REG);
    o.feeds = motion_feeds(*o.path, op);
    out.push_back(std::move(o));
  }
  if (out.empty()) fail(UF_err_cam_empty_program, session().get(object).name + ": no operation with a tool path below it");
  return out;
}

namespace {

// The numbers given in this session, by programme: a programme posted again
// keeps its number where the folder leaves it free.
std::map<std::string, long>& given_numbers() {
  static std::map<std::string, long> numbers;
  return numbers;
}

const bool numbers_reset = [] {
  register_session_reset([] { given_numbers().clear(); });
  return true;
}();

// The O number an NC file starts with, as a control reads it: the first
// block after the tape marks, when it is an O word (a block number may
// stand before it); -1 when the file starts otherwise or cannot be read.
long program_number_in(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[512] = {};
  in.read(head, sizeof head - 1);
  std::istringstream lines(std::string(head, static_cast<size_t>(in.gcount())));
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find_first_not_of(" \t\r");
    if (at == std::string::npos || line[at] == '%') continue;
    if (line[at] == 'N') {
      at = line.find_first_not_of("0123456789", at + 1);
      at = at == std::string::npos ? at : line.find_first_not_of(' ', at);
    }
    if (at == std::string::npos || line[at] != 'O' || at + 1 >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at + 1])))
      return -1;
    return std::strtol(line.c_str() + at + 1, nullptr, 10);
  }
  return -1;
}

// The machine path of a file the writers are given (a Windows path, or a
// path of this machine).
fs::path machine_file(const std::string& file) { return fs::path(map_path(file)); }

// The O numbers of the NC files beside the file (every file of its folder
// that starts as an NC programme does: a control's memory takes what the
// folder holds, whatever the extensions), those of the files in `leaving`
// (machine paths that are about to be replaced) left out.
std::set<long> numbers_taken_beside(const fs::path& file, const std::set<std::string>& leaving) {
  std::set<long> taken;
  std::error_code ec;
  fs::path folder = file.parent_path();
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (leaving.count(it->path().lexically_normal().string())) continue;
    long n = program_number_in(it->path());
    if (n > 0) taken.insert(n);
  }
  return taken;
}

}  // namespace

long program_number_for(const PostDefinition& def, const std::string& program_name, const std::string& file) {
  const fs::path path = machine_file(file);
  const std::string self = path.lexically_normal().string();
  std::set<long> taken = numbers_taken_beside(path, {self});
  auto usable = [&](long n) { return n >= def.program_first && n <= def.program_last && !taken.count(n); };
  // The file's own number when it is posted again, else the one this
  // session gave it, else the lowest the folder leaves free.
  long chosen = program_number_in(path);
  if (!usable(chosen)) {
    auto known = given_numbers().find(program_name);
    chosen = known != given_numbers().end() ? known->second : -1;
  }
  for (long n = def.program_first; !usable(chosen) && n <= def.program_last; ++n) chosen = n;
  if (!usable(chosen))
    fail(UF_err_cam_bad_value, "no programme number of " + std::to_string(def.program_first) + " to " +
                                   std::to_string(def.program_last) + " is free in " + path.parent_path().string() +
                                   ": its NC files hold every one");
  given_numbers()[program_name] = chosen;
  return chosen;
}

long free_program_numbers(const PostDefinition& def, const std::vector<std::string>& files) {
  if (files.empty()) return def.program_last - def.program_first + 1;
  std::set<std::string> leaving;
  for (const std::string& f : files) leaving.insert(machine_file(f).lexically_normal().string());
  std::set<long> taken = numbers_taken_beside(machine_file(files.front()), leaving);
  long free = def.program_last - def.program_first + 1;
  for (long n : taken)
    if (n >= def.program_first && n <= def.program_last) --free;
  return free;
}

bool inch_output(int units, int bad_argument) {
  if (units == UF_SETUP_OUTPUT_UNITS_PART || units == UF_SETUP_OUTPUT_UNITS_METRIC) return false;
  if (units == UF_SETUP_OUTPUT_UNITS_INCH) return true;
  fail(bad_argument);
}

}  // namespace kx::cam::post

namespace {

void require_setup_tag(tag_t setup) {
  const CamPayload* p = find_cam(setup);
  if (!p || p->role != kSetup) fail(UF_err_cam_not_setup);
}

std::string text_arg(const char* s, int code) {
  if (!s || !*s) fail(code);
  return s;
}

// The whole text into the file, through a temporary file beside it.
void write_output(const std::string& file, const std::string& text) {
  try {
    write_file_atomic(map_path(file), text);
  } catch (const Error&) {
    fail(UF_err_file_access, file + ": the file cannot be written");
  }
}

// Runs one output call; a refusal writes what was refused and why to the
// listing window, as the return code alone names neither the operation nor
// the reason.
template <class F>
void refused_said(tag_t group, F&& body) {
  try {
    body();
  } catch (const Error& e) {
    if (*e.what()) {
      const Object* o = session().find(group);
      std::string what = o ? o->name : std::string();
      write_host_listing("Output of " + what + " refused: " + e.what() + "\n");
    }
    throw;
  }
}

}  // namespace

int UF_SETUP_generate_clsf(tag_t setup, tag_t group, const char* clsf_format, const char* file_name,
                           int output_units) {
  return api("UF_SETUP_generate_clsf", [&] {
    require_setup_tag(setup);
    std::string format = text_arg(clsf_format, UF_err_bad_parameter_number_3);
    std::string file = text_arg(file_name, UF_err_bad_parameter_number_4);
    bool inch = post::inch_output(output_units, UF_err_bad_parameter_number_5);
    int index = post::clsf_format_index(format);
    if (index < 0) fail(UF_err_cam_unknown_clsf_format, format);
    refused_said(group, [&] {
      std::vector<post::OutputOperation> ops = post::operations_for_output(group);
      write_output(file, post::write_clsf(ops, index, inch, session().get(group).name));
    });
  });
}

int UF_SETUP_generate_program(tag_t setup, tag_t group, const char* machine_type, const char* output_file,
                              int output_units) {
  return api("UF_SETUP_generate_program", [&] {
    require_setup_tag(setup);
    std::string name = text_arg(machine_type, UF_err_bad_parameter_number_3);
    std::string file = text_arg(output_file, UF_err_bad_parameter_number_4);
    bool inch = post::inch_output(output_units, UF_err_bad_parameter_number_5);
    // The name only chooses an entry of the list; it is never part of a path.
    std::shared_ptr<const post::PostDefinition> def = post::load_post(post::find_post(name));
    refused_said(group, [&] {
      std::vector<post::OutputOperation> ops = post::operations_for_output(group);
      const std::string& program = session().get(group).name;
      write_output(file, post::write_nc(*def, ops, inch, program, post::program_number_for(*def, program, file)));
    });
  });
}

int KX_POST_ask_free_program_numbers(const char* machine_type, int file_count, const char* const* nc_files,
                                     int* free_count) {
  return api("KX_POST_ask_free_program_numbers", [&] {
    std::string name = text_arg(machine_type, UF_err_bad_parameter_number_1);
    if (file_count < 0 || (file_count > 0 && !nc_files)) fail(UF_err_bad_parameter_number_3);
    if (!free_count) fail(UF_err_bad_parameter_number_4);
    std::vector<std::string> files;
    for (int i = 0; i < file_count; ++i) files.push_back(text_arg(nc_files[i], UF_err_bad_parameter_number_3));
    std::shared_ptr<const post::PostDefinition> def = post::load_post(post::find_post(name));
    long n = post::free_program_numbers(*def, files);
    *free_count = n > 2147483647L ? 2147483647 : static_cast<int>(n);
  });
}
