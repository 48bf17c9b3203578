// Mapping of the system's Windows paths to this machine's folders.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>

#include "../core/session.hpp"

namespace kx {

// "D:\kx_conf\lang\X.txt" -> "<conf_dir>/lang/X.txt"; the install folder likewise;
// another drive letter -> "<drive_root>/<letter>/..."; a POSIX path stays as it
// is. Backslashes become slashes (a code page 936 trail byte 0x5C is part of
// its character, not a separator), "." and ".." are resolved as Windows does,
// ".." at a drive's root staying there, and a component that does not exist
// as spelled is matched without regard to case in its folder. A name Windows
// refuses (a device name such as CON or lpt1.txt, a trailing dot or blank)
// gives the empty string, which no file call opens.
KX_INTERNAL std::string map_path(const std::string& windows_path);

// Reads a whole file as Windows text mode would (CR before LF dropped) or as
// bytes. Throws kx::Error(UF_err_file_not_found) when it cannot be read.
KX_INTERNAL std::string read_file(const std::string& machine_path, bool text_mode);

// Writes a file atomically: a temporary file beside it, then a rename. On any
// failure the old file is untouched and kx::Error(UF_err_part_write) is thrown.
// `check_written`, when given, is called with the temporary file's path once
// it is written and synced, before the rename; what it throws leaves the old
// file untouched too.
KX_INTERNAL void write_file_atomic(const std::string& machine_path, const std::string& bytes,
                                   const std::function<void(const std::string&)>& check_written = {});

// A scratch file beside machine_path that this process alone made (its
// name: the path, the process number, a count and ".kxnew"), open for
// writing as fd; scratch files of runs no longer alive beside the path are
// removed first. Empty, fd -1, when none could be made.
KX_INTERNAL std::string scratch_file_beside(const std::string& machine_path, int& fd);

}  // namespace kx
