// The small dialogs: message boxes, questions, menus, entries, point and
// position dialogs, the file box, and the CAM editor and navigator calls.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <type_traits>

#include "../core/model_size.hpp"
#include "../core/session.hpp"
#include "driver.hpp"
#include "param_editor.hpp"
#include "pick_query.hpp"
#include "uf_object_types.h"
#include "uf_ui.h"

using namespace kx;

namespace {

void transcript(const std::string& kind, const std::string& utf8) { session().transcript.add_utf8(kind, utf8); }

// A text of the system (code page 936) cut to a field of n bytes without
// splitting a two-byte character.
std::string field_text(const char* s, size_t n) {
  size_t len = strnlen(s, n);
  std::string out(s, len);
  size_t i = 0;
  // Steps over whole characters, where a lead byte of 0x81 or more takes two bytes. For the bytes
  // 41 C4 E3 cut to n = 2, the walk reaches C4 at i = 1, finds that its second byte is missing and
  // shortens the text to 41.
  while (i < out.size()) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    size_t step = c >= 0x81 ? 2 : 1;
    if (i + step > out.size()) {
      out.resize(i);
      break;
    }
    i += step;
  }
  return cp936_to_utf8(out);
}

std::string number_text(double v) {
  char buf[64];
  // Ten significant digits without trailing zeros: 2.50 reads "2.5".
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string point_text(const double p[3]) {
  return "(" + number_text(p[0]) + ", " + number_text(p[1]) + ", " + number_text(p[2]) + ")";
}

// point X Y Z; false (and the answer rejected) when it is no point.
bool parse_point(const ui::Answer& a, double p[3], bool& ask_again) {
  // The numbers are parsed into q first, so p is unchanged when the answer is rejected. On a false
  // return, ask_again tells the caller whether to put the question again or to end it as
  // cancelled.
  double q[3];
  std::vector<std::string> v = ui::words(a.rest);
  // "point 1,2,3" reads like "point 1 2 3"
  if (v.size() == 1) {
    std::string s = v[0];
    for (char& c : s)
      if (c == ',') c = ' ';
    v = ui::words(s);
  }
  if (v.size() != 3 || !ui::parse_real(v[0], q[0]) || !ui::parse_real(v[1], q[1]) || !ui::parse_real(v[2], q[2])) {
    ask_again = ui::reject(a, "a point is three numbers: point X Y Z");
    return false;
  }
  std::copy(q, q + 3, p);
  return true;
}

// A point that is not finite or lies beyond the model's size is refused with
// the reason and asked for again; true when it was.
bool refused_beyond_model(const ui::Answer& a, const double p[3]) {
  // Callers continue their loop on true. This refusal does not go through ui::reject, so it has no
  // outcome that ends the dialog.
  if (within_model_size(p, 3)) return false;
  ui::note_answer(a, "point " + a.rest);
  transcript("refused", "a point is three finite numbers within " + number_text(UF_TRNS_MODEL_SIZE) +
                            " mm of the origin along each axis; give another");
  return true;
}

// The point dialogs uc1615 and uc1616: 'point X Y Z', 'ok' (the proposed
// point), 'back', 'cancel'.
int ask_point(const char* what, const char* cue, double point[3]) {
  std::string prompt = cue ? cp936_to_utf8(cue) : "";
  transcript("point", prompt + " [proposed " + point_text(point) + "]");
  ui::Request r;
  r.what = what;
  r.prompt = prompt;
  r.accepts = {"point", "ok", "back", "cancel"};
  // The lambda holds the pointer and reads the point each time the details are asked for.
  r.details = [point] { return "   proposed: " + point_text(point) + "\n"; };
  for (;;) {
    ui::Answer a = ui::ask(r);
    if (a.keyword == "back" || a.keyword == "cancel") {
      ui::note_answer(a, a.keyword);
      return a.keyword == "back" ? UF_UI_BACK : UF_UI_CANCEL;
    }
    if (a.keyword == "point") {
      bool again = false;
      double p[3];
      if (!parse_point(a, p, again)) {
        if (again) continue;
        return UF_UI_CANCEL;
      }
      // Checked before the copy, so a refused point leaves the proposed one in place for a later
      // 'ok'.
      if (refused_beyond_model(a, p)) continue;
      std::copy(p, p + 3, point);
    }
    ui::note_answer(a, "point " + point_text(point));
    return UF_UI_POINT_GIVEN;
  }
}

// The upper limit bounds every loop over labels and values in ask_entry. A null array, a zero or a
// negative count is refused as well.
bool valid_labels(char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count) {
  return labels && count >= 1 && count <= UF_UI_MAX_ENTRY_FIELDS;
}

// uc1607 and uc1609: 'number V [V ...]' (fields in order; fewer keep the
// rest), 'ok' (keep all), 'back', 'cancel'.
template <class T>
int ask_entry(const char* cue, char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count, T values[]) {
  if (!valid_labels(labels, count) || !values) return -1;
  auto fields = [&](const T* v) {
    std::string out;
    // One byte less than the buffer is read from each label, leaving out the place of its
    // terminator.
    for (int i = 0; i < count; ++i)
      out += (i ? ", " : "") + field_text(labels[i], UF_UI_ENTRY_LABEL_BUFSIZE - 1) + " " + number_text(v[i]);
    return out;
  };
  std::string prompt = cue ? cp936_to_utf8(cue) : "";
  transcript("entry", prompt + " [" + fields(values) + "]");
  ui::Request r;
  r.what = "an entry";
  r.prompt = prompt;
  r.accepts = {"number", "ok", "back", "cancel"};
  r.details = [&] { return "   fields: " + fields(values) + "\n"; };
  for (;;) {
    ui::Answer a = ui::ask(r);
    if (a.keyword == "back" || a.keyword == "cancel") {
      ui::note_answer(a, a.keyword);
      return a.keyword == "back" ? UF_UI_BACK : UF_UI_CANCEL;
    }
    // Work is done on a copy, so an answer with one bad number changes none of the caller's
    // values. With 10, 20, 30 proposed, "number 5 -" gives 5, 20, 30: the dash keeps the second
    // field and the missing third word keeps the third. 'ok' writes the copy back unchanged.
    std::vector<T> entered(values, values + count);
    if (a.keyword == "number") {
      std::vector<std::string> w = ui::words(a.rest);
      bool ok = !w.empty() && static_cast<int>(w.size()) <= count;
      // The loop stops at the first word that does not parse, because ok is part of its condition.
      // More words than fields are refused before it starts.
      for (size_t i = 0; ok && i < w.size(); ++i) {
        if (w[i] == "-") continue;   // keeps the proposed value
        if constexpr (std::is_same_v<T, int>) {
          int n = 0;
          ok = ui::parse_int(w[i], n);
          entered[i] = n;
        } else {
          double d = 0;
          // Infinity and NaN are refused here even if the text parses as a real number.
          ok = ui::parse_real(w[i], d) && std::isfinite(d);
          entered[i] = d;
        }
      }
      if (!ok) {
        std::string why = std::string("the entry takes ") + std::to_string(count) +
                          (std::is_same_v<T, int> ? " whole number(s)" : " number(s)") + " (- keeps a field)";
        if (ui::reject(a, why)) continue;
        return UF_UI_CANCEL;
      }
    }
    std::copy(entered.begin(), entered.end(), values);
    ui::note_answer(a, "OK [" + fields(values) + "]");
    return UF_UI_OK;
  }
}

}  // namespace

