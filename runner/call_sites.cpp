#include "call_sites.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace kxrun {

namespace {

struct Range {
  uintptr_t begin, end;
};

// The executable segments of the host's libraries, found once: a frame
// whose address lies in one of them is the host's own.
int collect_host_ranges(struct dl_phdr_info* info, size_t, void* data) {
  const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
  name = name ? name + 1 : info->dlpi_name;
  if (!name || std::strncmp(name, "libkxhost", 9) != 0) return 0;
  auto* out = static_cast<std::vector<Range>*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    out->push_back(Range{begin, begin + ph.p_memsz});
  }
  return 0;
}

// The host's libraries loaded later (render, exchange) are found when a
// frame lies in none of the known ones and the count of loaded objects grew.
const std::vector<Range>& host_ranges(bool refresh) {
  static std::vector<Range> ranges;
  static bool found = false;
  if (!found || refresh) {
    ranges.clear();
    dl_iterate_phdr(collect_host_ranges, &ranges);
    found = true;
  }
  return ranges;
}

bool in_host(uintptr_t address, const std::vector<Range>& ranges) {
  for (const Range& r : ranges)
    if (address >= r.begin && address < r.end) return true;
  return false;
}

uint64_t mix(uint64_t h, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;   // FNV-1a
  return h;
}

// The frames of the host call in progress that follow the host's own: the
// runner's own frames (this hook) come first, then the host's, then the
// caller's.
std::vector<void*> caller_frames(int depth) {
  void* frames[48];
  int n = backtrace(frames, 48);
  const std::vector<Range>* ranges = &host_ranges(false);
  int i = 0;
  while (i < n && !in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges)) ++i;
  if (i == n) {
    ranges = &host_ranges(true);
    for (i = 0; i < n && !in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges); ++i) {}
  }
  while (i < n && in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges)) ++i;
  std::vector<void*> out;
  for (; i < n && static_cast<int>(out.size()) < depth; ++i) out.push_back(frames[i]);
  return out;
}

// A function of a library's symbol table: where it starts (as the library
// numbers its addresses) and how long it is.
struct FunctionSymbol {
  uintptr_t start, size;
  std::string name;
};

// The functions of one ELF file's symbol table (.symtab, else .dynsym),
// sorted by start; none when the file cannot be read.
std::vector<FunctionSymbol> read_function_symbols(const char* path) {
  std::vector<FunctionSymbol> out;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  struct stat st {};
  void* map = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(ElfW(Ehdr)))
                  ? ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return out;
  const auto* base = static_cast<const unsigned char*>(map);
  const size_t size = static_cast<size_t>(st.st_size);
  const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(base);
  const bool sound = std::memcmp(eh->e_ident, ELFMAG, SELFMAG) == 0 && eh->e_shentsize == sizeof(ElfW(Shdr)) &&
                     eh->e_shoff + static_cast<size_t>(eh->e_shnum) * sizeof(ElfW(Shdr)) <= size;
  const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(base + (sound ? eh->e_shoff : 0));
  for (int want : {SHT_SYMTAB, SHT_DYNSYM}) {
    for (int i = 0; sound && out.empty() && i < eh->e_shnum; ++i) {
      const ElfW(Shdr)& sh = sections[i];
      if (static_cast<int>(sh.sh_type) != want || sh.sh_link >= eh->e_shnum) continue;
      const ElfW(Shdr)& names = sections[sh.sh_link];
      if (sh.sh_offset + sh.sh_size > size || names.sh_offset + names.sh_size > size) continue;
      const auto* syms = reinterpret_cast<const ElfW(Sym)*>(base + sh.sh_offset);
      const char* text = reinterpret_cast<const char*>(base + names.sh_offset);
      for (size_t k = 0; k < sh.sh_size / sizeof(ElfW(Sym)); ++k) {
        const ElfW(Sym)& y = syms[k];
        if (ELF64_ST_TYPE(y.st_info) != STT_FUNC || y.st_value == 0 || y.st_name >= names.sh_size) continue;
        out.push_back(FunctionSymbol{y.st_value, y.st_size, std::string(text + y.st_name)});
      }
    }
    if (!out.empty()) break;
  }
  ::munmap(map, size);
  std::sort(out.begin(), out.end(), [](const FunctionSymbol& a, const FunctionSymbol& b) { return a.start < b.start; });
  return out;
}

