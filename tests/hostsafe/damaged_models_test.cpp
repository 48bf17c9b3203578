// Damaged copies of real models opened as parts: each gives the model as
// the clean file does, is refused, or reads with a note of what was lost;
// never a broken solid, a shape beyond the model's size or a silent loss.
// The clean figures are the models' own (tests/data/models/README.md), and
// what a read gave is measured through the host's calls, not its reader.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  int solids = 0, faces = 0;
  double volume = 0;
};

// The figures of the clean files.
const Figures kScrew{1, 10, 3788.271};
const Figures kHammer{0, 45, 0};

struct Outcome {
  int code = 0;
  bool noted = false;
  Figures figures;
  bool solids_sound = true;     // every solid with volume above zero
  bool within_model = true;     // every body's box within the model's size
  double seconds = 0;
};

Outcome measure_display_part() {
  kxfix::BodyFigures m = kxfix::measure_bodies(UF_PART_ask_display_part());
  Outcome o;
  o.figures = Figures{m.solids, m.faces, m.volume};
  o.solids_sound = m.solids_sound;
  o.within_model = m.within_model;
  return o;
}

Outcome open_model(const std::string& path) {
  kxtest::fresh_session("probe.prt");
  Clock::time_point start = Clock::now();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  int code = UF_PART_open(path.c_str(), &part, &status);
  UF_PART_free_load_status(&status);
  Outcome o;
  if (code == 0) {
    UF_PART_set_display_part(part);
    o = measure_display_part();
  }
  o.code = code;
  o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  o.noted = !kx::session().transcript.text_of("listing").empty();
  return o;
}

bool same_as_clean(const Figures& got, const Figures& clean) {
  return got.solids == clean.solids && got.faces == clean.faces &&
         std::fabs(got.volume - clean.volume) <= 1e-3 * std::max(1.0, clean.volume);
}

// The judgement every damaged copy must pass.
void expect_sound_outcome(const Outcome& o, const Figures& clean, const std::string& what) {
  if (o.code != 0) return;   // refused: nothing kept
  EXPECT_TRUE(o.solids_sound) << what << ": a solid without volume was kept";
  EXPECT_TRUE(o.within_model) << what << ": a body beyond the model's size was kept";
  EXPECT_TRUE(o.noted || same_as_clean(o.figures, clean))
      << what << ": read without a note as " << o.figures.solids << " solids, " << o.figures.faces << " faces, "
      << o.figures.volume << " mm3";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    out.push_back(text.substr(at, eol - at + 1));
    at = eol + 1;
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l;
  return s;
}

class DamagedModels : public ::testing::Test {
 protected:
  kxtest::TempDir dir_;
  std::string screw_ = kxtest::read_file(kxtest::source_dir() + "/tests/data/models/screw.step");
  std::string hammer_ = kxtest::read_file(kxtest::source_dir() + "/tests/data/models/hammer.iges");

  Outcome open_text(const std::string& text, const char* extension) {
    std::string path = dir_.file(std::string("damaged") + extension);
    kxtest::write_file(path, text);
    return open_model(path);
  }
};

TEST_F(DamagedModels, TheCleanFilesGiveTheirOwnFigures) {
  Outcome screw = open_text(screw_, ".stp");
  ASSERT_EQ(screw.code, 0);
  EXPECT_TRUE(same_as_clean(screw.figures, kScrew)) << screw.figures.volume;
  EXPECT_FALSE(screw.noted);
  Outcome hammer = open_text(hammer_, ".igs");
  ASSERT_EQ(hammer.code, 0);
  EXPECT_TRUE(same_as_clean(hammer.figures, kHammer)) << hammer.figures.faces;
  EXPECT_FALSE(hammer.noted);
}

// A STEP line given twice: an instance defined twice is refused; any other
// line doubled either leaves the model as it was or is reported.
TEST_F(DamagedModels, AStepLineRepeated) {
  std::vector<std::string> lines = lines_of(screw_);
  size_t data = 0;
  while (data < lines.size() && lines[data].rfind("DATA;", 0) != 0) ++data;
  ASSERT_LT(data, lines.size());
  for (size_t i = data + 1; i + 2 < lines.size(); i += 37) {
    std::vector<std::string> damaged = lines;
    damaged.insert(damaged.begin() + static_cast<long>(i), lines[i]);
    Outcome o = open_text(joined(damaged), ".stp");
    std::string what = "line " + std::to_string(i + 1) + " repeated: " + lines[i];
    if (lines[i].rfind("#", 0) == 0) {
      EXPECT_NE(o.code, 0) << what;
    }
    expect_sound_outcome(o, kScrew, what);
  }
}

