/* Text rules of the EDM sheet dialog. */
#include "sheet_rules.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "my_func.h"

namespace {

void put(char *out, size_t size, const std::string &text) { MY_copy_text(out, size, text.c_str()); }

// The last separator of a Windows path (or of a machine path).
size_t last_separator(const std::string &path) {
  // npos is the largest size_t, so a missing separator must be sorted out before the positions are
  // compared, or it would win as the later one.
  size_t back = path.rfind('\\'), fwd = path.rfind('/');
  if (back == std::string::npos) return fwd;
  if (fwd == std::string::npos) return back;
  return back > fwd ? back : fwd;
}

// The last folder name of a path's folder part; the path itself without one.
std::string folder_name(const std::string &path, int up) {
  // Each pass cuts one trailing part. For D:\jobs\M12\a.prt, up 0 leaves D:\jobs\M12 and gives
  // M12; up 1 cuts once more and gives jobs.
  std::string rest = path;
  for (int i = 0; i <= up; ++i) {
    size_t sep = last_separator(rest);
    // Without any separator the whole path comes back; running out of folders on a later cut gives
    // an empty text.
    if (sep == std::string::npos) return i == 0 ? path : std::string();
    rest = rest.substr(0, sep);
  }
  size_t sep = last_separator(rest);
  return sep == std::string::npos ? rest : rest.substr(sep + 1);
}

// M12-03-A cut at "-" gives M12; a text without c comes back whole.
std::string before_first(const std::string &text, char c) {
  size_t at = text.find(c);
  return at == std::string::npos ? text : text.substr(0, at);
}

// Only the first c counts: M12-03-A gives 03-A, with the later "-" kept.
std::string after_first(const std::string &text, char c) {
  size_t at = text.find(c);
  return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

void sheet_fill_mold_no(int type, const char *saved, const char *short_name, const char *part_path, char *out,
                        size_t size) {
  // Null texts are taken as empty here, since a std::string must not be built from a null pointer.
  const std::string name = short_name ? short_name : "", path = part_path ? part_path : "";
  switch (type) {
    case 0: put(out, size, saved ? saved : ""); break;
    case 1: put(out, size, name); break;
    case 2: put(out, size, before_first(name, '-')); break;
    case 3: put(out, size, before_first(name, '_')); break;
    case 4: put(out, size, folder_name(path, 0)); break;
    case 5: put(out, size, folder_name(path, 1)); break;
    default: put(out, size, ""); break;
  }
}

void sheet_fill_part_no(int type, const char *saved, const char *short_name, const char *category, char *out,
                        size_t size) {
  const std::string name = short_name ? short_name : "";
  switch (type) {
    case 0: put(out, size, saved ? saved : ""); break;
    case 1: put(out, size, name); break;
    case 2: put(out, size, after_first(name, '-')); break;
    case 3: put(out, size, after_first(name, '_')); break;
    case 4: put(out, size, category ? category : ""); break;
    default: put(out, size, ""); break;
  }
}

/* The extension of a template path, ".xls" when its file name has none. */
static std::string template_extension(const char *template_path) {
  // A dot before the last separator belongs to a folder name: C:\v1.2\list has no extension and
  // gives .xls, while C:\v1.2\list.xlsx gives .xlsx.
  std::string tmpl = template_path ? template_path : "";
  size_t dot = tmpl.rfind('.');
  size_t sep = last_separator(tmpl);
  return (dot == std::string::npos || (sep != std::string::npos && dot < sep)) ? ".xls" : tmpl.substr(dot);
}

// The parts are joined as they stand, so folder must already end with its separator.
void sheet_edm_list_workbook(const char *folder, const char *short_name, const char *template_path, char *out,
                             size_t size) {
  put(out, size, std::string(folder ? folder : "") + (short_name ? short_name : "") + "_edm_list" +
                     template_extension(template_path));
}

// The .xlsx path is returned without checking that the file exists. Both texts are static and must
// not be freed.
const char *sheet_centring_template(void) {
  static const char *const xls = FRAME_CONF_DIR "\\edm_mr_fz_data.xls";
  static const char *const xlsx = FRAME_CONF_DIR "\\edm_mr_fz_data.xlsx";
  return MY_file_exists(xls) ? xls : xlsx;
}

// With an .xls template, D:\out\P7_edm_list.xlsx becomes D:\out\P7_mr_fz.xls, and
// D:\out\P7.v2.xlsx becomes D:\out\P7.v2_mr_fz.xls.
int sheet_centring_workbook(const char *edm_list_path, const char *template_path, char *out, size_t size) {
  const std::string path = edm_list_path ? edm_list_path : "";
  const std::string ext = template_extension(template_path);
  size_t sep = last_separator(path);
  size_t name_start = sep == std::string::npos ? 0 : sep + 1;
  std::string result;
  size_t mark = path.find("edm_list", name_start);
  if (mark != std::string::npos) {
    result = path.substr(0, mark) + "mr_fz" + ext;
  } else {
    size_t dot = path.rfind('.');
    // A dot ahead of the file name belongs to a folder; the name then has no extension and is kept
    // whole.
    if (dot == std::string::npos || dot < name_start) dot = path.size();
    result = path.substr(0, dot) + "_mr_fz" + ext;
  }
  // A path that is too long is refused, not shortened, because a cut path would name another file.
  // The 1 is for the terminator, which the copy below includes.
  if (result.size() + 1 > size) {
    if (size) out[0] = '\0';
    return 0;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 1;
}

void sheet_list_date(long long seconds_since_1970, char *out, size_t size) {
  std::time_t t = static_cast<std::time_t>(seconds_since_1970);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 print as 2024.3.5. The day is that
  // of the local time zone.
  std::snprintf(out, size, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
