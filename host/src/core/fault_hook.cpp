// The C face of the session's fault list (kx_fault.h).
#include <cstring>

#include "kx_fault.h"
#include "session.hpp"
#include "uf_errors.h"

using namespace kx;

// An nth of 0 makes a fault that only counts: check_fault raises seen before comparing, so the
// first call already stands at 1.
int kx_fail_call(const char* call, int nth, int code) {
  if (!call || !*call) return UF_err_bad_parameter_number_1;
  if (nth < 0) return UF_err_bad_parameter_number_2;
  Fault f;
  f.call = call;
  f.nth = nth;
  f.code = code;
  session().faults.push_back(f);
  return 0;
}

int kx_fault_calls_seen(const char* call) {
  if (!call) return -1;
  for (const Fault& f : session().faults)
    if (f.call == call) return f.seen;
  return -1;
}

void kx_clear_faults(void) { session().faults.clear(); }

int kx_config_number_swept(const char* path, const char* key, char* word, int size) {
  Session& s = session();
  if (!s.on_config_number || !path || !key || !word || size <= 0) return 0;
  std::string w = word;
  // The word must fit with its terminating zero: a size of 8 takes up to 7 characters, and a
  // longer one leaves the buffer as it was.
  if (!s.on_config_number(path, key, w) || static_cast<int>(w.size()) >= size) return 0;
  std::memcpy(word, w.c_str(), w.size() + 1);
  return 1;
}
