// The minutes a tool path's stored motions take, summed independently of
// the CLSF reader, for the program sheets' tests.
#ifndef KX_TEST_PATH_MINUTES_HPP
#define KX_TEST_PATH_MINUTES_HPP

#include <cmath>
#include <cstring>

#include "kx_path.h"
#include "uf_defs.h"

// Minutes of the stored motions: straight moves and arcs over their feed,
// rapids at the rapid feed, the move to the first position free.
inline double motion_minutes(tag_t oper, double rapid, bool* first, double last[3]) {
  int count = 0;
  if (KX_PATH_ask_motion_count(oper, &count) != 0) return -1;
  double at[3];
  KX_PATH_ask_start(oper, at);
  double minutes = 0;
  // From where the operation before ended to this one's start, at the
  // rapid feed (the programme's CLSF goes there as well).
  if (!*first) {
    double gap = std::sqrt(std::pow(at[0] - last[0], 2) + std::pow(at[1] - last[1], 2) + std::pow(at[2] - last[2], 2));
    if (gap >= 0.01) minutes += gap / rapid;
  }
  for (int i = 0; i < count; ++i) {
    KX_PATH_motion_t m;
    KX_PATH_ask_motion(oper, i, &m);
    double length = 0;
    if (m.arc) {
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) a[k] = at[k] - m.centre[k], b[k] = m.end[k] - m.centre[k];
      double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
      double s = cross[0] * m.arc_axis[0] + cross[1] * m.arc_axis[1] + cross[2] * m.arc_axis[2];
      double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
      double angle = std::atan2(s, c);
      if (angle <= 1e-9) angle += 2 * M_PI;
      length = m.radius * angle;
    } else {
      length = std::sqrt(std::pow(m.end[0] - at[0], 2) + std::pow(m.end[1] - at[1], 2) + std::pow(m.end[2] - at[2], 2));
    }
    double feed = m.kind == KX_PATH_rapid || m.feed <= 0 ? rapid : m.feed;
    if (!*first && length >= 0.01) minutes += length / feed;
    *first = false;
    std::memcpy(at, m.end, sizeof at);
  }
  std::memcpy(last, at, sizeof at);
  return minutes;
}

#endif
