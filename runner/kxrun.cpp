// kxrun: runs commands of the suite in a headless session on a part.
//
//   kxrun [options] COMMAND[:ENTRY] [COMMAND[:ENTRY] ...]
//   kxrun --dump PART
//
// Loads each command library afresh (unless an earlier run's unload answer
// kept it), calls its entry, answers its questions from an answers file or the
// terminal, prints what it showed, and saves the part when told to.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assy/assembly.hpp"
#include "core/describe.hpp"
#include "core/modules.hpp"
#include "core/session.hpp"
#include "part/partfile.hpp"
#include "kx_win.h"
#include "part/parts.hpp"
#include "drafting/drafting.hpp"
#include "call_sites.hpp"
#include "sweep_digest.hpp"
#include "ui/display.hpp"
#include "ui/driver.hpp"
#include "ui/pick_query.hpp"
#include "uf.h"
#include "uf_errors.h"
#include "uf_part.h"
#include "win/paths.hpp"

namespace fs = std::filesystem;

namespace {

const char* kUsage = R"(usage: kxrun [options] COMMAND[:ENTRY] [COMMAND[:ENTRY] ...]
       kxrun --dump PART [--paths] [--faces]

Runs commands of the suite in a headless session. With --part and --save and
no command, converts a model to a part file or copies a part. Each COMMAND is a
deliverable's name (its library COMMAND.so in the commands folder); ENTRY is
the exported entry to call (default ufusr, or ufsta when the library has only
that). Commands run in turn on the same session and part.

options:
  --part FILE         open this part: our part file (.prt), or a STEP (.stp,
                      .step) or IGES (.igs, .iges) model imported into a new part
  --new NAME          start from a new empty part of this name (default when
                      no --part is given: "untitled.prt")
  --save FILE         after the commands, save the display part here (and
                      the changed component parts of an assembly under
                      their own names); with no part displayed nothing is
                      saved, and the transcript says so
  --picture FILE      after the commands, write a picture of the graphics
                      window: the work view with hidden lines removed, fitted
                      to what it shows (the view itself is not changed), or
                      the current drawing when the part shows one; the format
                      by the extension (.png .bmp .jpg .tif .gif at 1024 x 768
                      pixels, .svg, .pdf)
  --sheets FILE.pdf   after the commands, write every drawing of the display
                      part into one PDF, a page each at its size; a drawing
                      with nothing on it is refused (nothing is written or
                      saved)
  --answers FILE      answer the commands' questions from this file
  --terminal          ask the questions at the terminal
  --conf DIR          the configuration folder (D:\kx_conf); it is used and
                      written as it is. Default: a fresh copy of the
                      repository's conf/ in the work folder
  --install DIR       the host install folder (bridge libraries below
                      kx/application/ugNN). Default: the build's install/
  --commands DIR      where the command libraries are. Default: the build's commands/
  --workdir DIR       the run's work folder, kept after the run (default: a
                      new folder in $TMPDIR or /tmp, removed when the run ends;
                      one a killed run left is removed by the next run)
  --keep              keep the new work folder (the transcript names it)
  --drives DIR        other drive letters map to DIR/<letter>/...
  --release TEXT      the host release text (default "NX V12.0.2.9")
  --app NAME          modeling (default), drafting, cam, or a module number
  --dialogs DIR       also look for dialog definitions (NAME.dlg) here, after
                      the install folder's application/ (repeatable)
  --transcript FILE   write the transcript here instead of standard output
  --record-programs   record programs the commands start instead of running them
  --time SECONDS      fix the clock (seconds since 1970), for repeatable output
  --max-sleeps N      stop the run (exit 4) when the commands sleep more than N
                      times: bounds a watch loop that nothing ends
  --fail CALL:N       the Nth call (from 1) of the host function CALL fails
                      with "Injected failure" (repeatable), to test how the
                      commands handle failures
  --count-calls FILE  write each host function the run called, with how many
                      times, in the order of their first calls
  --fail-each K/N     a fault sweep in one process: the commands run once
                      without faults, and at the first call of each host
                      function (and at the later calls --fail-sample
                      draws) the process forks a copy of itself in which
                      that call fails; the copy runs to the end, the first goes on
                      once it ended, with the files under the current
                      folder (but the --runs folder) put back as they were.
                      Of the functions in the order of their first calls
                      (skipped ones not counted), the i-th is swept when
                      (i-1) mod N = K. Copy number J (from 1) leaves in the
                      --runs folder J.call (the function, the call's number
                      N as --fail CALL:N counts it, why it was failed, and
                      with a sample the place, as LIBRARY+0xOFFSET words),
                      J.out (its transcript from the failing call on),
                      J.err, J.rc (exit status; 128+S when ended by signal
                      S), J.cpu (its processor seconds), J.prt (the
                      part, saved only when the run succeeded), J.dump
                      (that part as --dump shows it) and
                      J.touched when it changed the part file the run
                      started from; the file calls lists every function
                      counted, one a line, in order, and start.dump the
                      part as the commands got it. The copies are not
                      leak-checked (the plain run is). A picture or sheets
                      file is written by every run. The runs share the tool
                      paths generated and the hidden-line projections made
                      from the same whole input (the environment's
                      KX_SWEEP_NO_PATH_STORE=1 generates every path,
                      KX_SWEEP_NO_PROJECTION_STORE=1 makes every projection,
                      to measure a store or compare with it)
  --fail-sample [CALL=]P:K:SEED
                      in the sweep, also fail calls after a function's first:
                      the first call from each further place with the chance
                      P (1: every place), the m-th call from a place with the
                      chance K/m (a place called C times: about K ln C of its
                      calls), drawn from SEED; default 0:0:0, first calls only.
                      With CALL= the sample of that function alone, in place
                      of the one without (repeatable)
  --fail-sample-places functions|order
                      how the sample draws a place: by the functions it lies
                      in (LIBRARY:FUNCTION of the call and its caller, from
                      the libraries' symbol tables) and its number among the
                      places in them, so that an edit of other code leaves
                      the draw as it was (functions, the default); or by its
                      number among all the function's places in the order of
                      first calls, which a call added anywhere before it
                      shifts (order: the draw of the sweeps reviewed with it)
  --config-each       a configuration sweep in one process, as --fail-each
                      runs one: at the first read of each number key of a
                      configuration file the process forks a copy of itself
                      for each of the values nan, inf, an empty value,
                      1e308, -1 and 0, in which every read of that key gives
                      that value (a text key's too, when its value reads as
                      a number); copy J leaves in the --runs folder J.key
                      (the file, the key and the value, a line each), J.out,
                      J.err, J.rc, J.cpu, J.tree (the files it changed)
                      and J.dump (the part it saved, which goes once
                      dumped); record.* is the run without hostile values
  --config-values L   the hostile values of --config-each, a comma list of
                      some of nan,inf,empty,1e308,-1,0 (default all six)
  --config-keys FILE  --config-each sweeps only the keys FILE lists, a line
                      each: the configuration file's name and the key
                      ("config.def pw_other_color:", any case)
  --fail-skip CALL    never fail this function in the sweep (repeatable)
  --fail-max M        sweep only the first M functions (default 200)
  --runs DIR          the folder of the sweep's results (it must exist)
  --list              list the installed commands with their entries, each
                      with a line saying what it does, then exit
  --dump PART         print a part's objects, names, layers, colours,
                      attributes and body measures, then exit; a CAM
                      operation's stored tool path as its motion counts by
                      kind, lengths, time and extents
  --paths             with --dump: also every motion of each stored tool
                      path, a line each (kind, end, feed, arc, cycle)
  --faces             with --dump: also every face of a body with its surface
                      (plane, cylinder with radius and axis, ...), area,
                      outward normal at its middle and box: what to name in a
                      pick (face of=BODY within=...); and every point's place
  --help              this text

exit status: 0 the commands ran (whatever they showed); 2 bad usage;
3 a command could not be run (library or entry missing, part unreadable,
answers file malformed, a folder or the save place unusable: all checked
before any command runs); 4 the answers did not fit the questions.
Nothing is saved unless every command ran.

The answers file holds one answer a line, in the order the questions come;
blank lines and lines starting with # are skipped. The file is UTF-8. With
--terminal the same answers are typed at prompts that show what is asked
(with an answers file too, the terminal takes over when the file is used up).
With neither, every question is answered Cancel and the transcript says so.
An answer of another kind than the question, a question after the last
answer, or answers left over stop the run (exit status 4) with the line.

  ok                     OK: a dialog's OK button, a selection confirmed as
                         it is, an entry or menu or file box as proposed
  message [TEXT]         acknowledges a message box that waits for OK, which
                         must show TEXT when given (optional: such boxes need
                         no answer; the line is taken only by a message box).
                         Outside dialogs "ok" acknowledges such a box too;
                         inside a dialog "ok" is always the dialog's
  back | cancel          the Back or Cancel button of whatever is asked
  apply                  a dialog's Apply button
  pick QUERY [; QUERY ...] [at X Y Z]
                         select the objects the queries name (a selection is
                         then confirmed; a single pick takes the first that
                         can be selected). Objects the mask, the command's
                         filter, blanking or the layer refuse are refused as
                         a person's click would be; when all are refused the
                         question stays open. Where the selection takes more
                         than the work part, name, attr, type and layer also
                         name the objects of components, by their
                         occurrences (tag names the very tag). "at" gives the cursor
  unpick QUERY [; ...]   take objects out of a selection (it stays open)
  hover QUERY [; ...] [at X Y Z]
                         in a dialog: the cursor rests on the first object
                         named that the selection would take; the command
                         sees it preselected, nothing is selected
  show ITEM [ITEM ...]   in a dialog: write what the items hold now (labels,
                         values, texts line by line) to the transcript
  button LABEL | button N       a question's button, by label or 1..3
  menu N | menu TEXT     a menu item, by number from 1 or by its text
  number V [V ...]       the fields of an entry in order ("-" keeps a field)
  point X Y Z            a point, or a screen position
  move X Y Z             in a screen-position question: the cursor moves
                         there without a click (the command's preview
                         follows it); the question stays open
  file PATH              the file a file box returns
  set ITEM VALUE         give a dialog item a value: on/off for toggles,
                         numbers, text, an entry's index or text for option
                         menus, radio boxes and lists (multi-select lists:
                         several, separated by commas); its callback runs.
                         Hidden or insensitive items refuse, as they would
                         refuse a person
  press ITEM [N|LABEL]   press a button, or button N of a button row
  double ITEM ROW        double-click a list row
  window ACTION ...      while a dialog waits, in the modeless window it owns
                         (kx_window.h): press ID, set ID TEXT, check ID on|off,
                         select ID ROWS|none, rclick ID, show ID ..., close
  menu ID | menu TEXT    a popup menu's command, by its id or its text
  folder PATH            the folder a folder box returns (an existing one)
  key [at N] NAME ...    press and release keys (A..Z, 0..9, F1..F12) for the
                         keyboard taps: at the N-th message point (a sleep, a
                         part opened, a generation) after the answer before,
                         or at once while a dialog waits

In the operation navigator "pick QUERY [; ...]" selects operations, groups
and tools (pick name=CAVITY_MILL; name=PROGRAM). In the operation editor
"show" lists the object's parameters by index, "set INDEX VALUE" sets one
(a number, #TAG or none, a feed as VALUE [unit UNIT], a text), "ok" keeps
the edits and "cancel" takes them back.

Queries of a pick (KEY=VALUE as the first word stands for KEY VALUE):
)";

const char* kAnswerExamples = R"(
Example (a face box step: faces, then its dialog, then a question):
  pick face of=INSERT normal=+Z; name=SIDE_FACE
  set REAL_1 2.5
  set OPTION_9 +Z
  press BLO_18 1
  ok
  button yes
)";

