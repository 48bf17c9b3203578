// Modeless windows made from templates of controls, the popup menu, the
// folder box and the thread's keyboard taps (kx_window.h). Nothing is drawn:
// a window's state goes to the transcript when it is repainted or shown, and
// a person's actions come as answers while the owning dialog waits, keys
// also at the message points of a command that runs without waiting.
#include "window.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "../core/message_points.hpp"
#include "kx_window.h"

namespace kx {
namespace {

struct Column {
  std::string title;
  int align = KX_ALIGN_LEFT;
  int width = 0;
};

struct Row {
  std::vector<std::string> cells;   // code page 936
  bool selected = false;
};

struct Control {
  kx_control_t def{};
  std::string text;   // code page 936
  int checked = 0;
  std::vector<Column> columns;
  std::vector<Row> rows;
};

struct Window {
  std::string caption;
  std::vector<Control> controls;
  kx_window_proc_t proc = nullptr;
  void* data = nullptr;
  bool shown = false;
};

std::vector<std::unique_ptr<Window>>& windows() {
  static std::vector<std::unique_ptr<Window>> all;
  return all;
}

Window* window_of(HWND h) {
  for (auto& w : windows())
    if (w.get() == h) return w.get();
  return nullptr;
}

Control* control_of(HWND h, int id, int kind = -1) {
  Window* w = window_of(h);
  if (!w) return nullptr;
  for (Control& c : w->controls)
    if (c.def.id == id && (kind < 0 || c.def.kind == kind)) return &c;
  return nullptr;
}

Row* row_of(HWND h, int id, int row) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  if (!c || row < 0 || row >= static_cast<int>(c->rows.size())) return nullptr;
  return &c->rows[static_cast<size_t>(row)];
}

int copy_out(const std::string& text, char* out, int size) {
  if (out && size > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return static_cast<int>(text.size());
}

void note(const std::string& kind, const std::string& utf8) { session().transcript.add_utf8(kind, utf8); }

// ---- what a person sees

std::string row_text(const Control& c, const Row& r) {
  std::string out;
  size_t n = std::max(c.columns.size(), r.cells.size());
  for (size_t i = 0; i < n; ++i) out += (i ? " | " : "") + cp936_to_utf8(i < r.cells.size() ? r.cells[i] : "");
  return out;
}

void show_control(const Control& c, const std::string& kind) {
  std::string id = std::to_string(c.def.id);
  switch (c.def.kind) {
    case KX_CONTROL_REPORT_LIST: {
      if (c.rows.empty()) {
        note(kind, "list " + id + ": no rows");
        return;
      }
      for (size_t i = 0; i < c.rows.size(); ++i)
        note(kind, "list " + id + " row " + std::to_string(i) + (c.rows[i].selected ? " (selected)" : "") + ": " +
                       row_text(c, c.rows[i]));
      return;
    }
    case KX_CONTROL_EDIT: note(kind, "edit " + id + " = \"" + cp936_to_utf8(c.text) + "\""); return;
    case KX_CONTROL_CHECK_BOX: note(kind, "check box " + id + (c.checked ? " on" : " off")); return;
    default: note(kind, id + " \"" + cp936_to_utf8(c.text) + "\""); return;
  }
}

// ---- keyboard taps

struct Tap {
  kx_key_tap_t tap;
};

std::vector<std::unique_ptr<Tap>>& taps() {
  static std::vector<std::unique_ptr<Tap>> all;
  return all;
}

// The virtual key of a key's name, or -1.
int virtual_key(const std::string& name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    if (ui::parse_int(name.substr(1), n) && n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  return -1;
}

struct KeyAnswer {
  int at = 1;
  std::vector<std::string> names;
  std::vector<int> keys;
};

// "key [at N] NAME ..."; "" or why it cannot be used.
std::string parse_keys(const std::string& rest, KeyAnswer& out) {
  std::vector<std::string> w = ui::words(rest);
  size_t i = 0;
  if (w.size() >= 2 && w[0] == "at") {
    if (!ui::parse_int(w[1], out.at) || out.at < 1) return "\"at\" takes a message point counted from 1";
    i = 2;
  }
  for (; i < w.size(); ++i) {
    int k = virtual_key(w[i]);
    if (k < 0) return "no such key: " + w[i] + " (a letter, a digit, F1 to F12)";
    out.names.push_back(w[i]);
    out.keys.push_back(k);
  }
  if (out.keys.empty()) return "name the keys to press";
  return "";
}

void deliver_keys(const KeyAnswer& k, const std::string& where) {
  std::string names;
  for (const std::string& n : k.names) names += (names.empty() ? "" : " ") + n;
  note("key", names + " pressed and released" + (where.empty() ? "" : " (" + where + ")"));
  for (int key : k.keys)
    for (int up = 0; up <= 1; ++up) {
      // A tap may remove itself or others: call those still set.
      std::vector<kx_key_tap_t> now;
      for (auto& t : taps()) now.push_back(t->tap);
      for (kx_key_tap_t t : now) t(key, up);
    }
}

// Message points since the last answer was used.
struct PointCount {
  size_t answers_seen = static_cast<size_t>(-1);
  int points = 0;
};

PointCount& point_count() {
  static PointCount c;
  return c;
}

void at_message_point(const char* what) {
  if (taps().empty()) return;
  PointCount& c = point_count();
  if (ui::answer_serial() != c.answers_seen) {
    c.answers_seen = ui::answer_serial();
    c.points = 0;
  }
  ++c.points;
  ui::Answer a;
  if (!ui::peek_next_answer(a) || a.keyword != "key") return;
  KeyAnswer k;
  std::string bad = parse_keys(a.rest, k);
  if (!bad.empty()) {
    ui::take_next_answer();
    ui::reject(a, bad);
    return;
  }
  if (c.points < k.at) return;
  ui::take_next_answer();
  c.answers_seen = ui::answer_serial();
  c.points = 0;
  deliver_keys(k, what);
}

struct Registration {
  Registration() { set_message_point_handler(at_message_point); }
} registration;

// ---- answers to a shown window

Window* shown_window() {
  for (auto it = windows().rbegin(); it != windows().rend(); ++it)
    if ((*it)->shown) return it->get();
  return nullptr;
}

bool parse_rows(const std::string& text, const Control& c, std::vector<int>& rows, std::string& bad) {
  if (text == "none") return true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
    int n = 0;
    if (!ui::parse_int(part, n) || n < 0 || n >= static_cast<int>(c.rows.size())) {
      bad = "no such row: " + part;
      return false;
    }
    rows.push_back(n);
  }
  return true;
}

void fire(Window& w, int event, int id) {
  if (w.proc) w.proc(reinterpret_cast<HWND>(&w), event, id, w.data);
}

// One "window ..." answer to the shown window.
void answer_shown_window(Window& w, const ui::Answer& a, bool& again) {
  std::vector<std::string> words = ui::words(a.rest);
  if (words.empty()) {
    again = ui::reject(a, "say what to do in the window: press, set, check, select, rclick, show or close");
    return;
  }
  const std::string& verb = words[0];
  if (verb == "close") {
    ui::note_answer(a, "window close");
    fire(w, KX_EVENT_COMMAND, 2);
    return;
  }
  if (verb == "show") {
    for (size_t i = 1; i < words.size(); ++i) {
      int id = 0;
      if (!ui::parse_int(words[i], id) || !control_of(reinterpret_cast<HWND>(&w), id)) {
        again = ui::reject(a, "the window has no control " + words[i]);
        return;
      }
    }
    for (size_t i = 1; i < words.size(); ++i) show_control(*control_of(reinterpret_cast<HWND>(&w), std::stoi(words[i])), "shown");
    return;
  }
  int id = 0;
  Control* c = words.size() >= 2 && ui::parse_int(words[1], id) ? control_of(reinterpret_cast<HWND>(&w), id) : nullptr;
  if (!c) {
    again = ui::reject(a, "the window has no control " + (words.size() >= 2 ? words[1] : std::string()));
    return;
  }
  std::string rest;
  size_t pos = a.rest.find(words[1], a.rest.find(verb) + verb.size());
  if (pos != std::string::npos) rest = a.rest.substr(pos + words[1].size());
  size_t b = rest.find_first_not_of(" \t");
  rest = b == std::string::npos ? "" : rest.substr(b);
  if (verb == "press") {
    if (c->def.kind != KX_CONTROL_BUTTON) {
      again = ui::reject(a, words[1] + " is not a push button");
      return;
    }
    ui::note_answer(a, "window press " + words[1] + " \"" + cp936_to_utf8(c->text) + "\"");
    fire(w, KX_EVENT_COMMAND, id);
  } else if (verb == "set") {
    if (c->def.kind != KX_CONTROL_EDIT) {
      again = ui::reject(a, words[1] + " is not an edit");
      return;
    }
    c->text = ui::answer_text(rest);
    ui::note_answer(a, "window set " + words[1] + " = \"" + cp936_to_utf8(c->text) + "\"");
  } else if (verb == "check") {
    if (c->def.kind != KX_CONTROL_CHECK_BOX || (rest != "on" && rest != "off")) {
      again = ui::reject(a, c->def.kind != KX_CONTROL_CHECK_BOX ? words[1] + " is not a check box" : "a check box is on or off");
      return;
    }
    c->checked = rest == "on";
    ui::note_answer(a, "window check " + words[1] + " " + rest);
  } else if (verb == "select") {
    std::vector<int> rows;
    std::string bad;
    if (c->def.kind != KX_CONTROL_REPORT_LIST || !parse_rows(rest, *c, rows, bad)) {
      again = ui::reject(a, c->def.kind != KX_CONTROL_REPORT_LIST ? words[1] + " is not a list" : bad);
      return;
    }
    for (Row& r : c->rows) r.selected = false;
    for (int r : rows) c->rows[static_cast<size_t>(r)].selected = true;
    ui::note_answer(a, "window select " + words[1] + " " + (rows.empty() ? std::string("none") : rest));
  } else if (verb == "rclick") {
    ui::note_answer(a, "window right click " + words[1]);
    fire(w, KX_EVENT_RIGHT_CLICK, id);
  } else {
    again = ui::reject(a, "no such window action: " + verb);
  }
}

bool existing_folder(const std::string& cp936_path) {
  char mapped[4096];
  if (kx_map_path(cp936_path.c_str(), mapped, sizeof mapped) != 0) return false;
  struct stat st;
  return ::stat(mapped, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

namespace ui {

std::vector<std::string> window_keywords() {
  std::vector<std::string> out;
  if (shown_window()) out.push_back("window");
  if (!taps().empty()) out.push_back("key");
  return out;
}

std::string window_details() {
  Window* w = shown_window();
  if (!w) return "";
  std::string out = "   window \"" + cp936_to_utf8(w->caption) + "\":\n";
  for (const Control& c : w->controls) {
    std::string id = std::to_string(c.def.id);
    switch (c.def.kind) {
      case KX_CONTROL_REPORT_LIST:
        out += "     list " + id + ": " + std::to_string(c.rows.size()) + " rows\n";
        for (size_t i = 0; i < c.rows.size(); ++i)
          out += "       " + std::to_string(i) + (c.rows[i].selected ? "*" : " ") + " " + row_text(c, c.rows[i]) + "\n";
        break;
      case KX_CONTROL_EDIT: out += "     edit " + id + " = \"" + cp936_to_utf8(c.text) + "\"\n"; break;
      case KX_CONTROL_CHECK_BOX:
        out += "     check box " + id + " " + cp936_to_utf8(c.text) + (c.checked ? " on" : " off") + "\n";
        break;
      case KX_CONTROL_BUTTON: out += "     button " + id + " " + cp936_to_utf8(c.text) + "\n"; break;
      default: break;
    }
  }
  return out;
}

bool answer_window(const Answer& a, bool& again) {
  again = false;
  if (a.keyword == "key") {
    KeyAnswer k;
    std::string bad = parse_keys(a.rest, k);
    if (!bad.empty()) {
      again = reject(a, bad);
      return true;
    }
    deliver_keys(k, "");
    return true;
  }
  if (a.keyword != "window") return false;
  if (Window* w = shown_window()) answer_shown_window(*w, a, again);
  return true;
}

}  // namespace ui
}  // namespace kx

using namespace kx;

HWND kx_create_window(const kx_window_template_t* tmpl, HWND owner, kx_window_proc_t proc, void* data) {
  (void)owner;
  if (!tmpl || !tmpl->controls || tmpl->control_count <= 0) return nullptr;
  auto w = std::make_unique<Window>();
  w->caption = tmpl->caption ? tmpl->caption : "";
  for (int i = 0; i < tmpl->control_count; ++i) {
    const kx_control_t& d = tmpl->controls[i];
    for (const Control& c : w->controls)
      if (c.def.id == d.id && d.kind != KX_CONTROL_LABEL) return nullptr;
    Control c;
    c.def = d;
    c.text = d.text ? d.text : "";
    w->controls.push_back(c);
  }
  w->proc = proc;
  w->data = data;
  Window* made = w.get();
  windows().push_back(std::move(w));
  note("window", "created \"" + cp936_to_utf8(made->caption) + "\" from template " + std::to_string(tmpl->id) +
                     (owner ? "" : ", no owner"));
  fire(*made, KX_EVENT_INIT, 0);
  return reinterpret_cast<HWND>(made);
}

BOOL kx_show_window(HWND h, int show) {
  Window* w = window_of(h);
  if (!w) return 0;
  bool on = show != SW_HIDE;
  if (w->shown != on) note("window", std::string(on ? "shown" : "hidden") + " \"" + cp936_to_utf8(w->caption) + "\"");
  w->shown = on;
  return 1;
}

BOOL kx_destroy_window(HWND h) {
  Window* w = window_of(h);
  if (!w) return 0;
  fire(*w, KX_EVENT_DESTROY, 0);
  note("window", "destroyed \"" + cp936_to_utf8(w->caption) + "\"");
  auto& all = windows();
  all.erase(std::remove_if(all.begin(), all.end(), [w](const std::unique_ptr<Window>& p) { return p.get() == w; }),
            all.end());
  return 1;
}

HWND kx_find_window(const char*) { return nullptr; }
HWND kx_child_window(HWND, int) { return nullptr; }

BOOL kx_set_control_text(HWND h, int id, const char* text) {
  Control* c = control_of(h, id);
  if (!c || c->def.kind == KX_CONTROL_REPORT_LIST) return 0;
  c->text = text ? text : "";
  return 1;
}

int kx_get_control_text(HWND h, int id, char* out, int size) {
  Control* c = control_of(h, id);
  if (!c || c->def.kind == KX_CONTROL_REPORT_LIST) return copy_out("", out, size) - 1;
  return copy_out(c->text, out, size);
}

BOOL kx_set_check(HWND h, int id, int checked) {
  Control* c = control_of(h, id, KX_CONTROL_CHECK_BOX);
  if (!c) return 0;
  c->checked = checked != 0;
  return 1;
}

int kx_get_check(HWND h, int id) {
  Control* c = control_of(h, id, KX_CONTROL_CHECK_BOX);
  return c ? c->checked : -1;
}

int kx_list_add_column(HWND h, int id, const char* title, int align, int width) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  if (!c) return -1;
  c->columns.push_back({title ? title : "", align, width});
  return static_cast<int>(c->columns.size()) - 1;
}

int kx_list_insert_row(HWND h, int id, int row, const char* text) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  if (!c) return -1;
  int at = row < 0 || row > static_cast<int>(c->rows.size()) ? static_cast<int>(c->rows.size()) : row;
  Row r;
  r.cells.push_back(text ? text : "");
  c->rows.insert(c->rows.begin() + at, r);
  return at;
}

BOOL kx_list_set_cell(HWND h, int id, int row, int column, const char* text) {
  Row* r = row_of(h, id, row);
  if (!r || column < 0 || column > 255) return 0;
  if (r->cells.size() <= static_cast<size_t>(column)) r->cells.resize(static_cast<size_t>(column) + 1);
  r->cells[static_cast<size_t>(column)] = text ? text : "";
  return 1;
}

int kx_list_get_cell(HWND h, int id, int row, int column, char* out, int size) {
  Row* r = row_of(h, id, row);
  if (!r || column < 0) return copy_out("", out, size) - 1;
  return copy_out(static_cast<size_t>(column) < r->cells.size() ? r->cells[static_cast<size_t>(column)] : "", out, size);
}

BOOL kx_list_delete_row(HWND h, int id, int row) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  if (!c || !row_of(h, id, row)) return 0;
  c->rows.erase(c->rows.begin() + row);
  return 1;
}

