// The CAM lettering commands' tool-library and tool menus, the tool of an
// operation and its feeds, and the font menu.
#include "letter_cam.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "font_list.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"

// Usable only where a variable named ctx is in scope. The call's status is its value, which
// letter_drafting_font compares with 0.
#define CALL(call) UF_CALL_AS(ctx->source, call)

/* ---- library and tool menus ---- */

int letter_read_libref_names(letter_cam_ctx *ctx) {
  for (int i = 0; i < TOOL_LIBREF_COUNT; ++i) {
    char key[40];
    // Keys count from 1 and slots from 0, so slot 0 is read from "tool_libref_1_name:".
    snprintf(key, sizeof key, "tool_libref_%d_name:", i + 1);
    // The first key that cannot be read ends the loop, and the later slots keep what they held.
    if (!read_config_value_char(key, ctx->libref_names[i], TOOL_LIBREF_PATH)) return 0;
  }
  return 1;
}

// A slot is free when its name equals empty_slot_text exactly, case included.
static int slot_used(const letter_cam_ctx *ctx, int slot) {
  return strcmp(ctx->libref_names[slot], ctx->empty_slot_text) != 0;
}

// Used slots are packed without gaps, so a menu index is not a slot number: with only slots 0 and
// 2 used, they become entries 0 and 1, and the part's own tools entry 2. An index outside the
// entries leaves the selection unset here.
void letter_fill_libref_menu(letter_cam_ctx *ctx, int index) {
  const char *entries[TOOL_LIBREF_COUNT + 1];
  int n = 0;
  for (int i = 0; i < TOOL_LIBREF_COUNT; ++i)
    if (slot_used(ctx, i)) entries[n++] = ctx->libref_names[i];
  // This entry must stay last, because use_libref_option_cb knows it by its position alone.
  entries[n++] = ctx->part_tools_text;
  MY_dlg_set_entries(ctx->source, ctx->dialog_id, ctx->libref_item, entries, n);
  if (index >= 0 && index < n) MY_dlg_set_int(ctx->source, ctx->dialog_id, ctx->libref_item, index);
}

void use_libref_option_cb(letter_cam_ctx *ctx) {
  int chosen = MY_dlg_ask_int(ctx->source, ctx->dialog_id, ctx->libref_item);
  char text[FRAME_TEXT_BUFSIZE] = "";
  MY_dlg_entry_text(ctx->source, ctx->dialog_id, ctx->libref_item, chosen, text, sizeof text);
  int last = MY_dlg_entry_count(ctx->source, ctx->dialog_id, ctx->libref_item) - 1;
  if (chosen == last) {
    MY_read_current_part_too(&ctx->tools);
  } else {
    // The slot is found by its text, since the menu skips free slots. If two slots share a name
    // the first one wins; if none matches, ctx->tools stays and the tool menu is refilled from it.
    for (int i = 0; i < TOOL_LIBREF_COUNT; ++i) {
      if (strcmp(text, ctx->libref_names[i]) != 0) continue;
      char key[40];
      MY_tool_libref_section_key(i + 1, key, sizeof key);
      MY_read_tool_libref_ne(key, &ctx->tools, TOOL_LIBREF_PATH);
      break;
    }
  }
  fill_tool_option_list(ctx);
}

// Sorts pointers to the records by diameter, leaving the list itself untouched, then writes one
// row for each record that passes the filter. An empty list still gives the single row NONE, so 0
// means only that memory ran out. capacity must be at least 1, as NONE is written without a test.
int letter_tool_menu_entries(const tool_libref_rec *list, double filter, char (*entries)[FRAME_TEXT_BUFSIZE],
                             int capacity) {
  int n = 0, total = 0;
  for (const tool_libref_rec *r = list; r != NULL; r = r->next) ++total;
  // One element more than needed, so that an empty list does not ask for zero bytes, for which
  // calloc may return NULL.
  const tool_libref_rec **sorted = (const tool_libref_rec **)calloc((size_t)total + 1, sizeof *sorted);
  if (sorted == NULL) return 0;
  for (const tool_libref_rec *r = list; r != NULL; r = r->next) {
    /* insertion keeps tools of equal diameter in list order */
    int at = n++;
    // Only strictly larger diameters move up: 6, 4, 6 becomes 4, 6, 6 with the first 6 still ahead
    // of the second.
    while (at > 0 && sorted[at - 1]->tool_dia > r->tool_dia) {
      sorted[at] = sorted[at - 1];
      --at;
    }
    sorted[at] = r;
  }
  int out = 0;
  // The capacity - 1 bound holds back a row for NONE.
  for (int i = 0; i < n && out < LETTER_CAM_TOOL_MENU_MAX && out < capacity - 1; ++i) {
    const tool_libref_rec *r = sorted[i];
    // A filter of 0 or less lets every tool through; above 0 the diameter must be exactly equal.
    // Records skipped here use up no row.
    if (filter > 0 && r->tool_dia != filter) continue;
    // The name has to come first with a blank after it, because get_dlg_sel_too recovers it by
    // cutting the row at its first blank.
    if (r->tool_descr[0] != '\0')
      snprintf(entries[out], FRAME_TEXT_BUFSIZE, "%.80s  (%.160s)", r->tool_name, r->tool_descr);
    else
      snprintf(entries[out], FRAME_TEXT_BUFSIZE, "%s", r->tool_name);
    ++out;
  }
  free(sorted);
  snprintf(entries[out++], FRAME_TEXT_BUFSIZE, "NONE");
  return out;
}

