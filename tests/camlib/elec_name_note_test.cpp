// The electrode-name engraving note: the side of the base it goes on, the
// stretch along it, the text with add texts and spark gaps, its size and
// place, the turn, and the refusals with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "drafting/drafting.hpp"
#include "elec_name_note.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace {

std::string messages() { return kx::session().transcript.text_of("message"); }

// The settings are read once per process: every test shares them and only
// the side setting, read on every call, changes.
std::string cam_config(int dir) {
  return "path_elec_text_dir: " + std::to_string(dir) +
         "\n"
         "path_elec_text_oper_edge_dis: 0.5\n"
         "path_elec_text_close_edge_dis: 0.2\n"
         "path_elec_text_min_value: 1\n"
         "path_elec_text_max_value: 1.5\n"
         "require_r_path_elec_add_text: 0\n"
         "require_m_path_elec_add_text: 2\n"
         "m_path_elec_add_text_is: -M\n"
         "require_f_path_elec_add_text: 1\n"
         "f_path_elec_add_text_is: F-\n"
         "require_elec_space: 1\n"
         "path_elec_text_ratio: 0.8\n"
         "elec_text_compensate_value: 0.9\n";
}

struct NoteConf {
  kxtest::TempDir dir;
  explicit NoteConf(int side_dir = 0) {
    std::filesystem::create_directories(dir.file("lang"));
    std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/my_func_cam.txt", dir.file("lang/my_func_cam.txt"));
    std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/my_func.txt", dir.file("lang/my_func.txt"));
    kxtest::write_file(dir.file("config_cam.def"), cam_config(side_dir));
    kxtest::write_file(dir.file("config.def"),
                       "elec_rough_space: -0.2\nelec_middle_space: -0.1\nelec_finish_space: -0.05\n");
    kxtest::fresh_session("note.prt", dir.path);
  }
};

// An electrode whose head (EDM part) spans x 0..10, y 0..8, z 0..12 under a
// base of 30 x 30 (x -10..20, y -11..19, z 12..20): margins top and bottom
// 11, right and left 10.
struct NoteElectrode {
  kxfix::Electrode e;
  elec_cam_data rec{};
  explicit NoteElectrode(const std::string& name = "ELEC_1") {
    kxfix::ElectrodeSpec spec;
    spec.name = name;
    e = kxfix::electrode(spec);
    cam_elec_data& d = rec.elec_data;
    d.elec_tag = e.body;
    d.elec_dir = 1;
    const double box_min[3] = {-10, -11, 0}, box_max[3] = {20, 19, 20};
    const double body_min[3] = {0, 0, 0}, body_max[3] = {10, 8, 12};
    for (int i = 0; i < 3; i++) {
      d.elec_box_min[i] = box_min[i], d.elec_box_max[i] = box_max[i];
      d.elec_body_min[i] = body_min[i], d.elec_body_max[i] = body_max[i];
    }
    d.elec_top_face = e.base_bottom;
  }
};

std::string note_text(tag_t note) {
  int n = 0;
  char **lines = nullptr;
  EXPECT_EQ(UF_DRF_ask_note_text(note, &n, &lines), 0);
  std::string text = n > 0 ? lines[0] : "";
  UF_free_string_array(n, lines);
  return text;
}

void set_real(tag_t body, const char *title, double value) {
  UF_ATTR_value_t v{};
  v.type = UF_ATTR_real;
  v.value.real = value;
  ASSERT_EQ(UF_ATTR_assign(body, title, v), 0);
}

