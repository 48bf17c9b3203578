// Windows services on POSIX: library loading, starting programs, clock, files.
#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "../core/session.hpp"
#include "../core/message_points.hpp"
#include "kx_win.h"
#include "paths.hpp"
#include "process.hpp"

extern char** environ;

using namespace kx;

namespace {

thread_local DWORD last_error = 0;

bool ends_with_icase(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && iequals(s.substr(s.size() - suffix.size()), suffix);
}

// "x.dll" is our "x.so".
std::string library_file(const std::string& windows_path) {
  std::string p = windows_path;
  if (ends_with_icase(p, ".dll")) p = p.substr(0, p.size() - 4) + ".so";
  return map_path(p);
}

}  // namespace

namespace kx {

std::vector<std::string> split_command_line(const std::string& line) {
  // Windows rules: blanks separate; "..." groups; 2n backslashes before a
  // quote are n backslashes and the quote counts; 2n+1 give n and a literal quote.
  std::vector<std::string> args;
  std::string cur;
  bool in_quotes = false, have = false;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '\\') {
      size_t j = i;
      while (j < line.size() && line[j] == '\\') ++j;
      size_t n = j - i;
      have = true;
      if (j < line.size() && line[j] == '"') {
        cur.append(n / 2, '\\');
        if (n % 2) {
          cur.push_back('"');
          ++j;
        }
      } else {
        cur.append(n, '\\');
      }
      i = j;
      continue;
    }
    if (c == '"') {
      in_quotes = !in_quotes;
      have = true;
    } else if ((c == ' ' || c == '\t') && !in_quotes) {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur.push_back(c);
      have = true;
    }
    ++i;
  }
  if (have) args.push_back(cur);
  return args;
}

namespace {

// What a started program is given to end on a fixed clock.
const long kStartedProgramMs = 10000;

// Waits for the process to end, at most ms of real time; true when it ended.
bool wait_real_time(pid_t pid, long ms) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L >= ms) return false;
    struct timespec pause{0, 10 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

int run_program(const std::string& windows_program, const std::vector<std::string>& args, bool wait) {
  return run_program_for(windows_program, args, wait, -1);
}

int run_program_for(const std::string& windows_program, const std::vector<std::string>& args, bool wait,
                    int timeout_ms) {
  Session& s = session();
  std::string shown = windows_program;
  for (auto& a : args) shown += " [" + a + "]";
  s.transcript.add("program", (wait ? "run " : "start ") + shown);
  if (s.config.record_programs) return 0;
  std::string program = map_path(windows_program);
  if (ends_with_icase(program, ".exe") && ::access(program.c_str(), X_OK) != 0) {
    // Our stand-ins for outside programs are built without the ending.
    std::string bare = program.substr(0, program.size() - 4);
    if (::access(bare.c_str(), X_OK) == 0) program = bare;
  }
  if (::access(program.c_str(), X_OK) != 0) return -1;
  std::vector<std::string> argv_s{program};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  if (!wait) {
    // On a fixed clock the command's waits take no time, so a program it
    // starts and then polls for is given its real time here: the run stays
    // repeatable. One still running after that is left running.
    if (s.config.fixed_time) wait_real_time(pid, kStartedProgramMs);
    return 0;
  }
  int status = 0;
  if (timeout_ms < 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Waited for by the real clock, so a program that hangs cannot hold the
  // session; it is ended when its time is up.
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    if (elapsed >= timeout_ms) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      s.transcript.add("program", "ended after " + std::to_string(timeout_ms) + " ms: " + windows_program);
      return -2;
    }
    struct timespec pause{0, 20 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace kx

HMODULE LoadLibraryA(const char* path) {
  if (!path || !*path) {
    last_error = 87;   // invalid parameter
    return nullptr;
  }
  std::string file = library_file(path);
  void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) last_error = 126;   // module not found
  return h;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) {
    last_error = 87;
    return nullptr;
  }
  void* sym = ::dlsym(module, name);
  if (!sym) {
    last_error = 127;   // procedure not found
    return nullptr;
  }
  FARPROC f;
  std::memcpy(&f, &sym, sizeof f);
  return f;
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return 0;
  // Tests can make a library refuse to unload. Only a fault set on it counts:
  // the sweeps leave it out, since a library that stays loaded loses nothing.
  for (Fault& f : session().faults) {
    if (f.call != "FreeLibrary" || ++f.seen != f.nth) continue;
    session().transcript.add_utf8("fault", "FreeLibrary fails (call " + std::to_string(f.nth) + ")");
    last_error = 5;   // access denied
    return 0;
  }
  return ::dlclose(module) == 0;
}

DWORD GetLastError(void) { return last_error; }

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char* parameters, const char* directory,
                        int show) {
  (void)directory;
  (void)show;
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(2);   // file not found
  std::string f = file;
  std::string v = verb ? verb : "open";
  std::string machine = map_path(f);
  struct stat st;
  bool exists = ::stat(machine.c_str(), &st) == 0;
  bool is_program = ends_with_icase(f, ".exe") || ends_with_icase(f, ".bat");
  if (!is_program) {
    // A folder or document: a person would see it opened; we record it.
    session().transcript.add("open", v + " " + f + (exists ? "" : " (missing)"));
    return reinterpret_cast<HINSTANCE>(exists ? 42 : 2);
  }
  std::vector<std::string> args = split_command_line(parameters ? parameters : "");
  int rc = run_program(f, args, false);
  return reinterpret_cast<HINSTANCE>(rc == 0 ? 42 : 2);
}