void fill_tool_option_list(letter_cam_ctx *ctx) {
  // Static to keep this large table off the stack; each call overwrites the rows of the one
  // before.
  static char entries[LETTER_CAM_TOOL_MENU_MAX + 1][FRAME_TEXT_BUFSIZE];
  double filter = MY_dlg_ask_real(ctx->source, ctx->dialog_id, ctx->filter_item);
  int n = letter_tool_menu_entries(ctx->tools, filter, entries, LETTER_CAM_TOOL_MENU_MAX + 1);
  // Without memory the menu keeps its earlier entries.
  if (n == 0) return;
  const char **texts = (const char **)calloc((size_t)n, sizeof *texts);
  if (texts == NULL) return;
  for (int i = 0; i < n; ++i) texts[i] = entries[i];
  MY_dlg_set_entries(ctx->source, ctx->dialog_id, ctx->tool_item, texts, n);
  free(texts);
}

// Case is ignored and the first match wins. The result points into the list, so it lasts no longer
// than the list does.
tool_libref_rec *letter_find_tool_rec(tool_libref_rec *list, const char *name) {
  for (tool_libref_rec *r = list; r != NULL; r = r->next)
    if (strcasecmp(r->tool_name, name) == 0) return r;
  return NULL;
}

// There are two results to test: NONE returns 1 with *rec NULL, while a name that is not in
// ctx->tools shows a message and returns 0, also with *rec NULL.
int get_dlg_sel_too(letter_cam_ctx *ctx, tool_libref_rec **rec) {
  *rec = NULL;
  int chosen = MY_dlg_ask_int(ctx->source, ctx->dialog_id, ctx->tool_item);
  char text[FRAME_TEXT_BUFSIZE] = "";
  MY_dlg_entry_text(ctx->source, ctx->dialog_id, ctx->tool_item, chosen, text, sizeof text);
  // Drops the description, so "D6  (ball)" becomes "D6".
  char *blank = strchr(text, ' ');
  if (blank != NULL) *blank = '\0';
  if (strcasecmp(text, "NONE") == 0) return 1;
  *rec = letter_find_tool_rec(ctx->tools, text);
  if (*rec == NULL) return letter_cam_message(ctx, "get_dlg_sel_too_01:"), 0;
  return 1;
}

int ask_tool_tag_by_name(const char *name, tag_t *tool) {
  *tool = NULL_TAG;
  // NULL_TAG starts the cycle, and each call goes on from the object the last one returned, so
  // this variable must not be reset inside the loop.
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    // Objects of other kinds can bear the same name, so the search passes over them until it meets
    // a milling tool.
    if (type == UF_machining_tool_type && subtype == UF_mach_tool_subtype) {
      *tool = object;
      return 1;
    }
  }
  return 0;
}

int letter_oper_tool(letter_cam_ctx *ctx, const tool_libref_rec *rec, tag_t *tool) {
  // A tool of that name already in the part is used as it stands; the record's data goes only into
  // a newly created one.
  if (ask_tool_tag_by_name(rec->tool_name, tool)) return 1;
  /* The lettering commands give the cutter no holder sections. */
  set_planner_holder_list(NULL);
  if (!with_tool_struct_data_create_too(rec, tool) || *tool == NULL_TAG) return 0;
  // Outside an electrode build a new tool starts with cutter compensation register 0. In an
  // electrode build set_oper_feeds_by_tool_list writes the tool number there instead.
  if (!ctx->electrode_build) CALL(UF_PARAM_set_int_value(*tool, UF_PARAM_TL_CUTCOM_REG, 0));
  return 1;
}

