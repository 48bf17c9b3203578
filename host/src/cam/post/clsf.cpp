// CLSF text of stored paths. Each operation is one TOOL PATH/ ... END-OF-PATH
// block; positions are in the operation's MCS, which MSYS/ states. Arcs are
// a CIRCLE/ (centre, axis, radius) before the GOTO/ of their end, the axis
// written so that the tool runs clockwise about it (the opposite of the
// path's own counter-clockwise arc axis). A drilling cycle is CYCLE/ with
// RAPTO (above the hole's top), FEDTO (to its bottom, negative) and the
// feed, one GOTO/ per hole top, and CYCLE/OFF. RAPID holds for the GOTO/
// after it only: a feed move after rapids states its FEDRAT/ again.
#include <cmath>

#include "../../core/error.hpp"
#include "../../core/session.hpp"
#include "moves.hpp"
#include "numbers.hpp"
#include "post.hpp"
#include "uf_errors.h"

namespace kx::cam::post {

namespace {

// What tells the formats apart; all of them read alike.
struct ClsfStyle {
  const char* name;
  int decimals;
  bool trim;            // trailing zeros of numbers cut
  bool comments;        // $$ lines
  bool paint;           // PAINT/COLOR by motion kind
  bool axis_always;     // tool axis on every GOTO/ (else only when not +Z)
  bool circle_extra;    // tolerances and tool size after the radius
  bool tool_data;       // TLDATA/ (else CUTTER/)
  bool repeat_feed;     // FEDRAT/ before every feed move (else on change)
};

// name | decimals | trim | comments | paint | axis always | circle extra | TLDATA | repeat feed
const ClsfStyle kStyles[] = {
    {"CLSF_STANDARD", 4, false, true, true, false, false, true, false},
    {"CLSF_COMPRESSED", 4, true, false, false, false, false, false, false},
    {"CLSF_ADVANCED", 6, false, true, true, true, true, true, true},
    {"CLSF_ISO", 3, false, false, false, true, false, false, false},
};

// Colours of the motion kinds, by MotionKind.
const int kPaint[] = {211, 42, 36, 31, 181, 37, 43, 151};

// A name as a statement may hold it: no separators or comment marks.
std::string statement_name(const std::string& s) {
  std::string out = s.empty() ? std::string("NONE") : s;
  for (char& c : out)
    if (c == '/' || c == ',' || c == '$' || static_cast<unsigned char>(c) < 32) c = '_';
  return out;
}

class ClsfWriter {
 public:
  ClsfWriter(const ClsfStyle& style, bool inch) : s_(style), inch_(inch) {}

  std::string run(const std::vector<OutputOperation>& ops, const std::string& program) {
    if (s_.comments) {
      out_ += "$$ -> CLSF ";
      out_ += s_.name;
      out_ += " of ";
      out_ += statement_name(program);
      out_ += inch_ ? ", inch\n" : ", metric\n";
    }
    for (const OutputOperation& op : ops) operation(op);
    return std::move(out_);
  }

 private:
  const ClsfStyle& s_;
  bool inch_;
  std::string out_;
  int paint_ = -1;
  double feed_ = -1;
  bool after_rapid_ = true;

  void num(double v) { append_number(out_, v, s_.decimals, s_.trim, false); }
  void nums(const double* v, int n) {
    for (int i = 0; i < n; ++i) {
      if (i) out_ += ',';
      num(v[i]);
    }
  }
  // Unit directions keep six decimals at least: a reader turning positions
  // by them must not lose what the positions keep.
  void directions(const double* v, int n) {
    for (int i = 0; i < n; ++i) {
      if (i) out_ += ',';
      append_number(out_, v[i], s_.decimals > 6 ? s_.decimals : 6, s_.trim, false);
    }
  }
  void line(const char* text) {
    out_ += text;
    out_ += '\n';
  }

  void header(const OutputOperation& op) {
    const ToolPath& p = *op.path;
    const PathTool& t = p.tool;
    out_ += "TOOL PATH/";
    out_ += statement_name(op.name);
    out_ += ",TOOL,";
    out_ += statement_name(t.name);
    out_ += '\n';
    double scale = inch_ ? 1 / 25.4 : 1;
    if (s_.tool_data) {
      out_ += "TLDATA/MILL,";
      double v[5] = {t.diameter * scale, t.corner_radius * scale, t.length * scale, t.taper * 180 / M_PI,
                     t.flute_length * scale};
      nums(v, 5);
      out_ += '\n';
    } else {
      out_ += "CUTTER/";
      double v[2] = {t.diameter * scale, t.corner_radius * scale};
      nums(v, 2);
      out_ += '\n';
    }
    out_ += "MSYS/";
    double o[3] = {p.mcs_origin[0] * scale, p.mcs_origin[1] * scale, p.mcs_origin[2] * scale};
    nums(o, 3);
    out_ += ',';
    directions(p.mcs_matrix, 6);
    out_ += '\n';
    if (inch_) line("UNITS/INCHES");
    if (s_.comments) {
      out_ += "$$ tool ";
      out_ += statement_name(t.name);
      out_ += ", number ";
      out_ += std::to_string(op.tool_number);
      out_ += '\n';
    }
    out_ += "LOAD/TOOL,";
    out_ += std::to_string(op.tool_number);
    out_ += ",ADJUST,";
    out_ += std::to_string(op.adjust_register);
    out_ += '\n';
    if (op.spindle_rpm > 0) {
      out_ += "SPINDL/RPM,";
      num(op.spindle_rpm);
      out_ += ",CLW\n";
    }
    if (op.coolant) line("COOLNT/ON");
  }

