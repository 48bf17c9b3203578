// Session entry points: initialisation, release, application, memory, messages.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "session.hpp"
#include "uf.h"

using namespace kx;

namespace {

// The text is a string literal that lives as long as the program, so message_of hands the pointer
// out uncopied and its callers must not free it.
struct CodeText {
  int code;
  const char* text;
};

// Message of every code the host returns.
const CodeText kMessages[] = {
    {UF_err_program_not_initialized, "The interface has not been initialized"},
    {UF_err_bad_parameter_number_1, "Invalid value in argument 1"},
    {UF_err_bad_parameter_number_2, "Invalid value in argument 2"},
    {UF_err_bad_parameter_number_3, "Invalid value in argument 3"},
    {UF_err_bad_parameter_number_4, "Invalid value in argument 4"},
    {UF_err_bad_parameter_number_5, "Invalid value in argument 5"},
    {UF_err_bad_parameter_number_6, "Invalid value in argument 6"},
    {UF_err_bad_parameter_number_7, "Invalid value in argument 7"},
    {UF_err_bad_parameter_number_8, "Invalid value in argument 8"},
    {UF_err_bad_parameter_number_9, "Invalid value in argument 9"},
    {UF_err_invalid_tag, "Invalid object tag"},
    {UF_err_object_deleted, "The object has been deleted"},
    {UF_err_wrong_object_type, "The object is not of the required type"},
    {UF_err_object_not_in_part, "The object is not in the part"},
    {UF_err_no_name, "The object has no name"},
    {UF_err_name_too_long, "The name is longer than 30 characters"},
    {UF_err_attribute_not_found, "Attribute not found"},
    {UF_err_attribute_title_invalid, "Invalid attribute title"},
    {UF_err_attribute_wrong_type, "The attribute is of another type"},
    {UF_err_no_part, "No part is loaded"},
    {UF_err_part_not_found, "File not found"},
    {UF_err_part_damaged, "The file is not a part file or is damaged"},
    {UF_err_cam_not_initialized, "The CAM session is not initialised"},
    {UF_err_cam_unknown_type, "No CAM template type of that name is loaded"},
    {UF_err_cam_unknown_subtype, "The CAM template type has no such subtype"},
    {UF_err_cam_not_a_template, "The part is not a CAM template part"},
    {UF_err_cam_setup_exists, "The part already has a CAM set-up"},
    {UF_err_cam_no_setup, "The part has no CAM set-up"},
    {UF_err_cam_not_setup, "The object is not a CAM set-up"},
    {UF_err_cam_not_group, "The object is not a CAM group"},
    {UF_err_cam_cannot_accept, "The group cannot accept the object as a member"},
    {UF_err_cam_not_tool, "The object is not a cutter"},
    {UF_err_cam_not_operation, "The object is not an operation"},
    {UF_err_cam_path_not_generated, "The operation's tool path is not generated"},
    {UF_err_cam_not_mcs, "The object is not an MCS group"},
    {UF_err_cam_not_workpiece, "The object is not a workpiece group"},
    {UF_err_cam_bad_value, "A CAM value is out of its range"},
    {UF_err_cam_no_geometry, "The object holds no CAM geometry of that kind"},
    {UF_err_cam_not_item, "The item is not the object's CAM geometry"},
    {UF_err_cam_no_cut_levels, "The operation has no cut levels"},
    {UF_err_cam_param_not_on_object, "The object has no such parameter"},
    {UF_err_cam_param_kind, "The parameter is of another kind"},
    {UF_err_grip_not_found, "The GRIP programme was not found"},
    {UF_err_cam_unknown_post, "No postprocessor of that name is installed"},
    {UF_err_cam_unknown_clsf_format, "No CLSF format of that name"},
    {UF_err_cam_empty_program, "The programme holds no operation"},
    {UF_err_cam_post_definition, "The postprocessor's definition is missing, damaged or cannot post the path"},
    {UF_err_part_version, "The part file was written by a newer version"},
    {UF_err_part_write, "The part file could not be written"},
    {UF_err_part_already_loaded, "A part of that name is already loaded"},
    {UF_err_part_name_invalid, "Invalid part name"},
    {UF_err_import_failed, "The file could not be imported"},
    {UF_err_layer_invalid, "Invalid layer number"},
    {UF_err_layer_status, "Invalid layer status"},
    {UF_err_category_exists, "A layer category of that name exists"},
    {UF_err_undo_mark_invalid, "Invalid undo mark"},
    {UF_err_undo_failed, "Undo failed"},
    {UF_err_memory, "Out of memory"},
    {UF_err_file_not_found, "File not found"},
    {UF_err_file_access, "The file could not be accessed"},
    {UF_err_no_selection, "Nothing was selected"},
    {UF_err_dialog, "The dialog could not be created"},
    {UF_err_not_supported, "This operation is not supported"},
    {UF_err_modeling_failed, "The modeling operation failed"},
    {UF_err_geometry_invalid, "Invalid geometry"},
    {UF_err_no_intersection, "The tool does not intersect the body"},
    {UF_err_beyond_model_size, "The position lies beyond the model's size"},
    {kx::kErrUniteSeveralPieces, "The united bodies would be more than one piece"},
    {UF_err_trim_misses_body, "The trimming tool does not meet the body"},
    {UF_err_trim_several_bodies, "The trim would leave several bodies"},
    {UF_err_view_not_found, "View not found"},
    {UF_err_layout_not_found, "Layout not found"},
    {UF_err_drawing_name_in_use, "Another drawing has this name"},
    {UF_err_view_not_on_drawing, "The view stands on another drawing"},
    {UF_err_not_a_member_view, "A drawing member view is needed"},
    {UF_err_object_not_in_view, "The object is not shown in the view"},
    {UF_err_no_drawing, "No current drawing"},
    {UF_err_last_table_section, "A tabular note keeps at least one row and one column"},
    {UF_err_dimension_detached, "The object the dimension measures is gone"},
    {UF_err_view_name_in_use, "The view or layout name is in use"},
    {UF_err_matrix_invalid, "Invalid matrix"},
    {UF_err_fault_injected, "Injected failure"},
};

}  // namespace