static void set_feed_value(const letter_cam_ctx *ctx, tag_t oper, int index, double value) {
  set_oper_feed_value(ctx->source, oper, index, value, FEED_UNITLESS_PER_MINUTE);
}

/* A tool number or register, written only when it changes: writing the
   tool marks every operation under it for generating again. */
static void set_tool_register(const letter_cam_ctx *ctx, tag_t tool, int index, int value) {
  int now = 0;
  // A register that cannot be read is written as well, since its value is then unknown.
  if (UF_PARAM_ask_int_value(tool, index, &now) == 0 && now == value) return;
  CALL(UF_PARAM_set_int_value(tool, index, value));
}

// Finds the record by the tool's object name and copies its speed and feeds to the operation and
// its number to the tool. It returns 0 for a null tag, an object that is no operation, or a
// drilling operation; a tool without a record changes nothing and still gives 1.
int set_oper_feeds_by_tool_list(const letter_cam_ctx *ctx, tag_t oper, tag_t tool, const tool_libref_rec *list) {
  if (oper == NULL_TAG || tool == NULL_TAG) return 0;
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(oper, &type, &subtype);
  if (type != UF_machining_operation_type || subtype == UF_mach_drill_subtype) return 0;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(tool, name);
  // A record with an empty name ends the list just as NULL does.
  for (const tool_libref_rec *r = list; r != NULL && r->tool_name[0] != '\0'; r = r->next) {
    // Case counts here, unlike in letter_find_tool_rec.
    if (strcmp(r->tool_name, name) != 0) continue;
    CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, r->speed));
    set_feed_value(ctx, oper, UF_PARAM_FEED_APPROACH, r->approach_feed);
    set_feed_value(ctx, oper, UF_PARAM_FEED_ENGAGE, r->engage_feed);
    set_feed_value(ctx, oper, UF_PARAM_FEED_FIRST_CUT, r->first_cut_feed);
    set_feed_value(ctx, oper, UF_PARAM_FEED_CUT, r->cut_feed);
    // Fixed contour operations are left without a traversal feed; the other feeds are set for them
    // too.
    if (subtype != UF_mach_fixed_contour_subtype) set_feed_value(ctx, oper, UF_PARAM_FEED_TRAVERSAL, r->traversal_feed);
    set_feed_value(ctx, oper, UF_PARAM_FEED_RETRACT, r->retract_feed);
    set_tool_register(ctx, tool, UF_PARAM_TL_NUMBER, (int)r->tool_number);
    set_tool_register(ctx, tool, UF_PARAM_TL_ADJ_REG, (int)r->tool_number);
    if (ctx->electrode_build) set_tool_register(ctx, tool, UF_PARAM_TL_CUTCOM_REG, (int)r->tool_number);
    break;
  }
  return 1;
}

/* ---- fonts ---- */

int set_font_option_menu(letter_cam_ctx *ctx, const char *item, const char *chosen) {
  static const char *const kKeys[4] = {"set_font_option_menu_01:", "set_font_option_menu_02:",
                                       "set_font_option_menu_03:", "set_font_option_menu_04:"};
  char texts[4][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(kKeys[i], texts[i], ctx->catalogue)) return 0;
  /* The host keeps the work part's font table behind the font calls (no
     object of its own): a part without fonts has none. */
  char marks[3][FRAME_TEXT_BUFSIZE + 1];
  // The blank, at most FRAME_TEXT_BUFSIZE - 1 characters and the terminator fill the
  // FRAME_TEXT_BUFSIZE + 1 bytes exactly.
  for (int i = 0; i < 3; ++i) snprintf(marks[i], sizeof marks[i], " %.*s", FRAME_TEXT_BUFSIZE - 1, texts[i]);
  const MY_font_list_rules rules = {{marks[0], NULL, marks[1], marks[2]}, 0, NULL, 0};
  MY_font_list_entry *list = NULL;
  int count = MY_font_list_read(ctx->source, &rules, LETTER_CAM_FONT_MENU_MAX, &list);
  // Leaving before the free below keeps the previous font table usable.
  if (list == NULL) return 0;
  free(ctx->fonts);
  // Zeroed together with the free, so that letter_font_of_index and letter_font_text find no entry
  // if the new table cannot be allocated.
  ctx->font_count = 0;
  ctx->fonts = (letter_font_entry *)calloc((size_t)(count > 0 ? count : 1), sizeof *ctx->fonts);
  const char **entries = (const char **)calloc((size_t)count + 1, sizeof *entries);
  int ok = count >= 0 && ctx->fonts != NULL && entries != NULL;
  if (ok) {
    for (int i = 0; i < count; ++i) {
      // Numbers start at 1 because menu entry 0 is texts[3]; a font's number is therefore also its
      // menu index.
      ctx->fonts[i].number = i + 1;
      ctx->fonts[i].font = list[i].font;
      snprintf(ctx->fonts[i].text, sizeof ctx->fonts[i].text, "%s", list[i].text);
    }
    ctx->font_count = count;
    entries[0] = texts[3];
    int index = 0;
    for (int i = 0; i < ctx->font_count; ++i) {
      entries[i + 1] = ctx->fonts[i].text;
      // The test for index == 0 keeps the first match. If chosen is NULL or not found, entry 0
      // stays selected; a match at i = 2 selects entry 3.
      if (chosen != NULL && strcmp(ctx->fonts[i].text, chosen) == 0 && index == 0) index = ctx->fonts[i].number;
    }
    MY_dlg_set_entries(ctx->source, ctx->dialog_id, item, entries, ctx->font_count + 1);
    MY_dlg_set_int(ctx->source, ctx->dialog_id, item, index);
  }
  free(list);
  free(entries);
  return ok;
}

