/*
 * Runs work in a forked copy of the process and brings its text back through a pipe. run_in_child
 * makes the pipe and forks; the copy goes into work_in_copy, which writes the text and exits,
 * while the parent goes into collect, which reads until end of file or the deadline and then reaps
 * the copy. The parent closes its own write end before it reads, since end of file comes only once
 * no write end is open.
 */
#include "child_run.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace kx {

namespace {

using Clock = std::chrono::steady_clock;

void write_all(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void work_in_copy(const std::function<std::string()>& work, int fd, double seconds) {
  ::signal(SIGPIPE, SIG_DFL);
  ::alarm(static_cast<unsigned>(seconds) + 5);   // outlives no parent that gave up
  int status = 1;
  std::string text;
  try {
    text = work();
    status = 0;
  } catch (...) {
  }
  write_all(fd, text);
  ::_exit(status);
}

// Everything the copy writes until it closes its end or the time is up (then
// it is killed); reaps it.
ChildOutcome collect(pid_t child, int fd, double seconds) {
  ChildOutcome out;
  Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  char buf[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) {
      out.late = true;
      break;
    }
    struct pollfd p = {fd, POLLIN, 0};
    // Waits at most 1000 ms a turn, so the value fits an int and the deadline is looked at again:
    // 2.5 s passes as waits of about 1000, 1000 and 500.
    int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready <= 0) continue;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (out.late) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The SIGKILL above also shows as a signal, so a late copy is kept out of faulted.
  out.faulted = !out.late && WIFSIGNALED(status);
  out.finished = !out.late && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

}  // namespace

ChildOutcome run_in_child(const std::function<std::string()>& work, double seconds) {
  int fds[2];
  if (::pipe(fds) != 0) return ChildOutcome{};
  // Stdio output still buffered would be copied by fork and could be written twice.
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return ChildOutcome{};
  }
  if (child == 0) {
    ::close(fds[0]);
    work_in_copy(work, fds[1], seconds);
  }
  ::close(fds[1]);
  return collect(child, fds[0], seconds);
}

}  // namespace kx
