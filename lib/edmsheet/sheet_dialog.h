/* Shared by the sheet dialog's sources: item access under the command's
   name, the dialog's catalogue texts, the font list and the sensitivity
   rules that OK and the constructor run too. */
#ifndef KX_SHEET_DIALOG_H
#define KX_SHEET_DIALOG_H

#include "burn_sheet_composer_dlg_kx_items.h"
#include "dialog_runner.h"
#include "sheet_dialog_fill.h"
#include "sheet_run.h"

#define SHEET_ITEM(name) BURN_SHEET_COMPOSER_##name

/* The texts "draw_dlg_01:" .. "draw_dlg_12:", read by the constructor. */
const char *sheet_dialog_text(int number);

int sheet_ask_int(int dialog_id, const char *item);
double sheet_ask_real(int dialog_id, const char *item);
void sheet_ask_text(int dialog_id, const char *item, char *text, size_t size);
void sheet_set_int(int dialog_id, const char *item, int value);
void sheet_set_text(int dialog_id, const char *item, const char *text);
void sheet_set_sensitive(int dialog_id, const char *item, int sensitive);

/* A catalogue text of the command into text; 0 when it is missing (the
   reader has shown its box). */
int sheet_text(const char *key, char text[FRAME_TEXT_BUFSIZE]);
/* Shows a catalogue text of the command; 0 when it is missing. */
int sheet_show(const char *key);

/* TOGGLE_23 and the other sensitivity rules, as their callbacks run them. */
void sheet_apply_sensitivity(int dialog_id);

/* The dialog's OK step: checks the values (the dialog stays open on a
   refusal) and hands them to the run (run->values.handed_over). */
int sheet_dialog_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);

#endif