// Index 0, the entry before the fonts, and any index past the table give font 0.
int letter_font_of_index(const letter_cam_ctx *ctx, int index) {
  return index >= 1 && index <= ctx->font_count ? ctx->fonts[index - 1].font : 0;
}

// Returns -1 when the preferences cannot be read, which letter_restore_drafting_font takes as
// nothing to restore.
int letter_drafting_font(const letter_cam_ctx *ctx) {
  UF_DRF_lettering_preferences_t letters;
  if (CALL(UF_DRF_ask_lettering_preferences(&letters)) != 0) return -1;
  return letters.general_text.font;
}

void letter_restore_drafting_font(const letter_cam_ctx *ctx, int font) {
  UF_DRF_lettering_preferences_t letters;
  // The preferences are read afresh so that only the font is changed and other settings keep their
  // current values. Nothing is written when the font is already right.
  if (font < 0 || CALL(UF_DRF_ask_lettering_preferences(&letters)) != 0 || letters.general_text.font == font) return;
  letters.general_text.font = font;
  CALL(UF_DRF_set_lettering_preferences(&letters));
}

const char *letter_font_text(const letter_cam_ctx *ctx, int index) {
  return index >= 1 && index <= ctx->font_count ? ctx->fonts[index - 1].text : "";
}

/* ---- the electrode text rule ---- */

int letter_electrode_text(const letter_text_rule *rule, const char *name, int kind, const letter_elec_gaps *gaps,
                          char *out, size_t size) {
  if (name == NULL || name[0] == '\0') return 0;
  // A kind outside 0 to 2 has no entry in the rule's arrays and gives the bare name.
  const char *add = kind >= 0 && kind <= 2 ? rule->add_text[kind] : "";
  int mode = kind >= 0 && kind <= 2 ? rule->add_mode[kind] : 0;
  char gap_text[64] = "";
  if (rule->with_gap && kind >= 0 && kind <= 2) {
    // The default gap serves only when no count at all is known. Once there is one, a kind lacking
    // its own gap or count gets no gap text rather than the default.
    if (!gaps->has_any_count)
      MY_format_decimals_trim(rule->default_gap[kind], 3, gap_text);
    else if (gaps->has_gap[kind] && gaps->has_count[kind])
      MY_format_decimals_trim(gaps->gap[kind], 3, gap_text);
  }
  // Mode 1 puts the added text before the name, mode 2 after it, and other modes leave it out.
  // Name "E1", added text "R", mode 2 and gap text "0.15" give "E1R0.15".
  snprintf(out, size, "%s%s%s%s", mode == 1 ? add : "", name, mode == 2 ? add : "", gap_text);
  return 1;
}

void letter_cut_at_character(const char *text, size_t max, char *out, size_t size) {
  // The result is gathered here first, so out may be the same memory as text.
  char buffer[1024];
  size_t n = 0;
  for (size_t i = 0; text[i] != '\0' && n < sizeof buffer - 1;) {
    // A byte from 0x81 up with another byte after it counts as a two-byte character and is copied
    // whole or not at all. With max 2, "A" followed by such a pair gives just "A", since 1 + 2
    // exceeds 2; with max 3 both fit.
    size_t width = (unsigned char)text[i] >= 0x81 && text[i + 1] != '\0' ? 2 : 1;
    if (n + width > max || n + width > sizeof buffer - 1) break;
    memcpy(buffer + n, text + i, width);
    n += width;
    i += width;
  }
  buffer[n] = '\0';
  // This cut goes by bytes, so size must exceed max for the last character to stay whole.
  snprintf(out, size, "%s", buffer);
}

