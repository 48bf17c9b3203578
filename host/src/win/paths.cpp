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

// Code page 936 texts: a lead byte 0x81-0xFE takes the next byte with it, and
// that trail byte (which may be 0x5C, the backslash) is never a separator.
bool is_lead_byte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Splits a path at either slash, walking it by characters. A slash is a
// separator wherever it stands (no trail byte is 0x2F), so that a machine
// path in UTF-8 splits as it should too.
std::vector<std::string> split_components(const std::string& s) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (is_lead_byte(c) && i + 1 < s.size() && s[i + 1] != '/') {
      parts.back() += s.substr(i, 2);
      ++i;
    } else if (c == '\\' || c == '/') {
      parts.emplace_back();
    } else {
      parts.back().push_back(s[i]);
    }
  }
  return parts;
}

// Case-blind compare of two names as Windows makes it: ASCII letters fold,
// the bytes of a double-byte character do not.
bool names_equal(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (is_lead_byte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (std::tolower(x) != std::tolower(y)) {
      return false;
    }
  }
  return true;
}

// The reserved device names, which Windows takes for the device whatever the
// folder, the case or an extension ("con.txt", "Lpt1.prt").
bool is_device_name(const std::string& comp) {
  std::string base = comp.substr(0, comp.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base.size() != 3 && base.size() != 4) return false;
  std::string up;
  for (char ch : base) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  if (up == "CON" || up == "PRN" || up == "AUX" || up == "NUL") return true;
  return up.size() == 4 && (up.compare(0, 3, "COM") == 0 || up.compare(0, 3, "LPT") == 0) && up[3] >= '1' &&
         up[3] <= '9';
}

// A component Windows will not give to a file or folder as spelled.
bool refused_component(const std::string& comp) {
  if (comp.empty() || comp == "." || comp == "..") return false;
  if (comp.back() == '.' || comp.back() == ' ') return true;
  return is_device_name(comp);
}

// Resolves "." and ".." in the components after a root as Windows does: ".."
// at the root stays at the root. Empty components (doubled separators) go.
// False when a component is refused.
bool normalise_components(const std::vector<std::string>& parts, std::vector<std::string>& out) {
  out.clear();
  for (const std::string& comp : parts) {
    if (comp.empty() || comp == ".") continue;
    if (refused_component(comp)) return false;
    if (comp == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(comp);
  }
  return true;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += "/" + p;
  return s;
}

// Does the normalised path start with the prefix's components (without
// regard to case)? `rest` gets the components after it, joined by slashes.
bool strip_prefix(const std::vector<std::string>& path, const std::string& prefix, std::string& rest) {
  std::vector<std::string> q;
  for (const std::string& c : split_components(prefix))
    if (!c.empty()) q.push_back(c);
  if (q.empty() || path.size() < q.size()) return false;
  for (size_t i = 0; i < q.size(); ++i)
    if (!names_equal(path[i], q[i])) return false;
  rest = joined(std::vector<std::string>(path.begin() + static_cast<long>(q.size()), path.end()));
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
  for (const std::string& comp : split_components(rest)) {
    if (comp.empty() || comp == ".") continue;
    std::string candidate = (out.empty() || out.back() == '/') ? out + comp : out + "/" + comp;
    if (comp != ".." && !exists(candidate)) {
      if (DIR* d = ::opendir(out.empty() ? "/" : out.c_str())) {
        while (dirent* e = ::readdir(d)) {
          if (names_equal(e->d_name, comp)) {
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

bool has_drive_letter(const std::string& p) {
  return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

// A path on a drive: its components are resolved first, so that the folder
// it names is the one Windows would open; then the configuration and install
// folders are matched and the rest goes under the drives' folder.
std::string map_drive_path(const std::string& windows_path) {
  const SessionConfig& c = session().config;
  std::vector<std::string> parts;
  if (!normalise_components(split_components(windows_path.substr(2)), parts)) return std::string();
  std::vector<std::string> with_drive{windows_path.substr(0, 2)};
  with_drive.insert(with_drive.end(), parts.begin(), parts.end());
  std::string rest;
  if (!c.conf_dir.empty() && strip_prefix(with_drive, "D:\\kx_conf", rest)) return fix_case(c.conf_dir, rest);
  if (!c.install_dir.empty() && strip_prefix(with_drive, c.install_win, rest)) return fix_case(c.install_dir, rest);
  std::string root = c.drive_root.empty() ? std::string("/tmp/kx_drives") : c.drive_root;
  std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(windows_path[0]))));
  return fix_case(root + "/" + letter, joined(parts));
}

}  // namespace

std::string map_path(const std::string& windows_path) {
  if (has_drive_letter(windows_path)) return map_drive_path(windows_path);
  if (!windows_path.empty() && windows_path[0] == '/') return fix_case("/", windows_path.substr(1));
  // A relative name: its names must be ones Windows would make.
  for (const std::string& comp : split_components(windows_path))
    if (refused_component(comp)) return std::string();
  return fix_case("", windows_path);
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
  if (machine_path.empty()) fail(UF_err_part_write, "refused file name");
  int fd = -1;
  std::string tmp = scratch_file_beside(machine_path, fd);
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
