// Holder files (kx_win.h) and the holder lines the part module's locks
// share with them.
#include "holder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kx_win.h"
#include "paths.hpp"

namespace kx {

// Records which process holds something and tells later whether that process is gone.
// kx_holder_make writes the line from holder_line into a file that must not exist yet;
// kx_holder_gone reads it back, has holder_text split it into process, machine and time, and lets
// holder_gone probe the process. The line's field order is shared by writer and reader, so both
// must change together.
std::string holder_line() {
  char host[256] = "";
  ::gethostname(host, sizeof host - 1);
  std::time_t now = std::time(nullptr);
  char when[64] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return std::to_string(static_cast<long>(::getpid())) + " " + host + " " + when;
}

// Only the first two spaces split the line, because the time holds a space itself. Text without a
// leading number gives process 0, which holder_gone never reports as gone.
std::string holder_text(const std::string& line, long* pid, std::string* host) {
  size_t a = line.find(' ');
  size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
  *pid = std::strtol(line.c_str(), nullptr, 10);
  *host = a == std::string::npos ? "" : line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  std::string when = b == std::string::npos ? "" : line.substr(b + 1);
  while (!when.empty() && (when.back() == '\n' || when.back() == '\r')) when.pop_back();
  return "process " + std::to_string(*pid) + " on " + *host + (when.empty() ? "" : " since " + when);
}

bool holder_gone(long pid, const std::string& host) {
  char here[256] = "";
  ::gethostname(here, sizeof here - 1);
  if (host != here) return false;
  // Signal 0 delivers nothing and only tests for the process. ESRCH alone counts as gone: EPERM
  // means it runs under another user. Zero and negative numbers would address process groups.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace kx

using namespace kx;

int kx_holder_make(const char* path) {
  std::string place = path ? map_path(path) : std::string();
  if (place.empty()) {
    errno = EINVAL;
    return -1;
  }
  // O_EXCL makes creation the test itself: of two runs racing for one path, one gets the file and
  // the other fails with EEXIST.
  int fd = ::open(place.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  std::string line = holder_line() + "\n";
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ok = ::fsync(fd) == 0 && ok;
  // Kept because close and unlink may change errno before the caller reads it.
  int saved = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) return 0;
  // a holder file that does not name its holder would be taken for a
  // killed one's
  ::unlink(place.c_str());
  errno = saved;
  return -1;
}

// Returns 1 only for a holder known to be gone. 0 also covers a missing, unreadable or empty file,
// where who stays empty, so it does not prove a live holder.
int kx_holder_gone(const char* path, char* who, int who_size) {
  if (who && who_size > 0) who[0] = '\0';
  std::string place = path ? map_path(path) : std::string();
  if (place.empty()) return 0;
  FILE* f = std::fopen(place.c_str(), "r");
  if (!f) return 0;
  char line[512] = "";
  bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!read) return 0;
  long pid = 0;
  std::string host;
  std::string text = holder_text(line, &pid, &host);
  if (who && who_size > 0) std::snprintf(who, static_cast<size_t>(who_size), "%s", text.c_str());
  return holder_gone(pid, host) ? 1 : 0;
}