// One keyword misspelt, for each kind of instance the file holds: the reader
// passes over an instance of a type it does not know, and the model that is
// left must not pass for the model.
TEST_F(DamagedModels, AStepKeywordMisspelt) {
  std::set<std::string> keywords;
  for (const std::string& line : lines_of(screw_)) {
    size_t eq = line.find("= ");
    size_t paren = line.find('(');
    if (line.rfind("#", 0) == 0 && eq != std::string::npos && paren != std::string::npos && paren > eq + 2)
      keywords.insert(line.substr(eq + 2, paren - eq - 2));
  }
  ASSERT_GT(keywords.size(), 10u);
  keywords.insert("AXIS2_PLACEMENT_3D");
  for (const std::string& k : keywords) {
    std::string damaged = screw_;
    size_t at = damaged.find("= " + k + "(");
    if (at == std::string::npos) continue;
    std::string misspelt = k;
    misspelt[misspelt.size() / 2] = misspelt[misspelt.size() / 2] == 'R' ? 'Q' : 'R';
    damaged.replace(at + 2, k.size(), misspelt);
    expect_sound_outcome(open_text(damaged, ".stp"), kScrew, k + " misspelt as " + misspelt);
  }
}

// A coordinate that is no number or lies beyond the model's size is refused
// before the kernel's reader sees it: at once, not after the reader's limit.
TEST_F(DamagedModels, AStepCoordinateThatIsNoNumberIsRefusedAtOnce) {
  size_t point = screw_.find("CARTESIAN_POINT('',(");
  ASSERT_NE(point, std::string::npos);
  size_t from = point + std::string("CARTESIAN_POINT('',(").size();
  size_t to = screw_.find(',', from);
  for (const char* value : {"NaN", "nan", "INF", "-Infinity", "1.E400", "-1.E64", "1.E+06", "1.#INF"}) {
    std::string damaged = screw_;
    damaged.replace(from, to - from, value);
    Outcome o = open_text(damaged, ".stp");
    EXPECT_NE(o.code, 0) << value;
    EXPECT_LT(o.seconds, 10.0) << value;
  }
  // A reference to an instance the file does not define.
  std::string dangling = screw_;
  size_t ref = dangling.find("#13", dangling.find("MANIFOLD_SOLID_BREP"));
  ASSERT_NE(ref, std::string::npos);
  dangling.replace(ref, 3, "#99999");
  EXPECT_NE(open_text(dangling, ".stp").code, 0);
}

// One digit of an IGES parameter or directory record changed (a pointer to
// another entity, a count, a form): the model as it was, or a note, or a
// refusal; the faces the file holds are counted from its own directory.
TEST_F(DamagedModels, AnIgesDigitChanged) {
  std::vector<std::string> lines = lines_of(hammer_);
  int changed = 0;
  for (size_t i = 0; i < lines.size(); i += 211) {
    if (lines[i].size() < 73 || (lines[i][72] != 'P' && lines[i][72] != 'D')) continue;
    size_t digit = lines[i].find_first_of("123456789", lines[i][72] == 'P' ? 0 : 8);
    if (digit == std::string::npos || digit >= 64) continue;
    std::vector<std::string> damaged = lines;
    damaged[i][digit] = static_cast<char>('0' + (damaged[i][digit] - '0' + 3) % 10);
    expect_sound_outcome(open_text(joined(damaged), ".igs"), kHammer, "record " + std::to_string(i + 1) + ": " + lines[i]);
    ++changed;
  }
  EXPECT_GT(changed, 10);
}

// An IGES file cut short, or with records lost, that keeps its terminate
// record: the record's counts no longer hold, and the file is refused.
TEST_F(DamagedModels, AnIgesFileCutShortWithItsTerminateRecordIsRefused) {
  std::vector<std::string> lines = lines_of(hammer_);
  ASSERT_EQ(lines.back()[72], 'T');
  struct Case {
    const char* what;
    size_t from, count;
  };
  size_t n = lines.size();
  const Case cases[] = {
      {"the last 2000 parameter records lost", n - 2001, 2000},
      {"the last parameter record lost", n - 2, 1},
      {"a parameter record in the middle lost", n - 5000, 1},
      {"a directory entry lost", 10, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<long>(c.from), damaged.begin() + static_cast<long>(c.from + c.count));
    EXPECT_NE(open_text(joined(damaged), ".igs").code, 0) << c.what;
  }
}

}  // namespace
