// The part file: our own format, versioned and checked.
//
//   "KXPART\r\n\x1a\n"   8-byte magic (a text transfer that changes line ends breaks it)
//   u32 format version
//   u64 body length
//   u32 CRC-32 of the body
//   body: units, layer table, part-wide module data, then every object
//         (tag, type, subtype, parent, name, display, attributes, payload)
//
// Reading checks everything before it changes the session: a foreign,
// truncated or damaged file is refused whole with UF_err_part_damaged (or
// UF_err_part_version for a newer format); tags are renumbered on load.
#pragma once

#include "module_guard.hpp"

#include <string>

#include "../core/session.hpp"

namespace kx {

constexpr uint32_t kPartFormatVersion = 1;

KX_INTERNAL std::string encode_part(const Part& part);
// Decodes into `part` (its tag and name are kept); throws on any fault.
KX_INTERNAL void decode_part(const std::string& bytes, Part& part);
KX_INTERNAL uint32_t crc32(const std::string& bytes);

}  // namespace kx
