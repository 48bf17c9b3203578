// Files that replace others whole. A new file is written under a scratch
// name beside its place, named after the place, this process and a count,
// so that two runs writing one place never write one scratch file; it takes
// the place only once every write reached it and it is synced, and a
// failure anywhere leaves the old file as it was and removes the scratch
// file. A run that was killed leaves its scratch files behind: the next
// writer of the same place removes those whose process is gone.
//
// Tests make each step fail through the fault list: every write to the
// scratch file ("kx_new_file_write"), the sync ("kx_new_file_sync") and the
// rename ("kx_new_file_rename").
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "../core/session.hpp"
#include "kx_win.h"
#include "paths.hpp"

using namespace kx;

namespace {

const char kScratchEnd[] = ".kxnew";

// The injected fault on `call`, as the failing system call would give it:
// false with errno set (a full disk for writes and syncs).
bool step_allowed(const char* call, int error) {
  try {
    session().check_fault(call);
    return true;
  } catch (const Error&) {
    errno = error;
    return false;
  }
}

std::string folder_of(const std::string& machine_path) {
  size_t cut = machine_path.rfind('/');
  return cut == std::string::npos ? std::string(".") : machine_path.substr(0, cut == 0 ? 1 : cut);
}

std::string name_of(const std::string& machine_path) {
  size_t cut = machine_path.rfind('/');
  return cut == std::string::npos ? machine_path : machine_path.substr(cut + 1);
}

// "NAME.<pid>-<count>.kxnew" (this routine's scratch names) or
// "NAME.<pid>_<time>_<count>.kxnew" (a run token's, kx_unique_token, which
// a writer that names its new file itself uses): the process that made a
// scratch file, or 0 when the name is no scratch name of NAME.
long scratch_owner(const std::string& entry, const std::string& name) {
  const size_t end_len = sizeof kScratchEnd - 1;
  if (entry.size() <= name.size() + 1 + end_len || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.' || entry.compare(entry.size() - end_len, end_len, kScratchEnd) != 0)
    return 0;
  std::string middle = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - end_len);
  // digits in two fields (dash) or three (underscores), none empty
  const char mark = middle.find('-') != std::string::npos ? '-' : '_';
  const int fields_wanted = mark == '-' ? 2 : 3;
  int fields = 1;
  bool empty_field = middle.empty() || middle[0] == mark;
  for (size_t i = 0; i < middle.size(); ++i) {
    if (middle[i] == mark) {
      ++fields;
      if (i + 1 >= middle.size() || middle[i + 1] == mark) empty_field = true;
    } else if (middle[i] < '0' || middle[i] > '9') {
      return 0;
    }
  }
  if (empty_field || fields != fields_wanted) return 0;
  return std::strtol(middle.c_str(), nullptr, 10);
}

// The owner of a scratch file of NAME, or of a file named after one (a
// scratch file of that scratch file, a picture beside it): everything whose
// name starts with a run's scratch name is that run's own. 0 for others.
long scratch_family_owner(const std::string& entry, const std::string& name) {
  const size_t from = name.size() + 1, end_len = sizeof kScratchEnd - 1;
  if (entry.size() <= from || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return 0;
  const size_t end = entry.find(kScratchEnd, from);
  if (end == std::string::npos) return 0;
  const size_t after = end + end_len;
  if (after != entry.size() && entry[after] != '.') return 0;
  return scratch_owner(entry.substr(0, after), name);
}

bool process_gone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes the scratch files beside machine_path (name empty: every scratch
// file of the folder), and the files named after them, whose process no
// longer runs.
void remove_stale_scratch(const std::string& folder, const std::string& name) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    long owner = 0;
    if (!name.empty()) {
      owner = scratch_family_owner(entry, name);
    } else {
      // any NAME: the owner stands between the first scratch ending and the
      // point before it
      size_t end = entry.find(kScratchEnd, 1);
      size_t dot = end != std::string::npos ? entry.rfind('.', end - 1) : std::string::npos;
      if (dot != std::string::npos && dot > 0) owner = scratch_family_owner(entry, entry.substr(0, dot));
    }
    if (owner && process_gone(owner)) ::unlink((folder + "/" + entry).c_str());
  }
  ::closedir(d);
}

// Only a file is ever replaced: a place that holds (or links to) a folder,
// a device or anything else is refused (renaming over a device would take
// it away).
bool place_takes_a_file(const std::string& machine_path) {
  struct stat st;
  if (::stat(machine_path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode)) return true;
  errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return false;
}

// A scratch file beside machine_path made by this process alone (O_EXCL);
// -1 when none can be made or the place holds no file.
int make_scratch(const std::string& machine_path, std::string& scratch) {
  static unsigned long count = 0;
  if (!place_takes_a_file(machine_path)) return -1;
  remove_stale_scratch(folder_of(machine_path), name_of(machine_path));
  for (int tries = 0; tries < 100; ++tries) {
    scratch = machine_path + "." + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++count) +
              kScratchEnd;
    int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void sync_folder(const std::string& machine_path) {
  int fd = ::open(folder_of(machine_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The scratch file takes the place; with `displaced`, the file it replaces
// is kept under the scratch file's name (an exchange of the two names in
// one step, so no other run's file is ever the one displaced), and
// displaced says whether there was one.
bool rename_into_place(const std::string& scratch, const std::string& machine_path, bool* displaced) {
  if (!displaced) return ::rename(scratch.c_str(), machine_path.c_str()) == 0;
  *displaced = false;
  for (int tries = 0; tries < 100; ++tries) {
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, machine_path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST) return false;
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, machine_path.c_str(), RENAME_EXCHANGE) == 0) {
      *displaced = true;
      return true;
    }
    if (errno != ENOENT) return false;   // the old file went meanwhile: try again
  }
  return false;
}

// Syncs the written scratch file (open as fd) and renames it over the
// place; false (errno set) after any failure, the scratch file then gone.
bool put_in_place(int fd, const std::string& scratch, const std::string& machine_path, bool* displaced = nullptr) {
  bool ok = place_takes_a_file(machine_path) && step_allowed("kx_new_file_sync", ENOSPC) && ::fsync(fd) == 0;
  int saved = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = step_allowed("kx_new_file_rename", EACCES) && rename_into_place(scratch, machine_path, displaced);
  if (!ok) {
    saved = errno ? errno : saved;
    ::unlink(scratch.c_str());
    errno = saved ? saved : EIO;
    return false;
  }
  sync_folder(machine_path);
  return true;
}

}  // namespace

struct kx_new_file_s {
  std::string place, scratch;
  std::string shown;   // the place as the caller named it
  int fd = -1;
  bool failed = false;   // a write did not reach the file
  off64_t written = 0;   // bytes the stream gave, for ftell
  std::string data;      // kept until the commit
  int error = 0;
  FILE* stream = nullptr;
};

namespace {

// The stream's bytes are kept until the commit writes them: a fault or a
// full disk then shows outside the C library's flushing, which a forked
// sweep copy or a nested flush could otherwise enter twice.
ssize_t new_file_write(void* cookie, const char* buf, size_t size) {
  auto* h = static_cast<kx_new_file_t*>(cookie);
  if (h->failed) {
    errno = h->error;
    return -1;
  }
  try {
    h->data.append(buf, size);
  } catch (const std::bad_alloc&) {
    h->failed = true;
    h->error = ENOMEM;
    errno = ENOMEM;
    return -1;
  }
  h->written += static_cast<off64_t>(size);
  return static_cast<ssize_t>(size);
}

// Writes the kept bytes to the scratch file a piece at a time (each piece
// one "kx_new_file_write" step); false with errno set when one fails.
bool write_kept_bytes(kx_new_file_t* h) {
  const size_t piece = 8192;
  for (size_t done = 0; done < h->data.size();) {
    if (!step_allowed("kx_new_file_write", ENOSPC)) return false;
    size_t want = std::min(piece, h->data.size() - done);
    ssize_t n = ::write(h->fd, h->data.data() + done, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Telling the position (ftell) is the one seek a new file takes: it is
// written from its start to its end.
int new_file_seek(void* cookie, off64_t* offset, int whence) {
  auto* h = static_cast<kx_new_file_t*>(cookie);
  if (!((whence == SEEK_CUR && *offset == 0) || (whence == SEEK_SET && *offset == h->written))) {
    errno = ESPIPE;
    return -1;
  }
  *offset = h->written;
  return 0;
}

int new_file_close(void*) { return 0; }   // the handle closes the descriptor

}  // namespace

FILE* kx_new_file_open(const char* path, const char* mode, kx_new_file_t** handle) {
  if (handle) *handle = nullptr;
  if (!path || !mode || !handle || (mode[0] != 'w')) {
    errno = EINVAL;
    return nullptr;
  }
  std::string place = map_path(path);
  if (place.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  auto* h = new kx_new_file_s;
  h->place = place;
  h->shown = path;
  h->fd = make_scratch(place, h->scratch);
  if (h->fd < 0) {
    int saved = errno;
    delete h;
    errno = saved;
    return nullptr;
  }
  cookie_io_functions_t io{nullptr, new_file_write, new_file_seek, new_file_close};
  h->stream = fopencookie(h, "w", io);
  if (!h->stream) {
    ::close(h->fd);
    ::unlink(h->scratch.c_str());
    delete h;
    errno = ENOMEM;
    return nullptr;
  }
  *handle = h;
  return h->stream;
}

namespace {

int commit(kx_new_file_t* h, char* displaced, int displaced_size) {
  if (!h) {
    errno = EINVAL;
    return -1;
  }
  if (displaced && displaced_size > 0) displaced[0] = '\0';
  bool ok = std::fflush(h->stream) == 0 && !std::ferror(h->stream) && !h->failed;
  int saved = h->failed ? h->error : errno;
  if (!ok && !h->failed) {
    h->failed = true;
    h->error = saved ? saved : EIO;
  }
  std::fclose(h->stream);
  if (ok) {
    ok = write_kept_bytes(h);
    saved = errno;
  }
  if (ok) {
    bool was_there = false;
    ok = put_in_place(h->fd, h->scratch, h->place, displaced ? &was_there : nullptr);
    saved = errno;
    // The displaced file under the scratch name, in the caller's form.
    std::string shown = h->shown + h->scratch.substr(h->place.size());
    if (ok && was_there) {
      if (static_cast<int>(shown.size()) < displaced_size)
        std::memcpy(displaced, shown.c_str(), shown.size() + 1);
      else
        ::unlink(h->scratch.c_str());
    }
  } else {
    ::close(h->fd);
    ::unlink(h->scratch.c_str());
  }
  delete h;
  errno = ok ? 0 : (saved ? saved : EIO);
  return ok ? 0 : -1;
}

}  // namespace

int kx_new_file_commit(kx_new_file_t* h) { return commit(h, nullptr, 0); }

int kx_new_file_commit_displacing(kx_new_file_t* h, char* displaced, int displaced_size) {
  if (!displaced || displaced_size <= 0) {
    kx_new_file_abandon(h);
    errno = EINVAL;
    return -1;
  }
  return commit(h, displaced, displaced_size);
}

void kx_new_file_abandon(kx_new_file_t* h) {
  if (!h) return;
  int saved = errno;
  h->failed = true;   // what the stream still holds is not written
  h->error = ECANCELED;
  std::fclose(h->stream);
  ::close(h->fd);
  ::unlink(h->scratch.c_str());
  delete h;
  errno = saved;
}

int kx_scratch_beside(const char* path, char* out, int out_size) {
  if (!path || !out || out_size <= 0) return -1;
  out[0] = '\0';
  std::string place = map_path(path);
  if (place.empty()) return -1;
  std::string scratch;
  int fd = make_scratch(place, scratch);
  if (fd < 0) return -1;
  ::close(fd);
  // The caller names files in the system's form: the path it gave, with
  // the scratch file's ending.
  std::string shown = std::string(path) + scratch.substr(place.size());
  if (static_cast<int>(shown.size()) >= out_size) {
    ::unlink(scratch.c_str());
    return -1;
  }
  std::memcpy(out, shown.c_str(), shown.size() + 1);
  return 0;
}

int kx_replace_with(const char* scratch, const char* path) {
  if (!scratch || !path) return -1;
  std::string from = map_path(scratch), place = map_path(path);
  if (from.empty() || place.empty()) {
    if (!from.empty()) ::unlink(from.c_str());
    errno = EINVAL;
    return -1;
  }
  int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int saved = errno;
    ::unlink(from.c_str());
    errno = saved;
    return -1;
  }
  // a writer that named its new file itself made no scratch file here:
  // what killed runs left beside the place goes now
  remove_stale_scratch(folder_of(place), name_of(place));
  return put_in_place(fd, from, place) ? 0 : -1;
}

void kx_clean_stale_scratch(const char* folder) {
  if (!folder) return;
  std::string machine = map_path(folder);
  if (!machine.empty()) remove_stale_scratch(machine, "");
}

namespace kx {

std::string scratch_file_beside(const std::string& machine_path, int& fd) {
  std::string scratch;
  fd = make_scratch(machine_path, scratch);
  return fd < 0 ? std::string() : scratch;
}

}  // namespace kx