  void goto_point(const Move& m) {
    out_ += "GOTO/";
    nums(m.end, 3);
    bool plus_z = std::fabs(m.axis[0]) < 1e-9 && std::fabs(m.axis[1]) < 1e-9 && m.axis[2] > 0;
    if (s_.axis_always || !plus_z) {
      out_ += ',';
      directions(m.axis, 3);
    }
    out_ += '\n';
  }

  void paint(MotionKind kind) {
    if (!s_.paint) return;
    int colour = kPaint[static_cast<int>(kind)];
    if (colour == paint_) return;
    paint_ = colour;
    out_ += "PAINT/COLOR,";
    out_ += std::to_string(colour);
    out_ += '\n';
  }

  void feed(double f) {
    if (!s_.repeat_feed && !after_rapid_ && f == feed_) return;
    out_ += inch_ ? "FEDRAT/IPM," : "FEDRAT/MMPM,";
    num(f);
    out_ += '\n';
    feed_ = f;
    after_rapid_ = false;
  }

  void cycle_start(const Move& m) {
    out_ += "CYCLE/";
    if (m.cycle == kCyclePeck && m.step > 0) {
      out_ += "DEEP,STEP,";
      num(m.step);
      out_ += ',';
    } else {
      out_ += "DRILL,";
      if (m.dwell > 0) {
        out_ += "DWELL,";
        num(m.dwell);
        out_ += ',';
      }
    }
    out_ += "RAPTO,";
    num(m.r_z - m.end[2]);
    out_ += ",FEDTO,";
    num(m.bottom_z - m.end[2]);
    out_ += inch_ ? ",IPM," : ",MMPM,";
    num(m.feed);
    out_ += '\n';
  }

  static bool same_cycle(const Move& a, const Move& b) {
    return a.cycle == b.cycle && a.r_z - a.end[2] == b.r_z - b.end[2] && a.bottom_z - a.end[2] == b.bottom_z - b.end[2] &&
           a.step == b.step && a.dwell == b.dwell && a.feed == b.feed;
  }

  void operation(const OutputOperation& op) {
    header(op);
    std::vector<Move> moves = path_moves(*op.path, inch_, false, op.feeds);
    const Move* cycle = nullptr;
    for (const Move& m : moves) {
      if (m.kind == MotionKind::Cycle) {
        if (cycle && !same_cycle(*cycle, m)) line("CYCLE/OFF");
        paint(m.kind);
        if (!cycle || !same_cycle(*cycle, m)) cycle_start(m);
        cycle = &m;
        goto_point(m);
        after_rapid_ = true;   // the cycle ends at the rapid height
        continue;
      }
      if (cycle) {
        line("CYCLE/OFF");
        cycle = nullptr;
      }
      paint(m.kind);
      if (m.kind == MotionKind::Rapid) {
        line("RAPID");
        after_rapid_ = true;
      } else {
        feed(m.feed);
      }
      if (m.arc) {
        out_ += "CIRCLE/";
        nums(m.centre, 3);
        out_ += ',';
        double axis[3] = {-m.arc_axis[0], -m.arc_axis[1], -m.arc_axis[2]};
        directions(axis, 3);
        out_ += ',';
        num(m.radius);
        if (s_.circle_extra) {
          double scale = inch_ ? 1 / 25.4 : 1;
          double extra[4] = {0.001 * scale, 0.001 * scale, op.path->tool.diameter * scale,
                             op.path->tool.corner_radius * scale};
          out_ += ',';
          nums(extra, 4);
        }
        out_ += '\n';
      }
      goto_point(m);
    }
    if (cycle) line("CYCLE/OFF");
    if (op.coolant) line("COOLNT/OFF");
    line("END-OF-PATH");
  }
};

}  // namespace

int clsf_format_index(const std::string& name) {
  for (int i = 0; i < static_cast<int>(sizeof kStyles / sizeof kStyles[0]); ++i)
    if (iequals(name, kStyles[i].name)) return i;
  return -1;
}

std::string write_clsf(const std::vector<OutputOperation>& ops, int format, bool inch, const std::string& program) {
  ClsfWriter w(kStyles[format], inch);
  return w.run(ops, program);
}

}  // namespace kx::cam::post
