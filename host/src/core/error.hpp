// Errors inside the host: internal code throws kx::Error with a return code;
// every C entry point catches it (kx::api) and returns the code, so nothing
// escapes to a command and a failed call changes nothing it had not finished.
#pragma once

#include "module_guard.hpp"

#include <stdexcept>
#include <string>

#include "uf_errors.h"

namespace kx {

class Error : public std::runtime_error {
 public:
  explicit Error(int code, const std::string& detail = std::string())
      : std::runtime_error(detail), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A unite whose bodies would stay more than one piece. The code lives here
// and not among the public ones: no command tells it from another failure,
// but its message says what happened.
constexpr int kErrUniteSeveralPieces = 2004;

[[noreturn]] inline void fail(int code, const std::string& detail = std::string()) {
  throw Error(code, detail);
}

// The host's message for a return code, or nullptr when the code is unknown.
__attribute__((visibility("default"))) const char* message_of(int code);

}  // namespace kx
