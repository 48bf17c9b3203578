#include "call_sites.hpp"

#include <execinfo.h>
#include <link.h>

#include <cstdio>
#include <cstring>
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

}  // namespace

std::string call_site_key(int depth) {
  void* frames[48];
  int n = backtrace(frames, 48);
  const std::vector<Range>* ranges = &host_ranges(false);
  // The runner's own frames (this hook) come first, then the host's, then
  // the caller's: the place starts at the first frame after the host's.
  int i = 0;
  while (i < n && !in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges)) ++i;
  if (i == n) {
    ranges = &host_ranges(true);
    for (i = 0; i < n && !in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges); ++i) {}
  }
  while (i < n && in_host(reinterpret_cast<uintptr_t>(frames[i]), *ranges)) ++i;
  std::string key;
  char text[24];
  for (int taken = 0; i < n && taken < depth; ++i, ++taken) {
    std::snprintf(text, sizeof text, "%lx ", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(frames[i])));
    key += text;
  }
  return key;
}

bool drawn(uint64_t seed, const std::string& call, int place, long m, double chance) {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  uint64_t h = mix(14695981039346656037ull, &seed, sizeof seed);
  h = mix(h, call.data(), call.size());
  h = mix(h, &place, sizeof place);
  h = mix(h, &m, sizeof m);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  const double u = static_cast<double>(h >> 11) / 9007199254740992.0;   // [0, 1)
  return u < chance;
}

}  // namespace kxrun