TEST(ElecTextSide, DirectionZeroTakesTheWiderMarginTiesGoBottomAndHorizontal) {
  struct Case {
    const char *what;
    int dir;
    double top, bottom, right, left;
    int side;
  } cases[] = {
      {"vertical tie goes to bottom, wider than the sides", 0, 6, 6, 5, 4, ELEC_TEXT_SIDE_BOTTOM},
      {"top wider than bottom", 0, 7, 6, 5, 4, ELEC_TEXT_SIDE_TOP},
      {"the sides win over a narrower vertical", 0, 3, 2, 5, 4, ELEC_TEXT_SIDE_RIGHT},
      {"horizontal tie goes to left", 0, 3, 2, 5, 5, ELEC_TEXT_SIDE_LEFT},
      {"vertical equal to horizontal: the horizontal", 0, 5, 2, 5, 1, ELEC_TEXT_SIDE_RIGHT},
      {"a fixed side is taken as it stands", 3, 9, 9, 1, 1, ELEC_TEXT_SIDE_RIGHT},
      {"fixed top", 1, 0, 9, 9, 9, ELEC_TEXT_SIDE_TOP},
      {"direction 7 is no side", 7, 6, 6, 5, 4, 0},
      {"a negative direction is no side", -1, 6, 6, 5, 4, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(elec_text_choose_side(c.dir, c.top, c.bottom, c.right, c.left), c.side);
  }
}

TEST(ElecTextStretch, EndsStopAtTheChamferOfTheirCornerElseAtTheMargin) {
  const double mn[3] = {0, 0, 0}, mx[3] = {40, 30, 10};
  struct Case {
    const char *what;
    int side, corner;
    double chamfer, from, to;
  } cases[] = {
      {"bottom, chamfer 3 at min X min Y", ELEC_TEXT_SIDE_BOTTOM, 3, 3, 3, 39.2},
      {"bottom, chamfer at max X min Y", ELEC_TEXT_SIDE_BOTTOM, 4, 2, 0.8, 38},
      {"bottom, a chamfer on the top side changes nothing", ELEC_TEXT_SIDE_BOTTOM, 1, 3, 0.8, 39.2},
      {"top, chamfer at min X max Y", ELEC_TEXT_SIDE_TOP, 2, 4, 4, 39.2},
      {"right runs along Y, chamfer at max X max Y", ELEC_TEXT_SIDE_RIGHT, 1, 2.5, 0.8, 27.5},
      {"left, chamfer at min X min Y", ELEC_TEXT_SIDE_LEFT, 3, 1.5, 1.5, 29.2},
      {"no chamfer", ELEC_TEXT_SIDE_LEFT, 0, 0, 0.8, 29.2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    double from = 0, to = 0;
    elec_text_stretch(c.side, mn, mx, c.corner, c.chamfer, &from, &to);
    EXPECT_NEAR(from, c.from, 1e-9);
    EXPECT_NEAR(to, c.to, 1e-9);
  }
}

TEST(ElecNameNote, TextCarriesTheKindsAddTextAndGap) {
  struct Case {
    const char *what;
    int kind;
    const char *gap_title;   // "" none
    double gap;
    const char *text;
  } cases[] = {
      {"middle, after, no gap attributes: the default middle gap", 1, "", 0, "ELEC_1-M-0.1"},
      {"middle with its own gap", 1, "elec_middle_space", -0.125, "ELEC_1-M-0.125"},
      {"middle, only a rough gap given: no gap", 1, "elec_rough_space", -0.3, "ELEC_1-M"},
      {"rough without add text, default gap", 0, "", 0, "ELEC_1-0.2"},
      {"finish, add text before", 2, "elec_finish_space", -0.0504, "F-ELEC_1-0.05"},
      {"another kind: the name alone", 5, "", 0, "ELEC_1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    NoteConf conf;
    NoteElectrode el;
    if (c.gap_title[0]) set_real(el.e.body, c.gap_title, c.gap);
    tag_t note = NULL_TAG;
    ASSERT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, c.kind), 1) << messages();
    EXPECT_EQ(note_text(note), c.text);
  }
}

TEST(ElecNameNote, BottomNoteIsCentredInItsStretchAndSizedByItsLength) {
  NoteConf conf;
  NoteElectrode el;
  UF_DRF_lettering_preferences_t before;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&before), 0);
  tag_t note = NULL_TAG;
  ASSERT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 1), 1) << messages();
  double origin[3];
  ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, nullptr), 0);
  // Stretch -9.2..19.2 (centre 5); across midway between -11 and 0, moved out
  // by 0.5 + 0.2 - 0.5; the middle kind sits at the box's minimum Z.
  EXPECT_NEAR(origin[0], 5, 1e-9);
  EXPECT_NEAR(origin[1], -5.7, 1e-9);
  EXPECT_NEAR(origin[2], 0, 1e-9);
  const kx::AnnotationPayload &a = kx::annotation_of(note);
  // Length 28.4 - 1 over 12 bytes x 0.8 x 1.5, times 0.9: 1.7125, kept at
  // the largest size 1.5.
  EXPECT_NEAR(a.prefs->lettering.general_text.size, 1.5, 1e-9);
  EXPECT_NEAR(a.prefs->lettering.general_text.aspect_ratio, 0.8, 1e-9);
  EXPECT_NEAR(a.prefs->lettering.general_text.cspace_factor, 0.5, 1e-9);
  EXPECT_NEAR(a.prefs->lettering.general_text.angle, 0, 1e-9);
  UF_DRF_lettering_preferences_t after;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&after), 0);
  EXPECT_EQ(after.general_text.size, before.general_text.size);
  EXPECT_EQ(after.align_position, before.align_position);
}

