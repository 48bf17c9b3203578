// Results a sweep's copies share through a folder (the session's path and
// projection stores): each kept in a file named by a digest of its whole
// input, the input written in the file before the result and compared
// whole, so that a result is only ever taken for the very input it was
// made from.
#pragma once

#include "module_guard.hpp"

#include <string>

#include "session.hpp"

namespace kx {

// The result kept in `folder` under exactly this key, into `result`; false
// when there is none (no file, another key, a file that cannot be read).
KX_INTERNAL bool read_kept(const std::string& folder, const std::string& key, std::string& result);

// Keeps the result under the key: written aside and renamed, so that a
// reader finds the whole file or none. A file that cannot be written is no
// fault: the next copy makes the result again.
KX_INTERNAL void write_kept(const std::string& folder, const std::string& key, const std::string& result);

}  // namespace kx