struct Options {
  std::string part, new_name, save, answers, conf, install, commands, workdir, drives, transcript;
  std::string release, app, picture, sheets;
  std::vector<std::string> dialogs;
  bool terminal = false, record_programs = false, keep = false, list = false, paths = false, faces = false;
  std::vector<std::pair<std::string, int>> fail;
  std::string count_calls;
  std::string fail_each, runs;   // --fail-each K/N, --runs
  bool config_each = false;      // --config-each (a sweep of fail_each "0/1" failing no call)
  std::vector<std::string> config_values;   // --config-values (empty: every hostile value)
  std::string config_keys;                  // --config-keys FILE (empty: every key)
  std::vector<std::string> fail_skip;
  int fail_max = 200;
  kxrun::SampleRate sample;                                  // --fail-sample P:K:SEED
  std::map<std::string, kxrun::SampleRate> sample_of_call;   // --fail-sample CALL=P:K:SEED
  bool places_by_order = false;                              // --fail-sample-places order
  long long time = 0;
  long max_sleeps = 0;
  std::vector<std::string> run;
  std::string dump;
};

[[noreturn]] void end_run(int code);

[[noreturn]] void die(int code, const std::string& why) {
  std::fprintf(stderr, "kxrun: %s\n", why.c_str());
  end_run(code);
}

std::string exe_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  return fs::path(buf).parent_path().string();
}

// CALL:N of --fail.
std::pair<std::string, int> fault_of(const std::string& text) {
  size_t colon = text.rfind(':');
  char* end = nullptr;
  long n = colon == std::string::npos ? 0 : std::strtol(text.c_str() + colon + 1, &end, 10);
  if (colon == 0 || colon == std::string::npos || !end || *end != '\0' || n < 1 || n > INT_MAX)
    die(2, "--fail wants CALL:N with N a call count from 1, not " + text);
  return {text.substr(0, colon), static_cast<int>(n)};
}

// Values no setting may be taken as without a word: never numbers, and
// numbers that may lie outside what a key takes.
std::vector<std::string> hostile_values() { return {"nan", "inf", "", "1e308", "-1", "0"}; }

// The comma list of --config-values: some of the hostile values ("empty"
// names the empty one), each once.
std::vector<std::string> config_values_of(const std::string& text) {
  std::vector<std::string> known = hostile_values(), out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string v = text.substr(start, comma - start);
    if (v == "empty") v = "";
    if (std::find(known.begin(), known.end(), v) == known.end() || std::find(out.begin(), out.end(), v) != out.end())
      die(2, "--config-values wants a comma list of nan,inf,empty,1e308,-1,0, each once, not " + text);
    out.push_back(v);
    start = comma + 1;
  }
  return out;
}

// [CALL=]P:K:SEED of --fail-sample: the sample of every function, or of CALL.
void sample_of(const std::string& text, Options& o) {
  const std::string usage = "--fail-sample wants [CALL=]P:K:SEED (P from 0 to 1, K from 0 to 100, SEED digits), not " + text;
  const size_t equals = text.find('=');
  const std::string call = equals == std::string::npos ? "" : text.substr(0, equals);
  const std::string rate = equals == std::string::npos ? text : text.substr(equals + 1);
  if (equals == 0) die(2, usage);
  size_t first = rate.find(':'), second = first == std::string::npos ? first : rate.find(':', first + 1);
  if (second == std::string::npos) die(2, usage);
  char* end = nullptr;
  double p = std::strtod(rate.c_str(), &end);
  if (end != rate.c_str() + first || !(p >= 0 && p <= 1)) die(2, usage);
  double k = std::strtod(rate.c_str() + first + 1, &end);
  if (end != rate.c_str() + second || !(k >= 0 && k <= 100)) die(2, usage);
  const std::string seed = rate.substr(second + 1);
  if (seed.empty() || seed.size() > 18 || seed.find_first_not_of("0123456789") != std::string::npos) die(2, usage);
  const kxrun::SampleRate drawn{p, k, std::stoull(seed)};
  if (call.empty()) o.sample = drawn;
  else o.sample_of_call[call] = drawn;
}