TEST(ElecNameNote, FixedSidesTurnTheNoteAboutItsPoint) {
  struct Case {
    int dir;
    double x, y, angle;
  } cases[] = {
      // Across: midway between the EDM part and the box, 0.2 outward.
      {1, 5, 13.7, 180},
      {3, 15.2, 4, 90},
      {4, -5.2, 4, 270},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dir);
    NoteConf conf(c.dir);
    NoteElectrode el;
    tag_t note = NULL_TAG;
    ASSERT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 2), 1) << messages();
    double origin[3];
    ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, nullptr), 0);
    EXPECT_NEAR(origin[0], c.x, 1e-6);
    EXPECT_NEAR(origin[1], c.y, 1e-6);
    EXPECT_NEAR(origin[2], -1, 1e-6);   // finish: one below the box
    EXPECT_NEAR(kx::annotation_of(note).prefs->lettering.general_text.angle, c.angle, 1e-6);
  }
}

// A work frame of the test's own: its origin and its axes as rows, turned
// from the absolute axes about a unit axis (Rodrigues).
struct TurnedFrame {
  double origin[3];
  double rows[3][3];
  TurnedFrame(const double axis[3], double degrees, const double at[3]) {
    double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    double k[3] = {axis[0] / len, axis[1] / len, axis[2] / len};
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 3; i++) {
      origin[i] = at[i];
      double e[3] = {0, 0, 0};
      e[i] = 1;
      turn(k, c, s, e, rows[i]);
    }
  }
  static void turn(const double k[3], double c, double s, const double v[3], double out[3]) {
    double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    double kxv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; i++) out[i] = v[i] * c + kxv[i] * s + k[i] * kv * (1 - c);
  }
  void to_abs(const double local[3], double out[3]) const {
    for (int i = 0; i < 3; i++)
      out[i] = origin[i] + local[0] * rows[0][i] + local[1] * rows[1][i] + local[2] * rows[2][i];
  }
  void make_wcs() const {
    double m[9];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[3 * i + j] = rows[i][j];
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_temp_csys(origin, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
  }
};

// The fixture's boxes, given in the frame, taken to absolute coordinates.
void place_boxes_in(const TurnedFrame &f, cam_elec_data &d) {
  const double box_min[3] = {-10, -11, 0}, box_max[3] = {20, 19, 20};
  const double body_min[3] = {0, 0, 0}, body_max[3] = {10, 8, 12};
  f.to_abs(box_min, d.elec_box_min), f.to_abs(box_max, d.elec_box_max);
  f.to_abs(body_min, d.elec_body_min), f.to_abs(body_max, d.elec_body_max);
}

// On a part turned with its work frame about an axis other than Z, the
// side's note stands where the frame puts it and turns in the frame's
// plane; a later turn about the frame's Z follows it, one that would tilt
// it out of that plane is refused and leaves it.
TEST(ElecNameNote, OnAFrameTurnedAboutAnotherAxisTheNoteTurnsInTheFramesPlane) {
  struct Case {
    const char *what;
    double axis[3], degrees;
  } cases[] = {
      {"Z turned onto X", {0, 1, 0}, 90},
      {"tilted about the XY diagonal", {1, 1, 0}, 30},
      {"upside down about X", {1, 0, 0}, 180},
  };
  const double at[3] = {5, 5, 0};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    NoteConf conf(3);   // the right side: a quarter turn
    NoteElectrode el;
    TurnedFrame f(c.axis, c.degrees, at);
    f.make_wcs();
    place_boxes_in(f, el.rec.elec_data);
    tag_t note = NULL_TAG;
    ASSERT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 2), 1) << messages();
    // In the frame: (15.2, 4, -1), as on the unturned part.
    const double local[3] = {15.2, 4, -1};
    double want[3], origin[3];
    f.to_abs(local, want);
    ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, nullptr), 0);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(origin[i], want[i], 1e-6) << i;
    const kx::AnnotationPayload &a = kx::annotation_of(note);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(a.normal[i], f.rows[2][i], 1e-9) << i;
    EXPECT_NEAR(a.prefs->lettering.general_text.angle, 90, 1e-6);

    // A further 30 degrees about the frame's Z through the frame's origin.
    double matrix[12], degrees = 30;
    int status = 0;
    uf5945(f.origin, f.rows[2], &degrees, matrix, &status);
    ASSERT_EQ(status, 0);
    int one = 1, move = 1, layer = 0, trace = 2;
    tag_t group = NULL_TAG;
    uf5947(matrix, &note, &one, &move, &layer, &trace, nullptr, &group, &status);
    ASSERT_EQ(status, 0) << messages();
    double k[3] = {f.rows[2][0], f.rows[2][1], f.rows[2][2]}, arm[3], turned[3];
    for (int i = 0; i < 3; i++) arm[i] = want[i] - f.origin[i];
    TurnedFrame::turn(k, std::cos(M_PI / 6), std::sin(M_PI / 6), arm, turned);
    ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, nullptr), 0);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(origin[i], f.origin[i] + turned[i], 1e-6) << i;
    EXPECT_NEAR(kx::annotation_of(note).prefs->lettering.general_text.angle, 120, 1e-6);

    // About the frame's Y: the text would leave its plane.
    uf5945(f.origin, f.rows[1], &degrees, matrix, &status);
    ASSERT_EQ(status, 0);
    uf5947(matrix, &note, &one, &move, &layer, &trace, nullptr, &group, &status);
    EXPECT_NE(status, 0);
    ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, nullptr), 0);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(origin[i], f.origin[i] + turned[i], 1e-6) << i;
    EXPECT_NEAR(kx::annotation_of(note).prefs->lettering.general_text.angle, 120, 1e-6);
  }
}

