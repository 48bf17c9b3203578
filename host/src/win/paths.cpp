#include "paths.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace kx {

namespace {

std::string slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Does `path` start with the Windows prefix (compared without regard to case,
// either slash), ending at a separator or the end?
bool strip_prefix(const std::string& path, const std::string& prefix, std::string& rest) {
  std::string p = slashes(path), q = slashes(prefix);
  while (!q.empty() && q.back() == '/') q.pop_back();
  if (q.empty() || p.size() < q.size()) return false;
  if (!iequals(p.substr(0, q.size()), q)) return false;
  if (p.size() > q.size() && p[q.size()] != '/') return false;
  rest = p.substr(q.size());
  return true;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Resolves each component after `base` that does not exist as spelled by a
// case-insensitive match in its folder.
std::string fix_case(const std::string& base, const std::string& rest) {
  std::string out = base;
  std::stringstream ss(rest);
  std::string comp;
  while (std::getline(ss, comp, '/')) {
    if (comp.empty() || comp == ".") continue;
    std::string candidate = (out.empty() || out.back() == '/') ? out + comp : out + "/" + comp;
    if (comp != ".." && !exists(candidate)) {
      if (DIR* d = ::opendir(out.empty() ? "/" : out.c_str())) {
        while (dirent* e = ::readdir(d)) {
          if (iequals(e->d_name, comp)) {
            candidate = (out.empty() || out.back() == '/') ? out + e->d_name : out + "/" + e->d_name;
            break;
          }
        }
        ::closedir(d);
      }
    }
    out = candidate;
  }
  return out;
}

}  // namespace

std::string map_path(const std::string& windows_path) {
  const SessionConfig& c = session().config;
  std::string rest;
  if (!c.conf_dir.empty() && strip_prefix(windows_path, "D:\\kx_conf", rest)) return fix_case(c.conf_dir, rest);
  if (!c.install_dir.empty() && strip_prefix(windows_path, c.install_win, rest)) return fix_case(c.install_dir, rest);
  if (windows_path.size() >= 2 && std::isalpha(static_cast<unsigned char>(windows_path[0])) && windows_path[1] == ':') {
    std::string root = c.drive_root.empty() ? std::string("/tmp/kx_drives") : c.drive_root;
    std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(windows_path[0]))));
    return fix_case(root + "/" + letter, slashes(windows_path.substr(2)));
  }
  std::string p = slashes(windows_path);
  if (!p.empty() && p[0] == '/') return fix_case("/", p.substr(1));
  return fix_case("", p);
}

std::string read_file(const std::string& machine_path, bool text_mode) {
  std::ifstream in(machine_path, std::ios::binary);
  if (!in) fail(UF_err_file_not_found, machine_path);
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  if (!text_mode) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i]);
  }
  return out;
}

void write_file_atomic(const std::string& machine_path, const std::string& bytes,
                       const std::function<void(const std::string&)>& check_written) {
  std::string tmp = machine_path + ".kxtmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail(UF_err_part_write, machine_path);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      fail(UF_err_part_write, machine_path);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    fail(UF_err_part_write, machine_path);
  }
  try {
    session().check_fault("kx_write_file");   // tests: fail after the data is written
    if (check_written) check_written(tmp);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  if (::rename(tmp.c_str(), machine_path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    fail(UF_err_part_write, machine_path);
  }
}

}  // namespace kx