int kx_run_program_args(const char* program, const char* const* args, int count, int timeout_ms) {
  if (!program || !*program || count < 0 || (count > 0 && !args)) return -1;
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back(args[i] ? args[i] : "");
  return run_program_for(program, list, true, timeout_ms);
}

int kx_unique_token(char* out, int out_size) {
  static int counter = 0;
  ++counter;
  const SessionConfig& c = session().config;
  // A session on a fixed clock (tests) gets names that repeat from run to
  // run; otherwise the process and the time keep two sessions apart.
  int n = c.fixed_time ? std::snprintf(out, out_size, "%d", counter)
                       : std::snprintf(out, out_size, "%ld_%lld_%d", static_cast<long>(::getpid()),
                                       static_cast<long long>(::time(nullptr)), counter);
  return n > 0 && n < out_size;
}

void kx_note_outside_call(const char* component, const char* text) {
  if (!component || !text) return;
  session().transcript.add("outside", std::string(component) + ": " + text);
}

void kx_note_label(tag_t object, char* out, int out_size) {
  if (!out || out_size <= 0) return;
  const Object* o = object != NULL_TAG ? session().find(object) : nullptr;
  const std::string text = o && !o->name.empty() ? o->name : "#" + std::to_string(object);
  std::snprintf(out, static_cast<size_t>(out_size), "%s", text.c_str());
}

int kx_system(const char* command_line) {
  if (!command_line) return -1;
  std::vector<std::string> args = split_command_line(command_line);
  if (args.empty()) return -1;
  std::string program = args.front();
  args.erase(args.begin());
  return run_program(program, args, true);
}

namespace {
int64_t fake_ms = -1;   // tests may drive the clock through kx_test_set_clock
}

void Sleep(DWORD milliseconds) {
  // A watch loop that nothing ends would hold a test or a batch for ever.
  static long sleeps = 0;
  long bound = session().config.max_sleeps;
  if (bound > 0 && ++sleeps > bound) {
    session().transcript.add_utf8("run", "stopped: the command slept more than " + std::to_string(bound) + " times");
    std::fprintf(stderr, "kxrun: the command slept more than %ld times; stopped\n", bound);
    std::fflush(nullptr);
    std::_Exit(4);
  }
  kx::message_point("sleep");
  if (fake_ms >= 0 || session().config.fixed_time) {
    if (fake_ms < 0) fake_ms = 0;
    fake_ms += milliseconds;
    return;
  }
  struct timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1000000L)};
  while (nanosleep(&ts, &ts) < 0 && errno == EINTR) {}
}

