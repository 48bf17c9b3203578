#include "call_sites.hpp"

#include <dlfcn.h>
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

}  // namespace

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