Options parse(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) die(2, std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      for (const std::string& q : kx::pick_query_usages()) std::printf("  %s\n", q.c_str());
      std::fputs(kAnswerExamples, stdout);
      std::exit(0);
    } else if (a == "--part") o.part = value(i);
    else if (a == "--new") o.new_name = value(i);
    else if (a == "--save") o.save = value(i);
    else if (a == "--answers") o.answers = value(i);
    else if (a == "--terminal") o.terminal = true;
    else if (a == "--conf") o.conf = value(i);
    else if (a == "--install") o.install = value(i);
    else if (a == "--commands") o.commands = value(i);
    else if (a == "--workdir") o.workdir = value(i);
    else if (a == "--drives") o.drives = value(i);
    else if (a == "--release") o.release = value(i);
    else if (a == "--app") o.app = value(i);
    else if (a == "--transcript") o.transcript = value(i);
    else if (a == "--dialogs") o.dialogs.push_back(value(i));
    else if (a == "--record-programs") o.record_programs = true;
    else if (a == "--time") o.time = std::atoll(value(i).c_str());
    else if (a == "--max-sleeps") o.max_sleeps = std::atol(value(i).c_str());
    else if (a == "--keep") o.keep = true;
    else if (a == "--list") o.list = true;
    else if (a == "--count-calls") o.count_calls = value(i);
    else if (a == "--fail") o.fail.push_back(fault_of(value(i)));
    else if (a == "--fail-each") o.fail_each = value(i);
    else if (a == "--config-each") o.config_each = true;
    else if (a == "--config-values") o.config_values = config_values_of(value(i));
    else if (a == "--config-keys") o.config_keys = value(i);
    else if (a == "--runs") o.runs = value(i);
    else if (a == "--fail-skip") o.fail_skip.push_back(value(i));
    else if (a == "--fail-max") o.fail_max = std::atoi(value(i).c_str());
    else if (a == "--fail-sample") sample_of(value(i), o);
    else if (a == "--fail-sample-places") {
      const std::string how = value(i);
      if (how != "functions" && how != "order") die(2, "--fail-sample-places wants functions or order, not " + how);
      o.places_by_order = how == "order";
    }
    else if (a == "--dump") o.dump = value(i);
    else if (a == "--paths") o.paths = true;
    else if (a == "--faces") o.faces = true;
    else if (a == "--picture") o.picture = value(i);
    else if (a == "--sheets") o.sheets = value(i);
    else if (!a.empty() && a[0] == '-') die(2, "unknown option " + a + " (see --help)");
    else o.run.push_back(a);
  }
  if (o.dump.empty() && o.run.empty() && !o.list && o.picture.empty() && o.sheets.empty() &&
      (o.part.empty() || o.save.empty()))
    die(2, "no command given (see --help; --part FILE --save OUT alone converts or copies a part)");
  if (!o.part.empty() && !o.new_name.empty()) die(2, "--part and --new exclude each other");
  if (o.paths && o.dump.empty()) die(2, "--paths goes with --dump");
  if (o.faces && o.dump.empty()) die(2, "--faces goes with --dump");
  if (o.config_each && !o.fail_each.empty()) die(2, "--config-each and --fail-each exclude each other");
  if (!o.config_values.empty() && !o.config_each) die(2, "--config-values goes with --config-each");
  if (!o.config_keys.empty() && !o.config_each) die(2, "--config-keys goes with --config-each");
  if (o.config_each) o.fail_each = "0/1";   // the sweep's machinery, no call failed (see start_sweep)
  if (o.fail_each.empty() != o.runs.empty()) die(2, "--fail-each (or --config-each) and --runs go together");
  bool sampled = o.sample.any();
  for (const auto& [call, rate] : o.sample_of_call) sampled = sampled || rate.any();
  if (sampled && o.fail_each.empty()) die(2, "--fail-sample goes with --fail-each");
  if (!o.fail_each.empty() && (o.run.empty() || !o.fail.empty()))
    die(2, "--fail-each wants commands, and no --fail");
  if (!o.fail_each.empty() && (!o.save.empty() || !o.transcript.empty()))
    die(2, "--fail-each keeps each failing run's part and transcript in the --runs folder: no --save or --transcript");
  return o;
}

int application_of(const std::string& app) {
  if (app.empty() || app == "modeling") return UF_APP_MODELING;
  if (app == "drafting") return UF_APP_DRAFTING;
  if (app == "cam" || app == "manufacturing") return UF_APP_CAM;
  char* end = nullptr;
  long n = std::strtol(app.c_str(), &end, 10);
  if (end && *end == '\0') return static_cast<int>(n);
  die(2, "unknown application " + app);
}

void copy_tree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) die(3, "cannot copy the configuration folder " + from.string() + ": " + ec.message());
}

std::string source_conf_dir() {
  if (const char* e = std::getenv("KX_DEFAULT_CONF")) return e;
#ifdef KX_SOURCE_CONF
  return KX_SOURCE_CONF;
#else
  return exe_dir() + "/../../conf";
#endif
}

// What the run leaves behind when it ends, however it ends.
std::string made_workdir;   // removed at the end (empty: kept)
std::string calls_file;     // --count-calls

void at_end() {
  if (!calls_file.empty()) {
    std::ofstream out(calls_file);
    for (const auto& c : kx::session().call_counts) out << c.first << " " << c.second << "\n";
    calls_file.clear();
  }
  if (!made_workdir.empty()) {
    std::error_code ec;
    fs::remove_all(made_workdir, ec);
    made_workdir.clear();
  }
}

struct LoadedCommand {
  void* handle = nullptr;
};

std::map<std::string, LoadedCommand> kept_loaded;   // libraries whose unload answer keeps them

typedef void (*UfusrFn)(char*, int*, int);
typedef int (*UnloadFn)(void);
typedef void (*CleanupFn)(void);

// Runs one command; returns an empty text when it ran, else why not.
std::string run_command(const std::string& spec, const std::string& commands_dir) {
  std::string name = spec, entry;
  size_t colon = spec.find(':');
  if (colon != std::string::npos) {
    name = spec.substr(0, colon);
    entry = spec.substr(colon + 1);
  }
  void* h = nullptr;
  auto kept = kept_loaded.find(name);
  if (kept != kept_loaded.end()) {
    h = kept->second.handle;
  } else {
    std::string file = commands_dir + "/" + name + ".so";
    if (::access(file.c_str(), R_OK) != 0) return "no command library " + file;
    h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return std::string("cannot load ") + file + ": " + ::dlerror();
  }
  if (entry.empty()) entry = ::dlsym(h, "ufusr") ? "ufusr" : "ufsta";
  void* sym = ::dlsym(h, entry.c_str());
  if (!sym) {
    if (kept == kept_loaded.end()) ::dlclose(h);
    return "command " + name + " has no entry " + entry;
  }
  kx::session().transcript.add_utf8("run", name + (entry == "ufusr" ? "" : ":" + entry));
  UfusrFn fn;
  std::memcpy(&fn, &sym, sizeof fn);
  char param[1] = {0};
  int retcode = 0;
  fn(param, &retcode, 0);

  // 1: unload now; anything else keeps the library (and its static storage).
  int answer = 1;
  if (void* u = ::dlsym(h, "ufusr_ask_unload")) {
    UnloadFn unload;
    std::memcpy(&unload, &u, sizeof unload);
    answer = unload();
  }
  if (answer == 1) {
    if (void* c = ::dlsym(h, "ufusr_cleanup")) {
      CleanupFn cleanup;
      std::memcpy(&cleanup, &c, sizeof cleanup);
      cleanup();
    }
    ::dlclose(h);
    kept_loaded.erase(name);
  } else {
    kept_loaded[name].handle = h;
  }
  return "";
}


// ---- the user's paths, checked before any command runs

std::string errno_text(int e) { return std::strerror(e); }

// A file the run reads: it exists, is a file, and can be read.
void check_readable_file(const std::string& what, const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) die(3, what + " " + path + ": " + errno_text(errno));
  if (S_ISDIR(st.st_mode)) die(3, what + " " + path + " is a folder, not a file");
  if (::access(path.c_str(), R_OK) != 0) die(3, what + " " + path + " cannot be read: " + errno_text(errno));
}

// The place a file is to be written: its folder exists and takes files, and
// it is not itself a folder.
void check_writable_place(const std::string& what, const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) die(3, "cannot save " + path + ": it is a folder");
  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (::stat(folder.c_str(), &st) != 0) die(3, "cannot save " + path + ": the folder " + folder + " does not exist");
  if (!S_ISDIR(st.st_mode)) die(3, "cannot save " + path + ": " + folder + " is not a folder");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    die(3, "cannot save " + path + ": the folder " + folder + " cannot be written (" + errno_text(errno) + ")");
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    die(3, "cannot save " + path + ": the file cannot be written (" + errno_text(errno) + ")");
  (void)what;
}

// A picture or sheets file: a format the renderer writes, in a folder that exists.
void check_output(const char* what, const std::string& path, bool sheets) {
  if (path.empty()) return;
  try {
    kx::ui::render_calls().check_output_path(path, sheets);
  } catch (const kx::Error& e) {
    die(3, std::string("cannot write the ") + what + " " + path + ": " + e.what());
  }
}

void check_folder(const std::string& what, const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) die(3, what + " " + path + " does not exist");
  if (!S_ISDIR(st.st_mode)) die(3, what + " " + path + " is not a folder");
}

// ---- the installed commands

