// Folder listing (one listing at a time, as the host has) and name splitting.
#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../core/session.hpp"
#include "paths.hpp"
#include "uf_cfi.h"

using namespace kx;

namespace {

// Lists a folder's matching entries one at a time and splits file names into parts. uc4508 reads
// the whole folder into one file-wide listing, uc4518 steps through it, uc4519 gives the path of
// the entry last stepped to, and uc4548 drops it. So the order is open, step, then ask, and
// opening a second listing discards the first. uc4574 stands apart and works on its text alone.
struct Listing {
  bool open = false;
  std::string folder;                 // as the caller named it
  std::vector<std::string> entries;   // sorted by name
  size_t next = 0;
  std::string current;
};

Listing listing;

}  // namespace

// The old listing goes before the arguments are checked, so a failed call leaves none open. A null
// or empty pattern matches everything.
int uc4508(const char* folder, int /*options*/, int /*kind*/, const char* pattern) {
  listing = Listing();
  if (!folder) return -1;
  DIR* d = ::opendir(map_path(folder).c_str());
  if (!d) return -1;
  std::string pat = pattern && *pattern ? pattern : "*";
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (::fnmatch(pat.c_str(), n.c_str(), FNM_CASEFOLD) == 0) listing.entries.push_back(n);
  }
  ::closedir(d);
  // readdir gives no fixed order; sorting by bytes makes it repeatable, with capitals before small
  // letters.
  std::sort(listing.entries.begin(), listing.entries.end());
  listing.folder = folder;
  while (!listing.folder.empty() && (listing.folder.back() == '\\' || listing.folder.back() == '/'))
    listing.folder.pop_back();
  listing.open = true;
  return 0;
}

// Returns 0 for a new current entry, 1 at the end and 2 when no listing is open. At the end the
// last entry stays current.
int uc4518(void) {
  if (!listing.open) return 2;
  if (listing.next >= listing.entries.size()) return 1;
  listing.current = listing.entries[listing.next++];
  return 0;
}

int uc4519(char name[MAX_FSPEC_SIZE + 1]) {
  if (!name) return UF_err_bad_parameter_number_1;
  if (!listing.open || listing.current.empty()) return UF_err_file_not_found;
  // Joins in the caller's own style: "/tmp/x" gives "/tmp/x/a.prt", while "D:" has neither slash
  // and gives "D:\a.prt".
  std::string sep = listing.folder.find('/') != std::string::npos && listing.folder.find('\\') == std::string::npos ? "/" : "\\";
  std::string path = listing.folder + sep + listing.current;
  if (path.size() > MAX_FSPEC_SIZE) return UF_err_bad_parameter_number_1;
  std::memcpy(name, path.c_str(), path.size() + 1);
  return 0;
}

int uc4548(void) {
  listing = Listing();
  return 0;
}

int uc4574(const char* file_spec, int option, char* out) {
  if (!file_spec) return UF_err_bad_parameter_number_1;
  if (!out) return UF_err_bad_parameter_number_3;
  std::string s = file_spec;
  size_t sep = s.find_last_of("\\/");
  std::string folder = sep == std::string::npos ? "" : s.substr(0, sep);
  std::string file = sep == std::string::npos ? s : s.substr(sep + 1);
  // Searching only the file part keeps dots in folder names out of it. "D:\v1.2\a.b.prt" gives
  // folder "D:\v1.2", stem "a.b" and extension "prt".
  size_t dot = file.find_last_of('.');
  std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
  std::string result;
  switch (option) {
    case 1: result = folder; break;
    case 2: result = stem; break;
    case 3: result = file; break;
    case 4: result = ext; break;
    default: return UF_err_bad_parameter_number_2;
  }
  if (result.size() > MAX_FSPEC_SIZE) return UF_err_bad_parameter_number_1;
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 0;
}