int uc1601(const char* message, int wait) {
  return api("uc1601", [&] {
    std::string text = message ? cp936_to_utf8(message) : "";
    transcript("message", text);
    // With wait zero the message goes to the transcript and the program carries on without an
    // answer.
    if (wait) ui::acknowledge(text);
  });
}

int UF_UI_message_dialog(const char* title, UF_UI_MESSAGE_DIALOG_TYPE type, char** messages, int num_messages,
                         logical /*translate*/, UF_UI_message_buttons_p_t buttons, int* response) {
  return api("UF_UI_message_dialog", [&] {
    if (num_messages < 0 || (num_messages > 0 && !messages)) fail(UF_err_bad_parameter_number_3);
    if (!buttons) fail(UF_err_bad_parameter_number_6);
    if (!response) fail(UF_err_bad_parameter_number_7);
    struct Button {
      bool shown;
      std::string label;   // code page 936
      int response;
    };
    // The three slots keep their positions even when some are not shown, and a missing label
    // becomes an empty text, so no null pointer reaches the comparisons below.
    const Button b[3] = {{buttons->button1 != 0, buttons->label1 ? buttons->label1 : "", buttons->response1},
                         {buttons->button2 != 0, buttons->label2 ? buttons->label2 : "", buttons->response2},
                         {buttons->button3 != 0, buttons->label3 ? buttons->label3 : "", buttons->response3}};
    std::string text;
    if (title && *title) text = cp936_to_utf8(title) + ": ";
    // Message lines are joined with " / " into one prompt; a null line counts as empty.
    for (int i = 0; i < num_messages; ++i) text += (i ? " / " : "") + cp936_to_utf8(messages[i] ? messages[i] : "");
    std::string choice;
    for (int i = 0; i < 3; ++i)
      if (b[i].shown) choice += (choice.empty() ? "" : " | ") + cp936_to_utf8(b[i].label);
    (void)type;   // every kind of box asks the same way
    transcript("question", text + " [" + choice + "]");
    ui::Request r;
    r.what = "a question";
    r.prompt = text;
    r.accepts = {"button", "cancel"};
    r.details = [choice] { return "   buttons: " + choice + "  (button LABEL or button 1..3)\n"; };
    for (;;) {
      ui::Answer a = ui::ask(r);
      if (a.keyword == "cancel") {
        ui::note_answer(a, "closed without an answer");
        *response = UF_UI_MESSAGE_CLOSED;
        return;
      }
      std::string want = ui::answer_text(a.rest);
      int n = 0;
      int chosen = -1;
      // A number means the slot and not the place among the visible buttons. If buttons 1 and 3
      // are shown, "3" picks the third one. A number that fits no shown button is still tried as a
      // label.
      if (ui::parse_int(want, n) && n >= 1 && n <= 3 && b[n - 1].shown) chosen = n - 1;
      for (int i = 0; chosen < 0 && i < 3; ++i)
        if (b[i].shown && iequals(b[i].label, want)) chosen = i;
      // A rejected answer is asked again while ui::reject allows it; otherwise the box counts as
      // closed, the same outcome as 'cancel'.
      if (chosen < 0) {
        if (ui::reject(a, "the box has no such button (it shows " + choice + ")")) continue;
        *response = UF_UI_MESSAGE_CLOSED;
        return;
      }
      ui::note_answer(a, cp936_to_utf8(b[chosen].label));
      *response = b[chosen].response;
      return;
    }
  });
}