// A library file read in pieces: only the headers and the symbol tables an
// entry list needs, not the whole (command libraries are megabytes each).
struct ElfPieces {
  int fd = -1;
  uint64_t size = 0;
  explicit ElfPieces(const std::string& file) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = static_cast<uint64_t>(st.st_size);
  }
  ~ElfPieces() {
    if (fd >= 0) ::close(fd);
  }
  ElfPieces(const ElfPieces&) = delete;
  ElfPieces& operator=(const ElfPieces&) = delete;
  // The bytes [offset, offset + length) into out; false when the file does not hold them.
  bool read(uint64_t offset, uint64_t length, std::string& out) const {
    if (offset > size || length > size - offset) return false;
    out.resize(length);
    for (uint64_t done = 0; done < length;) {
      ssize_t n = ::pread(fd, &out[done], length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<uint64_t>(n);
    }
    return true;
  }
};

// Whether a dynamic symbol is a command entry: a defined global function
// named ufusr... or ufsta..., not the unload answer or the clean-up.
bool is_entry(const Elf64_Sym& sym, const std::string& name) {
  if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_FUNC || ELF64_ST_BIND(sym.st_info) == STB_LOCAL)
    return false;
  return (name.compare(0, 5, "ufusr") == 0 || name.compare(0, 5, "ufsta") == 0) && name != "ufusr_ask_unload" &&
         name != "ufusr_cleanup";
}

// The entries among the symbols of one dynamic symbol section and its strings.
void add_entries(const std::string& symbols, const std::string& strings, std::vector<std::string>& out) {
  for (size_t off = 0; off + sizeof(Elf64_Sym) <= symbols.size(); off += sizeof(Elf64_Sym)) {
    Elf64_Sym sym;
    std::memcpy(&sym, symbols.data() + off, sizeof sym);
    if (sym.st_name >= strings.size()) continue;
    const char* at = strings.data() + sym.st_name;
    std::string name(at, strnlen(at, strings.size() - sym.st_name));
    if (is_entry(sym, name)) out.push_back(name);
  }
}

// The entries a command library exports, read from its ELF dynamic symbol
// table: the file header, the section headers, the table and its strings.
// A file that is not a 64-bit ELF library, or is cut short, has none.
std::vector<std::string> entries_of(const std::string& file) {
  std::vector<std::string> out;
  ElfPieces elf(file);
  std::string head, sections;
  if (!elf.read(0, sizeof(Elf64_Ehdr), head) || head.compare(0, 4, ELFMAG) != 0 || head[EI_CLASS] != ELFCLASS64)
    return out;
  Elf64_Ehdr eh;
  std::memcpy(&eh, head.data(), sizeof eh);
  if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      !elf.read(eh.e_shoff, static_cast<uint64_t>(eh.e_shnum) * sizeof(Elf64_Shdr), sections))
    return out;
  auto section = [&](size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, sections.data() + i * sizeof sh, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= eh.e_shnum) continue;
    Elf64_Shdr str = section(sh.sh_link);
    std::string symbols, strings;
    if (elf.read(sh.sh_offset, sh.sh_size, symbols) && elf.read(str.sh_offset, str.sh_size, strings))
      add_entries(symbols, strings, out);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return out;
}

std::vector<std::string> installed_commands(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".so") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Every COMMAND[:ENTRY] names an installed library with that entry; a
// misspelt name gets the closest installed one as a suggestion.
void check_commands(const std::vector<std::string>& specs, const std::string& dir) {
  check_folder("the commands folder", dir);
  std::vector<std::string> names = installed_commands(dir);
  for (const std::string& spec : specs) {
    size_t colon = spec.find(':');
    std::string name = spec.substr(0, colon);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      std::string best;
      size_t best_d = std::string::npos;
      for (const std::string& n : names) {
        size_t d = edit_distance(name, n);
        if (d < best_d) best_d = d, best = n;
      }
      std::string hint = !best.empty() && best_d <= std::max<size_t>(2, name.size() / 3)
                             ? " (did you mean " + best + "?)" : " (kxrun --list shows the installed commands)";
      die(3, "no command " + name + " in " + dir + hint);
    }
    if (colon == std::string::npos) continue;
    std::string entry = spec.substr(colon + 1);
    std::vector<std::string> entries = entries_of(dir + "/" + name + ".so");
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
      std::string have;
      for (const std::string& e : entries) have += (have.empty() ? "" : ", ") + e;
      die(3, "command " + name + " has no entry " + entry + " (its entries: " + have + ")");
    }
  }
}

// NAME<TAB>PURPOSE lines of the commands folder's purposes.txt (made by the
// build from each command's opening comment); none for a folder without it.
std::map<std::string, std::string> command_purposes(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::ifstream in(dir + "/purposes.txt");
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

// A line a command, NAME and its entries, with its purpose indented below.
void list_commands(const std::string& dir) {
  check_folder("the commands folder", dir);
  std::map<std::string, std::string> purposes = command_purposes(dir);
  for (const std::string& name : installed_commands(dir)) {
    std::string line = name;
    for (const std::string& e : entries_of(dir + "/" + name + ".so")) line += " " + e;
    auto purpose = purposes.find(name);
    if (purpose != purposes.end()) line += "\n    " + purpose->second;
    std::printf("%s\n", line.c_str());
  }
}

// Runs the commands in turn, then writes the picture and sheets the options
// ask for and saves the display part to `save` (empty: not saved). Returns
// the exit status; a failure ends the process through die().
int run_and_save(const Options& o, const std::string& commands_dir, const std::string& save) {
  kx::Session& s = kx::session();
  for (const std::string& spec : o.run) {
    std::string why = run_command(spec, commands_dir);
    if (!why.empty()) die(3, why);
    std::string failure = kx::driver_failure();
    if (!failure.empty()) die(4, failure);
  }
  kx::finish_terminal();
  std::string left = kx::unused_answers();
  if (!left.empty()) die(4, left);

  // Pictures and sheets show the part as the commands left it; they are
  // written before the part is saved, so that a run that fails saves nothing.
  auto write_output = [&](const std::string& file, const char* what, auto write) {
    if (file.empty()) return;
    kx::Part* p = s.find_part(s.display_part);
    if (!p) die(3, "no part to draw");
    try {
      write(*p, file);
    } catch (const kx::Error& e) {
      die(3, std::string("cannot write the ") + what + " " + file + ": " + e.what());
    }
    s.transcript.add_utf8("wrote", file);
  };
  write_output(o.picture, "picture", [](kx::Part&, const std::string& f) { kx::ui::render_calls().write_window_file(f); });
  write_output(o.sheets, "sheets", [](kx::Part& p, const std::string& f) { kx::ui::render_calls().write_sheets_pdf(p, f); });
  if (!save.empty()) {
    // A sweep's recording run saves as a clean run would; its save is no
    // part of the commands' calls to fail (a copy that failed it would take
    // the file being written away from under the original).
    s.on_call = nullptr;
    kx::Part* p = s.find_part(s.display_part);
    if (!p) {
      // the commands closed every part they showed (a hand-off of the part
      // to another program, say): nothing to save, and no fault of the run
      s.transcript.add("saved", "nothing: no part is displayed");
      return 0;
    }
    // An assembly's changed component parts first, under their own names, so
    // that the assembly is never saved without them.
    for (kx::Part* c : kx::modified_component_parts(*p)) {
      try {
        kx::save_part(*c, c->file_name);
      } catch (const kx::Error& e) {
        die(3, "cannot save " + c->file_name + ": " + e.what());
      }
      s.transcript.add("saved", c->file_name);
    }
    // The user's own path, as it is: none of the system's Windows path rules.
    std::string bytes;
    try {
      bytes = kx::encode_part(*p);
    } catch (const kx::Error& e) {
      die(3, "cannot save " + save + ": " + e.what());
    }
    try {
      errno = 0;
      kx::write_part_over(*p, save, bytes);
    } catch (const kx::Error& e) {
      int why = errno;
      die(3, "cannot save " + save + ": " + (why ? errno_text(why) : std::string(e.what())));
    }
    s.transcript.add_utf8("saved", save);
  }
  return 0;
}

// ---- a fault sweep in one process (--fail-each)
//
// The commands run once without faults. At the first call of each host
// function to sweep, the process forks: the copy fails that call and runs on
// to the end, exactly as a fresh run with --fail CALL:1 would from there on;
// the original waits for it, puts back the files the copy changed, and goes
// on. A sweep then costs one run plus what each failure leaves to do, not a
// whole process, configuration copy, part load and run per function.

// A file's size, change time and type: two states differ when a run added,
// removed or rewrote a file.
struct FileState {
  uintmax_t size = 0;
  int64_t mtime_ns = 0;
  bool dir = false;
  bool operator==(const FileState& o) const { return size == o.size && mtime_ns == o.mtime_ns && dir == o.dir; }
  bool operator!=(const FileState& o) const { return !(*this == o); }
};
using Listing = std::map<std::string, FileState>;   // path relative to the root

Listing listing_of(const fs::path& root, const std::vector<fs::path>& exclude) {
  Listing out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (std::find(exclude.begin(), exclude.end(), it->path()) != exclude.end()) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    FileState f;
    f.dir = S_ISDIR(st.st_mode);
    if (!f.dir) {
      f.size = static_cast<uintmax_t>(st.st_size);
      f.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    // by the path's own text: the entries are the root's, and resolving each
    // one's links (fs::relative) was most of what a listing cost
    out[it->path().lexically_relative(root).string()] = f;
  }
  return out;
}

// Makes the tree `to` (now as `to_now` lists it) hold what `from` (listed as
// `from_now`) holds, file by file, keeping change times so that the two
// listings are then equal.
void sync_tree(const fs::path& from, const Listing& from_now, const fs::path& to, const Listing& to_now) {
  std::error_code ec;
  for (auto it = to_now.rbegin(); it != to_now.rend(); ++it) {
    auto f = from_now.find(it->first);
    if (f == from_now.end() || f->second.dir != it->second.dir) fs::remove_all(to / it->first, ec);
  }
  for (const auto& [rel, state] : from_now) {
    auto t = to_now.find(rel);
    if (t != to_now.end() && t->second == state) continue;
    if (state.dir) {
      fs::create_directories(to / rel, ec);
      continue;
    }
    fs::create_directories((to / rel).parent_path(), ec);
    fs::copy_file(from / rel, to / rel, fs::copy_options::overwrite_existing, ec);
    if (ec) die(3, "the sweep cannot put back " + (to / rel).string() + ": " + ec.message());
    fs::last_write_time(to / rel, fs::last_write_time(from / rel, ec), ec);
  }
}

std::string file_bytes(const std::string& path, bool* present) {
  std::ifstream in(path, std::ios::binary);
  *present = static_cast<bool>(in);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) die(3, "cannot write " + path);
}