/* ---- template letters ---- */

int template_letter_layer(unsigned char c) {
  static const char kSigns[] = "_-#.*+"; /* layers 37 to 42 */
  // Digits 1 to 9 take their own value and 0 takes layer 10, which leaves 0 free to mean no layer.
  // Letters follow from 11 to 36, small ones sharing the capitals' layers: 'c' gives 13.
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return 11 + (c - 'A');
  // strchr also finds the terminating zero, so without the test a zero byte would get layer 43.
  // For '.', at position 3, the result is 40.
  const char *at = c ? strchr(kSigns, c) : NULL;
  return at ? 37 + (int)(at - kSigns) : 0;
}

int template_letters_allowed(const char *text) {
  if (text == NULL || text[0] == '\0') return 0;
  // One character without a layer, a blank for example, refuses the whole text.
  for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
    if (template_letter_layer(*p) == 0) return 0;
  return 1;
}

// dialog->user must hold the letter_cam_ctx, as letter_dialog_run sets it.
int letter_libref_step(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  use_libref_option_cb(static_cast<letter_cam_ctx *>(dialog->user));
  return UF_UI_CB_CONTINUE_DIALOG;
}

int letter_tool_filter_step(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  fill_tool_option_list(static_cast<letter_cam_ctx *>(dialog->user));
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Moves site in place by step along one axis of the note frame, turned by degrees about the
// normal. A button outside 0 to 3 returns 0 and leaves site alone.
int letter_move_site(const double normal[3], int button, double step, double degrees, double site[3]) {
  if (button < 0 || button > 3) return 0;
  int c = 1;
  ask_normal_axis_code(normal, &c);
  double x[3], y[3];
  letter_note_frame(c, x, y);
  // Factors for x and y by button: 0 is +y, 1 is -x, 2 is -y and 3 is +x.
  static const double kSigns[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  double dir[3];
  for (int k = 0; k < 3; ++k) dir[k] = kSigns[button][0] * x[k] + kSigns[button][1] * y[k];
  if (degrees != 0) {
    /* Rodrigues' turn of the direction about the normal */
    const double *n = normal;
    // The formula needs a normal of length 1. With normal (0,0,1), direction (0,1,0) and 90
    // degrees, nxd is (-1,0,0) and so is the turned direction.
    double a = degrees * M_PI / 180, nxd[3];
    nxd[0] = n[1] * dir[2] - n[2] * dir[1];
    nxd[1] = n[2] * dir[0] - n[0] * dir[2];
    nxd[2] = n[0] * dir[1] - n[1] * dir[0];
    double nd = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2], turned[3];
    for (int k = 0; k < 3; ++k) turned[k] = dir[k] * cos(a) + nxd[k] * sin(a) + n[k] * nd * (1 - cos(a));
    memcpy(dir, turned, sizeof dir);
  }
  for (int k = 0; k < 3; ++k) site[k] += step * dir[k];
  return 1;
}

void letter_cam_begin(letter_cam_ctx *ctx, const char *source, const char *catalogue, const char *libref_item,
                      const char *tool_item, const char *filter_item) {
  // This clears every field, so anything else in ctx must be set afterwards. The font table is not
  // freed, so ctx must not own one at this point.
  memset(ctx, 0, sizeof *ctx);
  // Only the pointers are kept, so these strings must outlive ctx.
  ctx->source = source;
  ctx->catalogue = catalogue;
  ctx->libref_item = libref_item;
  ctx->tool_item = tool_item;
  ctx->filter_item = filter_item;
}

void letter_dialog_run(letter_cam_ctx *ctx, const char *dialog_file, const letter_dialog_steps *steps) {
  MY_dialog dialog;
  // Members not assigned below stay zero.
  memset(&dialog, 0, sizeof dialog);
  dialog.source = ctx->source;
  dialog.dialog_file = dialog_file;
  dialog.open = steps->open;
  dialog.ok = steps->ok;
  dialog.apply = steps->apply;
  dialog.cancel = steps->cancel;
  dialog.close = steps->close;
  dialog.items = steps->items;
  dialog.item_count = steps->item_count;
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  // The step functions get their ctx back from here.
  dialog.user = ctx;
  MY_dialog_run(&dialog);
}