namespace kx {
// Scans the table from the top, so the first entry wins if two codes share a value. A code without
// an entry gives nullptr, which a caller has to test before using the text, as UF_get_fail_message
// does.
const char* message_of(int code) {
  for (const auto& m : kMessages)
    if (m.code == code) return m.text;
  return nullptr;
}
}  // namespace kx

// Calls nest: after two of them one UF_terminate leaves the depth at 1, and UF_is_initialized
// still answers 1.
int UF_initialize(void) {
  ++session().init_depth;
  return 0;
}

// A call too many leaves the depth at 0 and still reports success. Without the test the count
// would drop past zero and no longer match the calls that follow.
int UF_terminate(void) {
  if (session().init_depth > 0) --session().init_depth;
  return 0;
}

int UF_is_initialized(void) { return session().init_depth > 0; }

// The caller receives its own copy of the string and releases it with UF_free. The null test
// relies on fail not returning, since the next statement writes through the pointer.
int UF_get_release(char** release) {
  return api("UF_get_release", [&] {
    if (!release) fail(UF_err_bad_parameter_number_1);
    *release = host_strdup(session().config.release);
  });
}

int UF_ask_application_module(int* module_id) {
  return api("UF_ask_application_module", [&] {
    if (!module_id) fail(UF_err_bad_parameter_number_1);
    *module_id = session().config.application;
  });
}

// Fills the caller's structure with seven strings, each a separate allocation that
// UF_free_system_info releases. User, host name and time are looked up; the program, machine,
// operating system and memory values are constants, so they do not describe the machine the host
// runs on.
int UF_ask_system_info(UF_system_info_t* info) {
  return api("UF_ask_system_info", [&] {
    if (!info) fail(UF_err_bad_parameter_number_1);
    // A non-zero fixed_time replaces the clock and makes the date repeatable. Zero selects the
    // current time, so zero itself cannot serve as a fixed time.
    std::time_t t = static_cast<std::time_t>(session().config.fixed_time ? session().config.fixed_time : std::time(nullptr));
    // With a three-letter month the format yields 17 characters: 11 for day, month and year, a
    // space, and 5 for the time. The rest of the buffer leaves room for longer month names in
    // other locales.
    char date[64];
    std::strftime(date, sizeof date, "%d-%b-%Y %H:%M", std::localtime(&t));
    const char* user = std::getenv("USER");
    // The initialiser also zeroes the rest of the array. gethostname is given 255 of the 256
    // bytes, so the last one stays zero and the string ends even when a long name is cut without a
    // terminator.
    char host[256] = "localhost";
    gethostname(host, sizeof host - 1);
    info->date_buf = host_strdup(date);
    info->user_name = host_strdup(user ? user : "user");
    info->program_name = host_strdup("kxrun");
    info->node_name = host_strdup(host);
    info->machine_type = host_strdup("x64");
    info->os_name = host_strdup("Windows NT");
    info->os_version = host_strdup("6.1");
    info->physical_memory = 24576;
    info->bundles_used = 0;
  });
}

