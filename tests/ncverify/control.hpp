// The NC files read as a Fanuc-style control reads them, for what it would
// refuse or run wrongly: a tool change to number 0 or without its length
// offset (G43 with H the tool's number before its first move along Z),
// two tools under one number in a file or in one folder's files, two files
// of a folder under one O number (or one outside the control's O1 to
// O9999), a control character, a block its post definition does not form,
// a path longer than Windows opens.
#pragma once

#include <string>
#include <vector>

#include "post_form.hpp"
#include "posted.hpp"

namespace ncv {

// The longest path the shop's Windows machines open: MAX_PATH (260) with
// its closing NUL.
constexpr size_t kLongestPath = 259;

// The findings of the files (all of them, the unreadable ones too), judged
// by the definitions: the one of the post the file's folder is named after,
// else those whose extension it has, else all; a block is formed when one of
// them forms every block of the file. Paths below `drives` (E/...) are the
// drive paths the shop sees (E:\...).
std::vector<Line> control_findings(const std::vector<Posted>& files, const PostDefinitions& defs,
                                   const std::string& drives);

// The path as the shop's Windows machine names it, and its length in
// characters (code page 936 names: a two-byte character counts once).
std::string shop_path(const std::string& file, const std::string& drives);
size_t path_characters(const std::string& path);

}  // namespace ncv
