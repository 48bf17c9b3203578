// Damaged STEP, IGES and transmit files handed to the host's readers: a few
// hundred mutants of real and written models (fixed seed), each read or
// refused with a code, none crashing the process or holding it past the
// readers' time limit. A mutant that is read gives sound bodies (solids with
// volume, boxes within the model's size) and as many solids and faces as its
// own text holds, counted here from the text, or a note of what was lost.
// And the seeds themselves read whole, with no note of dropped entities.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "dex/read_limits.hpp"
#include "geom/shape_check_limit.hpp"
#include "geom_fixtures.hpp"
#include "kx_dex.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_assem.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ps.h"

namespace {

using Clock = std::chrono::steady_clock;

// The model readers' limit while mutants are read: a hang costs this much.
constexpr double kModelSeconds = 4.0;
// What a read may take beyond the limit (the body text's own limit is 10 s,
// but a transmit file's text is small).
constexpr double kSlackSeconds = 8.0;

std::string write_model(int kind, tag_t body, const std::string& path) {
  kx_dex_creator_t c = nullptr;
  EXPECT_EQ(kx_dex_create_creator(kind, &c), 0);
  EXPECT_EQ(kx_dex_set_output_file(c, path.c_str()), 0);
  int added = 0;
  EXPECT_EQ(kx_dex_add_object(c, body, &added), 0);
  EXPECT_EQ(kx_dex_commit(c), 0);
  kx_dex_destroy(c);
  return kxtest::read_file(path);
}

std::string write_transmit(tag_t body, const std::string& path) {
  EXPECT_EQ(UF_PS_export_linked_data(&body, 1, path.c_str(), 70, nullptr, nullptr), 0);
  return kxtest::read_file(path);
}

// One random change of the kinds that damage these texts: a byte, a number,
// an entity reference or keyword, a line lost or doubled, the end cut off.
std::string mutate(const std::string& seed, std::mt19937& rng) {
  std::string s = seed;
  auto at = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  switch (at(7)) {
    case 0:  // a byte
      s[at(s.size())] = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng));
      break;
    case 1: {  // a digit made another, or a number made huge
      size_t p = s.find_first_of("0123456789", at(s.size()));
      if (p == std::string::npos) break;
      if (at(2)) s[p] = static_cast<char>('0' + at(10));
      else s.insert(p, "99999999");
      break;
    }
    case 2: {  // a line lost
      size_t p = s.find('\n', at(s.size()));
      size_t q = p == std::string::npos ? p : s.find('\n', p + 1);
      if (q != std::string::npos) s.erase(p, q - p);
      break;
    }
    case 3: {  // a line doubled
      size_t p = s.find('\n', at(s.size()));
      size_t q = p == std::string::npos ? p : s.find('\n', p + 1);
      if (q != std::string::npos) s.insert(q, s.substr(p, q - p));
      break;
    }
    case 4:  // the end cut off
      s.resize(at(s.size()));
      break;
    case 5: {  // a letter of a word changed (a keyword misspelt)
      size_t p = s.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", at(s.size()));
      if (p != std::string::npos) s[p] = static_cast<char>('A' + at(26));
      break;
    }
    default: {  // a run of bytes overwritten
      size_t p = at(s.size());
      for (size_t k = p; k < s.size() && k < p + 16; ++k) s[k] = static_cast<char>(at(256));
      break;
    }
  }
  return s;
}

// Solids and faces: as a file's text holds them, or as a read gave them.
struct Counts {
  int solids = 0, faces = 0;
};

// A STEP text's solid and face instances ("#n = MANIFOLD_SOLID_BREP(",
// "#n = ADVANCED_FACE(").
Counts step_text_counts(const std::string& text) {
  static const std::regex solid(R"(#\d+\s*=\s*MANIFOLD_SOLID_BREP\s*\()"), face(R"(#\d+\s*=\s*ADVANCED_FACE\s*\()");
  Counts c;
  c.solids = static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), solid), std::sregex_iterator()));
  c.faces = static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), face), std::sregex_iterator()));
  return c;
}

// An IGES text's directory entries (two 80-column records marked D in
// column 73; the entity type in columns 1 to 8, the status in 65 to 72):
// solids are type 186, faces type 510, or, without those, the trimmed and
// bounded surfaces (144, 143) that no other entity is built of (subordinate
// switch 00 or 02).
Counts iges_text_counts(const std::string& text) {
  Counts c;
  int faces510 = 0, trimmed = 0;
  bool second = false;
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find('\n', at);
    std::string line = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
    at = eol == std::string::npos ? text.size() : eol + 1;
    if (line.size() < 73 || line[72] != 'D') continue;
    if (second) {
      second = false;
      continue;
    }
    second = true;
    int type = std::atoi(line.substr(0, 8).c_str());
    if (type == 186) ++c.solids;
    if (type == 510) ++faces510;
    bool own = line[66] == '0' && (line[67] == '0' || line[67] == '2');   // not physically dependent
    if ((type == 144 || type == 143) && own) ++trimmed;
  }
  c.faces = faces510 > 0 ? faces510 : trimmed;
  return c;
}

