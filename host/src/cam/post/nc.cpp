// The NC programme of stored paths through a post definition. Positions are
// in each operation's MCS (the control's work offset) in the output units.
// Arcs about the MCS axes become circular blocks in their plane, with I, J,
// K from the arc's start to its centre; other arcs become lines within
// 0.0008 of the arc. A run of drilling cycles is one modal cycle block per
// hole, ended by the cycle-off block; the tool returns to the height it
// stood at before the run (the definition's blocks say G98 or the like).
#include <cmath>
#include <cstdio>

#include "../../core/error.hpp"
#include "definition.hpp"
#include "moves.hpp"
#include "numbers.hpp"
#include "post.hpp"
#include "uf_errors.h"

namespace kx::cam::post {

namespace {

// How far the lines of an arc about no MCS axis may leave it (output
// units), below 0.001 by the room the rounding of the words takes.
const double kChordTolerance = 0.0008;

class NcWriter {
 public:
  NcWriter(const PostDefinition& d, bool inch) : d_(d), inch_(inch), group_state_(d.groups.size()) {
    line_no_ = d.line_first;
  }

  std::string run(const std::vector<OutputOperation>& ops, const std::string& program, long number) {
    texts_[kProgram] = program;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04ld", number);
    texts_[kProgramNumber] = digits;
    texts_[kUnits] = inch_ ? d_.units_inch : d_.units_metric;
    emit(kStart);
    for (const OutputOperation& op : ops) operation(op);
    if (coolant_) emit(kCoolantOff);
    emit(kEnd);
    return std::move(out_);
  }

 private:
  enum TextSlot { kProgram, kProgramNumber, kUnits, kOperation, kTool, kComment, kSlots };

  const PostDefinition& d_;
  bool inch_;
  std::string out_;
  long line_no_ = 0;
  std::string last_[26];
  bool has_last_[26] = {};
  std::vector<std::string> group_state_;
  double val_[26] = {};
  bool has_[26] = {};
  std::string texts_[kSlots];
  bool first_tool_ = true;
  int tool_number_ = 0;
  int adjust_register_ = 0;   // the operation's length register, for the first rapid's G43
  std::string tool_name_;
  double rpm_ = -1;
  bool coolant_ = false;
  bool after_tool_change_ = false;
  bool in_cycle_ = false;
  std::string prefix_code_;   // a modal code put before the next block's words

  void clear_values() {
    for (bool& h : has_) h = false;
  }
  void set(char a, double v) {
    val_[a - 'A'] = v;
    has_[a - 'A'] = true;
  }
  void forget(const char* letters) {
    for (const char* c = letters; *c; ++c) has_last_[*c - 'A'] = false;
  }

  // A text for a block: the comment characters taken out of what it holds.
  std::string substituted(const std::string& w) const {
    static const char* const names[kSlots] = {"{program}", "{program_number}", "{units}",
                                              "{operation}", "{tool}", "{comment}"};
    if (w.find('{') == std::string::npos) return w;
    std::string out = w;
    for (int s = 0; s < kSlots; ++s) {
      size_t at;
      while ((at = out.find(names[s])) != std::string::npos) {
        std::string t;
        for (char c : texts_[s]) {
          if (static_cast<unsigned char>(c) < 32) continue;
          if (!d_.comment_open.empty() && c == d_.comment_open[0]) continue;
          if (!d_.comment_close.empty() && c == d_.comment_close[0]) continue;
          t += c;
        }
        out.replace(at, std::string(names[s]).size(), t);
      }
    }
    return out;
  }

  void piece(std::string& line, const std::string& p) {
    if (!line.empty()) line += d_.separator;
    line += p;
  }

  void write_block(const Block& b) {
    std::string line;
    if (!prefix_code_.empty()) {
      for (size_t g = 0; g < d_.groups.size(); ++g)
        for (const std::string& c : d_.groups[g])
          if (c == prefix_code_ && group_state_[g] != c) {
            group_state_[g] = c;
            piece(line, c);
          }
      prefix_code_.clear();
    }
    for (const BlockWord& w : b.words) {
      switch (w.kind) {
        case BlockWord::Address: {
          int a = w.address - 'A';
          if (!has_[a]) break;
          std::string text;
          const WordFormat& f = d_.formats[a];
          append_number(text, val_[a], f.decimals, f.trim, true);
          if (d_.modal[a] && has_last_[a] && last_[a] == text) break;
          last_[a] = text;
          has_last_[a] = true;
          piece(line, std::string(1, w.address) + text);
          break;
        }
        case BlockWord::Code:
          if (group_state_[w.group] == w.text) break;
          group_state_[w.group] = w.text;
          piece(line, w.text);
          break;
        case BlockWord::Text: {
          std::string t = substituted(w.text);
          if (!t.empty()) piece(line, t);
          break;
        }
      }
    }
    if (line.empty()) return;
    if (b.numbered && d_.line_letter) {
      out_ += d_.line_letter;
      out_ += std::to_string(line_no_);
      out_ += d_.separator;
      line_no_ += d_.line_step;
      if (line_no_ > d_.line_max) line_no_ = d_.line_first;
    }
    out_ += line;
    out_ += '\n';
  }