// Expects a structure filled by UF_ask_system_info, or one whose string pointers are null, because
// each pointer is passed to free as it stands.
int UF_free_system_info(UF_system_info_t* info) {
  if (!info) return UF_err_bad_parameter_number_1;
  // The addresses of the members are listed, not their values, so that the loop can null the
  // caller's own pointers. A second call then frees only nulls, which does nothing.
  char** fields[] = {&info->date_buf, &info->user_name, &info->program_name, &info->node_name,
                     &info->machine_type, &info->os_name, &info->os_version};
  for (char** f : fields) {
    std::free(*f);
    *f = nullptr;
  }
  return 0;
}

// malloc(0) may return null, which would be reported as out of memory, so a request for 0 bytes
// gets 1. error_code is optional and is also written on success.
void* UF_allocate_memory(unsigned int nbytes, int* error_code) {
  void* p = std::malloc(nbytes ? nbytes : 1);
  if (error_code) *error_code = p ? 0 : UF_err_memory;
  return p;
}

// Null data makes this a plain allocation, as with realloc. On failure the result is null but the
// old block is still valid and still the caller's, so the old pointer must be kept until the
// result has been tested.
void* UF_reallocate_memory(void* data, unsigned int nbytes, int* error_code) {
  // For a size of 0 realloc may free the block and return null, which would look like a failure
  // with the old block still alive; asking for 1 byte rules that out.
  void* p = std::realloc(data, nbytes ? nbytes : 1);
  if (error_code) *error_code = p ? 0 : UF_err_memory;
  return p;
}

void UF_free(void* data) { std::free(data); }

// The strings go first because their pointers are read from the array. Null entries are harmless,
// and with n at 0 or below only the array is freed.
void UF_free_string_array(int n, char** strings) {
  if (!strings) return;
  for (int i = 0; i < n; ++i) std::free(strings[i]);
  std::free(strings);
}

// The buffer must hold 133 bytes: up to 132 characters and the terminator, longer text being cut.
// An unknown code is reported as a bad argument 1 and leaves an empty string, so the buffer can be
// printed either way.
int UF_get_fail_message(int fail_code, char message[133]) {
  if (!message) return UF_err_bad_parameter_number_2;
  const char* text = message_of(fail_code);
  if (!text) {
    message[0] = '\0';
    return UF_err_bad_parameter_number_1;
  }
  std::snprintf(message, 133, "%s", text);
  return 0;
}

// A variable that is not set is no error: the call succeeds with a null translation. Any other
// result is a copy that the caller frees.
int UF_translate_variable(const char* variable, char** translation) {
  return api("UF_translate_variable", [&] {
    if (!variable) fail(UF_err_bad_parameter_number_1);
    if (!translation) fail(UF_err_bad_parameter_number_2);
    // The host's own folders come from the session, as the host sets them
    // for its processes: the install folder and the folder above it.
    std::string root = session().config.install_win;
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    if (std::strcmp(variable, "UGII_ROOT_DIR") == 0) {
      *translation = host_strdup(root);
      return;
    }
    if (std::strcmp(variable, "UGII_BASE_DIR") == 0) {
      // A root without a separator, such as the C: left of C:\, has no folder above it and is
      // returned unchanged.
      size_t cut = root.find_last_of("\\/");
      *translation = host_strdup(cut == std::string::npos ? root : root.substr(0, cut));
      return;
    }
    // The two names above are answered before the environment is consulted, so setting them there
    // has no effect on this call.
    const char* v = std::getenv(variable);
    *translation = v ? host_strdup(v) : nullptr;
  });
}