// What a read left in the part, measured through the host's calls.
struct Read {
  Counts counts;
  bool sound = true;
};

Read measure_bodies(tag_t part) {
  kxfix::BodyFigures f = kxfix::measure_bodies(part);
  Read r;
  r.counts = Counts{f.solids, f.faces};
  r.sound = f.solids_sound && f.within_model;
  return r;
}

struct Seed {
  const char* name;
  std::string bytes;
  const char* extension;
  int mutants;
};

// Reads the file as its kind is read in a session: STEP and IGES opened as
// parts, transmit files imported into the work part. The call's code, and
// what the read gave in *read (when given and the read succeeded).
int read_as_session_does(const std::string& path, const char* extension, Read* read = nullptr) {
  if (std::string(extension) == ".kxt") {
    kxtest::fresh_session();
    uf_list_p_t bodies = nullptr;
    UF_MODL_create_list(&bodies);
    int rc = UF_PS_import_data(path.c_str(), bodies);
    UF_MODL_delete_list(&bodies);
    if (rc == 0 && read) *read = measure_bodies(UF_ASSEM_ask_work_part());
    return rc;
  }
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  int rc = UF_PART_open(path.c_str(), &part, &status);
  UF_PART_free_load_status(&status);
  if (rc == 0 && read) *read = measure_bodies(part);
  if (part != NULL_TAG) UF_PART_close(part, 0, 1);
  return rc;
}

// What the file's own text holds; a transmit file (body text of the
// kernel's own) is judged against its seed.
Counts text_counts(const std::string& bytes, const char* extension, const Counts& seed) {
  std::string ext = extension;
  if (ext == ".stp") return step_text_counts(bytes);
  if (ext == ".igs") return iges_text_counts(bytes);
  return seed;
}

class ReaderFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    limit_ = kx::geom::set_model_read_seconds(kModelSeconds);
    kxtest::fresh_session();
    tag_t block = kxfix::block(0, 0, 0, 20, 10, 5);
    tag_t cyl = kxfix::cylinder(40, 0, 0, 10, 5);
    seeds_ = {
        {"screw.step", kxtest::read_file(kxtest::source_dir() + "/tests/data/models/screw.step"), ".stp", 50},
        {"written STEP", write_model(KX_DEX_STEP214, cyl, dir_.file("seed.stp")), ".stp", 50},
        {"written IGES", write_model(KX_DEX_IGES, block, dir_.file("seed.igs")), ".igs", 70},
        {"hammer.iges", kxtest::read_file(kxtest::source_dir() + "/tests/data/models/hammer.iges"), ".igs", 5},
        {"transmit", write_transmit(cyl, dir_.file("seed.kxt")), ".kxt", 100},
    };
  }
  void TearDown() override { kx::geom::set_model_read_seconds(limit_); }

  kxtest::TempDir dir_;
  std::vector<Seed> seeds_;
  double limit_ = 0;
};

TEST_F(ReaderFuzz, SeedsReadWholeWithoutANote) {
  for (const Seed& seed : seeds_) {
    SCOPED_TRACE(seed.name);
    std::string path = dir_.file(std::string("whole") + seed.extension);
    kxtest::write_file(path, seed.bytes);
    kxtest::fresh_session();
    EXPECT_EQ(read_as_session_does(path, seed.extension), 0);
    EXPECT_EQ(kx::session().transcript.text_of("listing"), "") << "no entity of a whole file is dropped";
  }
}

