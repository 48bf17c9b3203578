// The registration behind message_points.hpp.
#include "message_points.hpp"

namespace kx {

namespace {
MessagePointHandler g_handler = nullptr;
}

void set_message_point_handler(MessagePointHandler handler) { g_handler = handler; }

void message_point(const char* what) {
  if (g_handler) g_handler(what);
}

}  // namespace kx
