// The sheet run's rules that need no sheet: batching, page numbers, sheet
// names and sequence numbers, the mirror-copy margins, and the shop-system
// bridge against its stand-in program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kx_win.h"
#include "kxtest.hpp"
#include "win/process.hpp"
#include "my_func.h"
#include "sheet_context.h"
#include "sheet_run_steps.h"

namespace {

/* A list of electrodes: counts per layer, in list order. */
std::vector<elec_edm_record> layer_list(const std::vector<int> &per_layer) {
  std::vector<elec_edm_record> recs;
  for (size_t l = 0; l < per_layer.size(); ++l)
    for (int k = 1; k <= per_layer[l]; ++k) {
      elec_edm_record r;
      std::memset(&r, 0, sizeof r);
      r.layer_info[0] = static_cast<int>(l) + 10;
      r.layer_info[1] = per_layer[l];
      r.layer_info[2] = k;
      recs.push_back(r);
    }
  for (size_t i = 0; i + 1 < recs.size(); ++i) recs[i].next = &recs[i + 1];
  return recs;
}

TEST(SheetNumbering, NumbersSheetsByTheBatchSizeUsed) {
  struct Row {
    const char *name;
    std::vector<int> layers;
    int per_sheet;
    std::vector<int> sheet_no;
  };
  const Row rows[] = {
      {"seven by four", {7}, 4, {1, 1, 1, 1, 2, 2, 2}},
      {"seven by ten", {7}, 10, {1, 1, 1, 1, 1, 1, 1}},
      {"eleven by ten", {11}, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
      {"two layers", {2, 3}, 2, {1, 1, 2, 2, 3}},
      {"one each", {1, 1, 1}, 4, {1, 2, 3}},
  };
  for (const Row &row : rows) {
    std::vector<elec_edm_record> list = layer_list(row.layers);
    ASSERT_EQ(number_sheet_pages(&list[0], row.per_sheet), 1);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].sheet_no, row.sheet_no[i]) << row.name << " electrode " << i;
      EXPECT_EQ(list[i].sheet_count, row.sheet_no.back()) << row.name;
    }
  }
  EXPECT_EQ(number_sheet_pages(nullptr, 4), 1);
}

TEST(SheetBatching, LimitClosingAndPages) {
  EXPECT_EQ(sheet_batch_limit(30, 1), 4);
  EXPECT_EQ(sheet_batch_limit(30, 0), 30);
  EXPECT_EQ(sheet_batch_limit(3, 1), 3);
  EXPECT_EQ(sheet_batch_limit(0, 0), 1);
  struct Row {
    int size, layer_count, last, limit, closes;
  };
  const Row rows[] = {
      {0, 5, 1, 4, 0},   // an empty batch never closes
      {1, 1, 1, 10, 1},  // the layer's only electrode
      {3, 7, 0, 4, 0},   // open below the limit
      {4, 7, 0, 4, 1},   // the limit
      {3, 7, 1, 4, 1},   // the layer's last electrode
      {7, 7, 0, 10, 1},  // all of the layer
  };
  for (const Row &r : rows)
    EXPECT_EQ(sheet_batch_closes(r.size, r.layer_count, r.last, r.limit), r.closes)
        << r.size << "/" << r.layer_count << " limit " << r.limit;
  EXPECT_EQ(sheet_pages_for(7, 4), 2);
  EXPECT_EQ(sheet_pages_for(8, 4), 2);
  EXPECT_EQ(sheet_pages_for(11, 10), 2);
  EXPECT_EQ(sheet_pages_for(0, 4), 0);
}

