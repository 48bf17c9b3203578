// The C calls on tool paths: generation, replay, the gouge answer and the
// read-only path query.
#include <cstring>

#include "../core/message_points.hpp"
#include "cam.hpp"
#include "kx_path.h"
#include "uf_errors.h"

using namespace kx;
using namespace kx::cam;

namespace {

void need(const void* p, int code) {
  if (!p) fail(code);
}

// The operations a generate or replay call reaches: the operation itself,
// or those below a group in tree order.
std::vector<tag_t> reached_operations(tag_t object) {
  const CamPayload& p = cam_of(object);
  if (p.role == kOperation) return {object};
  return operations_below(object);
}

std::string replay_text(tag_t oper, const ToolPath& path) {
  std::string text = cp936_to_utf8(session().get(oper).name) + ": " + std::to_string(path.motions.size()) + " motions";
  for (const Motion& m : path.motions) text += "\n  " + motion_text(m);
  return text;
}

}  // namespace

int UF_PARAM_generate(tag_t object, logical* generated) {
  kx::message_point("generation");
  return api("UF_PARAM_generate", [&] {
    if (generated) *generated = false;
    int first_failure = 0;
    for (tag_t oper : reached_operations(object)) {
      try {
        store_path(oper, generate_path(oper));
      } catch (const Error& e) {
        if (!first_failure) first_failure = e.code();
      }
    }
    if (first_failure) fail(first_failure);
    if (generated) *generated = true;
  });
}

int UF_PARAM_replay_path(tag_t object) {
  return api("UF_PARAM_replay_path", [&] {
    const CamPayload& p = cam_of(object);
    if (p.role == kOperation) require_path(object);
    for (tag_t oper : reached_operations(object)) {
      std::shared_ptr<const ToolPath> path = stored_path(oper);
      if (path) session().transcript.add_utf8("replay", replay_text(oper, *path));
    }
  });
}

int UF_OPER_is_path_gouged(tag_t oper, logical* gouged) {
  return api("UF_OPER_is_path_gouged", [&] {
    need(gouged, UF_err_bad_parameter_number_2);
    const ToolPath& path = require_path(oper);
    *gouged = path_gouges(oper, path) ? true : false;
  });
}

// ---- the path query

int KX_PATH_ask_motion_count(tag_t oper, int* count) {
  return api("KX_PATH_ask_motion_count", [&] {
    need(count, UF_err_bad_parameter_number_2);
    *count = static_cast<int>(require_path(oper).motions.size());
  });
}

int KX_PATH_ask_motion(tag_t oper, int index, KX_PATH_motion_t* motion) {
  return api("KX_PATH_ask_motion", [&] {
    need(motion, UF_err_bad_parameter_number_3);
    const ToolPath& path = require_path(oper);
    if (index < 0 || index >= static_cast<int>(path.motions.size())) fail(UF_err_bad_parameter_number_2);
    const Motion& m = path.motions[index];
    KX_PATH_motion_t out{};
    out.kind = static_cast<int>(m.kind);
    std::memcpy(out.end, m.end, sizeof out.end);
    std::memcpy(out.axis, m.axis, sizeof out.axis);
    out.feed = m.feed;
    out.arc = m.arc ? 1 : 0;
    std::memcpy(out.centre, m.centre, sizeof out.centre);
    std::memcpy(out.arc_axis, m.arc_axis, sizeof out.arc_axis);
    out.radius = m.radius;
    out.cycle = m.cycle;
    out.cycle_depth = m.cycle_depth;
    out.cycle_clearance = m.cycle_clearance;
    out.cycle_step = m.cycle_step;
    out.cycle_dwell = m.cycle_dwell;
    *motion = out;
  });
}

int KX_PATH_ask_start(tag_t oper, double start[3]) {
  return api("KX_PATH_ask_start", [&] {
    need(start, UF_err_bad_parameter_number_2);
    std::memcpy(start, require_path(oper).start, 3 * sizeof(double));
  });
}

int KX_PATH_raise_to(tag_t oper, const double origin[3], const double axis[3], double lowest) {
  return api("KX_PATH_raise_to", [&] {
    need(origin, UF_err_bad_parameter_number_2);
    need(axis, UF_err_bad_parameter_number_3);
    raise_path_to(oper, origin, axis, lowest);
  });
}

int KX_PATH_ask_figures(tag_t oper, KX_PATH_figures_t* figures) {
  return api("KX_PATH_ask_figures", [&] {
    need(figures, UF_err_bad_parameter_number_2);
    const ToolPath& path = require_path(oper);
    PathFigures f = path_figures(path, oper);
    KX_PATH_figures_t out{};
    for (int k = 0; k < kMotionKinds; ++k) {
      out.count[k] = f.count[k];
      out.length[k] = f.length[k];
    }
    out.minutes = f.minutes;
    out.lowest_z = f.min[2];
    out.highest_z = f.max[2];
    std::memcpy(out.min, f.min, sizeof out.min);
    std::memcpy(out.max, f.max, sizeof out.max);
    out.rapid_feed = motion_feed(path, Motion{MotionKind::Rapid}, oper);
    *figures = out;
  });
}
