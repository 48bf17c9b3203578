// The hidden-line pass's table of rejected intersections: the host carries
// its own routine that adds an intersection to an edge's row, because the
// kernel's reads past a row that is exactly full (host/src/render/
// hidden_line_rows.cpp). Judged here by the dynamic linker's own account of
// where the kernel's calls go, by a row placed against an unreadable page,
// and against the kernel's routine and a stable sort of the test's own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <Standard_Version.hxx>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kxtest.hpp"

namespace {

constexpr const char* kRoutine = "_ZN16TableauRejection3SetEiid";
constexpr const char* kKernelLibrary = "libTKHLR.so";
constexpr const char* kHostLibrary = "libkxhost_render.so";

using SetRoutine = void (*)(void* table, int row, int other, double param);

// The kernel's record as its constructor lays it out: per row a block of
// parameters, a block of the other edges' indices from 0 (-1 where free)
// and the row's capacity.
struct Table {
  double** params = nullptr;
  int** others = nullptr;
  int* capacity = nullptr;
};

// One entry of a row as the test keeps it.
struct Entry {
  int other;  // from 0
  double param;
  bool operator==(const Entry& e) const { return other == e.other && param == e.param; }
};

std::string library_of(void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return "(none)";
  return info.dli_fname;
}

// Where each relocation of `symbol` in the loaded library whose name holds
// `library` points now (the kernel's toolkit is linked to bind at load).
struct SlotWalk {
  const char* library = nullptr;
  const char* symbol = nullptr;
  bool found = false;
  std::vector<void*> targets;
};

void scan_relocations(SlotWalk& w, const dl_phdr_info* info, ElfW(Addr) table, size_t size, ElfW(Addr) symtab,
                      ElfW(Addr) strtab) {
  const auto* rel = reinterpret_cast<const ElfW(Rela)*>(table);
  for (size_t i = 0; i < size / sizeof(ElfW(Rela)); ++i) {
    size_t s = ELF64_R_SYM(rel[i].r_info);
    if (s == 0) continue;
    const auto* sym = reinterpret_cast<const ElfW(Sym)*>(symtab) + s;
    if (std::strcmp(reinterpret_cast<const char*>(strtab) + sym->st_name, w.symbol) == 0)
      w.targets.push_back(*reinterpret_cast<void* const*>(info->dlpi_addr + rel[i].r_offset));
  }
}

int visit_library(dl_phdr_info* info, size_t, void* data) {
  auto& w = *static_cast<SlotWalk*>(data);
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, w.library)) return 0;
  w.found = true;
  const ElfW(Dyn)* dyn = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
      dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
  if (!dyn) return 1;
  // The loader relocates these entries in place on this platform; an entry
  // still below the load address is an offset.
  auto at = [info](ElfW(Addr) p) { return p < info->dlpi_addr ? p + info->dlpi_addr : p; };
  ElfW(Addr) symtab = 0, strtab = 0, jmprel = 0, rela = 0;
  size_t pltrelsz = 0, relasz = 0;
  for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_SYMTAB) symtab = at(d->d_un.d_ptr);
    if (d->d_tag == DT_STRTAB) strtab = at(d->d_un.d_ptr);
    if (d->d_tag == DT_JMPREL) jmprel = at(d->d_un.d_ptr);
    if (d->d_tag == DT_RELA) rela = at(d->d_un.d_ptr);
    if (d->d_tag == DT_PLTRELSZ) pltrelsz = d->d_un.d_val;
    if (d->d_tag == DT_RELASZ) relasz = d->d_un.d_val;
  }
  if (!symtab || !strtab) return 1;
  if (jmprel) scan_relocations(w, info, jmprel, pltrelsz, symtab, strtab);
  if (rela) scan_relocations(w, info, rela, relasz, symtab, strtab);
  return 1;
}

// The kernel's own routine, the one its library defines.
SetRoutine kernel_routine() {
  void* kernel = dlopen("libTKHLR.so.7", RTLD_NOW | RTLD_NOLOAD);
  return kernel ? reinterpret_cast<SetRoutine>(dlsym(kernel, kRoutine)) : nullptr;
}

// The host's, from the render library, loaded as the host loads it the
// first time a run draws (host/src/core/modules.cpp), the kernel's
// hidden-line toolkit with it.
SetRoutine host_routine() {
  void* host = dlopen(kHostLibrary, RTLD_NOW | RTLD_NOLOAD);
  if (!host) {
    std::string path = kxtest::build_dir() + "/lib/" + kHostLibrary;
    host = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  }
  return host ? reinterpret_cast<SetRoutine>(dlsym(host, kRoutine)) : nullptr;
}

bool carried() { return OCC_VERSION_HEX == 0x070603; }

