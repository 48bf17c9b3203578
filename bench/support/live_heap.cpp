// The heap counter of live_heap.hpp: malloc and every one of its kin the C
// library lets a program replace, each forwarding to the C library's own
// allocator with a small header in front of the block that holds the bytes
// asked for and where the block begins. Every allocation of the process
// comes here (the kernel's, Clipper's, the C++ library's through operator
// new), so the counts are whole; they are the bytes asked for, not the
// allocator's rounding, so that one run gives the same figure as the next.
#include "live_heap.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define KX_HEAP_OWNED_BY_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_HEAP_OWNED_BY_SANITIZER 1
#endif

#ifdef KX_HEAP_OWNED_BY_SANITIZER

namespace kxbench::heap {
bool counting() { return false; }
long long live_bytes() { return 0; }
void restart_peak() {}
long long peak_bytes() { return 0; }
}  // namespace kxbench::heap

#else

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// What stands just before each block handed out. Its 16 bytes keep the
// alignment malloc promises.
struct Header {
  void* start;  // what the C library's allocator returned
  size_t size;  // the bytes asked for
};
constexpr size_t kHeader = 16;
static_assert(sizeof(Header) <= kHeader, "the header fits its room");

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void count_in(size_t n) {
  const long long now = g_live.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) + static_cast<long long>(n);
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void count_out(size_t n) { g_live.fetch_sub(static_cast<long long>(n), std::memory_order_relaxed); }

Header* header_of(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }

// Hands out the block `start` returned by the C library, its user bytes
// `offset` in, with `n` bytes counted.
void* hand_out(void* start, size_t offset, size_t n) {
  if (!start) return nullptr;
  void* p = static_cast<char*>(start) + offset;
  *header_of(p) = Header{start, n};
  count_in(n);
  return p;
}

bool too_large(size_t n, size_t extra) { return n > SIZE_MAX - extra; }

void* allocate(size_t n) {
  if (too_large(n, kHeader)) {
    errno = ENOMEM;
    return nullptr;
  }
  return hand_out(__libc_malloc(n + kHeader), kHeader, n);
}

// A block aligned to `alignment` (a power of two): the header sits in the
// alignment's room before it.
void* allocate_aligned(size_t alignment, size_t n) {
  if (alignment <= kHeader) return allocate(n);
  if (too_large(n, alignment)) {
    errno = ENOMEM;
    return nullptr;
  }
  return hand_out(__libc_memalign(alignment, n + alignment), alignment, n);
}

bool power_of_two(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

// The project builds with hidden symbols; these must be seen by every
// shared library of the process to replace the C library's.
#define KX_REPLACES __attribute__((visibility("default")))

extern "C" {

KX_REPLACES void* malloc(size_t n) noexcept { return allocate(n); }

KX_REPLACES void free(void* p) noexcept {
  if (!p) return;
  Header* h = header_of(p);
  count_out(h->size);
  __libc_free(h->start);
}

KX_REPLACES void* calloc(size_t count, size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  const size_t n = count * size;
  if (too_large(n, kHeader)) {
    errno = ENOMEM;
    return nullptr;
  }
  return hand_out(__libc_calloc(1, n + kHeader), kHeader, n);
}

KX_REPLACES void* realloc(void* p, size_t n) noexcept {
  if (!p) return allocate(n);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  Header* h = header_of(p);
  const size_t old = h->size;
  if (h->start == static_cast<void*>(h) && !too_large(n, kHeader)) {
    void* start = __libc_realloc(h->start, n + kHeader);
    if (!start) return nullptr;
    count_out(old);
    return hand_out(start, kHeader, n);
  }
  // An aligned block: the C library's realloc would not keep its alignment.
  void* q = allocate(n);
  if (!q) return nullptr;
  std::memcpy(q, p, old < n ? old : n);
  free(p);
  return q;
}

KX_REPLACES void* reallocarray(void* p, size_t count, size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(p, count * size);
}

KX_REPLACES void* memalign(size_t alignment, size_t n) noexcept {
  if (!power_of_two(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return allocate_aligned(alignment, n);
}

KX_REPLACES void* aligned_alloc(size_t alignment, size_t n) noexcept { return memalign(alignment, n); }

KX_REPLACES int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
  if (!power_of_two(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* p = allocate_aligned(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

KX_REPLACES void* valloc(size_t n) noexcept { return allocate_aligned(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n); }

KX_REPLACES void* pvalloc(size_t n) noexcept {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (too_large(n, page)) {
    errno = ENOMEM;
    return nullptr;
  }
  return allocate_aligned(page, (n + page - 1) / page * page);
}

KX_REPLACES size_t malloc_usable_size(void* p) noexcept { return p ? header_of(p)->size : 0; }

}  // extern "C"

namespace kxbench::heap {
bool counting() { return true; }
long long live_bytes() { return g_live.load(std::memory_order_relaxed); }
void restart_peak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }
long long peak_bytes() { return g_peak.load(std::memory_order_relaxed); }
}  // namespace kxbench::heap

#endif