int kx_list_row_count(HWND h, int id) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  return c ? static_cast<int>(c->rows.size()) : -1;
}

int kx_list_selected_rows(HWND h, int id, int* rows, int max) {
  Control* c = control_of(h, id, KX_CONTROL_REPORT_LIST);
  if (!c) return 0;
  int n = 0;
  for (size_t i = 0; i < c->rows.size() && n < max; ++i)
    if (c->rows[i].selected) {
      if (rows) rows[n] = static_cast<int>(i);
      ++n;
    }
  return n;
}

void kx_repaint_window(HWND h) {
  Window* w = window_of(h);
  if (!w) return;
  for (const Control& c : w->controls)
    if (c.def.kind == KX_CONTROL_REPORT_LIST) show_control(c, "window");
}

int kx_track_popup_menu(HWND h, const int* commands, const char* const* texts, int count) {
  if (!window_of(h) || !commands || count <= 0) return 0;
  std::string shown;
  for (int i = 0; i < count; ++i)
    shown += (i ? " | " : "") + std::to_string(commands[i]) + " " + cp936_to_utf8(texts && texts[i] ? texts[i] : "");
  note("menu", shown);
  ui::Request r;
  r.what = "a popup menu";
  r.prompt = shown;
  r.accepts = {"menu", "cancel"};
  for (;;) {
    ui::Answer a = ui::ask(r);
    if (a.keyword == "cancel") {
      ui::note_answer(a, "menu cancel");
      return 0;
    }
    int chosen = 0;
    std::string want = ui::answer_text(a.rest);
    for (int i = 0; i < count; ++i) {
      int n = 0;
      if ((ui::parse_int(a.rest, n) && n == commands[i]) || (texts && texts[i] && want == texts[i])) chosen = commands[i];
    }
    if (chosen == 0) {
      if (ui::reject(a, "the menu has no command " + a.rest)) continue;
      return 0;
    }
    ui::note_answer(a, "menu " + std::to_string(chosen));
    return chosen;
  }
}