// Returns a menu code, back or cancel; -1 reports bad arguments or an error caught by api. The
// result therefore travels in a variable outside the lambda, apart from the error code.
int uc1603(const char* title, int default_item, char items[][UF_UI_MENU_ITEM_BUFSIZE], int count) {
  if (!items || count < 1 || count > UF_UI_MAX_MENU_ITEMS) return -1;
  int result = UF_UI_CANCEL;
  int rc = api("uc1603", [&] {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(field_text(items[i], UF_UI_MENU_ITEM_BUFSIZE - 1));
    auto listing = [&] {
      std::string out;
      // The preset item carries a star: with items A and B and default_item 2 the text is "1 A |
      // 2* B".
      for (int i = 0; i < count; ++i)
        out += (i ? " | " : "") + std::to_string(i + 1) + (i + 1 == default_item ? "* " : " ") + texts[i];
      return out;
    };
    std::string prompt = title ? cp936_to_utf8(title) : "";
    transcript("menu", prompt + " [" + listing() + "]");
    ui::Request r;
    r.what = "a menu";
    r.prompt = prompt;
    r.accepts = {"menu", "ok", "back", "cancel"};
    r.details = [&] {
      std::string out;
      for (int i = 0; i < count; ++i)
        out += "   " + std::to_string(i + 1) + (i + 1 == default_item ? "* " : "  ") + texts[i] + "\n";
      return out;
    };
    for (;;) {
      ui::Answer a = ui::ask(r);
      if (a.keyword == "back" || a.keyword == "cancel") {
        ui::note_answer(a, a.keyword);
        result = a.keyword == "back" ? UF_UI_BACK : UF_UI_CANCEL;
        return;
      }
      int chosen = 0;
      if (a.keyword == "ok") {
        // default_item counts from 1. A value outside the menu means that there is no preset, and
        // the range check below then turns 'ok' into a rejected answer.
        chosen = default_item;
      } else {
        std::string want = ui::answer_text(a.rest);
        int n = 0;
        // A number is tried as an item position first and the text is compared only if that fails,
        // so the position wins over an item whose text is the same number. Of several items with
        // equal text the first is taken.
        if (ui::parse_int(want, n) && n >= 1 && n <= count) chosen = n;
        // The texts were already converted to UTF-8 for display, so the answer has to be converted
        // before the comparison.
        for (int i = 0; chosen == 0 && i < count; ++i)
          if (cp936_to_utf8(want) == texts[i]) chosen = i + 1;
      }
      if (chosen < 1 || chosen > count) {
        if (ui::reject(a, a.keyword == "ok" ? "the menu has no preset item" : "the menu has no such item")) continue;
        result = UF_UI_CANCEL;
        return;
      }
      ui::note_answer(a, std::to_string(chosen) + " " + texts[static_cast<size_t>(chosen - 1)]);
      // Item codes follow one another from UF_UI_MENU_ITEM_1, so the third item returns
      // UF_UI_MENU_ITEM_1 + 2.
      result = UF_UI_MENU_ITEM_1 + chosen - 1;
      return;
    }
  });
  return rc ? -1 : result;
}