void append_line(const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::app);
  out << line << "\n";
  if (!out) die(3, "cannot write " + path);
}

struct Sweep {
  int shard = 0, shards = 1, max = 200;
  std::vector<std::string> skip;
  fs::path runs, root, backup;   // results; the watched folder; its copy at the last fork
  std::vector<fs::path> unwatched;   // the results and the work folder
  Listing backup_listing;        // what the copy holds
  std::string part;              // the part file the run started from ("" none)
  std::string part_at_start;
  bool part_present = false;
  int seen = 0;                  // functions counted so far
  kxrun::SampleRate sample;      // the later calls failed, of every function
  std::map<std::string, kxrun::SampleRate> sample_of_call;   // of the functions with a sample of their own
  bool places_by_order = false;  // the draw of a place by its number among all (--fail-sample-places order)
  int forks = 0;                 // copies made so far
  bool in_copy = false;          // this process is a copy
  bool config = false;           // a configuration sweep (--config-each)
  std::set<std::string> config_keys_seen;   // "path\nkey", lower case, of the keys swept
  std::string config_key, config_value;     // in a copy: the key it gives a hostile value, and that value
  std::vector<std::string> config_values;   // the hostile values each key is given in turn
  std::set<std::string> config_only;        // "file\nkey", lower case, of --config-keys (empty: all)
  std::string save;              // where this process saves its part
  Listing start_listing;         // the watched folder when the sweep began
  std::map<std::string, std::string> start_digests;   // and the digests of its files
  std::map<std::string, std::string> start_bytes;     // the files digested when first changed
};
Sweep sweep;

// A digest of a file's content ("-" when it cannot be read): enough to tell
// one run's file from another's (runner/sweep_digest.hpp).
std::string file_digest(const fs::path& path) {
  bool present = false;
  std::string bytes = file_bytes(path.string(), &present);
  if (!present) return "-";
  return kxrun::content_digest(path.string(), bytes);
}

// The digest of a file as it was at the sweep's start. A file judged by its
// content is digested only when a run changed it (its bytes were kept at
// the start): reading a part into the session before the run would number
// the run's own objects otherwise.
std::string start_digest(const std::string& rel) {
  auto d = sweep.start_digests.find(rel);
  if (d == sweep.start_digests.end()) return "";
  auto kept = sweep.start_bytes.find(rel);
  if (kept != sweep.start_bytes.end()) {
    d->second = kxrun::content_digest(rel, kept->second);
    sweep.start_bytes.erase(kept);
  }
  return d->second;
}

// With KX_SWEEP_KEEP_FILES set, a file a run left changed is kept in the
// run's folder NAME.files, with what its digest is made from beside it
// (REL.content), for the one who reviews a sweep's verdicts.
void keep_for_review(const std::string& folder, const std::string& rel) {
  std::error_code ec;
  const fs::path to = fs::path(folder) / rel;
  fs::create_directories(to.parent_path(), ec);
  fs::copy_file(sweep.root / rel, to, fs::copy_options::overwrite_existing, ec);
  bool present = false;
  const std::string bytes = file_bytes((sweep.root / rel).string(), &present);
  if (present) write_bytes(to.string() + ".content", kxrun::content_text(rel, bytes));
}

// The files of the watched folder that differ from the sweep's start, as
// "PATH DIGEST" lines ("PATH -" for a file gone), the part the run started
// from aside (the sweep checks it by itself): what a run wrote, compared by
// the driver with what the recording run wrote. Part files are compared by
// their objects, STEP and IGES files by their entities (sweep_digest.hpp).
void write_tree(const std::string& file) {
  const bool keep = std::getenv("KX_SWEEP_KEEP_FILES") != nullptr;
  Listing now = listing_of(sweep.root, sweep.unwatched);
  std::error_code ec;
  const std::string part_rel = sweep.part.empty() ? "" : fs::relative(fs::absolute(sweep.part), sweep.root, ec).string();
  std::string out;
  for (const auto& [rel, state] : now) {
    if (state.dir || rel == part_rel) continue;
    auto at_start = sweep.start_listing.find(rel);
    if (at_start != sweep.start_listing.end() && at_start->second == state) continue;
    std::string digest = file_digest(sweep.root / rel);
    if (digest == start_digest(rel)) continue;
    out += rel + " " + digest + "\n";
    if (keep) keep_for_review(file.substr(0, file.size() - 5) + ".files", rel);
  }
  for (const auto& [rel, state] : sweep.start_listing)
    if (!state.dir && rel != part_rel && now.find(rel) == now.end()) out += rel + " -\n";
  write_bytes(file, out);
}

// A file of the watched folder the run has open when it forks: the copy
// shares the open file's offset and may rename, remove or rewrite the file,
// so that the original would read or write elsewhere, or into a file that is
// no longer there, once the copy's files are put back.
struct OpenFile {
  int fd;
  fs::path path;
  off_t offset;
  int flags;   // access mode and append, as the file was opened
};

std::vector<OpenFile> open_files_under(const fs::path& root) {
  std::vector<OpenFile> out;
  std::error_code ec;
  const std::string prefix = root.string() + "/";
  for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    int fd = std::atoi(name.c_str());
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    fs::path target = fs::read_symlink(it->path(), ec);
    if (ec || target.string().compare(0, prefix.size(), prefix) != 0) {
      ec.clear();
      continue;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) continue;
    out.push_back(OpenFile{fd, target, ::lseek(fd, 0, SEEK_CUR), flags & (O_ACCMODE | O_APPEND)});
  }
  return out;
}

// After the copy: each open file again at its path (as put back) and at its
// offset, in a file description of the original's own.
void reopen_files(const std::vector<OpenFile>& files) {
  for (const OpenFile& f : files) {
    int fd = ::open(f.path.c_str(), f.flags);
    if (fd < 0) die(3, "the sweep cannot open " + f.path.string() + " again after a copy: " + std::strerror(errno));
    if (::lseek(fd, f.offset, SEEK_SET) != f.offset || ::dup2(fd, f.fd) < 0)
      die(3, "the sweep cannot put back the open file " + f.path.string());
    ::close(fd);
  }
}