TEST(SheetNames, PrefixCounterAndSequenceNumbers) {
  struct Row {
    int prefix, seq, k;
    const char *name;
    const char *expected;
  };
  const Row rows[] = {
      {0, 1, 0, "E1", "E1"},           {0, 1, 1, "E1", "E1_1"},
      {1, 7, 0, "A", "E007_A"},        {1, 13, 2, "B", "E013_B_2"},
      {1, 999, 0, "C", "E999_C"},      {1, 1000, 0, "C", "E1000_C"},
  };
  for (const Row &r : rows) {
    char out[64];
    ASSERT_EQ(format_sheet_name(out, sizeof out, r.prefix, r.seq, r.name, r.k), 1);
    EXPECT_STREQ(out, r.expected);
  }
  char tiny[4];
  EXPECT_EQ(format_sheet_name(tiny, sizeof tiny, 1, 1, "LONG", 0), 0);

  struct Seq {
    const char *name;
    int seq;
  };
  const Seq seqs[] = {{"E007_A", 7},  {"E012_B", 12},  {"E000_X", 0},   {"E1000_C", 1000},
                      {"E12_B", 0},   {"F007_A", 0},   {"E007A", 0},    {"E007_", 0},
                      {"E0a7_A", 0},  {"", 0}};
  for (const Seq &s : seqs) EXPECT_EQ(sheet_seq_of_name(s.name, 'E'), s.seq) << s.name;
  // The sheet after E999 is E1000, and E1000 is found again as the last.
  char next[64];
  format_sheet_name(next, sizeof next, 1, sheet_seq_of_name("E999_A", 'E') + 1, "A", 0);
  EXPECT_EQ(sheet_seq_of_name(next, 'E'), 1000);
}

/* An electrode of direction 1 in a 40 x 40 box whose body leaves the given
   margins +X, +Y, -X, -Y. */
elec_edm_record margin_elec(int quadrant, double px, double py, double mx, double my) {
  elec_edm_record r;
  std::memset(&r, 0, sizeof r);
  r.elec_dir = 1;
  r.chamfer_quadrant = quadrant;
  double box_min[3] = {0, 0, 0}, box_max[3] = {40, 40, 20};
  std::memcpy(r.elec_box_min, box_min, sizeof box_min);
  std::memcpy(r.elec_box_max, box_max, sizeof box_max);
  r.elec_body_min[0] = mx, r.elec_body_min[1] = my, r.elec_body_min[2] = 0;
  r.elec_body_max[0] = 40 - px, r.elec_body_max[1] = 40 - py, r.elec_body_max[2] = 10;
  return r;
}

TEST(MirrorCheck, QuadrantTurnsAndMargins) {
  struct Turn {
    int a, b, angle;
  };
  const Turn turns[] = {{1, 1, 0}, {1, 3, 180}, {2, 4, 180}, {1, 2, 90}, {4, 1, 90}, {2, 1, 270}, {1, 4, 270}};
  for (const Turn &t : turns) EXPECT_EQ(quadrant_turn_angle(t.a, t.b), t.angle) << t.a << "->" << t.b;

  kxtest::fresh_session();
  struct Row {
    const char *name;
    elec_edm_record copy;
    int fits;
  };
  elec_edm_record ref = margin_elec(1, 3, 5, 7, 9);
  const Row rows[] = {
      {"same corner, same margins", margin_elec(1, 3, 5, 7, 9), 1},
      {"turned a quarter", margin_elec(2, 9, 3, 5, 7), 1},
      {"mirror image", margin_elec(2, 9, 7, 5, 3), 0},
      {"within 0.02", margin_elec(1, 3.015, 5, 6.99, 9), 1},
      {"beyond 0.02", margin_elec(1, 3.03, 5, 7, 9), 0},
      {"copy without corner", margin_elec(0, 9, 7, 5, 3), 1},
  };
  for (const Row &row : rows) {
    elec_edm_record r = ref, c = row.copy;
    elec_edm_record *layer[2] = {&r, &c};
    EXPECT_EQ(compare_layer_elec_margins(layer, 2), row.fits) << row.name;
  }
  elec_edm_record no_corner = margin_elec(0, 3, 5, 7, 9), mirror = margin_elec(2, 9, 7, 5, 3);
  elec_edm_record *layer[2] = {&no_corner, &mirror};
  EXPECT_EQ(compare_layer_elec_margins(layer, 2), 1) << "a reference without chamfer corner passes";
  EXPECT_EQ(compare_layer_elec_margins(layer, 1), 1);
}