  void emit(Event e) {
    for (const Block& b : d_.events[e]) write_block(b);
  }

  void operation(const OutputOperation& op) {
    const ToolPath& p = *op.path;
    // A programme that would feed a tool whose spindle stands is refused.
    if (!(op.spindle_rpm > 0))
      for (const Motion& m : p.motions)
        if (m.kind != MotionKind::Rapid) fail(UF_err_cam_bad_value, op.name + ": the path has no spindle speed");
    texts_[kOperation] = op.name;
    texts_[kTool] = p.tool.name;
    adjust_register_ = op.adjust_register;
    clear_values();
    emit(kOperationStart);
    if (first_tool_ || op.tool_number != tool_number_ || p.tool.name != tool_name_) tool_change(op);
    if (op.spindle_rpm > 0 && op.spindle_rpm != rpm_) {
      clear_values();
      set('S', op.spindle_rpm);
      forget("S");
      emit(kSpindleOn);
      rpm_ = op.spindle_rpm;
    }
    if (op.coolant != coolant_) {
      clear_values();
      emit(op.coolant ? kCoolantOn : kCoolantOff);
      coolant_ = op.coolant;
    }
    for (const Move& m : path_moves(p, inch_, true, op.feeds)) move(m, p);
    if (in_cycle_) end_cycles();
    clear_values();
    emit(kOperationEnd);
  }

  // Whether any block of the definition writes the address: a tool number
  // or length register the post never writes cannot mislead the control.
  bool writes(char address) const {
    for (const std::vector<Block>& blocks : d_.events)
      for (const Block& b : blocks)
        for (const BlockWord& w : b.words)
          if (w.kind == BlockWord::Address && w.address == address) return true;
    return false;
  }

  // A tool change the control can carry out unwatched: a tool number of 1
  // or more (T0 names the empty pocket) and a length register of 1 or more
  // (H0 cancels the offset: the tool would run a whole length too low).
  // Whether two tools of one number are one cutter (a planner's sized copy
  // of a library tool is) only the shop's records tell: the program sheets
  // judge that before they post.
  void check_tool_change(const OutputOperation& op) {
    const std::string who = op.name + ": tool " + op.path->tool.name;
    if (writes('T') && op.tool_number < 1)
      fail(UF_err_cam_bad_value, who + " has the tool number " + std::to_string(op.tool_number) +
                                     "; a tool change needs a number of 1 or more");
    if (writes('H') && op.adjust_register < 1)
      fail(UF_err_cam_bad_value, who + " has the length register H" + std::to_string(op.adjust_register) +
                                     ", which cancels the length offset; it needs a register of 1 or more");
  }

  void tool_change(const OutputOperation& op) {
    check_tool_change(op);
    clear_values();
    if (!first_tool_) {
      if (coolant_) emit(kCoolantOff);
      coolant_ = false;
      if (rpm_ > 0) emit(kSpindleOff);
    }
    rpm_ = -1;
    set('T', op.tool_number);
    set('H', op.adjust_register);
    set('D', op.cutcom_register);
    emit(kToolChange);
    first_tool_ = false;
    tool_number_ = op.tool_number;
    tool_name_ = op.path->tool.name;
    after_tool_change_ = true;
    // The new tool's first moves state every modal code and position again.
    forget("XYZF");
    for (std::string& g : group_state_) g.clear();
  }

  void end_cycles() {
    clear_values();
    emit(kCycleOff);
    in_cycle_ = false;
    forget("XYZRQP");
  }

  void xyz(const double p[3]) {
    set('X', p[0]);
    set('Y', p[1]);
    set('Z', p[2]);
  }

