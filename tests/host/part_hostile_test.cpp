// Part files whose checksum is right but whose content is not what this
// system writes: every field out of its range, a body's text the kernel
// chokes on, and single bytes changed all over a part the workflow made.
// Each is opened or refused with a message; none crashes or hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include <signal.h>

#include "core/describe.hpp"
#include "geom/kernel_signals.hpp"
#include "kxtest.hpp"
#include "part/partfile.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// magic (8), end mark and line feed (2), version (4), length (8), CRC (4)
constexpr size_t kCrcAt = 22;
constexpr size_t kBodyAt = 26;

void reseal(std::string& file) {
  uint32_t crc = kx::crc32(file.substr(kBodyAt));
  std::memcpy(&file[kCrcAt], &crc, 4);
}

// A part the workflow made from the sample insert: the insert and one
// electrode with its base, marked faces and attributes. Made once.
const std::string& workflow_part() {
  static std::string bytes;
  static kxtest::TempDir dir;
  if (bytes.empty()) {
    kxtest::RunResult r = kxtest::run_kxrun(
        {"--commands", kxtest::build_dir() + "/commands", "--part", kxtest::source_dir() + "/samples/insert.prt",
         "--answers", kxtest::source_dir() + "/samples/make-electrode.answers", "--save", dir.file("made.prt"),
         "workflow_step_driver"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    bytes = kxtest::read_file(dir.file("made.prt"));
  }
  return bytes;
}

struct Opened {
  int code = -1;
  std::string dump;      // when opened
  double seconds = 0;
};

// Opens the bytes as a part in a fresh session and dumps it as --dump does.
Opened open_bytes(const kxtest::TempDir& dir, const std::string& bytes) {
  kxtest::fresh_session("scratch.prt");
  std::string path = dir.file("case.prt");
  kxtest::write_file(path, bytes);
  Opened out;
  auto start = std::chrono::steady_clock::now();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st{};
  out.code = UF_PART_open(path.c_str(), &part, &st);
  UF_PART_free_load_status(&st);
  if (out.code == 0) {
    kx::Part* p = kx::session().find_part(part);
    if (p) out.dump = kx::dump_part(*p);
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

// The workflow's part opened, changed in the session by `change`, and
// written again as it is with a right checksum. *save_code, when given, gets
// what the saver answered for the changed part: 0 or its error code.
std::string rewritten(const kxtest::TempDir& dir, const std::function<void(kx::Part&)>& change,
                      int* save_code = nullptr) {
  kxtest::fresh_session("scratch.prt");
  std::string path = dir.file("source.prt");
  kxtest::write_file(path, workflow_part());
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st{};
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
  UF_PART_free_load_status(&st);
  kx::Part& p = kx::session().part(part);
  change(p);
  if (save_code) {
    try {
      kx::encode_part(p);
      *save_code = 0;
    } catch (const kx::Error& e) {
      *save_code = e.code();
    }
  }
  return kx::encode_part_as_is(p);
}

// A payload saved as the bytes given: an object's record edited by hand.
struct EditedRecord : kx::Payload {
  std::string kind_name, bytes;
  const char* kind() const override { return kind_name.c_str(); }
  void save(kx::ByteWriter& out) const override { out.raw(bytes.data(), bytes.size()); }
  std::shared_ptr<kx::Payload> clone() const override { return std::make_shared<EditedRecord>(*this); }
};

// Gives the object its own record passed through `edit`.
void edit_record(kx::Object& o, const std::function<void(std::string&)>& edit) {
  auto r = std::make_shared<EditedRecord>();
  r->kind_name = o.payload->kind();
  kx::ByteWriter w;
  o.payload->save(w);
  r->bytes = w.data();
  edit(r->bytes);
  o.payload = r;
}

// The first object of the type (not a face or edge), for editing.
kx::Object& first_of_type(kx::Part& p, int type) {
  for (auto& [t, o] : p.state.objects)
    if (o->type == type && o->parent == NULL_TAG) return kx::session().edit(t);
  throw std::runtime_error("no object of the type");
}

// A body record's shape text (it comes first, after its length) with the
// first vertex moved to (x, 0, 0): beyond the model's size the kernel still
// reads it, so only the reader's own check refuses it.
void move_first_vertex(std::string& record, const char* x) {
  uint32_t n = 0;
  std::memcpy(&n, record.data(), 4);
  std::string text = record.substr(4, n), rest = record.substr(4 + n);
  size_t ve = text.find("\nVe\n");
  ASSERT_NE(ve, std::string::npos);
  size_t coords = text.find('\n', ve + 4) + 1;   // after the tolerance line
  size_t end = text.find('\n', coords);
  text.replace(coords, end - coords, std::string(x) + " 0 0");
  n = static_cast<uint32_t>(text.size());
  record.assign(reinterpret_cast<const char*>(&n), 4);
  record += text + rest;
}

// A stored coordinate system's record with its origin's X set to x.
void set_csys_origin_x(std::string& record, double x) { std::memcpy(&record[0], &x, 8); }

kx::Object& first_body(kx::Part& p) {
  for (auto& [t, o] : p.state.objects)
    if (o->type == UF_solid_type && o->parent == NULL_TAG) return kx::session().edit(t);
  throw std::runtime_error("no body");
}

kx::Object& first_face(kx::Part& p) {
  for (auto& [t, o] : p.state.objects)
    if (o->type == UF_solid_type && o->parent != NULL_TAG) return kx::session().edit(t);
  throw std::runtime_error("no face");
}

TEST(PartFileRanges, EveryDecodedFieldOutOfItsRangeIsRefused) {
  kxtest::TempDir dir;
  ASSERT_FALSE(workflow_part().empty());
  ASSERT_EQ(open_bytes(dir, workflow_part()).code, 0) << "the workflow's own part opens";
  struct Case {
    const char* name;
    std::function<void(kx::Part&)> change;
  };
  const Case cases[] = {
      {"layer status 7", [](kx::Part& p) { p.state.layer_status[5] = 7; }},
      {"layer status 255", [](kx::Part& p) { p.state.layer_status[256] = 255; }},
      {"two work layers", [](kx::Part& p) { p.state.layer_status[9] = UF_LAYER_WORK_LAYER; }},
      {"work layer not marked", [](kx::Part& p) { p.state.layer_status[p.state.work_layer] = UF_LAYER_ACTIVE_LAYER; }},
      {"units 0", [](kx::Part& p) { p.units = 0; }},
      {"object layer 0", [](kx::Part& p) { first_body(p).disp.layer = 0; }},
      {"object layer 257", [](kx::Part& p) { first_body(p).disp.layer = 257; }},
      {"colour 0", [](kx::Part& p) { first_body(p).disp.color = 0; }},
      {"colour 217", [](kx::Part& p) { first_face(p).disp.color = 217; }},
      {"blank 2", [](kx::Part& p) { first_body(p).disp.blank = 2; }},
      {"line width 14", [](kx::Part& p) { first_body(p).disp.width = 14; }},
      {"font -1", [](kx::Part& p) { first_body(p).disp.font = -1; }},
      {"translucency 101", [](kx::Part& p) { first_body(p).disp.translucency = 101; }},
      {"type 0", [](kx::Part& p) { first_body(p).type = 0; }},
      {"type of a part", [](kx::Part& p) { first_body(p).type = UF_part_type; }},
      {"subtype -1", [](kx::Part& p) { first_face(p).subtype = -1; }},
      {"name of 31 bytes", [](kx::Part& p) { first_body(p).name = std::string(31, 'N'); }},
      {"attribute type 9", [](kx::Part& p) { first_body(p).attrs.push_back({9, "T", 0, 0, ""}); }},
      {"attribute without title", [](kx::Part& p) { first_body(p).attrs.push_back({UF_ATTR_integer, "", 1, 0, ""}); }},
      {"attribute title of 151 bytes",
       [](kx::Part& p) { first_body(p).attrs.push_back({UF_ATTR_integer, std::string(151, 'T'), 1, 0, ""}); }},
      {"real attribute not a number",
       [](kx::Part& p) { first_body(p).attrs.push_back({UF_ATTR_real, "R", 0, std::nan(""), ""}); }},
      {"real attribute infinite", [](kx::Part& p) {
         first_body(p).attrs.push_back({UF_ATTR_real, "R", 0, std::numeric_limits<double>::infinity(), ""});
       }},
      {"face its own parent", [](kx::Part& p) { kx::Object& f = first_face(p); f.parent = f.tag; }},
      {"face of a face", [](kx::Part& p) {
         tag_t other = NULL_TAG;
         for (auto& [t, o] : p.state.objects)
           if (o->parent != NULL_TAG) other = t;
         first_face(p).parent = other;
       }},
      {"face of nothing", [](kx::Part& p) { first_face(p).parent = 0x7fffffff; }},
      {"body beyond the model's size",
       [](kx::Part& p) { edit_record(first_body(p), [](std::string& r) { move_first_vertex(r, "600000"); }); }},
      {"body vertex not a number",
       [](kx::Part& p) { edit_record(first_body(p), [](std::string& r) { move_first_vertex(r, "nan"); }); }},
      {"coordinate system beyond the model's size", [](kx::Part& p) {
         edit_record(first_of_type(p, UF_coordinate_system_type), [](std::string& r) { set_csys_origin_x(r, 1e300); });
       }},
  };
  // The saver refuses each change as the reader refuses its file.
  for (const Case& c : cases) {
    int save_code = -1;
    std::string bytes = rewritten(dir, c.change, &save_code);
    EXPECT_EQ(save_code, UF_err_part_write) << c.name;
    Opened o = open_bytes(dir, bytes);
    EXPECT_EQ(o.code, UF_err_part_damaged) << c.name;
  }
}

TEST(PartFileRanges, DumpOfAFileWithABadLayerStatusIsARefusalNotACrash) {
  kxtest::TempDir dir;
  std::string bytes = rewritten(dir, [](kx::Part& p) { p.state.layer_status[3] = 200; });
  kxtest::write_file(dir.file("bad.prt"), bytes);
  kxtest::RunResult r = kxtest::run_kxrun({"--dump", dir.file("bad.prt")});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_LT(r.exit_code, 128) << "ended by a signal";
  EXPECT_NE((r.out + r.err).find("layer status out of range"), std::string::npos) << r.out << r.err;
}

// The body's text of the first body, replaced by `edit`, resealed.
std::string with_body_text(const std::function<void(std::string&)>& edit) {
  std::string file = workflow_part();
  // The first body record: its kind, the payload's length, the text's length, the text.
  size_t kind = file.find("kx.body");
  EXPECT_NE(kind, std::string::npos);
  size_t start = kind + 7 + 4 + 4;
  uint32_t len = 0;
  std::memcpy(&len, &file[start - 4], 4);
  std::string text = file.substr(start, len);
  edit(text);
  // Lengths around the text change with it: the payload's and the body's.
  uint32_t payload_len = 0;
  std::memcpy(&payload_len, &file[start - 8], 4);
  payload_len = payload_len - len + static_cast<uint32_t>(text.size());
  uint32_t new_len = static_cast<uint32_t>(text.size());
  file.replace(start, len, text);
  std::memcpy(&file[start - 4], &new_len, 4);
  std::memcpy(&file[start - 8], &payload_len, 4);
  uint64_t body_len = file.size() - kBodyAt;
  std::memcpy(&file[14], &body_len, 8);
  reseal(file);
  return file;
}

TEST(PartFileRanges, BodyTextsTheKernelCannotReadAreRefusedQuickly) {
  kxtest::TempDir dir;
  ASSERT_EQ(open_bytes(dir, with_body_text([](std::string&) {})).code, 0) << "the text put back as it was opens";
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
  };
  auto replace_line = [](std::string& t, const std::string& head, const std::string& with) {
    size_t at = t.find("\n" + head + " ");
    ASSERT_NE(at, std::string::npos) << head;
    size_t end = t.find('\n', at + 1);
    t.replace(at + 1, end - at - 1, with);
  };
  const Case cases[] = {
      {"no header", [](std::string& t) { t.replace(t.find("CASCADE"), 7, "KASCADE"); }},
      {"a byte outside the text", [](std::string& t) { t[t.size() / 2] = '\x01'; }},
      {"a high byte", [](std::string& t) { t[t.size() / 3] = '\xb0'; }},
      {"shape count beyond the text", [&](std::string& t) { replace_line(t, "TShapes", "TShapes 2000000000"); }},
      {"surface count beyond the text", [&](std::string& t) { replace_line(t, "Surfaces", "Surfaces 99999999"); }},
      {"negative curve count", [&](std::string& t) { replace_line(t, "Curves", "Curves -5"); }},
      {"cut after the surfaces", [](std::string& t) { t.resize(t.find("\nTriangulations")); }},
      {"a face made of nonsense", [](std::string& t) {
         size_t at = t.find("\nFa");
         ASSERT_NE(at, std::string::npos);
         t.replace(at + 1, 2, "Zz");
       }},
  };
  for (const Case& c : cases) {
    Opened o = open_bytes(dir, with_body_text(c.edit));
    EXPECT_EQ(o.code, UF_err_part_damaged) << c.name;
    EXPECT_LT(o.seconds, 3.0) << c.name;
  }
}

// The handlers a process set for the signals the kernel takes over, and a
// check that they are in place again.
void marker_handler(int) {}

const int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGINT};

struct ProcessHandlers {
  struct sigaction before[sizeof kGuardedSignals / sizeof kGuardedSignals[0]];
  ProcessHandlers() {
    struct sigaction mine {};
    mine.sa_handler = marker_handler;
    sigemptyset(&mine.sa_mask);
    for (size_t i = 0; i < std::size(kGuardedSignals); ++i) sigaction(kGuardedSignals[i], &mine, &before[i]);
  }
  ~ProcessHandlers() {
    for (size_t i = 0; i < std::size(kGuardedSignals); ++i) sigaction(kGuardedSignals[i], &before[i], nullptr);
  }
  // The signals whose handler is not the process's own, by number.
  static std::string replaced() {
    std::string out;
    for (int sig : kGuardedSignals) {
      struct sigaction now {};
      sigaction(sig, nullptr, &now);
      if (now.sa_handler != marker_handler) out += std::to_string(sig) + " ";
    }
    return out;
  }
};

// One guard around a read of many shapes: the kernel's handlers stay in
// place through every shape's own guard and go only when the outer one does.
TEST(PartFileGuard, NestedGuardsKeepTheKernelsHandlersUntilTheOutermostEnds) {
  ProcessHandlers mine;
  {
    kx::geom::KernelSignals outer;
    EXPECT_EQ(ProcessHandlers::replaced().size() > 0, true) << "the kernel's handlers are set";
    const std::string kernels = ProcessHandlers::replaced();
    {
      kx::geom::KernelSignals inner;
      EXPECT_EQ(ProcessHandlers::replaced(), kernels);
    }
    EXPECT_EQ(ProcessHandlers::replaced(), kernels) << "an inner guard put the process's handlers back too early";
    EXPECT_TRUE(kx::geom::KernelSignals::active());
  }
  EXPECT_FALSE(kx::geom::KernelSignals::active());
  EXPECT_EQ(ProcessHandlers::replaced(), "");
}

// Opening a part (read, refused at its header, refused at a damaged body
// among good ones, refused after all its bodies) leaves the process's own
// handlers in place.
TEST(PartFileGuard, OpeningAPartLeavesTheProcesssHandlersAsTheyWere) {
  kxtest::TempDir dir;
  std::string undecodable = workflow_part();
  undecodable.push_back('\0');   // the length no longer fits
  std::string bad_layer = rewritten(dir, [](kx::Part& p) { p.state.layer_status[3] = 200; });
  std::string extra_tail = workflow_part();
  extra_tail.append(4, '\0');
  uint64_t body_len = extra_tail.size() - kBodyAt;
  std::memcpy(&extra_tail[14], &body_len, 8);
  reseal(extra_tail);
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"the workflow's part", workflow_part(), 0},
      {"a length that does not fit", undecodable, UF_err_part_damaged},
      {"a layer status out of range", bad_layer, UF_err_part_damaged},
      {"a body the kernel refuses", with_body_text([](std::string& t) { t.resize(t.find("\nTriangulations")); }),
       UF_err_part_damaged},
      {"bytes after the last object", extra_tail, UF_err_part_damaged},
  };
  for (const Case& c : cases) {
    ProcessHandlers mine;
    EXPECT_EQ(open_bytes(dir, c.bytes).code, c.code) << c.name;
    EXPECT_EQ(ProcessHandlers::replaced(), "") << c.name;
    EXPECT_FALSE(kx::geom::KernelSignals::active()) << c.name;
  }
}