TEST(MirrorCheck, BoxesTurnAboutTheOrigin) {
  elec_edm_record r = margin_elec(1, 3, 5, 7, 9);
  double axis[3] = {0, 0, 1}, lo[3], hi[3], blo[3], bhi[3];
  rotate_elec_boxes(&r, axis, 90, lo, hi, blo, bhi);
  EXPECT_NEAR(lo[0], -40, 1e-9);
  EXPECT_NEAR(hi[0], 0, 1e-9);
  EXPECT_NEAR(lo[1], 0, 1e-9);
  EXPECT_NEAR(hi[1], 40, 1e-9);
  EXPECT_NEAR(bhi[1], 37, 1e-9);   // the body (x 7..37) turned onto Y
  rotate_elec_boxes(&r, axis, 360, lo, hi, blo, bhi);
  EXPECT_EQ(hi[0], 40);
}

/* The frame boxes of the electrodes of TheMarginsOfCopiesInATurnedFrame,
   by tag (their boxes in the frame: box and body of margin_elec). */
std::vector<elec_edm_record> s_frame_recs;

int frame_box_of(const elec_edm_record *rec, bool body, double lo[3], double hi[3]) {
  for (const elec_edm_record &f : s_frame_recs)
    if (f.elec_tag == rec->elec_tag) {
      std::memcpy(lo, body ? f.elec_body_min : f.elec_box_min, sizeof(double) * 3);
      std::memcpy(hi, body ? f.elec_body_max : f.elec_box_max, sizeof(double) * 3);
      return 1;
    }
  return 0;
}
int test_elec_frame_box(const elec_edm_record *rec, double lo[3], double hi[3]) {
  return frame_box_of(rec, false, lo, hi);
}
int test_elec_frame_body_box(const elec_edm_record *rec, double lo[3], double hi[3]) {
  return frame_box_of(rec, true, lo, hi);
}
int unused_frame_box(const tag_t *, int, const double *, const double *, double *, double *) { return 0; }

/* The record of an electrode standing in the frame as rec's boxes give it
   in frame coordinates: its boxes along the absolute axes are the boxes
   round its boxes turned into the model. */
elec_edm_record in_model(const elec_edm_record &rec, const double origin[3], const double matrix[9]) {
  elec_edm_record r = rec;
  const double *los[2] = {rec.elec_box_min, rec.elec_body_min}, *his[2] = {rec.elec_box_max, rec.elec_body_max};
  double *out_lo[2] = {r.elec_box_min, r.elec_body_min}, *out_hi[2] = {r.elec_box_max, r.elec_body_max};
  for (int b = 0; b < 2; ++b) {
    for (int k = 0; k < 3; ++k) out_lo[b][k] = 1e300, out_hi[b][k] = -1e300;
    for (int i = 0; i < 8; ++i) {
      const double corner[3] = {(i & 1) ? his[b][0] : los[b][0], (i & 2) ? his[b][1] : los[b][1],
                                (i & 4) ? his[b][2] : los[b][2]};
      double p[3];
      MY_map_point_csys_to_abs(origin, matrix, corner, p);
      for (int k = 0; k < 3; ++k) out_lo[b][k] = std::fmin(out_lo[b][k], p[k]), out_hi[b][k] = std::fmax(out_hi[b][k], p[k]);
    }
  }
  return r;
}

// A work frame tipped 30 degrees about (1, 1, 0) (rows of its X, Y, Z),
// and copies of an electrode in it against the one at margins 3, 5, 7, 9:
// the same, a quarter turned (fits) and a mirror image (does not).
struct TippedFrame {
  double matrix[9];
  double origin[3];
};

TippedFrame tipped_frame() {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), h = 1 / std::sqrt(2.0);
  return TippedFrame{{(1 + c) / 2, (1 - c) / 2, -s * h, (1 - c) / 2, (1 + c) / 2, s * h, s * h, -s * h, c}, {5, 5, 0}};
}

struct CopyRow {
  const char *name;
  elec_edm_record copy;
  int fits;
};