  void move(const Move& m, const ToolPath& p) {
    if (m.kind == MotionKind::Cycle) {
      cycle(m);
      return;
    }
    if (in_cycle_) end_cycles();
    clear_values();
    if (m.kind == MotionKind::Rapid) {
      xyz(m.end);
      if (after_tool_change_ && !d_.events[kRapidFirst].empty()) {
        set('H', adjust_register_);
        emit(kRapidFirst);
      } else {
        emit(kRapid);
      }
      after_tool_change_ = false;
      return;
    }
    after_tool_change_ = false;
    double feed = m.feed > 0 ? m.feed : (inch_ ? p.rapid_feed / 25.4 : p.rapid_feed);
    if (m.arc) {
      arc(m, feed);
      return;
    }
    xyz(m.end);
    set('F', feed);
    emit(kLinear);
  }

  // The plane of an arc about an MCS axis (0 Z, 1 Y, 2 X) and whether it
  // runs clockwise seen from that axis' tip; -1 for another axis.
  static int arc_plane(const Move& m, bool* clockwise) {
    const double* a = m.arc_axis;
    const int axis_of_plane[3] = {2, 1, 0};
    for (int plane = 0; plane < 3; ++plane) {
      int i = axis_of_plane[plane];
      int j = (i + 1) % 3, k = (i + 2) % 3;
      if (std::fabs(a[j]) < 1e-9 && std::fabs(a[k]) < 1e-9) {
        *clockwise = a[i] < 0;
        return plane;
      }
    }
    return -1;
  }

  void arc(const Move& m, double feed) {
    bool clockwise = false;
    int plane = arc_plane(m, &clockwise);
    if (plane < 0) {
      arc_as_lines(m, feed);
      return;
    }
    xyz(m.end);
    set('I', m.centre[0] - m.start[0]);
    set('J', m.centre[1] - m.start[1]);
    set('K', m.centre[2] - m.start[2]);
    double sweep = arc_sweep(m);
    set('R', sweep > M_PI + 1e-9 ? -m.radius : m.radius);
    set('F', feed);
    forget("R");   // an arc's radius is always written, whatever the R before it
    prefix_code_ = d_.plane_codes[plane];
    emit(clockwise ? kArcCw : kArcCcw);
    prefix_code_.clear();
    forget("R");
  }

  void arc_as_lines(const Move& m, double feed) {
    double sweep = arc_sweep(m);
    double r = m.radius > kChordTolerance ? m.radius : kChordTolerance * 2;
    double step = 2 * std::acos(1 - kChordTolerance / r);
    int n = std::max(1, static_cast<int>(std::ceil(sweep / step)));
    const double* k = m.arc_axis;
    double v[3], h0 = 0, h1 = 0;
    for (int i = 0; i < 3; ++i) v[i] = m.start[i] - m.centre[i];
    for (int i = 0; i < 3; ++i) {
      h0 += v[i] * k[i];
      h1 += (m.end[i] - m.centre[i]) * k[i];
    }
    for (int i = 0; i < 3; ++i) v[i] -= h0 * k[i];
    for (int s = 1; s <= n; ++s) {
      double p[3];
      if (s == n) {
        for (int i = 0; i < 3; ++i) p[i] = m.end[i];
      } else {
        double t = sweep * s / n, c = std::cos(t), sn = std::sin(t);
        double kxv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
        double h = h0 + (h1 - h0) * s / n;
        for (int i = 0; i < 3; ++i) p[i] = m.centre[i] + v[i] * c + kxv[i] * sn + k[i] * h;
      }
      clear_values();
      xyz(p);
      set('F', feed);
      emit(kLinear);
    }
  }

  void cycle(const Move& m) {
    if (!in_cycle_) forget("XY");   // the first hole of a run is always stated
    clear_values();
    set('X', m.end[0]);
    set('Y', m.end[1]);
    set('Z', m.bottom_z);
    set('R', m.r_z);
    set('F', m.feed);
    // A cycle the control cannot do is refused, never drilled another way.
    Event e = kDrill;
    if (m.cycle == kCyclePeck && m.step > 0) {
      e = kPeck;
      set('Q', m.step);
    } else if (m.dwell > 0) {
      e = kDrillDwell;
      set('P', m.dwell * d_.dwell_scale);
    }
    if (d_.events[e].empty())
      fail(UF_err_cam_post_definition, d_.file + ": the post has no " + (e == kPeck ? "peck" : "dwell") + " cycle");
    emit(e);
    in_cycle_ = true;
  }
};

}  // namespace

std::string write_nc(const PostDefinition& def, const std::vector<OutputOperation>& ops, bool inch,
                     const std::string& program, long number) {
  NcWriter w(def, inch);
  return w.run(ops, program, number);
}

}  // namespace kx::cam::post
