// What a file a sweep run wrote holds, as a short text that is the same for
// two runs that wrote the same content: the bytes for most files, but a
// part file by its objects, a STEP or IGES file by its entities and a
// workbook by its entries, where the bytes hold what differs from run to run
// (object tags, the kernel's last digits, the entries' times).
#pragma once

#include <string>

namespace kxrun {

// Whether a file is judged by what it holds rather than by its bytes (a
// part, STEP or IGES file): its bytes are kept at the sweep's start and
// digested when a run left it changed.
bool digested_by_content(const std::string& path);

// What the digest of a file is made from (the bytes themselves for most).
std::string content_text(const std::string& path, const std::string& bytes);

// The digest of a file's bytes as the file at `path` (its extension tells
// the kind) holds them.
std::string content_digest(const std::string& path, const std::string& bytes);

// The text the digest of a part file is made from: its dump without the
// first line (the file name), object tags numbered in the order they first
// appear; "unreadable: WHY" for a file the part reader refuses.
std::string part_content(const std::string& bytes);

// A STEP file's entity types with their counts, one "NAME COUNT" line each
// in name order, after the count of all entities; "not a STEP file" when
// the bytes hold no data section.
std::string step_content(const std::string& bytes);

// An IGES file's entity type numbers with their counts (from its directory
// entries), and the number of parameter lines; "not an IGES file" when it
// has no directory section.
std::string iges_content(const std::string& bytes);

}  // namespace kxrun
