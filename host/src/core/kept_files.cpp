// Results a sweep's copies share through a folder (kept_files.hpp).
#include "kept_files.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace kx {

namespace {

std::string kept_file(const std::string& folder, const std::string& key) {
  char name[64];
  // A 12-byte key whose hash is 255 gives "/00000000000000ff-12". Different keys can share a name,
  // which is why read_kept compares the whole key.
  std::snprintf(name, sizeof name, "/%016zx-%zu", std::hash<std::string>{}(key), key.size());
  return folder + name;
}

}  // namespace

bool read_kept(const std::string& folder, const std::string& key, std::string& result) {
  if (folder.empty() || key.empty()) return false;
  std::ifstream in(kept_file(folder, key), std::ios::binary);
  if (!in) return false;
  uint64_t size = 0;
  // Checked before the key is read, so the buffer below takes its length from the caller's key,
  // not from the file.
  if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size != key.size()) return false;
  std::string kept(key.size(), '\0');
  if (!in.read(kept.data(), static_cast<std::streamsize>(kept.size())) || kept != key) return false;
  // The result has no stored length: it is whatever follows the key, and may be empty.
  result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void write_kept(const std::string& folder, const std::string& key, const std::string& result) {
  if (folder.empty() || key.empty()) return;
  const std::string file = kept_file(folder, key);
  // The process id keeps copies writing the same key from sharing an aside file.
  const std::string aside = file + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    const uint64_t size = key.size();
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.write(result.data(), static_cast<std::streamsize>(result.size()));
    // Flushed before the rename, so that a failed write, on a full disk say, is dropped here and
    // never takes the final name.
    if (!out.flush()) {
      out.close();
      std::remove(aside.c_str());
      return;
    }
  }
  if (std::rename(aside.c_str(), file.c_str()) != 0) std::remove(aside.c_str());
}

}  // namespace kx
