#include "guarded_read.hpp"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Message_ProgressIndicator.hxx>
#include <OSD.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>

#include "core/child_run.hpp"
#include "core/session.hpp"
#include "geom.hpp"

namespace kx::geom {

namespace {

using Clock = std::chrono::steady_clock;

// How long the kernel may take to read one body's text before the file is
// refused: a text the kernel wrote reads in milliseconds.
constexpr double kShapeReadSeconds = 10.0;

double shape_check_seconds = 10.0;

Clock::time_point deadline_after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

[[noreturn]] void unreadable(int code, const std::string& why) {
  fail(code, "a body's shape cannot be read: " + why);
}

// The kernel's text is printable ASCII in sections whose counts head them:
// a count beyond the lines left would send the reader round an empty stream
// for as long as the count says.
void check_shape_text(const std::string& text, int code) {
  size_t lines = 0;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == '\n') ++lines;
    else if ((u < 0x20 && u != '\r' && u != '\t') || u > 0x7e) unreadable(code, "a byte outside its text");
  }
  static const char* const sections[] = {"Locations", "Curve2ds", "Curves", "Polygon3D",
                                         "PolygonOnTriangulations", "Surfaces", "Triangulations", "TShapes"};
  std::istringstream in(text);
  std::string line;
  size_t line_no = 0, next_section = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++line_no;
    if (!header) {
      if (line.rfind("CASCADE Topology V", 0) == 0) header = true;
      else if (!line.empty() && line != "\r" && line.rfind("DBRep_DrawableShape", 0) != 0)
        unreadable(code, "no kernel header");
      continue;
    }
    std::istringstream words(line);
    std::string word;
    words >> word;
    for (size_t k = next_section; k < sizeof sections / sizeof sections[0]; ++k) {
      if (word != sections[k]) continue;
      long long count = -1;
      if (!(words >> count) || count < 0 || static_cast<unsigned long long>(count) > lines - line_no)
        unreadable(code, std::string("section ") + sections[k] + " has a count beyond its text");
      next_section = k + 1;
      break;
    }
  }
  if (!header) unreadable(code, "no kernel header");
  if (next_section != sizeof sections / sizeof sections[0]) unreadable(code, "its shapes are missing");
}

// Answers a break to the kernel's reader once the time is up; the reader asks
// between records.
class ReadDeadline : public Message_ProgressIndicator {
 public:
  explicit ReadDeadline(double seconds) : end_(deadline_after(seconds)) {}
  Standard_Boolean UserBreak() override { return broken_ = broken_ || Clock::now() > end_; }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
  bool broken() const { return broken_; }

 private:
  Clock::time_point end_;
  bool broken_ = false;
};

// The process's handlers while the outermost guard is alive, and how many
// guards are: reads run on the session's thread, one at a time.
struct SavedHandlers {
  struct sigaction handler[NSIG];
  bool saved[NSIG] = {};
};
SavedHandlers saved_handlers;
int guard_depth = 0;

}  // namespace

KernelSignals::KernelSignals() {
  if (guard_depth++ > 0) return;
  for (int sig = 1; sig < NSIG; ++sig)
    saved_handlers.saved[sig] = sigaction(sig, nullptr, &saved_handlers.handler[sig]) == 0;
  OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
}

KernelSignals::~KernelSignals() {
  if (--guard_depth > 0) return;
  for (int sig = 1; sig < NSIG; ++sig)
    if (saved_handlers.saved[sig]) sigaction(sig, &saved_handlers.handler[sig], nullptr);
}

bool KernelSignals::active() { return guard_depth > 0; }

TopoDS_Shape shape_from_text(const std::string& text, int code) {
  TopoDS_Shape s;
  if (text.empty()) return s;
  check_shape_text(text, code);
  std::istringstream is(text);
  // A read that fails throws: some of the kernel's loops run until a value
  // they read says stop, and a stream in error reads nothing, for ever.
  is.exceptions(std::ios::failbit | std::ios::badbit);
  BRep_Builder b;
  Handle(ReadDeadline) deadline = new ReadDeadline(kShapeReadSeconds);
  bool failed = false;
  {
    KernelSignals guard;
    try {
      OCC_CATCH_SIGNALS
      BRepTools::Read(s, is, b, deadline->Start());
    } catch (const Standard_Failure&) {
      failed = true;
    } catch (const std::exception&) {
      failed = true;
    }
  }
  if (deadline->broken()) unreadable(code, "the kernel did not finish reading it in time");
  if (failed || s.IsNull()) unreadable(code, "the kernel refused it");
  return s;
}

void check_outside_shapes(const std::vector<TopoDS_Shape>& shapes, int code, const std::string& what) {
  ChildOutcome judged = run_in_child(
      [&] {
        try {
          for (const TopoDS_Shape& shape : shapes) {
            std::string fault = shape_fault(shape);
            if (!fault.empty()) return "FAULT " + fault;
          }
          return std::string("SOUND");
        } catch (const Standard_Failure&) {
          return std::string("UNJUDGED");
        }
      },
      shape_check_seconds);
  if (judged.finished && judged.text == "SOUND") return;
  if (judged.finished && judged.text.rfind("FAULT ", 0) == 0) fail(code, what + " holds " + judged.text.substr(6));
  fail(code, what + (judged.late ? "'s bodies could not be judged in time: it is damaged"
                                 : " holds a body the check cannot judge: it is damaged"));
}

double set_shape_check_seconds(double seconds) {
  double before = shape_check_seconds;
  shape_check_seconds = seconds;
  return before;
}

}  // namespace kx::geom
