// The outside postprocessor component: NC programmes and CLSF files of a
// programme group or an operation through the host's own post engine, in
// metric units. A test switch makes it refuse named dialects, as a
// component without them would.
#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>

#include "my_func.h"
#include "post_bridge.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"

namespace {

std::string upper(const char* s) {
  std::string out;
  for (; *s; ++s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  return out;
}

// Whether the test switch names the dialect.
bool refused(const char* name) {
  char* list = nullptr;
  if (UF_translate_variable("KX_POST_BRIDGE_REFUSE", &list) != 0 || !list) return false;
  std::string names = "," + upper(list) + ",";
  UF_free(list);
  std::string item;
  for (char c : names) {
    if (c == ',') {
      while (!item.empty() && item.back() == ' ') item.pop_back();
      if (!item.empty() && item == upper(name)) return true;
      item.clear();
    } else if (c != ' ' || !item.empty()) {
      item += c;
    }
  }
  return false;
}

// The work part's set-up; NULL_TAG when it has none.
tag_t work_setup() {
  tag_t setup = NULL_TAG;
  if (UF_SETUP_ask_setup(&setup) != 0) return NULL_TAG;
  return setup;
}

}  // namespace

KX_EXPORT void post(tag_t program, const char* post_name, const char* nc_file, int* ok, int guard) {
  if (!ok) return;
  *ok = 0;
  if (guard != KX_CALLER_GUARD || !post_name || !nc_file || refused(post_name)) return;
  tag_t setup = work_setup();
  if (setup == NULL_TAG) return;
  *ok = UF_SETUP_generate_program(setup, program, post_name, nc_file, UF_SETUP_OUTPUT_UNITS_METRIC) == 0;
}

KX_EXPORT void output_clsf(tag_t program, const char* clsf_format, const char* cls_file, int* ok, int guard) {
  if (!ok) return;
  *ok = 0;
  if (guard != KX_CALLER_GUARD || !clsf_format || !cls_file || refused(clsf_format)) return;
  tag_t setup = work_setup();
  if (setup == NULL_TAG) return;
  *ok = UF_SETUP_generate_clsf(setup, program, clsf_format, cls_file, UF_SETUP_OUTPUT_UNITS_METRIC) == 0;
}

static_assert(std::is_same<decltype(&post), post_fn>::value, "post differs from its type in post_bridge.h");
static_assert(std::is_same<decltype(&output_clsf), output_clsf_fn>::value,
              "output_clsf differs from its type in post_bridge.h");
