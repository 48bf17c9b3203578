// Loader of dialog definitions.
//
// A definition is a UTF-8 text file; its texts reach the commands in code
// page 936. Blank lines and lines starting with # are skipped. The first
// other line describes the dialog, every further line one item:
//
//   dialog title="电极基座" buttons=ok,back,cancel
//   KIND ID [key=value ...]
//
// Values that hold blanks are written in "double quotes"; a list of entries
// is separated by |. The keys of an item:
//
//   label=TEXT       the item's label
//   value=V          the initial value (toggle 0/1, numbers, text, the index
//                    of the chosen entry of an option, radio or list; -1 none)
//   entries=A|B|C    option menu and radio entries, list rows, the buttons
//                    of a button row
//   sensitive=0|1    initial sensitivity (default 1)
//   visible=0|1      initial visibility (default 1)
//   min=N max=N      the range of a scale
//
// Kinds, with the item id prefixes that usually go with them:
//
//   toggle (TOGGLE_)  real (REAL_)  integer (INT_)  string (STR_, WIDE_S_)
//   option (OPTION_)  radio (RADIO_)  list (LIST_)  multi_list (MULTI_LIST_)
//   buttons (BLO_)  action (ACTION_)  colour (CTOL_)  scale_int (SCALE_INT_)
//   scale_real (SCALE_REAL_)  label (LABEL_)  selection (a selection item)
//   bitmap (BITMAP_: a picture; its value is the picture file's path, and
//   each path the command sets goes to the transcript)
//   multiline (MTXT_: a text of several lines; its value is one text, the
//   lines parted by \n, and the command sets it as lines or as that text)
//
// The dialog's buttons= lists which of ok, apply, back, cancel it shows
// (default: all four). Example:
//
//   dialog title="Face box" buttons=ok,apply,cancel
//   real     REAL_1    label="Margin" value=1.0
//   toggle   TOGGLE_2  label="Subtract the insert" value=1
//   option   OPTION_9  label="Translucent face" entries="none|+Z|-Z" value=1
//   buttons  BLO_18    entries="Pick again|Preview"
//   scale_int SCALE_INT_2 label="Translucency" min=0 max=100 value=85
#include "dlg_file.hpp"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "../win/paths.hpp"
#include "driver.hpp"

