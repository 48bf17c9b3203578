// UIStyler dialogs: a definition, the command's callback table, and the
// driver's answers in between. The dialog runs modally inside
// UF_STYLER_create_dialog: constructor, then one callback per thing the user
// does, then the destructor.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../core/session.hpp"
#include "dlg_file.hpp"
#include "driver.hpp"
#include "selection.hpp"
#include "styler.hpp"
#include "uf_styler.h"
#include "window.hpp"

using namespace kx;
using kx::ui::DialogDef;
using kx::ui::DialogItem;
using kx::ui::ItemKind;

namespace {

// One dialog from opening to closing. It is a local of UF_STYLER_create_dialog, and open_dialogs()
// and the selection registry hold its address, so it must stay where it is once it has been
// registered.
struct OpenDialog {
  int id = 0;
  std::string name;
  // The dialog's own copy of the definition. What the person answers and what the command sets
  // both land here, so such changes end with the dialog.
  DialogDef def;
  // The table entries are copied, but the item_id pointers in them still point to the command's
  // strings, which must therefore live as long as the dialog.
  std::vector<UF_STYLER_callback_info_t> callbacks;
  void* client = nullptr;
  ui::Selection selection;   // the dialog's own: picks in the graphics window
  // Filled by selection_item on first use. The command and the registry hold the pointed-to
  // address, so an entry stays until the dialog ends.
  std::map<std::string, std::unique_ptr<ui::Selection>> item_selections;
  bool closed = false;
  int response = UF_UI_DIALOG_CANCEL;
};

// A callback may open a further dialog while its own is still running, hence a list and not a
// single pointer. UF_STYLER_create_dialog adds the entry and its Cleanup takes it out again;
// nothing here owns the dialogs.
std::vector<OpenDialog*>& open_dialogs() {
  static std::vector<OpenDialog*> stack;
  return stack;
}

// Ids come from a counter that goes up with each opened dialog, so the id of a closed dialog finds
// nothing here and fails instead of reaching a newer one.
OpenDialog& dialog_of(int id) {
  for (OpenDialog* d : open_dialogs())
    if (d->id == id) return *d;
  fail(UF_err_bad_parameter_number_1, "no open dialog has the id " + std::to_string(id));
}

// The dialog itself is addressed through a reserved item id. A null id gives false and is then
// refused by item_of as a missing id.
bool is_dialog_id(const char* item_id) { return item_id && std::strcmp(item_id, UF_STYLER_DIALOG_INDEX) == 0; }

DialogItem& item_of(OpenDialog& d, const char* item_id) {
  if (!item_id) fail(UF_err_bad_parameter_number_2, "no item id");
  DialogItem* item = d.def.find(item_id);
  if (!item) fail(UF_err_bad_parameter_number_2, std::string("the dialog has no item ") + item_id);
  return *item;
}

bool has_entries(ItemKind k) {
  return k == ItemKind::option || k == ItemKind::radio || k == ItemKind::list || k == ItemKind::multi_list ||
         k == ItemKind::buttons;
}

bool is_list(ItemKind k) { return k == ItemKind::list || k == ItemKind::multi_list; }

// Ten significant digits without trailing zeros: 2.50 becomes 2.5 and 1e12 becomes 1e+12. The
// longest result is far below the buffer size.
std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// The value as a person reads it (UTF-8).
std::string value_text(const DialogItem& i) {
  // Adds the quoted text of entry n, or nothing when n is out of range. An option without entries
  // and with value 0 thus reads as a plain 0.
  auto entry = [&](int n) {
    return n >= 0 && n < static_cast<int>(i.entries.size()) ? " \"" + cp936_to_utf8(i.entries[static_cast<size_t>(n)]) + "\""
                                                            : std::string();
  };
  switch (i.kind) {
    case ItemKind::toggle: return i.ival ? "on" : "off";
    case ItemKind::real:
    case ItemKind::scale_real: return number_text(i.rval);
    case ItemKind::string:
    case ItemKind::multiline: return "\"" + cp936_to_utf8(i.sval) + "\"";
    case ItemKind::option:
    case ItemKind::radio: return std::to_string(i.ival) + entry(i.ival);
    case ItemKind::list:
    case ItemKind::multi_list: {
      // With rows A, B and C and chosen = {0, 2} the result is 0 "A", 2 "C". Rows come in the
      // order they were chosen, not sorted.
      if (i.chosen.empty()) return "none chosen";
      std::string out;
      for (int c : i.chosen) out += (out.empty() ? "" : ", ") + std::to_string(c) + entry(c);
      return out;
    }
    case ItemKind::buttons: return "buttons";
    case ItemKind::action: return "button";
    case ItemKind::label: return cp936_to_utf8(i.label);
    case ItemKind::selection: return "selection";
    case ItemKind::bitmap: return i.sval.empty() ? "no picture" : "\"" + cp936_to_utf8(i.sval) + "\"";
    default: return std::to_string(i.ival);
  }
}

std::string items_text(const OpenDialog& d) {
  std::string out;
  for (const DialogItem& i : d.def.items) {
    // Hidden items are left out because untouchable() would refuse an answer to them. Insensitive
    // ones are listed and marked, since a person would see them too.
    if (!i.visible) continue;
    out += "   " + i.id + " (" + ui::kind_name(i.kind) + ")";
    if (!i.label.empty() && i.kind != ItemKind::label) out += " " + cp936_to_utf8(i.label);
    if (i.kind != ItemKind::buttons && i.kind != ItemKind::action && i.kind != ItemKind::label)
      out += " = " + value_text(i);
    else if (i.kind == ItemKind::label)
      out += " " + value_text(i);
    // The entries are listed with the numbers entry_index accepts, as in [0 Red | 1 Blue], so an
    // answer can name either the number or the text.
    if (has_entries(i.kind) && !i.entries.empty()) {
      out += "  [";
      for (size_t n = 0; n < i.entries.size(); ++n) out += (n ? " | " : "") + std::to_string(n) + " " + cp936_to_utf8(i.entries[n]);
      out += "]";
    }
    if (!i.sensitive) out += "  (insensitive)";
    out += "\n";
  }
  return out;
}

// ---- callbacks

// Runs the callbacks registered for the item and reason; -1 when there is
// none, else UF_UI_CB_EXIT_DIALOG when one of them asked to close.
int fire(OpenDialog& d, const std::string& item_id, int reason) {
  // The three results matter to press_dialog_button: -1 lets a button do its default, 0 means that
  // a callback ran and the dialog stays open, and the exit code closes it.
  int result = -1;
  // Several table entries may match the same item and reason. They run in table order, and a later
  // one still runs after an earlier one has asked to close.
  for (const UF_STYLER_callback_info_t& cb : d.callbacks) {
    if (!cb.callback || cb.reason != reason || item_id != cb.item_id) continue;
    UF_STYLER_item_value_type_t data;
    std::memset(&data, 0, sizeof data);
    data.reason = reason;
    data.item_id = cb.item_id;
    data.item_attr = UF_STYLER_VALUE;
    data.subitem_index = -1;
    // A copy of the item's text that lives for this one call. The callback gets a pointer into it,
    // so it must neither keep the pointer nor free it, and writing through it does not change the
    // item.
    std::string text;
    // The item is looked up anew for each callback, so a second callback sees a value that the
    // first one set. For an id without an item, such as the dialog's own, the value stays zeroed.
    if (DialogItem* item = d.def.find(item_id)) {
      switch (item->kind) {
        case ItemKind::real:
        case ItemKind::scale_real:
          data.indicator = UF_STYLER_REAL_VALUE;
          data.value.real = item->rval;
          break;
        case ItemKind::string:
        case ItemKind::bitmap:
        case ItemKind::multiline:
          text = item->sval;
          data.indicator = UF_STYLER_STRING_VALUE;
          data.value.string = text.data();
          break;
        case ItemKind::action:
        case ItemKind::label:
        case ItemKind::selection:
          break;
        case ItemKind::list:
        case ItemKind::multi_list:
          data.indicator = UF_STYLER_INTEGER_VALUE;
          // A callback hears of one row, the one chosen last: chosen = {4, 1} sends 1, and an
          // empty choice sends -1. The full choice is read with UF_STYLER_LIST_INDICES.
          data.value.integer = item->chosen.empty() ? -1 : item->chosen.back();
          break;
        default:
          data.indicator = UF_STYLER_INTEGER_VALUE;
          data.value.integer = item->ival;
      }
    }
    // Control passes to the command here. It may call UF_STYLER_ask_value and UF_STYLER_set_value
    // with this id, or open another dialog, before it returns.
    int r = cb.callback(d.id, d.client, &data);
    // A request to close sticks whatever later callbacks return. Other return codes all count as
    // 0.
    if (result != UF_UI_CB_EXIT_DIALOG) result = r == UF_UI_CB_EXIT_DIALOG ? UF_UI_CB_EXIT_DIALOG : 0;
  }
  return result;
}

const char* response_name(int r) {
  switch (r) {
    case UF_UI_DIALOG_OK: return "OK";
    case UF_UI_DIALOG_BACK: return "Back";
    default: return "Cancel";
  }
}

// Only marks the dialog. The loop in run_dialog ends once the current answer is dealt with, and
// the destructor callback comes after that.
void close(OpenDialog& d, int response) {
  d.closed = true;
  d.response = response;
}

// The reasons a user's change of the item raises, in the order they come.
std::vector<int> change_reasons(ItemKind k) {
  // Typed fields activate before they report the change, scales begin with a drag, and the default
  // kinds report the change first. Because fire_change stops at the first callback that closes the
  // dialog, this order decides which callbacks a closing change still reaches.
  switch (k) {
    case ItemKind::real:
    case ItemKind::integer:
    case ItemKind::string:
    case ItemKind::multiline:
      return {UF_STYLER_ACTIVATE_CB, UF_STYLER_VALUE_CHANGED_CB};
    case ItemKind::scale_int:
    case ItemKind::scale_real:
      return {UF_STYLER_DRAG_CB, UF_STYLER_VALUE_CHANGED_CB, UF_STYLER_ACTIVATE_CB};
    case ItemKind::action:
    case ItemKind::buttons:
      return {UF_STYLER_ACTIVATE_CB};
    default:
      return {UF_STYLER_VALUE_CHANGED_CB, UF_STYLER_ACTIVATE_CB};
  }
}

// A callback that closes the dialog after a change gives the response OK. If the activate callback
// of an integer item asks to exit, its value-changed callback is not run at all.
void fire_change(OpenDialog& d, const DialogItem& item) {
  for (int reason : change_reasons(item.kind)) {
    if (fire(d, item.id, reason) == UF_UI_CB_EXIT_DIALOG) {
      close(d, UF_UI_DIALOG_OK);
      return;
    }
  }
}

// ---- answers inside a dialog

// Index of an entry named by number or by its text (UTF-8 answer), or -1.
int entry_index(const DialogItem& item, const std::string& answer) {
  int n = 0;
  // A number is taken as an index before any text is compared. With the entries "10" and "20", the
  // answer 1 gives the second entry, while 10 gives -1 because there is no entry 10, although a
  // text matches.
  if (ui::parse_int(answer, n)) return n >= 0 && n < static_cast<int>(item.entries.size()) ? n : -1;
  std::string want = ui::answer_text(answer);
  // Among equal texts the first entry wins; a later one can be reached by its number.
  for (size_t i = 0; i < item.entries.size(); ++i)
    if (item.entries[i] == want) return static_cast<int>(i);
  return -1;
}

// Sets the item from a 'set ITEM VALUE' answer; "" or why it cannot be.
std::string set_from_answer(DialogItem& item, const std::string& v) {
  std::vector<std::string> w = ui::words(v);
  // A single word is used as ui::words returned it. With several words the whole remainder is
  // kept, so that an entry whose text contains blanks can still be matched.
  std::string one = w.size() == 1 ? w[0] : v;
  switch (item.kind) {
    case ItemKind::toggle: {
      std::string s = one;
      // std::tolower is undefined for negative values other than EOF, so the bytes go through
      // unsigned char first.
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (s == "on" || s == "1" || s == "yes" || s == "true") item.ival = 1;
      else if (s == "off" || s == "0" || s == "no" || s == "false") item.ival = 0;
      else return "a toggle is on or off";
      return "";
    }
    case ItemKind::real: {
      double d = 0;
      if (!ui::parse_real(one, d) || !std::isfinite(d)) return "a real item takes a number";
      item.rval = d;
      return "";
    }
    case ItemKind::integer: {
      int n = 0;
      if (!ui::parse_int(one, n)) return "an integer item takes a whole number";
      item.ival = n;
      return "";
    }
    case ItemKind::colour: {
      int n = 0;
      // The same range is checked in set_item_value for the command's side; the two must change
      // together.
      if (!ui::parse_int(one, n) || n < 1 || n > 216) return "a colour is 1 to 216";
      item.ival = n;
      return "";
    }
    case ItemKind::scale_int:
    case ItemKind::scale_real: {
      double d = 0;
      if (!ui::parse_real(one, d) || d < item.min || d > item.max)
        return "the scale goes from " + number_text(item.min) + " to " + number_text(item.max);
      if (item.kind == ItemKind::scale_int) {
        // A scale answer is read as a real number, so 2.5 can lie within the range and must still
        // be refused for a whole-number scale. The cast below then drops no fraction.
        if (d != std::floor(d)) return "the scale takes whole numbers";
        item.ival = static_cast<int>(d);
      } else {
        item.rval = d;
      }
      return "";
    }
    case ItemKind::string:
    case ItemKind::multiline:
      item.sval = ui::answer_text(v);
      return "";
    case ItemKind::option:
    case ItemKind::radio:
    case ItemKind::list: {
      int n = entry_index(item, one);
      if (n < 0) return "no such entry";
      item.ival = n;
      // A single list keeps its row in two places: ival, and chosen, which display, callbacks and
      // queries read. Both must be set.
      if (item.kind == ItemKind::list) item.chosen = {n};
      return "";
    }
    case ItemKind::multi_list: {
      // The rows are gathered aside and replace the old choice only when all of them are found. An
      // answer without any row clears the choice.
      std::vector<int> chosen;
      std::string all = v;
      size_t start = 0;
      // Traced for "0,2": the first part is 0 and start becomes 2, the second part is 2 and start
      // becomes 4, past the size of 3, which ends the loop. Parts are trimmed of blanks, and empty
      // ones, as after a trailing comma, are skipped.
      while (start <= all.size()) {
        size_t comma = all.find(',', start);
        std::string part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? all.size() + 1 : comma + 1;
        size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        if (b == std::string::npos) continue;
        int n = entry_index(item, part.substr(b, e - b + 1));
        if (n < 0) return "no such row: " + part;
        chosen.push_back(n);
      }
      item.chosen = chosen;
      return "";
    }
    default:
      return std::string("a ") + ui::kind_name(item.kind) + " cannot be set";
  }
}

// A person can touch only what is shown and sensitive.
std::string untouchable(const DialogItem& item, int button = -1) {
  // This rule is for answers only. UF_STYLER_set_value does not ask here, so the command can
  // change hidden and insensitive items.
  if (!item.visible) return item.id + " is hidden: a person could not change it";
  if (!item.sensitive) return item.id + " is insensitive: a person could not change it";
  // The default of -1 skips the check for a single button. A number without a stored flag counts
  // as sensitive.
  if (button >= 0 && button < static_cast<int>(item.button_sensitive.size()) &&
      !item.button_sensitive[static_cast<size_t>(button)])
    return "button " + std::to_string(button) + " of " + item.id + " is insensitive: a person could not press it";
  return "";
}

// One answer that names an item. A refused answer sets again when the person
// at the terminal is to answer anew; a file's refused answer has failed the
// run, and the dialog then gets Cancel.
void answer_item(OpenDialog& d, const ui::Answer& a, bool& again) {
  again = false;
  std::vector<std::string> w = ui::words(a.rest);
  if (w.empty()) {
    again = ui::reject(a, "name an item of the dialog");
    return;
  }
  DialogItem* item = d.def.find(w[0]);
  if (!item) {
    std::string ids;
    for (const DialogItem& i : d.def.items)
      if (!i.id.empty()) ids += (ids.empty() ? "" : ", ") + i.id;
    again = ui::reject(a, "the dialog has no item " + w[0] + " (its items: " + ids + ")");
    return;
  }
  std::string rest;
  // The remainder is cut from the raw answer and not rebuilt from the words, which keeps inner
  // blanks: "note a  b" leaves "a  b" with both of them.
  size_t pos = a.rest.find(w[0]);
  if (pos != std::string::npos) rest = a.rest.substr(pos + w[0].size());
  size_t b = rest.find_first_not_of(" \t");
  rest = b == std::string::npos ? "" : rest.substr(b);

  if (a.keyword == "press") {
    if (item->kind != ItemKind::action && item->kind != ItemKind::buttons) {
      again = ui::reject(a, item->id + " is not a button");
      return;
    }
    int n = 0;
    if (item->kind == ItemKind::buttons) {
      // Pressing a button row without naming a button means its first one, number 0.
      n = entry_index(*item, rest.empty() ? "0" : rest);
      if (n < 0) {
        again = ui::reject(a, "no such button in " + item->id);
        return;
      }
    }
    // Press has a check of its own, ahead of the general one below, because in a row of buttons a
    // single one may be insensitive while the row is not.
    std::string why = untouchable(*item, item->kind == ItemKind::buttons ? n : -1);
    if (!why.empty()) {
      again = ui::reject(a, why);
      return;
    }
    // The pressed number is stored before the callbacks run, since fire passes ival to them as the
    // value; that is how the command learns which button it was.
    if (item->kind == ItemKind::buttons) item->ival = n;
    ui::note_answer(a, "press " + item->id +
                           (item->kind == ItemKind::buttons
                                ? " " + std::to_string(n) + " \"" + cp936_to_utf8(item->entries[static_cast<size_t>(n)]) + "\""
                                : ""));
    // The callbacks may change entries or values of this very item, so nothing is read from it
    // after this call.
    fire_change(d, *item);
    return;
  }
  std::string why = untouchable(*item);
  if (!why.empty()) {
    again = ui::reject(a, why);
    return;
  }
  if (a.keyword == "double") {
    if (!is_list(item->kind)) {
      again = ui::reject(a, item->id + " is not a list");
      return;
    }
    int n = entry_index(*item, rest);
    if (n < 0) {
      again = ui::reject(a, "no such row in " + item->id);
      return;
    }
    item->ival = n;
    // A double click leaves exactly this row chosen, in a multiple list too. It raises just the
    // double-click reason, not the ones for a changed value.
    item->chosen = {n};
    ui::note_answer(a, "double click " + item->id + " row " + value_text(*item));
    if (fire(d, item->id, UF_STYLER_DOUBLE_CLICK_CB) == UF_UI_CB_EXIT_DIALOG) close(d, UF_UI_DIALOG_OK);
    return;
  }
  if (item->kind == ItemKind::action || item->kind == ItemKind::buttons) {
    again = ui::reject(a, item->id + " is a button: press it");
    return;
  }
  // Kept so that a refused answer leaves the item as it was. set_from_answer now writes only after
  // its checks; this holds the rule for kinds that write earlier.
  DialogItem before = *item;
  std::string bad = set_from_answer(*item, rest);
  if (!bad.empty()) {
    *item = before;
    again = ui::reject(a, item->id + ": " + bad);
    return;
  }
  ui::note_answer(a, "set " + item->id + " = " + value_text(*item));
  fire_change(d, *item);
}

// A dialog button (ok, apply, back, cancel) and what its callback answers.
void press_dialog_button(OpenDialog& d, const ui::Answer& a) {
  struct Button {
    const char* keyword;
    int reason;
    int response;
    bool closes_without_callback;
  };
  // The last column says what happens without a callback: ok, back and cancel close the dialog,
  // apply does nothing. With a callback, the dialog closes only if that callback asks to exit, and
  // then with the response in this row, which for apply is OK.
  const Button buttons[] = {{"ok", UF_STYLER_OK_CB, UF_UI_DIALOG_OK, true},
                            {"apply", UF_STYLER_APPLY_CB, UF_UI_DIALOG_OK, false},
                            {"back", UF_STYLER_BACK_CB, UF_UI_DIALOG_BACK, true},
                            {"cancel", UF_STYLER_CANCEL_CB, UF_UI_DIALOG_CANCEL, true}};
  for (const Button& b : buttons) {
    if (a.keyword != b.keyword) continue;
    std::string shown = a.keyword == "ok" ? "OK" : a.keyword == "apply" ? "Apply" : a.keyword == "back" ? "Back" : "Cancel";
    ui::note_answer(a, shown);
    int r = fire(d, UF_STYLER_DIALOG_INDEX, b.reason);
    // A negative r means that no callback was registered. An ok callback returning anything but
    // the exit code gives 0, so the dialog stays open and the refusal is written below.
    if (r == UF_UI_CB_EXIT_DIALOG || (r < 0 && b.closes_without_callback)) {
      close(d, b.response);
    } else if (a.automatic && a.keyword == "cancel") {
      // Nobody can answer: close the window rather than ask for ever.
      session().transcript.add_utf8("dialog", "the dialog stays open after Cancel; its window is closed");
      close(d, UF_UI_DIALOG_CANCEL);
    } else if (a.keyword != "apply") {
      session().transcript.add_utf8("dialog", shown + " refused: the dialog stays open");
    }
    return;
  }
}

// Whether the command has done anything to this selection: enabled it, or given it a filter, a
// callback or something disabled. pick_target relies on this to tell a used selection from one
// that merely exists.
bool configured(const ui::Selection& s) { return s.enabled || s.filter || s.sel_cb || !s.disabled.empty(); }

// Where a click in the graphics window goes: the dialog's own selection, or
// a selection item when only that one was set up by the command.
ui::Selection& pick_target(OpenDialog& d) {
  // The dialog's own selection wins when it is set up. Otherwise the map order decides, so of two
  // configured items "sel_a" and "sel_b" the first by id takes the click, whatever their places in
  // the dialog.
  if (configured(d.selection)) return d.selection;
  for (auto& [id, s] : d.item_selections)
    if (configured(*s)) return *s;
  return d.selection;
}

// "show ITEM ...": what the items hold now, into the transcript, a line
// each (a text of several lines continues on lines of its own).
void show_items(OpenDialog& d, const ui::Answer& a, bool& again) {
  std::vector<std::string> ids = ui::words(a.rest);
  if (ids.empty()) {
    again = ui::reject(a, "name the items to show");
    return;
  }
  // All names are checked before anything is written, so a refused answer leaves no partial output
  // in the transcript.
  for (const std::string& id : ids) {
    const DialogItem* item = d.def.find(id);
    if (!item) {
      again = ui::reject(a, "the dialog has no item " + id);
      return;
    }
  }
  for (const std::string& id : ids) {
    const DialogItem& item = *d.def.find(id);
    std::string text = item.kind == ItemKind::string || item.kind == ItemKind::multiline ? cp936_to_utf8(item.sval)
                                                                                     : value_text(item);
    size_t start = 0;
    std::string head = id + ": ";
    // For an item "note" holding "a\nb" this writes "note: a" and then "note| b". An empty text
    // still gives one line, and a final line break gives an empty last one.
    for (;;) {
      size_t end = text.find('\n', start);
      session().transcript.add_utf8("shown", head + text.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
      head = id + "| ";
    }
  }
}

void run_dialog(OpenDialog& d) {
  // The constructor callback has already run, so a title it set appears in the prompt.
  std::string title = cp936_to_utf8(d.def.title);
  ui::Request r;
  r.what = "a dialog";
  r.prompt = d.name + (title.empty() ? "" : " \"" + title + "\"");
  r.accepts = {"set", "press", "double", "pick", "unpick", "hover", "show"};
  if (d.def.ok) r.accepts.push_back("ok");
  if (d.def.apply) r.accepts.push_back("apply");
  if (d.def.back) r.accepts.push_back("back");
  r.accepts.push_back("cancel");   // closing the window is always possible
  // A function and not a ready text: items and selections change between answers, so the details
  // are built from the current state when they are wanted. It refers to d, which outlives this
  // request.
  r.details = [&d] {
    return items_text(d) + "   selectable: " + ui::mask_text(pick_target(d)) + "\n" + ui::window_details();
  };
  const std::vector<std::string> own = r.accepts;
  while (!d.closed) {
    // A modeless window the dialog owns, or a keyboard tap, takes answers too.
    r.accepts = own;
    for (const std::string& k : ui::window_keywords()) r.accepts.push_back(k);
    ui::Answer a = ui::ask(r);
    // Filled in by the handlers but not needed here: the loop asks again until the dialog is
    // closed, whether the answer was taken or refused.
    bool again = false;
    if (ui::answer_window(a, again)) {
      continue;
    } else if (a.keyword == "set" || a.keyword == "press" || a.keyword == "double") {
      answer_item(d, a, again);
    } else if (a.keyword == "hover") {
      ui::apply_hover(pick_target(d), a, again);
    } else if (a.keyword == "show") {
      show_items(d, a, again);
    } else if (a.keyword == "pick" || a.keyword == "unpick") {
      ui::PickOutcome out;
      // Chosen anew for each pick, as an earlier callback may have set up a different selection in
      // the meantime.
      ui::Selection& target = pick_target(d);
      bool done = a.keyword == "pick" ? ui::apply_pick(target, a, false, out, again)
                                      : ui::apply_unpick(target, a, out, again);
      // The [picked] lines have said what the pick did.
      if (done && out.exit_requested) close(d, UF_UI_DIALOG_OK);
    } else {
      press_dialog_button(d, a);
      continue;
    }
  }
}

// ---- values asked and set by the command

char* dup(const std::string& s) { return host_strdup(s); }

// The array and the strings in it are separate allocations that UF_STYLER_free_value releases one
// by one with std::free. The caller must report texts.size() as the count, or strings would be
// left over or read past the end. No texts give a null array.
char** dup_all(const std::vector<std::string>& texts) {
  if (texts.empty()) return nullptr;
  char** out = static_cast<char**>(std::calloc(texts.size(), sizeof(char*)));
  if (!out) fail(UF_err_memory);
  for (size_t i = 0; i < texts.size(); ++i) out[i] = dup(texts[i]);
  return out;
}

// Creates and registers the selection on first use and returns the same object afterwards, so the
// command can keep its pointer until the dialog closes. Cleanup unregisters whatever was created
// here.
ui::Selection& selection_item(OpenDialog& d, const DialogItem& item) {
  auto& slot = d.item_selections[item.id];
  if (!slot) {
    slot = std::make_unique<ui::Selection>();
    ui::register_selection(slot.get());
  }
  return *slot;
}

// Texts and arrays are handed out as copies that the command releases with UF_STYLER_free_value. A
// selection is the live object itself: it belongs to the dialog and is gone when that ends.
void ask_item_value(OpenDialog& d, DialogItem& item, UF_STYLER_item_value_type_t& data) {
  data.count = 1;
  switch (item.kind) {
    case ItemKind::real:
    case ItemKind::scale_real:
      data.indicator = UF_STYLER_REAL_VALUE;
      data.value.real = item.rval;
      return;
    case ItemKind::string:
    case ItemKind::bitmap:
      data.indicator = UF_STYLER_STRING_VALUE;
      data.value.string = dup(item.sval);
      return;
    case ItemKind::multiline: {
      // As lines: the text parted at each \n (an empty text has no line).
      std::vector<std::string> lines;
      // "a\nb" gives two lines, and so does "a\nb\n", as a final break starts no further line. A
      // lone "\n" gives one empty line.
      for (size_t start = 0; start < item.sval.size();) {
        size_t end = item.sval.find('\n', start);
        lines.push_back(item.sval.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? item.sval.size() : end + 1;
      }
      data.indicator = UF_STYLER_STRING_PTR_VALUE;
      data.count = static_cast<int>(lines.size());
      data.value.strings = dup_all(lines);
      return;
    }
    case ItemKind::list:
    case ItemKind::multi_list: {
      std::vector<std::string> texts;
      // The rows are given as texts; their numbers come from UF_STYLER_LIST_INDICES. The index is
      // not checked here, so whoever changes entries must keep chosen within them, as set_entries
      // and delete_row do.
      for (int c : item.chosen) texts.push_back(item.entries[static_cast<size_t>(c)]);
      data.indicator = UF_STYLER_STRING_PTR_VALUE;
      data.count = static_cast<int>(texts.size());
      data.value.strings = dup_all(texts);
      return;
    }
    case ItemKind::selection:
      data.indicator = UF_STYLER_SELECTION_VALUE;
      data.value.selection = &selection_item(d, item);
      return;
    case ItemKind::action:
    case ItemKind::label:
      fail(UF_err_bad_parameter_number_2, item.id + " has no value");
    default:
      data.indicator = UF_STYLER_INTEGER_VALUE;
      data.value.integer = item.ival;
  }
}

// Raises no callbacks, so a command may set values from inside one without being called again for
// it. The item's kind decides which member of data.value is read; the indicator matters for
// multiline items alone.
void set_item_value(DialogItem& item, const UF_STYLER_item_value_type_t& data) {
  int n = static_cast<int>(item.entries.size());
  switch (item.kind) {
    case ItemKind::real:
    case ItemKind::scale_real:
      if (!std::isfinite(data.value.real)) fail(UF_err_bad_parameter_number_2, "not a number");
      item.rval = data.value.real;
      return;
    case ItemKind::string:
      item.sval = data.value.string ? data.value.string : "";
      return;
    case ItemKind::multiline:
      // Text comes either as lines or as one string. The lines "a", null and "b" become "a\n\nb":
      // a null line is an empty one.
      if (data.indicator == UF_STYLER_STRING_PTR_VALUE) {
        if (data.count < 0 || (data.count > 0 && !data.value.strings)) fail(UF_err_bad_parameter_number_2, "no lines given");
        std::string text;
        for (int i = 0; i < data.count; ++i) {
          if (i) text += '\n';
          if (data.value.strings[i]) text += data.value.strings[i];
        }
        item.sval = text;
      } else {
        item.sval = data.value.string ? data.value.string : "";
      }
      return;
    case ItemKind::bitmap:
      // Nothing is drawn here: the picture a person would see is its path.
      item.sval = data.value.string ? data.value.string : "";
      session().transcript.add_utf8("dialog", item.id + " shows \"" + cp936_to_utf8(item.sval) + "\"");
      return;
    case ItemKind::toggle:
      item.ival = data.value.integer ? 1 : 0;
      return;
    case ItemKind::option:
    case ItemKind::radio:
    case ItemKind::buttons:
      if (data.value.integer < 0 || data.value.integer >= n)
        fail(UF_err_bad_parameter_number_2, item.id + " has no entry " + std::to_string(data.value.integer));
      item.ival = data.value.integer;
      return;
    case ItemKind::list:
    case ItemKind::multi_list: {
      // -1 clears the choice. A single list replaces its row, while a multiple list adds to it:
      // setting 2 and then 0 gives {2, 0}, and setting 2 once more changes nothing. A new choice
      // therefore starts with -1.
      int row = data.value.integer;
      if (row < -1 || row >= n) fail(UF_err_bad_parameter_number_2, item.id + " has no row " + std::to_string(row));
      if (row < 0) item.chosen.clear();
      else if (item.kind == ItemKind::list) item.chosen = {row};
      else if (std::find(item.chosen.begin(), item.chosen.end(), row) == item.chosen.end()) item.chosen.push_back(row);
      item.ival = row;
      return;
    }
    case ItemKind::colour:
      if (data.value.integer < 1 || data.value.integer > 216) fail(UF_err_bad_parameter_number_2, "a colour is 1 to 216");
      item.ival = data.value.integer;
      return;
    case ItemKind::scale_int:
      if (data.value.integer < item.min || data.value.integer > item.max)
        fail(UF_err_bad_parameter_number_2, item.id + ": outside the scale");
      item.ival = data.value.integer;
      return;
    case ItemKind::integer:
      item.ival = data.value.integer;
      return;
    default:
      fail(UF_err_bad_parameter_number_2, item.id + " has no value");
  }
}

void set_entries(DialogItem& item, const UF_STYLER_item_value_type_t& data) {
  if (!has_entries(item.kind)) fail(UF_err_bad_parameter_number_2, item.id + " has no entries");
  if (data.count < 0 || (data.count > 0 && !data.value.strings)) fail(UF_err_bad_parameter_number_2, "no entries given");
  std::vector<std::string> e;
  for (int i = 0; i < data.count; ++i) e.push_back(data.value.strings[i] ? data.value.strings[i] : "");
  item.entries = e;
  int n = static_cast<int>(e.size());
  // New buttons all start sensitive, and the flags get the same length as the entries, so a flag
  // set for an old button does not pass to a new one.
  if (item.kind == ItemKind::buttons) item.button_sensitive.assign(e.size(), true);
  // What pointed past the new end is dropped. Going from five entries to three, a value of 3
  // becomes 0 and chosen {1, 3} becomes {1}. Surviving numbers stay, even if they now stand for
  // another text.
  if (item.ival >= n) item.ival = 0;
  item.chosen.erase(std::remove_if(item.chosen.begin(), item.chosen.end(), [n](int c) { return c >= n; }),
                    item.chosen.end());
}

void insert_row(DialogItem& item, const UF_STYLER_item_value_type_t& data) {
  if (!is_list(item.kind)) fail(UF_err_bad_parameter_number_2, item.id + " is not a list");
  int n = static_cast<int>(item.entries.size());
  // A negative position or one past the end appends. Here n itself is valid, unlike in delete_row,
  // where it fails.
  int at = data.subitem_index < 0 || data.subitem_index > n ? n : data.subitem_index;
  item.entries.insert(item.entries.begin() + at, data.value.string ? data.value.string : "");
  // Keeps the choice on the same texts. With rows A, B, C and B chosen, an insertion at 1 moves B
  // to 2, and chosen goes from {1} to {2}.
  for (int& c : item.chosen)
    if (c >= at) ++c;
}

void delete_row(DialogItem& item, const UF_STYLER_item_value_type_t& data) {
  if (!is_list(item.kind)) fail(UF_err_bad_parameter_number_2, item.id + " is not a list");
  int n = static_cast<int>(item.entries.size());
  // A negative index empties the whole list. The choice must go with it, or it would point to rows
  // that are gone.
  if (data.subitem_index < 0) {
    item.entries.clear();
    item.chosen.clear();
    return;
  }
  if (data.subitem_index >= n) fail(UF_err_bad_parameter_number_2, item.id + " has no row " + std::to_string(data.subitem_index));
  int at = data.subitem_index;
  item.entries.erase(item.entries.begin() + at);
  std::vector<int> kept;
  // The deleted row leaves the choice and later ones move up: with A, B, C and chosen {0, 2},
  // deleting 0 leaves {1}, which is C again.
  for (int c : item.chosen)
    if (c != at) kept.push_back(c > at ? c - 1 : c);
  item.chosen = kept;
}

}  // namespace

// True from before the constructor callback until after the destructor callback, since the dialog
// is in the list for both.
bool kx::ui::dialog_running() { return !open_dialogs().empty(); }

// Returns only when the dialog has closed. The definition and the callback table are checked
// before anything is registered, so a refusal there has nothing to undo.
int UF_STYLER_create_dialog(const char* dialog_name, UF_STYLER_callback_info_p_t callbacks, int count,
                            void* client_data, int* response) {
  return api("UF_STYLER_create_dialog", [&] {
    if (!dialog_name || !*dialog_name) fail(UF_err_bad_parameter_number_1);
    if (count < 0 || (count > 0 && !callbacks)) fail(UF_err_bad_parameter_number_2);
    static int last_id = 0;
    OpenDialog d;
    d.name = dialog_name;
    try {
      d.def = ui::load_dialog(dialog_name);
    } catch (const Error& e) {
      session().transcript.add_utf8("dialog", "cannot open " + cp936_to_utf8(dialog_name) + ": " + e.what());
      throw;
    }
    // The table ends at count or at the first entry without an item id, whichever comes first. An
    // entry with a null callback is accepted here and skipped by fire.
    for (int i = 0; i < count && callbacks[i].item_id; ++i) {
      if (!is_dialog_id(callbacks[i].item_id) && !d.def.find(callbacks[i].item_id)) {
        std::string why = std::string("the callback table names ") + callbacks[i].item_id + ", which " + d.name +
                          " does not have";
        session().transcript.add_utf8("dialog", "cannot open " + d.name + ": " + why);
        fail(UF_err_dialog, why);
      }
      d.callbacks.push_back(callbacks[i]);
    }
    d.id = ++last_id;
    d.client = client_data;
    ui::register_selection(&d.selection);
    open_dialogs().push_back(&d);
    std::string title = cp936_to_utf8(d.def.title);
    session().transcript.add_utf8("dialog", "open " + d.name + (title.empty() ? "" : " \"" + title + "\""));
    // Its destructor also runs when an error leaves the dialog early. Without it, the list and the
    // selection registry would keep pointers into a dialog that no longer exists. It is declared
    // after d and so is destroyed before it.
    struct Cleanup {
      OpenDialog& d;
      ~Cleanup() {
        auto& stack = open_dialogs();
        stack.erase(std::remove(stack.begin(), stack.end(), &d), stack.end());
        ui::unregister_selection(&d.selection);
        for (auto& [id, s] : d.item_selections) ui::unregister_selection(s.get());
      }
    } cleanup{d};
    // The dialog is already in the list, so the constructor callback can ask and set items by id.
    // Its return value is not used; the first question follows in any case.
    fire(d, UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB);
    run_dialog(d);
    // Runs while the items can still be read, after the response is settled. An error during the
    // dialog passes this call by, though Cleanup still runs.
    fire(d, UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB);
    session().transcript.add_utf8("dialog", "closed " + d.name + ": " + response_name(d.response));
    if (response) *response = d.response;
  });
}

int UF_STYLER_ask_value(int dialog_id, UF_STYLER_item_value_type_p_t data) {
  return api("UF_STYLER_ask_value", [&] {
    if (!data) fail(UF_err_bad_parameter_number_2);
    OpenDialog& d = dialog_of(dialog_id);
    // Reset before the item and attribute are looked at, so that a request refused for either of
    // them leaves UF_STYLER_free_value nothing to release. An earlier value in the same structure
    // is not freed here; the command does that before asking again.
    data->count = 0;
    data->indicator = UF_STYLER_NO_VALUE;
    if (is_dialog_id(data->item_id)) {
      switch (data->item_attr) {
        case UF_STYLER_SELECTION:
          data->indicator = UF_STYLER_SELECTION_VALUE;
          data->value.selection = &d.selection;
          data->count = 1;
          return;
        case UF_STYLER_LABEL:
          data->indicator = UF_STYLER_STRING_VALUE;
          data->value.string = dup(d.def.title);
          data->count = 1;
          return;
        default:
          fail(UF_err_bad_parameter_number_2, "the dialog itself has no such attribute");
      }
    }
    DialogItem& item = item_of(d, data->item_id);
    switch (data->item_attr) {
      case UF_STYLER_VALUE:
        ask_item_value(d, item, *data);
        return;
      case UF_STYLER_SENSITIVITY:
        data->indicator = UF_STYLER_INTEGER_VALUE;
        data->count = 1;
        data->value.integer = item.sensitive;
        // subitem_index singles out one button of a row. A negative or too large index gives the
        // flag of the whole item.
        if (item.kind == ItemKind::buttons && data->subitem_index >= 0 &&
            data->subitem_index < static_cast<int>(item.button_sensitive.size()))
          data->value.integer = item.button_sensitive[static_cast<size_t>(data->subitem_index)];
        return;
      case UF_STYLER_VISIBILITY:
        data->indicator = UF_STYLER_INTEGER_VALUE;
        data->count = 1;
        data->value.integer = item.visible;
        return;
      case UF_STYLER_LABEL:
        data->indicator = UF_STYLER_STRING_VALUE;
        data->count = 1;
        data->value.string = dup(item.label);
        return;
      case UF_STYLER_BITMAP:
        if (item.kind != ItemKind::action && item.kind != ItemKind::bitmap)
          fail(UF_err_bad_parameter_number_2, item.id + " shows no picture");
        data->indicator = UF_STYLER_STRING_VALUE;
        data->count = 1;
        // An action item keeps its picture apart, in icon; for a bitmap item the picture is its
        // value, so this gives the same text as UF_STYLER_VALUE.
        data->value.string = dup(item.kind == ItemKind::action ? item.icon : item.sval);
        return;
      case UF_STYLER_SUBITEM_VALUES:
        if (!has_entries(item.kind)) fail(UF_err_bad_parameter_number_2, item.id + " has no entries");
        data->indicator = UF_STYLER_STRING_PTR_VALUE;
        data->count = static_cast<int>(item.entries.size());
        data->value.strings = dup_all(item.entries);
        return;
      case UF_STYLER_LIST_INDICES: {
        if (!is_list(item.kind)) fail(UF_err_bad_parameter_number_2, item.id + " is not a list");
        data->indicator = UF_STYLER_INTEGER_PTR_VALUE;
        data->count = static_cast<int>(item.chosen.size());
        // Set first, so that an empty choice gives a null array with count 0, which
        // UF_STYLER_free_value accepts.
        data->value.integers = nullptr;
        if (!item.chosen.empty()) {
          data->value.integers = static_cast<int*>(std::malloc(item.chosen.size() * sizeof(int)));
          if (!data->value.integers) fail(UF_err_memory);
          std::copy(item.chosen.begin(), item.chosen.end(), data->value.integers);
        }
        return;
      }
      case UF_STYLER_SELECTION:
        if (item.kind != ItemKind::selection) fail(UF_err_bad_parameter_number_2, item.id + " is not a selection");
        ask_item_value(d, item, *data);
        return;
      default:
        fail(UF_err_bad_parameter_number_2, "no such attribute");
    }
  });
}

// Works on the open dialog's definition and runs no callbacks; the next question shows the new
// state. Strings are copied into the items, so the command keeps ownership of what it passes.
int UF_STYLER_set_value(int dialog_id, UF_STYLER_item_value_type_p_t data) {
  return api("UF_STYLER_set_value", [&] {
    if (!data) fail(UF_err_bad_parameter_number_2);
    OpenDialog& d = dialog_of(dialog_id);
    if (is_dialog_id(data->item_id)) {
      switch (data->item_attr) {
        case UF_STYLER_LABEL:
          d.def.title = data->value.string ? data->value.string : "";
          return;
        // The cue goes to the transcript and is not stored, so it cannot be asked for later.
        case UF_STYLER_CUE:
          session().transcript.add("prompt", data->value.string ? data->value.string : "");
          return;
        default:
          fail(UF_err_bad_parameter_number_2, "the dialog itself has no such attribute");
      }
    }
    DialogItem& item = item_of(d, data->item_id);
    switch (data->item_attr) {
      case UF_STYLER_VALUE:
        set_item_value(item, *data);
        return;
      case UF_STYLER_SENSITIVITY:
        if (item.kind == ItemKind::buttons && data->subitem_index >= 0 &&
            data->subitem_index < static_cast<int>(item.button_sensitive.size()))
          item.button_sensitive[static_cast<size_t>(data->subitem_index)] = data->value.integer != 0;
        else
          item.sensitive = data->value.integer != 0;
        return;
      case UF_STYLER_VISIBILITY:
        // A hidden item keeps its value and can still be asked and set by the command, but it
        // disappears from the listing and answers to it are refused.
        item.visible = data->value.integer != 0;
        return;
      case UF_STYLER_LABEL:
        item.label = data->value.string ? data->value.string : "";
        return;
      case UF_STYLER_BITMAP: {
        if (item.kind != ItemKind::action && item.kind != ItemKind::bitmap)
          fail(UF_err_bad_parameter_number_2, item.id + " shows no picture");
        std::string file = data->value.string ? data->value.string : "";
        (item.kind == ItemKind::action ? item.icon : item.sval) = file;
        // No window shows it here: the transcript says which picture.
        session().transcript.add_utf8("dialog", item.id + " shows \"" + cp936_to_utf8(file) + "\"");
        return;
      }
      case UF_STYLER_SUBITEM_VALUES:
        set_entries(item, *data);
        return;
      case UF_STYLER_LIST_INSERT:
        insert_row(item, *data);
        return;
      case UF_STYLER_LIST_DELETE:
        delete_row(item, *data);
        return;
      default:
        fail(UF_err_bad_parameter_number_2, "no such attribute");
    }
  });
}

// The indicator decides what is released, so the command must leave it and count as
// UF_STYLER_ask_value filled them in. Numbers and selections fall to the default: nothing was
// allocated for the former, and the dialog owns the latter.
int UF_STYLER_free_value(UF_STYLER_item_value_type_p_t data) {
  return api("UF_STYLER_free_value", [&] {
    if (!data) fail(UF_err_bad_parameter_number_1);
    switch (data->indicator) {
      case UF_STYLER_STRING_VALUE:
        std::free(data->value.string);
        data->value.string = nullptr;
        break;
      case UF_STYLER_STRING_PTR_VALUE:
        if (data->value.strings)
          for (int i = 0; i < data->count; ++i) std::free(data->value.strings[i]);
        std::free(data->value.strings);
        data->value.strings = nullptr;
        break;
      case UF_STYLER_INTEGER_PTR_VALUE:
        std::free(data->value.integers);
        data->value.integers = nullptr;
        break;
      default:
        break;
    }
    // With the indicator reset, a second call on the same structure releases nothing.
    data->count = 0;
    data->indicator = UF_STYLER_NO_VALUE;
  });
}