// A table of `rows` rows of `capacity` entries each, all free, each block of
// indices one entry longer than its capacity says (an entry the kernel's
// routine may read and the test never counts).
Table make_table(int rows, int capacity) {
  Table t;
  t.params = static_cast<double**>(std::calloc(rows, sizeof(double*)));
  t.others = static_cast<int**>(std::calloc(rows, sizeof(int*)));
  t.capacity = static_cast<int*>(std::calloc(rows, sizeof(int)));
  for (int r = 0; r < rows; ++r) {
    t.params[r] = static_cast<double*>(std::calloc(capacity, sizeof(double)));
    t.others[r] = static_cast<int*>(std::malloc(sizeof(int) * (capacity + 1)));
    for (int i = 0; i <= capacity; ++i) t.others[r][i] = -1;
    t.capacity[r] = capacity;
  }
  return t;
}

void free_table(Table& t, int rows) {
  for (int r = 0; r < rows; ++r) {
    std::free(t.params[r]);
    std::free(t.others[r]);
  }
  std::free(t.params);
  std::free(t.others);
  std::free(t.capacity);
}

// A row's filled entries, and whether every slot after them is free.
std::vector<Entry> row_of(const Table& t, int r, bool* rest_free = nullptr) {
  std::vector<Entry> out;
  int i = 0;
  for (; i < t.capacity[r] && t.others[r][i] != -1; ++i) out.push_back({t.others[r][i], t.params[r][i]});
  bool free_after = true;
  for (; i < t.capacity[r]; ++i) free_after = free_after && t.others[r][i] == -1;
  if (rest_free) *rest_free = free_after;
  return out;
}

// What a row should hold: what was added, largest other index first,
// entries of one index in the order they came.
std::vector<Entry> expected_row(std::vector<Entry> added) {
  std::stable_sort(added.begin(), added.end(), [](const Entry& a, const Entry& b) { return a.other > b.other; });
  return added;
}

TEST(HiddenLineRows, TheKernelsCallsReachTheHostsRoutineOnceTheRenderLibraryLoads) {
  if (!carried()) GTEST_SKIP() << "the host carries the routine for kernel 7.6.3 only: read the new release's";
  SetRoutine host = host_routine();
  ASSERT_NE(host, nullptr) << dlerror();
  SlotWalk walk;
  walk.library = kKernelLibrary;
  walk.symbol = kRoutine;
  dl_iterate_phdr(visit_library, &walk);
  ASSERT_TRUE(walk.found) << "the kernel's hidden-line toolkit is not loaded";
  ASSERT_FALSE(walk.targets.empty()) << "the kernel's library calls its routine through no relocation";
  for (void* target : walk.targets) {
    EXPECT_EQ(target, reinterpret_cast<void*>(host)) << library_of(target);
    EXPECT_NE(library_of(target).find(kHostLibrary), std::string::npos) << library_of(target);
  }
}

// A command run by kxrun, where the render library is loaded on demand: the
// dynamic linker's trace of that run names where it bound the kernel's call.
TEST(HiddenLineRows, AKxrunRunBindsTheKernelsCallToTheHost) {
  if (!carried()) GTEST_SKIP() << "the host carries the routine for kernel 7.6.3 only: read the new release's";
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir.file("trace"));
  setenv("LD_DEBUG", "bindings", 1);
  setenv("LD_DEBUG_OUTPUT", dir.file("trace/ld").c_str(), 1);
  auto run = kxtest::run_kxrun({"--new", "probe.prt", "--workdir", dir.file("w"), "picture_probe"});
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  std::vector<std::string> bindings;
  for (const auto& f : std::filesystem::directory_iterator(dir.file("trace"))) {
    std::string text = kxtest::read_file(f.path().string());
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      if (line.find(std::string("`") + kRoutine + "'") != std::string::npos) bindings.push_back(line);
    }
  }
  ASSERT_FALSE(bindings.empty()) << "no binding of the kernel's routine traced: the run drew no hidden lines?";
  for (const auto& line : bindings) {
    EXPECT_NE(line.find(kKernelLibrary), std::string::npos) << line;
    EXPECT_NE(line.find(std::string(" to ") + "/"), std::string::npos) << line;
    std::string to = line.substr(line.find(" to "));
    EXPECT_NE(to.find(kHostLibrary), std::string::npos) << line;
  }
}

// An index block of 8 entries ending where an unreadable page begins, with
// 7 filled in the kernel's order.
struct GuardedRow {
  void* map = nullptr;
  size_t page = 0;
  Table table;
  double params[8] = {};
  double* param_row = params;
  int* other_row = nullptr;
  int capacity = 8;
  GuardedRow() {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return;
    mprotect(static_cast<char*>(map) + page, page, PROT_NONE);
    other_row = reinterpret_cast<int*>(static_cast<char*>(map) + page) - 8;
    const int filled[8] = {60, 50, 40, 30, 20, 10, 0, -1};
    for (int i = 0; i < 8; ++i) {
      other_row[i] = filled[i];
      params[i] = filled[i] / 100.0;
    }
    table.params = &param_row;
    table.others = &other_row;
    table.capacity = &capacity;
  }
  ~GuardedRow() {
    if (map != MAP_FAILED && map) munmap(map, 2 * page);
  }
};