std::vector<CopyRow> tipped_copies() {
  return {{"same corner, same margins", margin_elec(1, 3, 5, 7, 9), 1},
          {"turned a quarter", margin_elec(2, 9, 3, 5, 7), 1},
          {"mirror image", margin_elec(2, 9, 7, 5, 3), 0}};
}

// In a work frame tipped against the absolute axes the copies' margins are
// compared along the frame: a copy turned a quarter on its base fits and a
// mirror image does not, as in an unturned frame. Their boxes along the
// absolute axes (taken round the tipped electrodes) do not turn with the
// copies: the quarter-turned copy was taken for a mirror image.
TEST(MirrorCheck, TheMarginsOfCopiesInATurnedFrame) {
  kxtest::fresh_session();
  const TippedFrame f = tipped_frame();
  const double *matrix = f.matrix, *origin = f.origin;
  sheet_edition edition{};
  edition.frame_box = unused_frame_box;
  edition.elec_frame_box = test_elec_frame_box;
  edition.elec_frame_body_box = test_elec_frame_body_box;
  sheet_context_scope scope;
  scope.ctx.edition = &edition;
  scope.ctx.use_wcs = 1;
  std::memcpy(scope.ctx.math.origin, origin, sizeof scope.ctx.math.origin);
  std::memcpy(scope.ctx.math.matrix, matrix, sizeof scope.ctx.math.matrix);
  for (const CopyRow &row : tipped_copies()) {
    elec_edm_record ref = margin_elec(1, 3, 5, 7, 9), copy = row.copy;
    ref.elec_tag = 1, copy.elec_tag = 2;
    s_frame_recs = {ref, copy};
    elec_edm_record r = in_model(ref, origin, matrix), e = in_model(copy, origin, matrix);
    elec_edm_record *layer[2] = {&r, &e};
    EXPECT_EQ(compare_layer_elec_margins(layer, 2), row.fits) << row.name;
  }
  s_frame_recs.clear();
}

// On a sheet along the absolute axes, copies whose bases stand along a
// tipped frame are compared along their own axes, which their records
// carry: a quarter-turned copy fits and a mirror image does not. Their
// boxes along the absolute axes, taken round the tipped electrodes, would
// take the quarter-turned copy for a mirror image.
TEST(MirrorCheck, CopiesAlongTheirOwnTurnedFrameAreComparedAlongIt) {
  kxtest::fresh_session();
  const TippedFrame f = tipped_frame();
  const double *matrix = f.matrix, *origin = f.origin;
  // Each record as the analysis gives it: its own boxes, and the boxes
  // round it along the absolute axes in the record's boxes.
  auto along_own_frame = [&](const elec_edm_record &own) {
    elec_edm_record r = in_model(own, origin, matrix);
    r.along_own_frame = 1;
    std::memcpy(r.own_axes, matrix, sizeof r.own_axes);
    std::memcpy(r.own_box_min, own.elec_box_min, sizeof r.own_box_min);
    std::memcpy(r.own_box_max, own.elec_box_max, sizeof r.own_box_max);
    std::memcpy(r.own_body_min, own.elec_body_min, sizeof r.own_body_min);
    std::memcpy(r.own_body_max, own.elec_body_max, sizeof r.own_body_max);
    return r;
  };
  for (const CopyRow &row : tipped_copies()) {
    elec_edm_record r = along_own_frame(margin_elec(1, 3, 5, 7, 9)), e = along_own_frame(row.copy);
    elec_edm_record *layer[2] = {&r, &e};
    EXPECT_EQ(compare_layer_elec_margins(layer, 2), row.fits) << row.name;
  }
}

/* The burn vectors (along the absolute axes) the edition of
   BurnDirectionsInAFrameTurnedAboutZ kept, by tag. */
std::vector<std::pair<tag_t, std::array<double, 3>>> s_burn_vectors;

int test_elec_burn_vector(const elec_edm_record *rec, double v[3]) {
  for (const auto &kept : s_burn_vectors)
    if (kept.first == rec->elec_tag) {
      std::memcpy(v, kept.second.data(), sizeof(double) * 3);
      return 1;
    }
  return 0;
}