int uc1607(const char* cue, char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count, int values[]) {
  int result = -1;
  int rc = api("uc1607", [&] { result = ask_entry(cue, labels, count, values); });
  // -1 covers both cases: ask_entry refusing its arguments, which leaves rc at zero, and an error
  // caught by api, which sets rc.
  return rc ? -1 : result;
}

int uc1609(const char* cue, char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count, double values[]) {
  int result = -1;
  int rc = api("uc1609", [&] { result = ask_entry(cue, labels, count, values); });
  return rc ? -1 : result;
}

int uc1615(const char* cue, double point[3]) {
  if (!point) return -1;
  int result = -1;
  // The caller's array is both the proposal and the place of the answer; back and cancel leave it
  // as it was.
  int rc = api("uc1615", [&] { result = ask_point("a screen position", cue, point); });
  return rc ? -1 : result;
}

int uc1616(const char* cue, int* mode, int /*display*/, double point[3]) {
  if (!point || !mode) return -1;
  int result = -1;
  // Runs the same dialog as uc1615 under another description; mode is checked for null but takes
  // no part in the question.
  int rc = api("uc1616", [&] { result = ask_point("a point", cue, point); });
  return rc ? -1 : result;
}

int UF_UI_specify_screen_position(const char* message, UF_UI_motion_fn_t motion_cb, void* motion_cb_data,
                                  double screen_pos[3], tag_t* view, int* response) {
  return api("UF_UI_specify_screen_position", [&] {
    if (!screen_pos) fail(UF_err_bad_parameter_number_4);
    if (!view) fail(UF_err_bad_parameter_number_5);
    if (!response) fail(UF_err_bad_parameter_number_6);
    // Answers are read into this local copy. screen_pos is written once a position is given, so
    // moves, back and cancel leave the caller's values alone.
    double p[3] = {screen_pos[0], screen_pos[1], screen_pos[2]};
    std::string prompt = message ? cp936_to_utf8(message) : "";
    transcript("point", prompt + " [screen position]");
    ui::Request r;
    r.what = "a screen position";
    r.prompt = prompt;
    r.accepts = {"point", "move", "back", "cancel"};
    for (;;) {
      ui::Answer a = ui::ask(r);
      // back and cancel end the dialog here; the two keywords that remain both carry a point and
      // share the parsing and the size check.
      if (a.keyword != "point" && a.keyword != "move") {
        ui::note_answer(a, a.keyword);
        *response = a.keyword == "back" ? UF_UI_BACK : UF_UI_CANCEL;
        return;
      }
      bool again = false;
      if (!parse_point(a, p, again)) {
        if (again) continue;
        *response = UF_UI_CANCEL;
        return;
      }
      if (refused_beyond_model(a, p)) continue;
      if (a.keyword == "move") {
        // The cursor passes there without a click: the preview follows it
        // and the question stays open.
        ui::note_answer(a, "cursor at " + point_text(p));
        if (motion_cb) {
          UF_UI_motion_cb_data_t data{NULL_TAG};
          motion_cb(p, &data, motion_cb_data);
        }
        continue;
      }
      ui::note_answer(a, "position " + point_text(p));
      *view = NULL_TAG;
      // The cursor came to rest there: the command's preview follows it once.
      if (motion_cb) {
        // The callback runs before the position is handed over, so the preview has seen the final
        // point by the time the call returns. The view in its data is NULL_TAG, as is the one
        // returned to the caller.
        UF_UI_motion_cb_data_t data{NULL_TAG};
        motion_cb(p, &data, motion_cb_data);
      }
      std::copy(p, p + 3, screen_pos);
      *response = UF_UI_POINT_GIVEN;
      return;
    }
  });
}

