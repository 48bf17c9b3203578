// Little-endian byte writer and bounds-checked reader for the part file.
// A reader never reads past its end: it throws kx::Error(UF_err_part_damaged).
#pragma once

#include "module_guard.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "error.hpp"

namespace kx {

class ByteWriter {
 public:
  void u8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
  void u32(uint32_t v) { raw(&v, 4); }
  void i32(int32_t v) { raw(&v, 4); }
  void u64(uint64_t v) { raw(&v, 8); }
  void f64(double v) { raw(&v, 8); }
  void str(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    buf_.append(s);
  }
  void raw(const void* p, size_t n) { buf_.append(static_cast<const char*>(p), n); }
  const std::string& data() const { return buf_; }
  std::string& data() { return buf_; }

 private:
  std::string buf_;  // host is little-endian (x86_64, aarch64): written as is
};

class ByteReader {
 public:
  ByteReader(const char* p, size_t n) : p_(p), end_(p + n) {}
  explicit ByteReader(const std::string& s) : ByteReader(s.data(), s.size()) {}
  // Bytes written in an older file format: records that grew since read
  // their older layout by it.
  ByteReader(const std::string& s, uint32_t format_version) : ByteReader(s) { version_ = format_version; }
  // The format version the bytes were written in; kLatestFormat when read
  // back as this build writes them.
  static constexpr uint32_t kLatestFormat = 0xFFFFFFFFu;
  uint32_t version() const { return version_; }
  uint8_t u8() { uint8_t v; raw(&v, 1); return v; }
  uint32_t u32() { uint32_t v; raw(&v, 4); return v; }
  int32_t i32() { int32_t v; raw(&v, 4); return v; }
  uint64_t u64() { uint64_t v; raw(&v, 8); return v; }
  double f64() { double v; raw(&v, 8); return v; }
  std::string str() {
    uint32_t n = u32();
    need(n);
    std::string s(p_, n);
    p_ += n;
    return s;
  }
  void raw(void* out, size_t n) {
    need(n);
    std::memcpy(out, p_, n);
    p_ += n;
  }
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  bool at_end() const { return p_ == end_; }

 private:
  void need(size_t n) const {
    if (static_cast<size_t>(end_ - p_) < n) fail(UF_err_part_damaged, "record runs past the end of the file");
  }
  const char* p_;
  const char* end_;
  uint32_t version_ = kLatestFormat;
};

}  // namespace kx
