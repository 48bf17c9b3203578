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

// 2: member views keep the layers they show. Files of version 1 still read.
constexpr uint32_t kPartFormatVersion = 2;

// The part's file bytes; throws UF_err_part_write, with the reader's reason,
// when the reader would refuse them (the part is left as it was).
KX_INTERNAL std::string encode_part(const Part& part);
// The same bytes without the reader's check: for making files the reader
// must refuse, never for saving a part.
KX_INTERNAL std::string encode_part_as_is(const Part& part);
// Decodes into `part` (its tag and name are kept); throws on any fault.
KX_INTERNAL void decode_part(const std::string& bytes, Part& part);
KX_INTERNAL uint32_t crc32(const std::string& bytes);
KX_INTERNAL uint32_t crc32_of(const char* data, size_t size);
// Writes a part's bytes (from encode_part) to the machine path atomically;
// the file written is read back and its header and checksum checked against
// the bytes meant before it replaces the old file. Throws UF_err_part_write
// (the old file untouched) when the write or the check fails.
KX_INTERNAL void write_part_file(const std::string& machine_path, const std::string& bytes);
// The check write_part_file makes of the file it wrote: the file at the
// machine path is as long as `bytes`, begins with their header, and its body
// has the checksum the header gives. Throws UF_err_part_write otherwise.
KX_INTERNAL void check_written_part(const std::string& machine_path, const std::string& bytes);

}  // namespace kx
