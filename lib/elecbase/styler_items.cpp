/* Reading and setting single dialog items of the workflow's dialogs: the
   frame's item routines, reporting under the base step's source name. */
#include "my_func.h"
#include "elec_base_module.h"

int wf_ask_int(int dialog_id, const char *item) { return MY_dlg_ask_int(WF_SOURCE_BASE, dialog_id, item); }

double wf_ask_real(int dialog_id, const char *item) { return MY_dlg_ask_real(WF_SOURCE_BASE, dialog_id, item); }

void wf_set_int(int dialog_id, const char *item, int value) { MY_dlg_set_int(WF_SOURCE_BASE, dialog_id, item, value); }

void wf_set_real(int dialog_id, const char *item, double value) {
  MY_dlg_set_real(WF_SOURCE_BASE, dialog_id, item, value);
}

void wf_set_string(int dialog_id, const char *item, const char *text) {
  MY_dlg_set_text(WF_SOURCE_BASE, dialog_id, item, text);
}

void wf_set_label(int dialog_id, const char *item, const char *label) {
  MY_dlg_set_label(WF_SOURCE_BASE, dialog_id, item, label);
}

void wf_set_sensitive(int dialog_id, const char *item, int on) {
  MY_dlg_set_sensitive(WF_SOURCE_BASE, dialog_id, item, on);
}