namespace kx {
namespace ui {

namespace {

struct KindName {
  ItemKind kind;
  const char* name;
};

const KindName kKindNames[] = {
    {ItemKind::toggle, "toggle"},       {ItemKind::real, "real"},
    {ItemKind::integer, "integer"},     {ItemKind::string, "string"},
    {ItemKind::option, "option"},       {ItemKind::radio, "radio"},
    {ItemKind::list, "list"},           {ItemKind::multi_list, "multi_list"},
    {ItemKind::buttons, "buttons"},     {ItemKind::action, "action"},
    {ItemKind::colour, "colour"},       {ItemKind::scale_int, "scale_int"},
    {ItemKind::scale_real, "scale_real"}, {ItemKind::label, "label"},
    {ItemKind::selection, "selection"}, {ItemKind::bitmap, "bitmap"},
    {ItemKind::multiline, "multiline"},
};

[[noreturn]] void bad(const std::string& file, int line, const std::string& why) {
  fail(UF_err_dialog, file + ":" + std::to_string(line) + ": " + why);
}

std::vector<std::string> split_bar(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t bar = s.find('|', start);
    out.push_back(utf8_to_cp936(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool flag(const std::string& v, bool& out) {
  if (v == "1") out = true;
  else if (v == "0") out = false;
  else return false;
  return true;
}

void apply_key(DialogItem& item, const std::string& key, const std::string& v, const std::string& file, int line) {
  auto number = [&](double& d) {
    if (!parse_real(v, d) || !std::isfinite(d)) bad(file, line, key + " needs a number: " + v);
  };
  auto whole = [&](int& n) {
    if (!parse_int(v, n)) bad(file, line, key + " needs a whole number: " + v);
  };
  if (key == "label") {
    item.label = utf8_to_cp936(v);
  } else if (key == "entries") {
    item.entries = split_bar(v);
  } else if (key == "sensitive" || key == "visible") {
    if (!flag(v, key == "sensitive" ? item.sensitive : item.visible)) bad(file, line, key + " is 0 or 1");
  } else if (key == "min") {
    number(item.min);
  } else if (key == "max") {
    number(item.max);
  } else if (key == "value") {
    switch (item.kind) {
      case ItemKind::real:
      case ItemKind::scale_real:
        number(item.rval);
        break;
      case ItemKind::string:
      case ItemKind::bitmap:
      case ItemKind::multiline:
        item.sval = utf8_to_cp936(v);
        break;
      case ItemKind::action:
      case ItemKind::label:
      case ItemKind::selection:
        bad(file, line, std::string("a ") + kind_name(item.kind) + " has no value");
      default:
        whole(item.ival);
    }
  } else {
    bad(file, line, "unknown key " + key);
  }
}

void check_item(DialogItem& item, const std::string& file, int line) {
  int n = static_cast<int>(item.entries.size());
  switch (item.kind) {
    case ItemKind::toggle:
      if (item.ival != 0 && item.ival != 1) bad(file, line, "a toggle is 0 or 1");
      break;
    case ItemKind::option:
    case ItemKind::radio:
      if (n > 0 && (item.ival < 0 || item.ival >= n)) bad(file, line, "value is not an entry's index");
      break;
    case ItemKind::list:
    case ItemKind::multi_list:
      if (item.ival >= n) bad(file, line, "value is not a row's index");
      if (item.ival >= 0 && n > 0) item.chosen = {item.ival};
      break;
    case ItemKind::buttons:
      if (n == 0) bad(file, line, "a button row needs entries");
      item.button_sensitive.assign(static_cast<size_t>(n), true);
      break;
    case ItemKind::colour:
      if (item.ival == 0) item.ival = 1;
      if (item.ival < 1 || item.ival > 216) bad(file, line, "a colour is 1 to 216");
      break;
    case ItemKind::scale_int:
    case ItemKind::scale_real: {
      if (item.min == 0.0 && item.max == 0.0) item.max = 100.0;
      if (item.min > item.max) bad(file, line, "min is above max");
      double v = item.kind == ItemKind::scale_int ? item.ival : item.rval;
      if (v < item.min || v > item.max) bad(file, line, "value is outside min..max");
      break;
    }
    default:
      break;
  }
}

void parse_dialog_line(DialogDef& d, const std::vector<std::string>& w, const std::string& file, int line) {
  for (size_t i = 1; i < w.size(); ++i) {
    size_t eq = w[i].find('=');
    if (eq == std::string::npos) bad(file, line, "expected key=value: " + w[i]);
    std::string key = w[i].substr(0, eq), v = w[i].substr(eq + 1);
    if (key == "title") {
      d.title = utf8_to_cp936(v);
    } else if (key == "buttons") {
      d.ok = d.apply = d.back = d.cancel = false;
      size_t start = 0;
      while (start <= v.size()) {
        size_t comma = v.find(',', start);
        std::string b = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? v.size() + 1 : comma + 1;
        if (b == "ok") d.ok = true;
        else if (b == "apply") d.apply = true;
        else if (b == "back") d.back = true;
        else if (b == "cancel") d.cancel = true;
        else bad(file, line, "unknown dialog button " + b);
      }
    } else {
      bad(file, line, "unknown dialog key " + key);
    }
  }
}

// A folder's file whose name matches without regard to case.
std::string find_in(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (iequals(e->d_name, name)) {
      found = dir + "/" + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

const char* kind_name(ItemKind k) {
  for (const KindName& n : kKindNames)
    if (n.kind == k) return n.name;
  return "?";
}

DialogItem* DialogDef::find(const std::string& id) {
  for (DialogItem& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

DialogDef parse_dialog(const std::string& text, const std::string& file) {
  DialogDef d;
  d.file = file;
  bool header = false;
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;   // editors' UTF-8 mark
  int line_no = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (!header) {
      if (w[0] != "dialog") bad(file, line_no, "the first line describes the dialog: dialog title=...");
      parse_dialog_line(d, w, file, line_no);
      header = true;
      continue;
    }
    const KindName* kind = nullptr;
    for (const KindName& k : kKindNames)
      if (w[0] == k.name) kind = &k;
    if (!kind) bad(file, line_no, "unknown item kind " + w[0]);
    if (w.size() < 2) bad(file, line_no, "the item has no id");
    if (d.find(w[1]) || w[1] == "UF_STYLER_DIALOG_INDEX") bad(file, line_no, "item " + w[1] + " twice");
    DialogItem item;
    item.kind = kind->kind;
    item.id = w[1];
    for (size_t i = 2; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      if (eq == std::string::npos) bad(file, line_no, "expected key=value: " + w[i]);
      apply_key(item, w[i].substr(0, eq), w[i].substr(eq + 1), file, line_no);
    }
    check_item(item, file, line_no);
    d.items.push_back(std::move(item));
  }
  if (!header) bad(file, line_no, "no dialog line");
  return d;
}

DialogDef load_dialog(const std::string& name) {
  const SessionConfig& c = session().config;
  std::string path;
  bool has_folder = name.find_first_of("/\\") != std::string::npos;
  if (has_folder) {
    path = map_path(name);
  } else {
    std::vector<std::string> dirs{c.install_dir + "/application"};
    dirs.insert(dirs.end(), c.dialog_dirs.begin(), c.dialog_dirs.end());
    for (const std::string& dir : dirs)
      if (!(path = find_in(dir, name)).empty()) break;
  }
  if (path.empty()) fail(UF_err_dialog, "no dialog definition " + name);
  std::string text;
  try {
    text = read_file(path, true);
  } catch (const Error&) {
    fail(UF_err_dialog, "cannot read the dialog definition " + path);
  }
  return parse_dialog(text, path);
}

}  // namespace ui
}  // namespace kx