// In a work frame turned 45 degrees or more about its Z the burn direction
// is the frame axis it lies closest to. An electrode analysed along its own
// axes is matched from its burn vector: its record's code, rounded to an
// absolute axis, points between frame axes at 45 degrees and, by the faces'
// reading order (Z, Y, X at 0.5), to the wrong one at 60. An electrode along
// the absolute axes is matched from its code; at 45 degrees it lies midway,
// and Y goes before X.
TEST(BoxDirection, BurnDirectionsInAFrameTurnedAboutZ) {
  kxtest::fresh_session();
  struct Row {
    double degrees;
    double burn[3];   // along the absolute axes; all zero: none kept
    int record_code;
    int frame_code;
  };
  const double h = std::sqrt(0.5), c60 = 0.5, s60 = std::sqrt(0.75);
  const Row rows[] = {
      // Analysed in the frame: along the frame's +X, +Y, -X, -Y and -Z.
      {45, {h, h, 0}, -2, 3},
      {45, {-h, h, 0}, -2, -2},
      {45, {-h, -h, 0}, 2, -3},
      {45, {h, -h, 0}, 2, 2},
      {60, {c60, s60, 0}, -2, 3},
      {60, {-s60, c60, 0}, -2, -2},
      {60, {-c60, -s60, 0}, 2, -3},
      {60, {s60, -c60, 0}, 2, 2},
      {60, {0, 0, -1}, -1, -1},
      // Along the absolute axes: +X, +Y, -X and +Z.
      {45, {0, 0, 0}, 3, 2},
      {45, {0, 0, 0}, -2, -2},
      {45, {0, 0, 0}, -3, -2},
      {60, {0, 0, 0}, 3, 2},
      {60, {0, 0, 0}, -2, 3},
      {60, {0, 0, 0}, -3, -2},
      {60, {0, 0, 0}, 1, 1},
  };
  sheet_edition edition{};
  edition.frame_box = unused_frame_box;
  edition.elec_burn_vector = test_elec_burn_vector;
  sheet_context_scope scope;
  scope.ctx.edition = &edition;
  scope.ctx.use_wcs = 1;
  for (const Row &row : rows) {
    const double a = row.degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double matrix[9] = {c, s, 0, -s, c, 0, 0, 0, 1}, origin[3] = {5, 5, 0};
    std::memcpy(scope.ctx.math.origin, origin, sizeof origin);
    std::memcpy(scope.ctx.math.matrix, matrix, sizeof matrix);
    elec_edm_record rec{};
    rec.elec_tag = 7, rec.elec_dir = row.record_code;
    s_burn_vectors.clear();
    if (row.burn[0] != 0 || row.burn[1] != 0 || row.burn[2] != 0)
      s_burn_vectors.push_back({rec.elec_tag, {row.burn[0], row.burn[1], row.burn[2]}});
    EXPECT_EQ(sheet_box_direction_of_elec(&rec), row.frame_code)
        << row.degrees << " degrees, record code " << row.record_code << ", burn " << row.burn[0] << " "
        << row.burn[1] << " " << row.burn[2];
  }
  s_burn_vectors.clear();
}

/* A configuration folder whose Common.exe is the stand-in answering from
   the fixture folder. */
struct ShopSystem {
  kxtest::TempDir dir;
  std::string fixtures;
  ShopSystem() {
    std::string conf = dir.file("conf");
    std::string common = conf + "/exe/Common";
    fixtures = dir.file("fixtures");
    for (const std::string &d : {conf, conf + "/temp", conf + "/exe", common, fixtures}) mkdir(d.c_str(), 0755);
    std::string script = "#!/bin/sh\nexec '" + kxtest::build_dir() + "/bin/erp_common_standin' '" + fixtures +
                         "' '" + conf + "/temp/KxSysCommon.txt' \"$@\"\n";
    kxtest::write_file(common + "/Common", script);
    chmod((common + "/Common").c_str(), 0755);
    kxtest::fresh_session("test.prt", conf);
    kx::session().config.record_programs = false;   // the stand-in really runs
    // On a fixed clock the started stand-in is given its time before the
    // bridge polls, so each reply is there at the first look.
    kx::session().config.fixed_time = 1700000000;
  }
  void reply(const std::string &verb, const std::string &text) {
    kxtest::write_file(fixtures + "/" + verb + ".reply", text);
  }
  /* A reply an earlier request left behind. */
  void leftover(const std::string &text) { kxtest::write_file(dir.file("conf") + "/temp/KxSysCommon.txt", text); }
};