int UF_UI_create_filebox(const char* prompt, const char* title, const char* filter, const char* default_name,
                         char file_name[MAX_FSPEC_SIZE + 1], int* response) {
  return api("UF_UI_create_filebox", [&] {
    if (!file_name) fail(UF_err_bad_parameter_number_5);
    if (!response) fail(UF_err_bad_parameter_number_6);
    std::string def = default_name ? default_name : "";
    std::string text = (title && *title ? cp936_to_utf8(title) + ": " : "") + (prompt ? cp936_to_utf8(prompt) : "");
    std::string shown = text;
    if (filter && *filter) shown += " [filter " + cp936_to_utf8(filter) + "]";
    if (!def.empty()) shown += " [default " + cp936_to_utf8(def) + "]";
    transcript("file", shown);
    ui::Request r;
    r.what = "a file box";
    r.prompt = text;
    r.accepts = {"file", "ok", "cancel"};
    r.details = [def] { return "   default: " + cp936_to_utf8(def) + "\n"; };
    for (;;) {
      ui::Answer a = ui::ask(r);
      if (a.keyword == "cancel") {
        ui::note_answer(a, "cancel");
        *response = UF_UI_DIALOG_CANCEL;
        return;
      }
      // The name stays in the system code page, as the caller gave or expects it; conversion to
      // UTF-8 is done for the transcript and the prompts alone.
      std::string chosen = a.keyword == "ok" ? def : ui::answer_text(a.rest);
      // 'ok' without a default ends up here too, since the default is then an empty text.
      if (chosen.empty() || chosen.size() > MAX_FSPEC_SIZE) {
        std::string why = chosen.empty() ? "no file name given" : "the file name is longer than the box takes";
        if (ui::reject(a, why)) continue;
        *response = UF_UI_DIALOG_CANCEL;
        return;
      }
      // The extra byte is the terminator. A name of exactly MAX_FSPEC_SIZE bytes fills the
      // caller's buffer to the end, which is why the length is checked before.
      std::memcpy(file_name, chosen.c_str(), chosen.size() + 1);
      ui::note_answer(a, "file " + cp936_to_utf8(chosen));
      *response = UF_UI_DIALOG_OK;
      return;
    }
  });
}

int UF_UI_ONT_refresh(void) {
  return api("UF_UI_ONT_refresh", [] { transcript("navigator", "refreshed"); });
}

int UF_UI_ONT_expand_view(void) {
  return api("UF_UI_ONT_expand_view", [] { transcript("navigator", "expanded"); });
}

namespace {

// Operations, groups and tools: what the navigator shows.
bool navigator_node(const Object& o) {
  return o.type == UF_machining_operation_type || o.type == UF_machining_geometry_grp_type ||
         o.type == UF_machining_tool_type || o.type == UF_machining_task_type;
}

}  // namespace

// Returns the chosen nodes in a block from malloc that passes to the caller. Count 0 and a null
// list are set before the first question, so cancel, back or an abandoned question is a success
// with nothing selected.
int UF_UI_ONT_ask_selected_nodes(int* count, tag_t** nodes) {
  return api("UF_UI_ONT_ask_selected_nodes", [&] {
    if (!count) fail(UF_err_bad_parameter_number_1);
    if (!nodes) fail(UF_err_bad_parameter_number_2);
    *count = 0;
    *nodes = nullptr;
    std::vector<tag_t> chosen;
    for (;;) {
      ui::Request r;
      r.what = "the navigator selection";
      r.prompt = "select operations or groups in the operation navigator";
      r.accepts = {"pick", "cancel", "back"};
      ui::Answer a = ui::ask(r);
      if (a.keyword != "pick") {
        ui::note_answer(a, "nothing selected");
        return;
      }
      std::vector<tag_t> named;
      std::string why;
      // A query that fails is turned into a reason for rejecting the answer, so a mistyped pick
      // leads to another question and not to an error from the call.
      try {
        named = run_pick_queries(a.rest);
      } catch (const Error& e) {
        why = e.what();
      }
      // Picked objects that the navigator does not show, and nodes named "NONE", are dropped
      // without a message as long as one valid node remains. If a pick names two operations and a
      // face, the two operations are returned; a face alone is rejected.
      for (tag_t t : named) {
        const Object* o = session().find(t);
        if (o && navigator_node(*o) && o->name != "NONE") chosen.push_back(t);
      }
      if (why.empty() && chosen.empty()) why = "the navigator shows none of these";
      if (why.empty()) {
        ui::note_answer(a, "navigator " + a.rest);
        break;
      }
      if (!ui::reject(a, why)) return;
      chosen.clear();
    }
    // The loop is left this way only with at least one node chosen, so the size is not zero and a
    // null result does mean that memory ran out.
    tag_t* out = static_cast<tag_t*>(std::malloc(chosen.size() * sizeof(tag_t)));
    if (!out) fail(UF_err_memory);
    std::copy(chosen.begin(), chosen.end(), out);
    *nodes = out;
    *count = static_cast<int>(chosen.size());
  });
}

