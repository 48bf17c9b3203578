#include "kxtest.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <stdexcept>

#include "ui/driver.hpp"
#include "uf.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace kxtest {

std::string source_dir() {
  const char* e = std::getenv("KX_SOURCE_DIR");
  return e ? e : KX_TEST_SOURCE_DIR;
}

std::string build_dir() {
  const char* e = std::getenv("KX_BUILD_DIR");
  return e ? e : KX_TEST_BUILD_DIR;
}

TempDir::TempDir() {
  char tmpl[] = "/tmp/kxtest-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  path = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

tag_t fresh_session(const std::string& part_name, const std::string& conf_dir) {
  kx::Session& s = kx::session();
  s.reset();
  kx::clear_answers();
  s.config = kx::SessionConfig();
  s.config.conf_dir = conf_dir.empty() ? source_dir() + "/conf" : conf_dir;
  s.config.install_dir = build_dir() + "/install";
  s.config.drive_root = "/tmp/kxtest-drives";
  s.config.record_programs = true;
  UF_initialize();
  tag_t part = NULL_TAG;
  if (UF_PART_new(part_name.c_str(), UF_PART_METRIC, &part) != 0) throw std::runtime_error("UF_PART_new failed");
  return part;
}

tag_t open_in_fresh_session(const std::string& path) {
  fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  int code = UF_PART_open(path.c_str(), &part, &status);
  UF_PART_free_load_status(&status);
  if (code != 0) return NULL_TAG;
  UF_PART_set_display_part(part);
  return part;
}

static std::string slurp_fd(FILE* f) {
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  return out;
}

RunResult run_kxrun(const std::vector<std::string>& args) {
  TempDir tmp;
  std::string cmd = "'" + build_dir() + "/bin/kxrun'";
  bool has_commands = false;
  for (const auto& a : args) has_commands = has_commands || a == "--commands";
  if (!has_commands) cmd += " --commands '" + build_dir() + "/test-commands'";
  for (const auto& a : args) {
    std::string q;
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += " '" + q + "'";
  }
  cmd += " 2>'" + tmp.file("err") + "' </dev/null";
  RunResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  r.out = slurp_fd(p);
  int status = ::pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = read_file(tmp.file("err"));
  return r;
}

std::vector<RunResult> run_kxrun_together(const std::vector<std::vector<std::string>>& runs) {
  // Each run on a thread of its own, so that the processes start together
  // and meet on whatever files they share.
  std::vector<RunResult> results(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i)
    threads.emplace_back([&results, &runs, i] { results[i] = run_kxrun(runs[i]); });
  for (std::thread& t : threads) t.join();
  return results;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string gbk(const std::string& utf8) { return kx::utf8_to_cp936(utf8); }

namespace {

std::string python_output(const std::string& code_or_script, const std::string& argument) {
  const std::string command = "/usr/bin/python3 " + code_or_script + " '" + argument + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python3";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace

std::string read_workbook(const std::string& path) {
  return python_output("'" + source_dir() + "/tests/sheetlists/read_workbook.py'", path);
}

std::string workbook_cell_types(const std::string& path) {
  return python_output("'" + source_dir() + "/tests/sheetlists/read_workbook.py'", path + "' '--types");
}

std::string workbook_picture_anchors(const std::string& path) {
  const char* code =
      "-c 'import sys,zipfile,re\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "d=[n for n in z.namelist() if n.startswith(\"xl/drawings/drawing\")]\n"
      "t=z.read(d[0]).decode() if d else \"\"\n"
      "print(\" \".join(\"%s,%s\" % m for m in re.findall(r\"<xdr:from><xdr:col>(\\d+)</xdr:col>.*?<xdr:row>(\\d+)</xdr:row>\", t)))'";
  return python_output(code, path);
}

}  // namespace kxtest

