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

#include <map>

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

// The programme numbers given in this session: two programmes in one
// controller's memory must not share one.
struct ProgramNumbers {
  std::map<std::string, long> by_program;
  long last = 0;
};

ProgramNumbers& program_numbers() {
  static ProgramNumbers numbers;
  return numbers;
}

const bool numbers_reset = [] {
  register_session_reset([] { program_numbers() = ProgramNumbers(); });
  return true;
}();

}  // namespace

long program_number_for(const PostDefinition& def, const std::string& program_name) {
  ProgramNumbers& numbers = program_numbers();
  auto known = numbers.by_program.find(program_name);
  if (known != numbers.by_program.end()) return known->second;
  long next = numbers.last + 1;
  if (next < def.program_first || next > def.program_last) next = def.program_first;
  numbers.last = next;
  numbers.by_program[program_name] = next;
  return next;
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
      write_output(file, post::write_nc(*def, ops, inch, program, post::program_number_for(*def, program)));
    });
  });
}
