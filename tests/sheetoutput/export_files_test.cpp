// The files page_raster_export writes, read back: a part with the three
// sheets the composer makes of eleven electrodes (E1, E1_1, E1_2, each
// page noting "第 N 张"), exported through kxrun as a reversed single PDF
// (pages read by pdftotext), as DXF (read by ezdxf) and as CGM (read by
// the host's reader); the DXF and CGM of a sheet carry the same lines,
// polylines, circles, arcs and texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "shell_output.hpp"
#include "render/vector_files.hpp"

namespace {

std::string run(const std::string& command) { return kxtest::shell_output(command); }

class ExportFiles : public ::testing::Test {
 protected:
  // The three-sheet part, made once: the workflow's scene, then the
  // composer's run of the eleven-by-4 case.
  static void SetUpTestSuite() {
    dir_ = new kxtest::TempDir;
    run("cp -r '" + kxtest::source_dir() + "/conf' '" + dir_->file("conf") + "'");
    kxtest::RunResult scene = kxtest::run_kxrun({"--new", "fixture.prt", "--save", dir_->file("in.prt"),
                                                 "sheet_run_scene:ufusr_layer_11"});
    ASSERT_EQ(scene.exit_code, 0) << scene.err;
    std::string case_dir = kxtest::source_dir() + "/tests/scenarios/burn_sheet_composer/eleven-by-4";
    std::ifstream in(case_dir + "/command");
    std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--conf", dir_->file("conf"),
                                     "--part", dir_->file("in.prt"), "--answers", case_dir + "/answers", "--save",
                                     dir_->file("sheets.prt")};
    std::string word;
    while (in >> word) args.push_back(word);
    kxtest::RunResult made = kxtest::run_kxrun(args);
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Runs the export with these answers; the transcript.
  static std::string export_with(const std::string& answers) {
    std::string file = dir_->file("export.answers");
    kxtest::write_file(file, answers);
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf",
                                             dir_->file("conf"), "--part", dir_->file("sheets.prt"), "--answers",
                                             file, "page_raster_export"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return r.out;
  }
  static std::string temp(const std::string& name) { return dir_->file("conf/temp/" + name); }

  static kxtest::TempDir* dir_;
};
kxtest::TempDir* ExportFiles::dir_ = nullptr;

TEST_F(ExportFiles, ReversedListGivesReversedPagesInOnePdf) {
  export_with(
      "press ACTION_4\nset MULTI_LIST_0 E1_2\npress ACTION_1\nset MULTI_LIST_0 E1_1\npress ACTION_1\n"
      "set MULTI_LIST_0 E1\npress ACTION_1\nset STR_18 D:\\kx_conf\\temp\\reversed.pdf\npress ACTION_16\nmessage\nok\n");
  std::string file = temp("reversed.pdf");
  std::string info = run("pdfinfo '" + file + "' 2>&1");
  ASSERT_NE(info.find("Pages:           3"), std::string::npos) << info;
  for (int page = 1; page <= 3; ++page) {
    std::string p = std::to_string(page);
    std::string text = run("pdftotext -f " + p + " -l " + p + " '" + file + "' - 2>&1");
    EXPECT_NE(text.find("第 " + std::to_string(4 - page) + " 张"), std::string::npos) << "page " << page << ": " << text;
  }
}

// What ezdxf reads of a DXF: its release and encoding, the number of
// lines, polylines, circles and arcs, and every text (UTF-8), a line each.
std::string ezdxf_read(const std::string& file) {
  std::string py = file + ".py";
  std::ofstream(py) << "import sys, ezdxf\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "msp = doc.modelspace()\n"
                       "print('version', doc.dxfversion, doc.encoding)\n"
                       "print('lines', len(msp.query('LINE')))\n"
                       "print('polylines', len(msp.query('LWPOLYLINE')))\n"
                       "print('circles', len(msp.query('CIRCLE')))\n"
                       "print('arcs', len(msp.query('ARC')))\n"
                       "for t in msp.query('TEXT'): print('text', t.dxf.text)\n";
  return run("/usr/bin/python3 '" + py + "' '" + file + "' 2>&1");
}

TEST_F(ExportFiles, DxfAndCgmOfEachSheetReadBackWithTheSameLinesAndTexts) {
  export_with("set OPTION_24 DXF\nset STR_18 D:\\kx_conf\\temp\\x.dxf\nset OPTION_25 4\npress ACTION_16\nmessage\nok\n");
  export_with("set OPTION_24 CGM\nset STR_18 D:\\kx_conf\\temp\\x.cgm\npress ACTION_16\nmessage\nok\n");
  const char* sheets[] = {"E1", "E1_1", "E1_2"};
  for (int i = 0; i < 3; ++i) {
    std::string name = sheets[i];
    kx::render::VectorSheet cgm = kx::render::read_cgm(kxtest::read_file(temp(name + ".cgm")));
    EXPECT_EQ(cgm.name, name);
    EXPECT_GT(cgm.width, 100) << name;
    // A line of two points is a LINE, a longer one a polyline.
    size_t lines = 0, circles = 0;
    for (const auto& l : cgm.lines) lines += l.points.size() == 2;
    for (const auto& a : cgm.arcs) circles += a.whole();
    std::string want = "version AC1015 gbk\nlines " + std::to_string(lines) + "\npolylines " +
                       std::to_string(cgm.lines.size() - lines) + "\ncircles " + std::to_string(circles) + "\narcs " +
                       std::to_string(cgm.arcs.size() - circles) + "\n";
    for (const auto& t : cgm.texts) want += "text " + kx::cp936_to_utf8(t.cp936) + "\n";
    EXPECT_EQ(ezdxf_read(temp(name + ".dxf")), want) << name;
    EXPECT_NE(want.find("text 共用 3 个, 第 " + std::to_string(i + 1) + " 张"), std::string::npos) << want;
  }
}

}  // namespace