namespace kx {

ParamEditorCalls& param_editor_calls() {
  // Built on first use, so a registration that runs during static initialisation finds it ready
  // whatever the order of the units.
  static ParamEditorCalls calls;
  return calls;
}

// Replaces the whole set of calls; a second registration overrides the first.
void register_param_editor(const ParamEditorCalls& calls) { param_editor_calls() = calls; }

const ParamEditorCalls& param_editor() { return param_editor_calls(); }

}  // namespace kx

namespace {

// "set INDEX VALUE" in the operation editor: the parameter set, or the
// answer rejected with the reason. False when the run must stop asking.
bool set_from_answer(tag_t object, const ui::Answer& a) {
  std::istringstream in(a.rest);
  int index = 0;
  std::string value;
  if (!(in >> index)) return ui::reject(a, "the editor sets a parameter by its index: set INDEX VALUE");
  // The value is the rest of the text after the index, so it may contain spaces: "set 3 rough cut"
  // sets parameter 3 to "rough cut". Without a value an empty string is passed on.
  std::getline(in >> std::ws, value);
  try {
    param_editor().set(object, index, value);
  } catch (const Error& e) {
    // An error from the parameter's setter becomes the reason shown to the user, and the editor
    // stays open if ui::reject allows another answer.
    return ui::reject(a, std::string("parameter ") + std::to_string(index) + ": " + e.what());
  }
  ui::note_answer(a, "set " + std::to_string(index) + " " + value);
  return true;
}

}  // namespace

int UF_UI_PARAM_edit_object(tag_t object, int* response) {
  return api("UF_UI_PARAM_edit_object", [&] {
    const Object& o = session().get(object);
    std::string name = o.name.empty() ? "#" + std::to_string(object) : cp936_to_utf8(o.name);
    transcript("dialog", "edit operation " + name);
    // Without registered calls the dialog offers just ok and cancel, and no mark is set since
    // there are no edits to take back.
    const bool editable = static_cast<bool>(param_editor().list);
    // Cancel leaves the object as it was: its edits are undone to this mark.
    int mark = editable ? session().set_mark(false, "") : 0;
    ui::Request r;
    r.what = "the operation editor";
    r.prompt = name;
    r.accepts = {"ok", "cancel"};
    if (editable) {
      r.accepts.push_back("set");
      r.accepts.push_back("show");
      // The list is built anew at every request, so it shows the values after the edits made so
      // far.
      r.details = [&] {
        std::string lines;
        for (const std::string& l : param_editor().list(object)) lines += "  " + l + "\n";
        return lines;
      };
    }
    for (;;) {
      ui::Answer a = ui::ask(r);
      if (a.keyword == "show") {
        ui::note_answer(a, "show");
        for (const std::string& l : param_editor().list(object)) transcript("editor", l);
        continue;
      }
      if (a.keyword == "set") {
        // When no further answer is to be asked for, the keyword is changed to "cancel" and
        // control falls through to the closing steps, which undo the edits made so far.
        if (!set_from_answer(object, a)) a.keyword = "cancel";
        else continue;
      }
      ui::note_answer(a, a.keyword);
      bool ok = a.keyword == "ok";
      if (editable) {
        // The mark is found again by its id, because its position may have shifted while the
        // dialog was open.
        size_t at = 0;
        while (at < session().marks.size() && session().marks[at].id != mark) ++at;
        if (at < session().marks.size()) {
          // The undo has to come before the mark is deleted, as it needs the mark to go back to.
          // On ok the edits stay and just the mark is removed, so the dialog leaves no mark of its
          // own behind.
          if (!ok) session().undo_to(at);
          session().delete_mark(at);
        }
      }
      // The caller may pass null when the outcome is of no interest.
      if (response) *response = ok ? UF_UI_DIALOG_OK : UF_UI_DIALOG_CANCEL;
      return;
    }
  });
}