DWORD GetTickCount(void) {
  if (fake_ms >= 0) return static_cast<DWORD>(fake_ms);
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

int64_t kx_time(void) {
  const SessionConfig& c = session().config;
  if (c.fixed_time) return c.fixed_time + (fake_ms > 0 ? fake_ms / 1000 : 0);
  return static_cast<int64_t>(::time(nullptr));
}

namespace kx {
void set_fake_clock(int64_t ms) { fake_ms = ms; }
}

// ---- files

namespace {

struct TextCookie {
  std::string data;
  size_t pos = 0;
};

ssize_t text_read(void* c, char* buf, size_t size) {
  auto* t = static_cast<TextCookie*>(c);
  size_t n = std::min(size, t->data.size() - t->pos);
  std::memcpy(buf, t->data.data() + t->pos, n);
  t->pos += n;
  return static_cast<ssize_t>(n);
}

int text_seek(void* c, off64_t* offset, int whence) {
  auto* t = static_cast<TextCookie*>(c);
  off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(t->pos) : static_cast<off64_t>(t->data.size());
  off64_t to = base + *offset;
  if (to < 0 || to > static_cast<off64_t>(t->data.size())) return -1;
  t->pos = static_cast<size_t>(to);
  *offset = to;
  return 0;
}

int text_close(void* c) {
  delete static_cast<TextCookie*>(c);
  return 0;
}

}  // namespace

FILE* kx_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string m = mode;
  std::string machine = map_path(path);
  bool binary = m.find('b') != std::string::npos;
  bool read_only = m[0] == 'r' && m.find('+') == std::string::npos;
  if (read_only && !binary) {
    // Windows text mode: CR before LF disappears on reading.
    try {
      auto* cookie = new TextCookie{read_file(machine, true), 0};
      cookie_io_functions_t io{text_read, nullptr, text_seek, text_close};
      FILE* f = fopencookie(cookie, "r", io);
      if (!f) delete cookie;
      return f;
    } catch (const Error&) {
      errno = ENOENT;
      return nullptr;
    }
  }
  std::string posix_mode;
  for (char c : m)
    if (c != 't') posix_mode.push_back(c);
  return std::fopen(machine.c_str(), posix_mode.c_str());
}

int kx_access(const char* path, int mode) {
  if (!path) return -1;
  return ::access(map_path(path).c_str(), mode == 0 ? F_OK : mode);
}

int kx_remove(const char* path) { return path ? std::remove(map_path(path).c_str()) : -1; }

// Windows' rename refuses a target that exists (EEXIST), unless it is the
// source itself under another spelling; a caller that means to replace
// says so with kx_move_file(from, to, 1).
int kx_rename(const char* from, const char* to) {
  if (!from || !to) return -1;
  std::string a = map_path(from), b = map_path(to);
  struct stat src, dst;
  if (::stat(b.c_str(), &dst) == 0) {
    bool same = ::stat(a.c_str(), &src) == 0 && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino;
    if (!same) {
      errno = EEXIST;
      return -1;
    }
    return std::rename(a.c_str(), b.c_str());
  }
  // no replacing even when the target appears meanwhile
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(a.c_str(), b.c_str()) != 0) return -1;
  return ::unlink(a.c_str());
}

int kx_mkdir(const char* path) { return path ? ::mkdir(map_path(path).c_str(), 0755) : -1; }

int kx_copy_file(const char* from, const char* to, int fail_if_exists) {
  if (!from || !to) return -1;
  std::string dst = map_path(to);
  if (fail_if_exists && ::access(dst.c_str(), F_OK) == 0) return -1;
  try {
    write_file_atomic(dst, read_file(map_path(from), false));
  } catch (const Error&) {
    return -1;
  }
  return 0;
}