// Single bytes changed at positions spread over the whole file (a fixed
// seed, so a failure repeats), the checksum made right again: each file is
// opened and dumped, or refused with the damaged-file code, within seconds.
TEST(PartFileFuzz, SingleByteChangesAreOpenedOrRefusedNeverACrashOrAHang) {
  kxtest::TempDir dir;
  const std::string& good = workflow_part();
  ASSERT_GT(good.size(), kBodyAt + 100);
  std::mt19937 rng(20261217);
  std::uniform_int_distribution<size_t> where(kBodyAt, good.size() - 1);
  std::uniform_int_distribution<int> delta(1, 255);
  std::vector<size_t> positions;
  for (size_t p = 0; p < kBodyAt + 300; ++p) positions.push_back(p);   // header and the layer table
  for (int k = 0; k < 300; ++k) positions.push_back(where(rng));
  int opened = 0, refused = 0;
  for (size_t pos : positions) {
    std::string bytes = good;
    bytes[pos] = static_cast<char>(bytes[pos] ^ delta(rng));
    if (pos >= kBodyAt) reseal(bytes);
    Opened o = open_bytes(dir, bytes);
    EXPECT_TRUE(o.code == 0 || o.code == UF_err_part_damaged || o.code == UF_err_part_version)
        << "byte " << pos << ": code " << o.code;
    EXPECT_LT(o.seconds, 3.0) << "byte " << pos;
    (o.code == 0 ? opened : refused)++;
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(opened, 0) << "changes inside names and numbers still open";
}

}  // namespace