// The function of the library that holds the address (as the library
// numbers it), or null.
const FunctionSymbol* function_at(const char* path, uintptr_t address) {
  static std::map<std::string, std::vector<FunctionSymbol>> tables;   // read once a process (forks inherit them)
  auto found = tables.find(path);
  if (found == tables.end()) found = tables.emplace(path, read_function_symbols(path)).first;
  const std::vector<FunctionSymbol>& fs = found->second;
  auto after = std::upper_bound(fs.begin(), fs.end(), address,
                                [](uintptr_t a, const FunctionSymbol& f) { return a < f.start; });
  if (after == fs.begin()) return nullptr;
  const FunctionSymbol& f = *(after - 1);
  return address < f.start + std::max<uintptr_t>(f.size, 1) ? &f : nullptr;
}

}  // namespace

std::string call_site_function(int depth) {
  std::string text;
  for (void* frame : caller_frames(depth)) {
    Dl_info info{};
    const uintptr_t at = reinterpret_cast<uintptr_t>(frame) - 1;   // within the call instruction
    char word[64];
    if (dladdr(frame, &info) && info.dli_fname) {
      const char* base = std::strrchr(info.dli_fname, '/');
      const std::string library = base ? base + 1 : info.dli_fname;
      const uintptr_t offset = at - reinterpret_cast<uintptr_t>(info.dli_fbase);
      // a shared library numbers from its load address, an executable
      // linked at a fixed address by the addresses themselves
      const FunctionSymbol* f = function_at(info.dli_fname, offset);
      if (!f) f = function_at(info.dli_fname, at);
      if (f) {
        text += (text.empty() ? "" : " ") + library + ":" + f->name;
        continue;
      }
      std::snprintf(word, sizeof word, "+0x%lx", static_cast<unsigned long>(offset));
      text += (text.empty() ? "" : " ") + library + word;
    } else {
      std::snprintf(word, sizeof word, "0x%lx", static_cast<unsigned long>(at));
      text += (text.empty() ? "" : " ") + std::string(word);
    }
  }
  return text;
}

std::string call_site_key(int depth) {
  std::string key;
  char text[24];
  for (void* frame : caller_frames(depth)) {
    std::snprintf(text, sizeof text, "%lx ", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(frame)));
    key += text;
  }
  return key;
}

std::string call_site_where(int depth) {
  std::string where;
  for (void* frame : caller_frames(depth)) {
    Dl_info info{};
    const uintptr_t at = reinterpret_cast<uintptr_t>(frame) - 1;   // within the call instruction
    char text[64];
    if (dladdr(frame, &info) && info.dli_fname) {
      const char* base = std::strrchr(info.dli_fname, '/');
      std::snprintf(text, sizeof text, "+0x%lx", static_cast<unsigned long>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
      where += (where.empty() ? "" : " ") + std::string(base ? base + 1 : info.dli_fname) + text;
    } else {
      std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(at));
      where += (where.empty() ? "" : " ") + std::string(text);
    }
  }
  return where;
}

namespace {

// The chance's verdict on a hash of the draw's inputs.
bool draw_of(uint64_t h, long m, double chance) {
  h = mix(h, &m, sizeof m);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  const double u = static_cast<double>(h >> 11) / 9007199254740992.0;   // [0, 1)
  return u < chance;
}

uint64_t seeded(uint64_t seed, const std::string& call) {
  return mix(mix(14695981039346656037ull, &seed, sizeof seed), call.data(), call.size());
}

}  // namespace

bool drawn(uint64_t seed, const std::string& call, const std::string& place, long m, double chance) {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return draw_of(mix(seeded(seed, call), place.data(), place.size()), m, chance);
}

bool drawn_by_order(uint64_t seed, const std::string& call, int place, long m, double chance) {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return draw_of(mix(seeded(seed, call), &place, sizeof place), m, chance);
}

}  // namespace kxrun
