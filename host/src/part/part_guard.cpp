// Sessions that meet on one part file. A part is saved over its file only
// while that file is still the one the session read it from (or last saved
// it as): a file another session saved meanwhile is never overwritten, and
// the save says so. Saves of one file take turns through a lock file beside
// it ("NAME.kxlock", made exclusively), which names its holder; a session
// that means to save its part back over the file it opened holds the lock
// for the whole run, so that a second such session is refused at its start
// with who holds the file. A lock whose process is gone is taken over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "parts.hpp"
#include "partfile.hpp"
#include "../win/holder.hpp"
#include "uf_errors.h"

namespace kx {

namespace {

struct Held {
  std::string lock;
  int depth;
  long owner;   // the process that made it (a forked copy's end never drops it)
};

std::vector<Held>& held() {
  static std::vector<Held> h;
  return h;
}

std::string lock_of(const std::string& machine_path) { return machine_path + ".kxlock"; }

// The path with its folder resolved (links, "..", a relative start), so that
// two spellings of one place compare equal.
std::string canonical(const std::string& machine_path) {
  size_t cut = machine_path.rfind('/');
  std::string folder = cut == std::string::npos ? "." : machine_path.substr(0, cut == 0 ? 1 : cut);
  std::string name = cut == std::string::npos ? machine_path : machine_path.substr(cut + 1);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return machine_path;
  std::string out = std::string(real) + (std::string(real) == "/" ? "" : "/") + name;
  std::free(real);
  return out;
}

}  // namespace

bool part_file_stamp(const std::string& machine_path, FileStamp& out) {
  out = FileStamp{};
  struct stat st;
  if (::stat(machine_path.c_str(), &st) != 0) return false;
  out.size = static_cast<uint64_t>(st.st_size);
  out.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

namespace {

// Makes the lock file; "" when this session holds it now, else who holds it.
std::string take_lock(const std::string& lock) {
  for (Held& h : held())
    if (h.lock == lock) {
      ++h.depth;
      return "";
    }
  for (int tries = 0; tries < 3; ++tries) {
    int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      std::string line = holder_line() + "\n";
      bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      ok = ::close(fd) == 0 && ok;
      if (!ok) {
        ::unlink(lock.c_str());
        return "the lock file " + lock + " cannot be written";
      }
      static bool registered = false;
      if (!registered) std::atexit(release_part_files);
      registered = true;
      held().push_back(Held{lock, 1, static_cast<long>(::getpid())});
      return "";
    }
    if (errno != EEXIST) return "the lock file " + lock + " cannot be made";
    FILE* f = std::fopen(lock.c_str(), "r");
    char line[512] = "";
    if (f) {
      if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
      std::fclose(f);
    }
    long pid = 0;
    std::string host;
    std::string who = holder_text(line, &pid, &host);
    if (!holder_gone(pid, host)) return who;
    ::unlink(lock.c_str());   // a killed session's lock
  }
  return "the lock file " + lock + " keeps coming back";
}

void drop_lock(const std::string& lock) {
  for (size_t i = 0; i < held().size(); ++i)
    if (held()[i].lock == lock) {
      if (--held()[i].depth > 0) return;
      // Given up by the code that took it, in this process or a forked copy
      // of it that carries the save on (a fault sweep's), as the original
      // would; only the end of a process leaves a copy's inherited locks.
      ::unlink(lock.c_str());
      held().erase(held().begin() + static_cast<long>(i));
      return;
    }
}

}  // namespace

void note_part_file(Part& part, const std::string& machine_path) {
  part.file_path = canonical(machine_path);
  if (!part_file_stamp(machine_path, part.file_stamp)) part.file_stamp = FileStamp{};
}

void write_part_over(Part& part, const std::string& machine_path, const std::string& bytes) {
  std::string lock = lock_of(machine_path);
  std::string holder = take_lock(lock);
  errno = 0;   // the refusals below say why themselves
  if (!holder.empty()) fail(UF_err_part_write, machine_path + " is being saved by another session (" + holder + ")");
  try {
    FileStamp now;
    if (part.file_path == canonical(machine_path) && part_file_stamp(machine_path, now) && !(now == part.file_stamp)) {
      errno = 0;
      fail(UF_err_part_write, machine_path + " was saved by another session after this one opened it: not overwritten");
    }
    write_part_file(machine_path, bytes);
    note_part_file(part, machine_path);
  } catch (...) {
    drop_lock(lock);
    throw;
  }
  drop_lock(lock);
}

bool is_part_file_of(const Part& part, const std::string& machine_path) {
  return !part.file_path.empty() && part.file_path == canonical(machine_path);
}

bool same_part_file(const std::string& a, const std::string& b) { return canonical(a) == canonical(b); }

std::string hold_part_file(const std::string& machine_path) { return take_lock(lock_of(machine_path)); }

void release_part_files() {
  for (const Held& h : held())
    if (h.owner == static_cast<long>(::getpid())) ::unlink(h.lock.c_str());
  held().clear();
}

}  // namespace kx