TEST(ShopSystemBridge, BarcodeReplies) {
  struct Row {
    const char *name;
    const char *reply;   // null: the program writes no reply
    int result;
    std::vector<std::string> codes;
    const char *error;   // UTF-8
  };
  const std::string long_code(30, 'X');
  const std::string line2 = "GetPartBarcodeByMouldPartCode\n";
  const std::string two = "x\n" + line2 + "Success\nfine\nA1\nB2\n";
  const std::string crlf = "x\r\n" + std::string("GetPartBarcodeByMouldPartCode\r\n") + "Success\r\nok\r\nC3\r\n";
  const std::string skipped = "x\n" + line2 + "Success\nok\n" + long_code + "\nD4\n";
  const std::string failed = "x\n" + line2 + "Success \nno such part\n";
  const std::string silent = "x\n" + line2 + "Failure\n";
  const std::string wrong = "x\nGetSomethingElse\nSuccess\nok\nA1\n";
  const std::string leftover = "x\n" + line2 + "Success\nold\nOLD1\n";
  // A line longer than the reader's piece (1999 characters) reads as two.
  const std::string long_line = "x\n" + line2 + "Success\nok\n" + std::string(1999, 'L') + "E5\n";
  const Row rows[] = {
      {"two codes", two.c_str(), 1, {"A1", "B2"}, ""},
      {"windows line ends", crlf.c_str(), 1, {"C3"}, ""},
      {"a code of 30 characters is skipped", skipped.c_str(), 1, {"D4"}, ""},
      {"a line longer than a piece", long_line.c_str(), 1, {"E5"}, ""},
      {"not quite Success", failed.c_str(), 0, {}, "no such part"},
      {"failure without text", silent.c_str(), 1, {}, ""},
      {"other verb", wrong.c_str(), 0, {}, "返回的函数标题与申请的不一致(GetSomethingElse)"},
      {"empty reply", "", 0, {}, "没有读到零件的条码!"},
      {"no reply", nullptr, 0, {}, "无法访问系统，请查看网络是否正常或IP是否配置正确!"},
  };
  for (const Row &row : rows) {
    for (bool stale : {false, true}) {
      ShopSystem shop;
      // A reply left by an earlier request is never read as this one's.
      if (stale) shop.leftover(leftover);
      if (row.reply) shop.reply("GetPartBarcodeByMouldPartCode", row.reply);
      char codes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE];
      int count = -1;
      char error[ERP_ERROR_BUFSIZE];
      EXPECT_EQ(query_erp_part_barcode("M 1", "P\"2", 1, "", codes, &count, error), row.result) << row.name;
      EXPECT_EQ(std::string(error), kxtest::gbk(row.error)) << row.name;
      ASSERT_EQ(count, static_cast<int>(row.codes.size())) << row.name;
      for (int i = 0; i < count; ++i) EXPECT_EQ(codes[i], row.codes[i]) << row.name;
      // The program got the request alone, every value as one argument of
      // its own; its reply stays in the fixed reply file.
      EXPECT_EQ(kxtest::read_file(shop.fixtures + "/requests.log"), "GetPartBarcodeByMouldPartCode\nM 1\nP\"2\n1\n-\n\n")
          << row.name;
      EXPECT_EQ(kx_access(FRAME_TEMP_DIR "\\KxSysCommon.txt", 0) == 0, row.reply != nullptr) << row.name;
    }
  }
}

/* The shop program is not waited for: the reply is polled for, so a
   launcher that returns at once and answers two seconds later is read, and
   a program that answers and stays running costs no more than its answer. */
