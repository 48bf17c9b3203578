// Helpers for the tests: a fresh session with a part, temporary folders,
// and running kxrun as a person would.
#pragma once

#include <string>
#include <vector>

#include "core/session.hpp"
#include "uf_defs.h"

namespace kxtest {

std::string source_dir();
std::string build_dir();

// A folder removed with everything in it when the test ends.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

// Resets the session (parts, marks, transcript, faults, answers), points the
// configuration folder at conf_dir (empty: the repository's conf/, read
// only by convention) and makes a new empty part that is displayed and work.
tag_t fresh_session(const std::string& part_name = "test.prt", const std::string& conf_dir = "");

// A fresh session (as above) with the part file opened and displayed, as a
// test reads back what a run saved; NULL_TAG when it cannot be opened.
tag_t open_in_fresh_session(const std::string& path);

struct RunResult {
  int exit_code = -1;
  std::string out;   // standard output (the transcript unless --transcript)
  std::string err;
};
// Runs build/bin/kxrun with the arguments; commands come from
// build/test-commands unless args name --commands.
RunResult run_kxrun(const std::vector<std::string>& args);
// The runs at once, each as run_kxrun runs it, started together; their
// results in the order given.
std::vector<RunResult> run_kxrun_together(const std::vector<std::vector<std::string>>& runs);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// UTF-8 text in code page 936, as the system holds texts.
std::string gbk(const std::string& utf8);

// A workbook's first sheet as openpyxl reads it (tests/sheetlists/
// read_workbook.py: "A1=value" lines, "|weight" for a bordered cell), and
// the cells its pictures are anchored at ("col,row" from 0, one line).
std::string read_workbook(const std::string& path);
// The kind of each filled cell of a workbook's first sheet as openpyxl reads
// it: "A1 n" for a number cell, "A1 s" for a text, a line each.
std::string workbook_cell_types(const std::string& path);
std::string workbook_picture_anchors(const std::string& path);

}  // namespace kxtest