TEST_F(ReaderFuzz, MutantsAreReadOrRefusedWithinTheLimit) {
  std::mt19937 rng(20261218);
  int refused = 0, read = 0;
  for (const Seed& seed : seeds_) {
    std::string seed_path = dir_.file(std::string("seed-whole") + seed.extension);
    kxtest::write_file(seed_path, seed.bytes);
    kxtest::fresh_session();
    Read whole;
    ASSERT_EQ(read_as_session_does(seed_path, seed.extension, &whole), 0) << seed.name;
    for (int i = 0; i < seed.mutants; ++i) {
      std::string bytes = mutate(seed.bytes, rng);
      std::string path = dir_.file(std::string("mutant") + seed.extension);
      kxtest::write_file(path, bytes);
      kxtest::fresh_session();
      Clock::time_point start = Clock::now();
      Read got;
      int rc = read_as_session_does(path, seed.extension, &got);
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      (rc == 0 ? read : refused) += 1;
      if (rc == 0) {
        Counts holds = text_counts(bytes, seed.extension, whole.counts);
        if (!got.sound) kxtest::write_file(kxtest::build_dir() + "/reader-fuzz-unsound-" + std::to_string(i) + seed.extension, bytes);
        bool noted = !kx::session().transcript.text_of("listing").empty();
        EXPECT_TRUE(got.sound) << seed.name << " mutant " << i << ": a solid without volume or a body beyond the model; kept as "
                               << kxtest::build_dir() << "/reader-fuzz-unsound-" << i << seed.extension;
        EXPECT_TRUE(noted || (got.counts.solids == holds.solids && got.counts.faces == holds.faces))
            << seed.name << " mutant " << i << " read without a note as " << got.counts.solids << " solids and "
            << got.counts.faces << " faces; its text holds " << holds.solids << " and " << holds.faces;
      }
      if (seconds > kModelSeconds + kSlackSeconds) {
        std::string kept = kxtest::build_dir() + "/reader-fuzz-slow-" + std::to_string(i) + seed.extension;
        kxtest::write_file(kept, bytes);
        ADD_FAILURE() << seed.name << " mutant " << i << " took " << seconds << " s; kept as " << kept;
      }
    }
  }
  EXPECT_GT(refused, 0) << "the mutants damage the files";
  EXPECT_GT(read, 0);
}


// The kernel's B-rep text of a transmit file, cut into lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + '\n';
  return s;
}

// Every mutant that changes one type code of the body text: each curve and
// surface record's type (the first word of a record in the Curves, Curve2ds
// and Surfaces sections) and each representation code of an edge (the
// first word of the lines that follow "Ed"), made every other code in turn.
std::vector<std::string> type_code_mutants(const std::string& seed) {
  std::vector<std::string> lines = lines_of(seed), out;
  static const std::set<std::string> sections = {"Curves", "Curve2ds", "Surfaces", "TShapes", "Polygon3D",
                                                  "Triangulations", "PolygonOnTriangulations", "Locations"};
  std::string section;
  size_t edge_line = 0;   // lines since "Ed"; 0 outside an edge
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string first;
    words >> first;
    if (sections.count(first)) {
      section = first;
      continue;
    }
    if (first == "Ed") {
      edge_line = 1;
      continue;
    }
    bool code = first.size() == 1 && std::isdigit(static_cast<unsigned char>(first[0])) && lines[i].size() > 1 &&
                lines[i][1] == ' ';
    bool record = (section == "Curves" || section == "Curve2ds" || section == "Surfaces") && code;
    bool edge_rep = edge_line >= 2 && code && first != "0";
    if (edge_line > 0) edge_line = first == "0" ? 0 : edge_line + 1;
    if (!record && !edge_rep) continue;
    for (int c = 1; c <= 9; ++c) {
      if (std::to_string(c) == first) continue;
      std::vector<std::string> changed = lines;
      changed[i] = std::to_string(c) + lines[i].substr(1);
      out.push_back(joined(changed));
    }
  }
  return out;
}

TEST_F(ReaderFuzz, EveryTypeCodeChangedInATransmitFileIsReadOrRefused) {
  // A changed code sends the kernel's reader on with numbers meant for
  // another kind of curve: the body it gives may hold edges no check was
  // written for. The import must refuse those, never fall over judging them
  // or hang on them (the check's limit shortened: a hang costs this much).
  double check_limit = kx::geom::set_shape_check_seconds(0.2);
  std::vector<std::string> mutants;
  for (int body = 0; body < 2; ++body) {
    kxtest::fresh_session();
    tag_t t = body == 0 ? kxfix::block(0, 0, 0, 20, 10, 5) : kxfix::cylinder(40, 0, 0, 10, 5);
    std::vector<std::string> more = type_code_mutants(write_transmit(t, dir_.file("codes.kxt")));
    mutants.insert(mutants.end(), more.begin(), more.end());
  }
  ASSERT_GT(mutants.size(), 50u) << "the seeds' records are found";
  int read = 0, refused = 0;
  for (size_t i = 0; i < mutants.size(); ++i) {
    std::string path = dir_.file("code-mutant.kxt");
    kxtest::write_file(path, mutants[i]);
    Read got;
    int rc = read_as_session_does(path, ".kxt", &got);
    (rc == 0 ? read : refused) += 1;
    if (rc == 0) {
      if (!got.sound) kxtest::write_file(kxtest::build_dir() + "/reader-code-unsound-" + std::to_string(i) + ".kxt", mutants[i]);
      EXPECT_TRUE(got.sound) << "mutant " << i << " read as an unsound body";
    }
  }
  EXPECT_GT(refused, 0);
  kx::geom::set_shape_check_seconds(check_limit);
}

}  // namespace