// A host function the sweep has seen: its place in the order of first
// calls, whether this shard fails its calls, and the places in the commands
// it was called from, each with its number and how often it called.
// A place is the command's call and its caller: a routine of a library that
// several routines of a command call is a place for each of them.
constexpr int kSiteDepth = 2;

struct SweptFunction {
  bool ours = false;
  kxrun::SampleRate sample;   // how its later calls are drawn (none: first call only)
  std::map<std::string, int> places;   // call_site_key -> number from 0
  std::vector<long> place_calls;
  std::vector<std::string> place_names;   // what the draws take of each place (kxrun::drawn)
  std::map<std::string, int> named;       // call_site_function -> its places so far
};
std::map<std::string, SweptFunction> swept_functions;

void fork_failing_run(const char* call, long nth, const char* why, bool sampled);

// The sample a function's later calls are drawn from: its own, or the
// sweep's for every function.
kxrun::SampleRate sample_for(const char* call) {
  auto own = sweep.sample_of_call.find(call);
  return own != sweep.sample_of_call.end() ? own->second : sweep.sample;
}

// Every call of a counted host function: this shard's functions fail at
// their first call, at the first call from each further place in the
// commands with the sample's chance for places, and at the m-th call from a
// place with the chance for repeats over m; each failure in a copy of its
// own. Without a sample the places are not asked for (it costs a walk of
// the stack at every call).
void sweep_call(const char* call, long nth) {
  if (sweep.in_copy) return;
  if (std::find(sweep.skip.begin(), sweep.skip.end(), call) != sweep.skip.end()) return;
  SweptFunction& f = swept_functions[call];
  if (nth == 1) {
    int index = sweep.seen++;
    append_line((sweep.runs / "calls").string(), call);
    f.ours = index < sweep.max && index % sweep.shards == sweep.shard;
    if (f.ours) f.sample = sample_for(call);
  }
  if (!f.ours) return;
  const char* why = nth == 1 ? "first call" : nullptr;
  const kxrun::SampleRate& s = f.sample;
  if (s.any()) {
    auto placed = f.places.emplace(kxrun::call_site_key(kSiteDepth), static_cast<int>(f.places.size()));
    const int place = placed.first->second;
    if (placed.second) {
      // a place is drawn by its functions and its number among their
      // places, not by its address or its number among all the function's
      // places: an edit elsewhere leaves the sample as it was
      const std::string function = kxrun::call_site_function(kSiteDepth);
      f.place_names.push_back(function + " #" + std::to_string(f.named[function]++));
      f.place_calls.push_back(0);
    }
    const long m = ++f.place_calls[place];
    const std::string& name = f.place_names[place];
    auto draw = [&](long nth_from_place, double chance) {
      return sweep.places_by_order ? kxrun::drawn_by_order(s.seed, call, place, nth_from_place, chance)
                                   : kxrun::drawn(s.seed, call, name, nth_from_place, chance);
    };
    if (!why && placed.second && draw(0, s.places)) why = "first call from a place";
    if (!why && !placed.second && draw(m, s.repeats / static_cast<double>(m))) why = "repeated call from a place";
  }
  if (why) fork_failing_run(call, nth, why, s.any());
}

bool fork_sweep_copy(const std::string& base);

// A copy of the session in which this call (the nth of its function) fails;
// the original waits for it and puts back what it changed.
void fork_failing_run(const char* call, long nth, const char* why, bool sampled) {
  const int number = ++sweep.forks;
  const std::string base = (sweep.runs / std::to_string(number)).string();
  // the place, for the reader: where the call came from (call_sites.hpp)
  const std::string where = sampled ? kxrun::call_site_where(kSiteDepth) : "";
  write_bytes(base + ".call", std::string(call) + "\n" + std::to_string(nth) + "\n" + why + "\n" + where + "\n");
  if (!fork_sweep_copy(base)) return;
  // as --fail CALL:N counts: the calls before this one were made
  kx::Fault fault;
  fault.call = call;
  fault.nth = static_cast<int>(nth);
  fault.seen = static_cast<int>(nth - 1);
  fault.code = UF_err_fault_injected;
  kx::session().faults = {fault};
}

// A process's processor time (user and system) in seconds, as the sweep
// leaves it for each copy: where a sweep spends its time is in what each
// failure leaves the copy to do.
std::string processor_seconds(const struct rusage& u) {
  const double s = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                   static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// A copy of the session whose results go to base.*: true in the copy, which
// runs on to its end; the original waits for it, puts back what it changed
// and gets false.
bool fork_sweep_copy(const std::string& base) {
  // what the run wrote through its streams is on disk before the files are
  // noted, so that putting them back gives the run what it wrote
  std::fflush(nullptr);
  const std::vector<OpenFile> open_files = open_files_under(sweep.root);
  Listing now = listing_of(sweep.root, sweep.unwatched);
  if (now != sweep.backup_listing) {
    sync_tree(sweep.root, now, sweep.backup, sweep.backup_listing);
    sweep.backup_listing = now;
  }
  bool part_present = false;
  const std::string part_now = sweep.part.empty() ? "" : file_bytes(sweep.part, &part_present);
  // its time too: the session saves over its part only while the file is
  // as it was read (its size and time), and a copy's change is no other
  // session's
  struct stat part_stat {};
  const bool part_stat_known = !sweep.part.empty() && ::stat(sweep.part.c_str(), &part_stat) == 0;

  std::cout.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) die(3, std::string("cannot start a sweep run: ") + std::strerror(errno));
  if (pid == 0) {
    sweep.in_copy = true;
    sweep.save = base + ".prt";
    made_workdir.clear();   // the original's, which removes it
    int out = ::open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) std::_Exit(3);
    ::close(out);
    ::close(err);
    return true;
  }
  int status = 0;
  struct rusage used {};
  while (::wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {}
  int rc = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
  write_bytes(base + ".rc", std::to_string(rc) + "\n");
  write_bytes(base + ".cpu", processor_seconds(used) + "\n");
  if (!sweep.part.empty()) {
    bool present = false;
    if (file_bytes(sweep.part, &present) != sweep.part_at_start || present != sweep.part_present)
      write_bytes(base + ".touched", "");
  }
  Listing after = listing_of(sweep.root, sweep.unwatched);
  if (after != now) sync_tree(sweep.backup, now, sweep.root, after);
  reopen_files(open_files);
  if (!sweep.part.empty()) {
    std::error_code ec;
    if (part_present) write_bytes(sweep.part, part_now);
    else fs::remove(sweep.part, ec);
    if (part_present && part_stat_known) {
      const struct timespec times[2] = {part_stat.st_atim, part_stat.st_mtim};
      ::utimensat(AT_FDCWD, sweep.part.c_str(), times, 0);
    }
  }
  return false;
}

// ---- a configuration sweep (--config-each)
const unsigned kConfigCopySeconds = 120;

// "file\nkey" of a lower-case "path\nkey": the file by its name alone, as a
// key list names it, whatever folder the run reads it from.
std::string key_of_file(const std::string& id) {
  const size_t end = id.find('\n');
  const size_t slash = id.find_last_of("\\/", end);
  return slash == std::string::npos ? id : id.substr(slash + 1);
}

// The keys of --config-keys FILE ("config.def key:" a line), lower case.
std::set<std::string> config_keys_of(const std::string& path) {
  std::ifstream in(path);
  if (!in) die(2, "cannot read the key list " + path);
  std::set<std::string> keys;
  std::string file, key;
  while (in >> file >> key) {
    std::string id = file + "\n" + key;
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys.insert(id);
  }
  if (keys.empty()) die(2, "the key list " + path + " names no key");
  return keys;
}

// Every number a configuration reader reads (a text reader's too, when its
// word reads as a number: its caller converts it): at the first read of a
// key of a file, a copy for each hostile value, in which every read of the
// key gives that value; the original goes on with the file's own.
bool sweep_config_number(const char* path, const char* key, std::string& word) {
  std::string id = std::string(path) + "\n" + key;
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (sweep.in_copy) {
    if (id != sweep.config_key) return false;
    word = sweep.config_value;
    return true;
  }
  if (!sweep.config_keys_seen.insert(id).second) return false;
  if (!sweep.config_only.empty() && !sweep.config_only.count(key_of_file(id))) return false;
  for (const std::string& value : sweep.config_values) {
    const std::string base = (sweep.runs / std::to_string(++sweep.forks)).string();
    write_bytes(base + ".key", std::string(path) + "\n" + key + "\n" + value + "\n");
    if (fork_sweep_copy(base)) {
      // a count of 1e308 may never end: the copy is stopped (SIGALRM) past
      // what any case takes, and the judge tells a stop from a crash
      ::alarm(kConfigCopySeconds);
      sweep.config_key = id;
      sweep.config_value = value;
      word = value;
      return true;
    }
  }
  return false;
}

