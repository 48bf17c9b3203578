// Host sub-libraries and the modules' session resets.
#include "modules.hpp"

#include <dlfcn.h>

#include <set>
#include <vector>

namespace kx {

namespace {

// The folder of the library this code is in, with its final slash.
std::string own_folder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&load_host_library), &info) || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

void load_host_library(const std::string& name) {
  static std::set<std::string> loaded;
  if (loaded.count(name)) return;
  std::string path = own_folder() + "lib" + name + ".so";
  if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    const char* why = dlerror();
    fail(UF_err_not_supported, "the host library " + name + " cannot be loaded: " + (why ? why : path));
  }
  loaded.insert(name);
}

void register_session_reset(void (*reset)()) { resets().push_back(reset); }

void run_session_resets() {
  for (auto reset : resets()) reset();
}

}  // namespace kx