int kx_file_stamp(const char* path, kx_file_stamp_t* stamp) {
  if (!path || !stamp) return -1;
  struct stat st;
  if (::stat(map_path(path).c_str(), &st) != 0) return -1;
  auto ns = [](const timespec& t) { return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec); };
  stamp->device = static_cast<uint64_t>(st.st_dev);
  stamp->file = static_cast<uint64_t>(st.st_ino);
  stamp->size = static_cast<uint64_t>(st.st_size);
  stamp->changed_ns = ns(st.st_ctim);
  stamp->modified_ns = ns(st.st_mtim);
  return 0;
}

int kx_map_path(const char* path, char* out, int out_size) {
  if (!path || !out || out_size <= 0) return -1;
  std::string m = map_path(path);
  if (m.empty() || static_cast<int>(m.size()) >= out_size) return -1;
  std::memcpy(out, m.c_str(), m.size() + 1);
  return 0;
}

// ---- folder listing

namespace {

struct FindState {
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

DWORD attributes_of(const std::string& name, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD a = 0;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.') a |= FILE_ATTRIBUTE_HIDDEN;
  else a |= FILE_ATTRIBUTE_ARCHIVE;
  return a;
}

bool fill_entry(const std::string& machine_path, const std::string& name, WIN32_FIND_DATAA& e) {
  struct stat st;
  if (::stat(machine_path.c_str(), &st) != 0 || name.size() >= MAX_PATH) return false;
  std::memset(&e, 0, sizeof e);
  e.dwFileAttributes = attributes_of(name, st);
  e.nFileSizeLow = static_cast<DWORD>(st.st_size & 0xffffffffu);
  e.nFileSizeHigh = static_cast<DWORD>((static_cast<unsigned long long>(st.st_size) >> 32) & 0xffffffffu);
  std::memcpy(e.cFileName, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  if (!pattern || !*pattern || !found) return INVALID_HANDLE_VALUE;
  std::string p = pattern;
  size_t cut = p.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? "" : p.substr(0, cut);
  std::string last = cut == std::string::npos ? p : p.substr(cut + 1);
  // As on Windows, "*.*" also finds names without a point.
  if (last == "*.*") last = "*";
  auto* state = new FindState;
  if (last.find_first_of("*?") == std::string::npos) {
    WIN32_FIND_DATAA e;
    std::string machine = map_path(p);
    while (machine.size() > 1 && machine.back() == '/') machine.pop_back();
    if (!last.empty() && fill_entry(machine, last, e)) state->entries.push_back(e);
  } else {
    std::string machine_folder = map_path(folder.empty() ? "." : folder);
    if (DIR* d = ::opendir(machine_folder.c_str())) {
      std::vector<std::string> names;
      while (struct dirent* de = ::readdir(d)) names.push_back(de->d_name);
      ::closedir(d);
      std::sort(names.begin(), names.end());
      for (const std::string& n : names) {
        if (::fnmatch(last.c_str(), n.c_str(), FNM_CASEFOLD) != 0) continue;
        WIN32_FIND_DATAA e;
        if (fill_entry(machine_folder + "/" + n, n, e)) state->entries.push_back(e);
      }
    }
  }
  if (state->entries.empty()) {
    delete state;
    last_error = 2;  // file not found
    return INVALID_HANDLE_VALUE;
  }
  *found = state->entries[0];
  state->next = 1;
  return state;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found) {
  if (!search || search == INVALID_HANDLE_VALUE || !found) return 0;
  auto* state = static_cast<FindState*>(search);
  if (state->next >= state->entries.size()) {
    last_error = 18;  // no more files
    return 0;
  }
  *found = state->entries[state->next++];
  return 1;
}

BOOL FindClose(HANDLE search) {
  if (!search || search == INVALID_HANDLE_VALUE) return 0;
  delete static_cast<FindState*>(search);
  return 1;
}

BOOL kx_move_file(const char* from, const char* to, int replace) {
  if (!from || !to) return 0;
  std::string a = map_path(from), b = map_path(to);
  if (!replace) {
    // link() fails when the target exists, so an existing file is never
    // replaced; the source goes once the link stands.
    if (::link(a.c_str(), b.c_str()) != 0) return 0;
    return ::unlink(a.c_str()) == 0;
  }
  return std::rename(a.c_str(), b.c_str()) == 0;
}