// A copy that saved its part also leaves it as --dump shows it (read back
// from the file, as the case's expected dump is), so that the sweep compares
// texts rather than starting a process per run.
void dump_saved_part() {
  std::error_code ec;
  if (sweep.save.empty() || !fs::exists(sweep.save, ec)) return;
  std::string base = sweep.save.substr(0, sweep.save.size() - 4);
  kx::session().faults.clear();
  try {
    write_bytes(base + ".dump", kx::dump_part(kx::open_part(sweep.save)));
  } catch (const kx::Error& e) {
    write_bytes(base + ".dump", std::string("cannot read the saved part: ") + e.what() + "\n");
  }
}

// A configuration copy and its clean run are compared with each other, not
// with an expected file: the part they saved is dumped as the session holds
// it, without reading the file back (thousands of copies; the read was most
// of what the comparison cost).
void dump_held_part() {
  std::error_code ec;
  if (sweep.save.empty() || !fs::exists(sweep.save, ec)) return;
  kx::Session& s = kx::session();
  kx::Part* shown = s.find_part(s.display_part);
  if (!shown) return;
  write_bytes(sweep.save.substr(0, sweep.save.size() - 4) + ".dump", kx::dump_part(*shown));
}

// Ends the process. A sweep's copy skips the teardown of the session it
// shares with the original (most of its cost): it flushes what it wrote and
// leaves. It is not leak-checked: without the teardown everything the
// session holds is still there, and the leak checker takes the kernel's
// arrays, which keep their address offset by their lower bound, for lost.
void end_run(int code) {
  if (!sweep.in_copy) {
    if (!sweep.runs.empty()) write_tree((sweep.runs / "record.tree").string());
    // a configuration copy is judged by the part it saved too: a value that
    // changes a drawing without a word leaves the transcript as it was
    if (sweep.config && code == 0) dump_held_part();
    std::exit(code);
  }
  if (code == 0) sweep.config ? dump_held_part() : dump_saved_part();
  write_tree(sweep.save.substr(0, sweep.save.size() - 4) + ".tree");
  if (sweep.config) {
    // thousands of copies: their dumps are what is compared, not the parts
    std::error_code ec;
    fs::remove(sweep.save, ec);
  }
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

// The host's sub-libraries that a run loads the first time it draws, reads
// or writes an exchange file, loaded once before the first copy: a copy
// loads what its parent had not, and the sheet sweeps' copies each spent a
// twentieth of their time loading the renderer again. A library that cannot
// be loaded is left to the run, which reports it where it needs it.
void preload_host_libraries() {
  for (const char* name : {"kxhost_render", "kxhost_dex"}) {
    try {
      kx::load_host_library(name);
    } catch (const kx::Error&) {
    }
  }
}

// A store folder the sweep's copies share, in the work folder, which no
// copy's changes reach and the original removes at its end; "" (none) when
// the environment's `off`=1 asks for every result to be made, to measure
// the store or compare with it, or when the folder cannot be made.
std::string sweep_store(const std::string& workdir, const char* name, const char* off) {
  const char* no_store = std::getenv(off);
  if (no_store && std::string(no_store) == "1") return "";
  const fs::path store = fs::absolute(workdir) / name;
  std::error_code store_error;
  fs::create_directories(store, store_error);
  return store_error ? "" : store.string();
}

// Sets the sweep up before the part is opened (its calls count too).
void start_sweep(const Options& o, const std::string& workdir) {
  const std::string& spec = o.fail_each;
  size_t slash = spec.find('/');
  char* end = nullptr;
  long k = std::strtol(spec.c_str(), &end, 10);
  long n = slash == std::string::npos ? 0 : std::strtol(spec.c_str() + slash + 1, nullptr, 10);
  if (slash == std::string::npos || end != spec.c_str() + slash || n < 1 || k < 0 || k >= n || n > 10000)
    die(2, "--fail-each wants K/N with 0 <= K < N, not " + spec);
  sweep.shard = static_cast<int>(k);
  sweep.shards = static_cast<int>(n);
  sweep.max = o.fail_max;
  sweep.sample = o.sample;
  sweep.sample_of_call = o.sample_of_call;
  sweep.places_by_order = o.places_by_order;
  sweep.skip = o.fail_skip;
  sweep.runs = fs::absolute(o.runs);
  sweep.root = fs::current_path();
  sweep.backup = fs::absolute(workdir) / "sweep-files";
  sweep.unwatched = {sweep.runs, fs::absolute(workdir)};
  fs::create_directories(sweep.backup);
  sweep.start_listing = listing_of(sweep.root, sweep.unwatched);
  for (const auto& [rel, state] : sweep.start_listing) {
    if (state.dir) continue;
    if (!kxrun::digested_by_content(rel)) {
      sweep.start_digests[rel] = file_digest(sweep.root / rel);
      continue;
    }
    bool present = false;
    sweep.start_bytes[rel] = file_bytes((sweep.root / rel).string(), &present);
    sweep.start_digests[rel] = present ? "" : "-";
  }
  sweep.part = o.part;
  // The recording run saves as a clean run does, the changed component parts
  // of an assembly with it, so that the files it leaves are a clean run's.
  sweep.save = (sweep.runs / "record.prt").string();
  if (!o.part.empty()) sweep.part_at_start = file_bytes(o.part, &sweep.part_present);
  preload_host_libraries();
  kx::Session& s = kx::session();
  // Each copy runs on from its failed call and generates again most of the
  // paths the runs before it generated, and projects again most of the
  // views they drew; they share what was made from the same whole input.
  s.path_store = sweep_store(workdir, "path-store", "KX_SWEEP_NO_PATH_STORE");
  s.projection_store = sweep_store(workdir, "projection-store", "KX_SWEEP_NO_PROJECTION_STORE");
  sweep.config = o.config_each;
  sweep.config_values = o.config_values.empty() ? hostile_values() : o.config_values;
  if (!o.config_keys.empty()) sweep.config_only = config_keys_of(o.config_keys);
  if (sweep.config) {
    s.on_config_number = sweep_config_number;
    return;
  }
  s.calls_counted = true;
  s.on_call = sweep_call;
}

// ---- the run's steps, in the order main takes them

// What main's steps share: the options, where the commands are, the work
// folder, and the file the transcript goes to (it outlives the run's sink).
struct Run {
  Options o;
  std::string commands_dir;
  std::string workdir;
  std::ofstream transcript_file;
};

// A host failure as the user reads it: the catalogue's message, then the detail.
std::string failure_text(const kx::Error& e) {
  const char* m = kx::message_of(e.code());
  return std::string(m ? m : "error") + (e.what()[0] ? std::string(" (") + e.what() + ")" : "");
}

// --dump: prints the part's objects; the part is only read.
void dump_part_file(const Options& o) {
  check_readable_file("the part", o.dump);
  kx::Session& s = kx::session();
  s.config.conf_dir = o.conf;
  s.config.drive_root = o.drives;   // where the components of an assembly are found
  s.config.dump_paths = o.paths;
  s.config.dump_faces = o.faces;
  try {
    kx::Part& p = kx::open_part(o.dump);
    std::fputs(kx::dump_part(p).c_str(), stdout);
  } catch (const kx::Error& e) {
    die(3, "cannot read " + o.dump + ": " + failure_text(e));
  }
}

// Everything the user named is checked before the work folder is made and
// any command runs, so that a bad path costs nothing and says why.
void check_named_paths(const Run& r) {
  const Options& o = r.o;
  if (!o.conf.empty()) check_folder("the configuration folder", o.conf);
  if (!o.part.empty()) check_readable_file("the part", o.part);
  if (!o.answers.empty()) check_readable_file("the answers file", o.answers);
  if (!o.save.empty()) check_writable_place("the part", o.save);
  if (!o.transcript.empty()) check_writable_place("the transcript", o.transcript);
  check_output("picture", o.picture, false);
  check_output("sheets", o.sheets, true);
  check_commands(o.run, r.commands_dir);
  if (!o.fail_each.empty()) check_folder("the runs folder", o.runs);
}

// A work folder the run removes at its end is also held for the run's life
// (a lock on the folder, which its forked copies share and which goes with
// the last of them, however they end) and marked once held: a run killed
// before its end (SIGKILL, a timeout, a driver that gave up on it) cannot
// remove its folder, so the next run that makes one in the same place
// removes every marked folder no process holds. An unmarked folder is not
// ours to judge (kept, or a run between making and holding it).
const char* const kHeldMark = ".kxrun-held";

void hold_workdir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;   // unmarked: removed at the end as before, only a kill leaves it
  }
  const int mark = ::open((dir + "/" + kHeldMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (mark >= 0) ::close(mark);
  // fd stays open: the lock is the run's, until its last process ends
}

void remove_abandoned_workdirs(const std::string& parent) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 12 || name.compare(0, 6, "kxrun-") != 0) continue;
    const std::string dir = it->path().string();
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::lstat((dir + "/" + kHeldMark).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code gone;
      fs::remove_all(dir, gone);
    }
    ::close(fd);
  }
}