TEST(HiddenLineRows, ARowFilledToItsLastEntryIsReadNoFurther) {
  if (!carried()) GTEST_SKIP() << "the host carries the routine for kernel 7.6.3 only: read the new release's";
  SetRoutine host = host_routine();
  ASSERT_NE(host, nullptr) << dlerror();
  {
    GuardedRow g;
    ASSERT_NE(g.other_row, nullptr);
    host(&g.table, 1, 36, 0.355);  // the other edge 35 from 0
    EXPECT_EQ(g.capacity, 8);
    EXPECT_EQ(g.other_row, reinterpret_cast<int*>(static_cast<char*>(g.map) + g.page) - 8) << "not regrown";
    std::vector<Entry> want = {{60, 0.6}, {50, 0.5}, {40, 0.4}, {35, 0.355}, {30, 0.3}, {20, 0.2}, {10, 0.1}, {0, 0}};
    EXPECT_EQ(row_of(g.table, 0), want);
  }
  // The kernel's own routine reads the entry after the row: the fixture
  // catches it.
  SetRoutine kernel = kernel_routine();
  ASSERT_NE(kernel, nullptr) << dlerror();
  ASSERT_NE(library_of(reinterpret_cast<void*>(kernel)).find(kKernelLibrary), std::string::npos);
  EXPECT_DEATH(
      {
        GuardedRow g;
        kernel(&g.table, 1, 36, 0.355);
      },
      "");
}

// Random rows, one index often met twice, never filled to the end: the
// host's routine leaves every row as the kernel's does and as a stable
// sort of what was added says.
TEST(HiddenLineRows, RowsHoldWhatWasAddedInTheKernelsOrder) {
  if (!carried()) GTEST_SKIP() << "the host carries the routine for kernel 7.6.3 only: read the new release's";
  SetRoutine host = host_routine(), kernel = kernel_routine();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(kernel, nullptr);
  const int rows = 3, capacity = 48;
  Table mine = make_table(rows, capacity), theirs = make_table(rows, capacity);
  std::vector<std::vector<Entry>> added(rows);
  std::mt19937 random(91);
  for (int step = 0; step < 120; ++step) {
    int r = static_cast<int>(random() % rows);
    if (static_cast<int>(added[r].size()) >= capacity - 1) continue;
    Entry e{static_cast<int>(random() % 12), static_cast<double>(step) / 7.0};
    host(&mine, r + 1, e.other + 1, e.param);
    kernel(&theirs, r + 1, e.other + 1, e.param);
    added[r].push_back(e);
    bool rest_free = false;
    ASSERT_EQ(row_of(mine, r, &rest_free), expected_row(added[r])) << "step " << step;
    EXPECT_TRUE(rest_free);
    ASSERT_EQ(row_of(mine, r), row_of(theirs, r)) << "step " << step;
    EXPECT_EQ(mine.capacity[r], capacity);
  }
  free_table(mine, rows);
  free_table(theirs, rows);
}

// A full row grows by the kernel's step of 8 and keeps its entries.
TEST(HiddenLineRows, AFullRowGrowsByEightKeepingItsEntries) {
  if (!carried()) GTEST_SKIP() << "the host carries the routine for kernel 7.6.3 only: read the new release's";
  SetRoutine host = host_routine(), kernel = kernel_routine();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(kernel, nullptr);
  Table mine = make_table(1, 8), theirs = make_table(1, 8);
  std::vector<Entry> added;
  for (int i = 0; i < 8; ++i) {
    Entry e{(i * 5) % 8, i * 0.25};
    host(&mine, 1, e.other + 1, e.param);
    kernel(&theirs, 1, e.other + 1, e.param);
    added.push_back(e);
  }
  ASSERT_EQ(row_of(mine, 0), expected_row(added));
  // The ninth: both tables grow (the kernel's stays safe to run until its
  // new row is full again).
  host(&mine, 1, 4, 9.0);
  kernel(&theirs, 1, 4, 9.0);
  added.push_back({3, 9.0});
  EXPECT_EQ(mine.capacity[0], 16);
  EXPECT_EQ(row_of(mine, 0), expected_row(added));
  EXPECT_EQ(row_of(mine, 0), row_of(theirs, 0));
  for (int i = 0; i < 8; ++i) {
    Entry e{20 - i, 10.0 + i};
    host(&mine, 1, e.other + 1, e.param);
    added.push_back(e);
  }
  bool rest_free = false;
  EXPECT_EQ(mine.capacity[0], 24);
  EXPECT_EQ(row_of(mine, 0, &rest_free), expected_row(added));
  EXPECT_TRUE(rest_free);
  free_table(mine, 1);
  free_table(theirs, 1);
}

}  // namespace