TEST(ShopSystemBridge, TheReplyIsPolledForWhetherTheProgramHasEndedOrNot) {
  struct Row {
    const char *name;
    const char *script;   // the Common program; REPLY stands for the reply file
    double min_s, max_s;
  } rows[] = {
      {"launcher that answers later", "(sleep 2; printf '%s' \"$ANSWER\" > REPLY.part; mv REPLY.part REPLY) &\n", 1.5, 6},
      {"program that stays running", "printf '%s' \"$ANSWER\" > REPLY.part; mv REPLY.part REPLY\nsleep 30\n", 0, 3},
  };
  for (const Row &row : rows) {
    ShopSystem shop;
    kx::session().config.fixed_time = 0;   // the real clock: the bridge really polls
    kx::set_fake_clock(-1);
    std::string reply = shop.dir.file("conf") + "/temp/KxSysCommon.txt";
    std::string script = row.script;
    for (size_t at; (at = script.find("REPLY")) != std::string::npos;) script.replace(at, 5, "'" + reply + "'");
    kxtest::write_file(shop.dir.file("conf") + "/exe/Common/Common",
                       "#!/bin/sh\nexec >/dev/null 2>&1 </dev/null\n"
                       "ANSWER='x\nGetPartBarcodeByMouldPartCode\nSuccess\nok\nA1\n'\n" + script);
    char codes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE];
    int count = 0;
    char error[ERP_ERROR_BUFSIZE] = "";
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    EXPECT_EQ(query_erp_part_barcode("M", "P", 0, "U", codes, &count, error), 1) << row.name << ": " << error;
    clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds = (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    ASSERT_EQ(count, 1) << row.name;
    EXPECT_STREQ(codes[0], "A1") << row.name;
    EXPECT_GE(seconds, row.min_s) << row.name;
    EXPECT_LE(seconds, row.max_s) << row.name;
  }
}

TEST(ShopSystemBridge, HundredCodesAtMost) {
  ShopSystem shop;
  std::string text = "x\nGetPartBarcodeByMouldPartCode\nSuccess\nok\n";
  for (int i = 0; i < 101; ++i) text += "C" + std::to_string(i) + "\n";
  shop.reply("GetPartBarcodeByMouldPartCode", text);
  char codes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE];
  int count = 0;
  char error[ERP_ERROR_BUFSIZE];
  ASSERT_EQ(query_erp_part_barcode("M", "P", 0, "U", codes, &count, error), 1) << error;
  EXPECT_EQ(count, 100);
  EXPECT_STREQ(codes[99], "C99");
}

TEST(ShopSystemBridge, OrderAndDrawingNumbers) {
  const std::string verb = "GetOrderNumberAndDrawNoByMouldPartCode";
  // A number longer than its buffer is cut whole characters: 200 double-byte
  // characters (400 bytes) keep 127 of them.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += kxtest::gbk("号");
  struct Row {
    const char *name;
    std::string reply;
    int result;
    std::string order, draw;
  };
  const Row rows[] = {
      {"six lines", "x\n" + verb + "\nSuccess\n-\nORD-1\nDRW-2\n", 1, "ORD-1", "DRW-2"},
      {"five lines", "x\n" + verb + "\nSuccess\n-\nORD-1\n", 0, "", ""},
      {"long number", "x\n" + verb + "\nSuccess\n-\n" + wide + "\nD\n", 1, wide.substr(0, 254), "D"},
  };
  for (const Row &row : rows) {
    ShopSystem shop;
    shop.reply(verb, row.reply);
    char order[ERP_NUMBER_BUFSIZE], draw[ERP_NUMBER_BUFSIZE], error[ERP_ERROR_BUFSIZE];
    EXPECT_EQ(query_erp_order_and_draw_no("M", "P", order, draw, error), row.result) << row.name;
    EXPECT_EQ(std::string(order), row.order) << row.name;
    EXPECT_EQ(std::string(draw), row.draw) << row.name;
  }
}

}  // namespace