TEST(ElecNameNote, RefusalsGiveNoNoteAndTheirMessage) {
  {
    SCOPED_TRACE("side setting 7");
    NoteConf conf(7);
    NoteElectrode el;
    tag_t note = 1;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), 0);
    EXPECT_EQ(note, NULL_TAG);
    EXPECT_NE(messages().find("text dir err!"), std::string::npos);
  }
  {
    SCOPED_TRACE("a whole solid");
    NoteConf conf;
    NoteElectrode el;
    el.rec.elec_data.whole_solid = 1;
    tag_t note = NULL_TAG;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), 0);
    EXPECT_EQ(messages(), "");
  }
  {
    SCOPED_TRACE("no name");
    NoteConf conf;
    NoteElectrode el;
    ASSERT_EQ(UF_OBJ_delete_name(el.e.body), 0);
    tag_t note = NULL_TAG;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), 0);
    EXPECT_NE(messages().find("电极没有名称"), std::string::npos) << messages();
  }
  {
    SCOPED_TRACE("a margin too narrow for the smallest size");
    NoteConf conf;
    NoteElectrode el;
    // Bottom margin 2: height 2 - 1.2 = 0.8 under the minimum 1.
    el.rec.elec_data.elec_box_min[1] = -2;
    el.rec.elec_data.elec_box_max[1] = 10;
    el.rec.elec_data.elec_box_min[0] = -1, el.rec.elec_data.elec_box_max[0] = 11;
    tag_t note = NULL_TAG;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), 0);
    EXPECT_NE(messages().find("电极名称刻字的字高小于最小字高 1.000000, 请加大"), std::string::npos) << messages();
  }
  {
    SCOPED_TRACE("the turn fails: the note stays");
    NoteConf conf(3);
    NoteElectrode el;
    kx::session().faults.push_back(kx::Fault{"uf5947", 1});
    tag_t note = NULL_TAG;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), 0);
    EXPECT_NE(messages().find("旋转电极名称刻字失败"), std::string::npos) << messages();
    ASSERT_NE(note, NULL_TAG);
    EXPECT_EQ(note_text(note), "ELEC_1-0.2");
  }
}

// Notes of the part, counted by the host's own cycle (not the routine's
// result): a note made and left behind shows here.
int notes_in_part() {
  int count = 0;
  for (tag_t object = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_drafting_entity_type, NULL_TAG);
       object != NULL_TAG; object = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_drafting_entity_type, object))
    ++count;
  return count;
}

// A name or gap the host fails to read is no missing one: the configured
// default gap (0.2 here) in place of the electrode's own 0.3 would be
// engraved, and a name read that fails is not "no name". No note is made,
// the failed call is in the listing, and the "no name" box is not shown.
TEST(ElecNameNote, AFailedReadMakesNoNoteNotOneWithTheDefaultGap) {
  struct Case {
    const char *what;
    const char *call;
  } cases[] = {
      {"the gap's value cannot be read", "UF_ATTR_read_value"},
      {"whether the gap is there cannot be asked", "UF_ATTR_find_attribute"},
      {"the name cannot be read", "UF_OBJ_ask_name"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    NoteConf conf;
    NoteElectrode el;
    set_real(el.e.body, "elec_rough_space", -0.3);
    {
      // The same electrode read cleanly engraves its own gap.
      tag_t clean = NULL_TAG;
      ASSERT_EQ(create_path_elec_name_not(&el.rec, 0.5, &clean, 0), 1) << messages();
      ASSERT_EQ(note_text(clean), "ELEC_1-0.3");
      ASSERT_EQ(UF_OBJ_delete_object(clean), 0);
    }
    const int notes_before = notes_in_part();
    ASSERT_EQ(kx_fail_call(c.call, 1, 9000), 0);
    tag_t note = NULL_TAG;
    EXPECT_EQ(create_path_elec_name_not(&el.rec, 0.5, &note, 0), -1);
    kx_clear_faults();
    EXPECT_EQ(note, NULL_TAG);
    EXPECT_EQ(notes_in_part(), notes_before);
    EXPECT_EQ(messages().find("电极没有名称"), std::string::npos) << messages();
    EXPECT_NE(kx::session().transcript.text_of("listing").find(c.call), std::string::npos);
  }
}

}  // namespace