// The work folder: --workdir's (made when missing), else a new one in
// $TMPDIR that goes when the run ends (also when it stops early) unless --keep.
std::string make_workdir(const Options& o) {
  std::string workdir = o.workdir;
  if (workdir.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/kxrun-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) die(3, "cannot make a work folder in " + tmpl.substr(0, tmpl.size() - 13) + ": " + std::strerror(errno));
    workdir = buf.data();
    if (!o.keep) {
      made_workdir = workdir;
      hold_workdir(workdir);
    }
    remove_abandoned_workdirs(tmpl.substr(0, tmpl.size() - 13));
  } else {
    std::error_code ec;
    fs::create_directories(workdir, ec);
    if (ec || !fs::is_directory(workdir)) die(3, "cannot use the work folder " + workdir + ": " + (ec ? ec.message() : "not a folder"));
  }
  return workdir;
}

// The failures --fail asks for, the call count --count-calls writes, and the
// sweep --fail-each runs (its calls count from before the part is opened).
void arm_faults(const Run& r) {
  const Options& o = r.o;
  kx::Session& s = kx::session();
  calls_file = o.count_calls;
  for (const auto& f : o.fail) {
    kx::Fault fault;
    fault.call = f.first;
    fault.nth = f.second;
    fault.code = UF_err_fault_injected;
    s.faults.push_back(fault);
  }
  s.calls_counted = !o.count_calls.empty();
  if (!o.fail_each.empty()) start_sweep(o, r.workdir);
}

// The session's folders and settings; with no --conf, a fresh copy of the
// repository's configuration in the work folder.
void configure_session(const Run& r) {
  const Options& o = r.o;
  std::string conf = o.conf;
  if (conf.empty()) {
    conf = r.workdir + "/conf";
    copy_tree(source_conf_dir(), conf);
  }
  kx::Session& s = kx::session();
  s.config.conf_dir = fs::absolute(conf).string();
  s.config.install_dir = o.install.empty() ? exe_dir() + "/../install" : o.install;
  s.config.drive_root = o.drives.empty() ? r.workdir + "/drives" : o.drives;
  for (const std::string& d : o.dialogs) s.config.dialog_dirs.push_back(fs::absolute(d).string());
  if (!o.release.empty()) s.config.release = o.release;
  s.config.application = application_of(o.app);
  s.config.record_programs = o.record_programs;
  s.config.fixed_time = o.time;
  s.config.max_sleeps = o.max_sleeps;
}

// One transcript entry as UTF-8 lines "[kind] text", one a line of its text;
// the bare line ends that commands write to the listing window between texts
// show nothing.
void write_transcript_entry(std::ostream& out, const kx::TranscriptEntry& e) {
  std::string text = e.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (e.kind == "listing") {
    size_t b = text.find_first_not_of("\r\n");
    if (b == std::string::npos) return;
    text = text.substr(b);
  }
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    out << "[" << e.kind << "] " << text.substr(start, nl == std::string::npos ? std::string::npos : nl - start) << "\n";
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  out.flush();
}

// The transcript goes to --transcript's file or standard output; its first
// line names the work folder.
void open_transcript(Run& r) {
  if (!r.o.transcript.empty()) {
    r.transcript_file.open(r.o.transcript);
    if (!r.transcript_file) die(3, "cannot write the transcript " + r.o.transcript);
  }
  std::ostream& out = r.o.transcript.empty() ? std::cout : r.transcript_file;
  kx::Session& s = kx::session();
  s.transcript.set_sink([&out](const kx::TranscriptEntry& e) { write_transcript_entry(out, e); });
  s.transcript.add_utf8("work", r.workdir + (made_workdir.empty() ? "" : " (removed at the end; --keep keeps it)"));
}

// Where the commands' questions are answered from: the answers file, the
// terminal, or neither.
void start_answers(const Options& o) {
  try {
    if (!o.answers.empty()) kx::use_answers_file(o.answers);
  } catch (const kx::Error& e) {
    die(3, e.what());
  }
  kx::use_terminal(o.terminal, !o.transcript.empty() || !::isatty(STDOUT_FILENO));
}

// Holds --save's file for the run, or stops: another session holds it.
void hold_for_run(const Options& o) {
  std::string holder = kx::hold_part_file(o.save);
  if (!holder.empty()) die(3, "cannot run on " + o.part + ": another session has it open to save it (" + holder + ")");
}

// The part the commands run on: --part's file, else a new part.
void open_start_part(const Options& o) {
  try {
    if (!o.part.empty()) {
      // A run that saves its part back over the file it opens holds that
      // file for the run: a second such run is refused now, with who holds
      // it, rather than losing one run's work to the other's save. The file
      // is held before it is read: a run that read it while another was
      // still working on it would find it saved under its feet at the end.
      const bool saves_back = !o.save.empty() && o.fail_each.empty();
      const bool held = saves_back && kx::same_part_file(o.part, o.save);
      if (held) hold_for_run(o);
      kx::Part& opened = kx::open_part(o.part);
      if (saves_back && !held && kx::is_part_file_of(opened, o.save)) hold_for_run(o);
    } else {
      tag_t t;
      int rc = UF_PART_new(o.new_name.empty() ? "untitled.prt" : o.new_name.c_str(), UF_PART_METRIC, &t);
      if (rc) die(3, "cannot make a new part");
    }
  } catch (const kx::Error& e) {
    die(3, "cannot open " + o.part + ": " + failure_text(e));
  }
}

// The manufacturing application works on the model: a part saved with one
// of its drawings shown opens on its model there, as entering the
// application shows it, so that what a CAM command makes in the model (the
// electrode names it engraves are notes) stands in the model and not on the
// sheet shown last.
void enter_application() {
  kx::Session& s = kx::session();
  if (s.config.application != UF_APP_CAM) return;
  kx::Part* shown = s.find_part(s.display_part);
  if (shown && kx::display_state_of(*shown) == UF_DRAW_DRAWING_DISPLAY)
    kx::set_display_state(*shown, UF_DRAW_MODEL_DISPLAY);
}

// A sweep's copies save where sweep.save says once they are made. The part
// as it starts is what a copy that stops early may save.
[[noreturn]] void run_sweep(const Run& r) {
  kx::Session& s = kx::session();
  if (kx::Part* p = s.find_part(s.display_part)) write_bytes((sweep.runs / "start.dump").string(), kx::dump_part(*p));
  end_run(run_and_save(r.o, r.commands_dir, sweep.save));
}

}  // namespace

int main(int argc, char** argv) {
  // The session is made before at_end is registered, so that it is
  // destroyed after at_end has written the call counts from it.
  kx::session();
  Run r;
  r.o = parse(argc, argv);
  r.commands_dir = r.o.commands.empty() ? exe_dir() + "/../commands" : r.o.commands;
  if (r.o.list) {
    list_commands(r.commands_dir);
    return 0;
  }
  if (!r.o.dump.empty()) {
    dump_part_file(r.o);
    return 0;
  }
  check_named_paths(r);
  r.workdir = make_workdir(r.o);
  std::atexit(at_end);
  arm_faults(r);
  configure_session(r);
  open_transcript(r);
  start_answers(r.o);
  // What a killed run left of its files in the folder temp (scratch files
  // of its process, which is gone) goes before the commands run.
  kx_clean_stale_scratch("D:\\kx_conf\\temp");
  open_start_part(r.o);
  enter_application();
  if (!r.o.fail_each.empty()) run_sweep(r);
  return run_and_save(r.o, r.commands_dir, r.o.save);
}