int kx_browse_folder(HWND owner, const char* title, char* out, int size) {
  (void)owner;
  if (!out || size <= 0) return 0;
  std::string prompt = cp936_to_utf8(title ? title : "");
  note("folder", prompt);
  ui::Request r;
  r.what = "a folder box";
  r.prompt = prompt;
  r.accepts = {"folder", "cancel"};
  for (;;) {
    ui::Answer a = ui::ask(r);
    if (a.keyword == "cancel") {
      ui::note_answer(a, "cancel");
      return 0;
    }
    std::string chosen = ui::answer_text(a.rest);
    if (chosen.empty() || !existing_folder(chosen)) {
      if (ui::reject(a, "the folder box shows only existing folders")) continue;
      return 0;
    }
    ui::note_answer(a, "folder " + cp936_to_utf8(chosen));
    if (static_cast<int>(chosen.size()) >= size) return 0;
    copy_out(chosen, out, size);
    return 1;
  }
}

HANDLE kx_set_key_tap(kx_key_tap_t tap) {
  if (!tap) return nullptr;
  taps().push_back(std::make_unique<Tap>(Tap{tap}));
  return taps().back().get();
}

BOOL kx_remove_key_tap(HANDLE h) {
  auto& all = taps();
  auto it = std::find_if(all.begin(), all.end(), [h](const std::unique_ptr<Tap>& t) { return t.get() == h; });
  if (it == all.end()) return 0;
  all.erase(it);
  return 1;
}
