/* The tool library manager's parts: its limits, its run record and the
   routines its files share. */
#ifndef CUTTER_CATALOG_MANAGER_PARTS_H
#define CUTTER_CATALOG_MANAGER_PARTS_H

#include <string>
#include <vector>

#include "camutil.h"
#include "cutter_catalog_manager_dlg_kx_items.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "planbuild.h"
#include "my_func.h"
#include "tool_libref.h"
#include "uf_styler.h"

#define CATALOGUE FRAME_LANG_DIR "\\cutter_catalog_manager.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\cutter_catalog_manager.dat"
#define EDITOR_PROGRAM FRAME_CONF_DIR "\\wordpad.exe"
#define I(n) CUTTER_CATALOG_MANAGER_##n

/* At most this many tools are gathered from a selection. */
#define TOOLS_MAX 500
/* Library lines are copied in pieces of this size. */
#define LINE_BUFSIZE 1000

namespace cutter_catalog {

static const double kDegree = 3.14159265358979323846 / 180.0;
static const char *const kKindText = "刀具类型只能是“铣刀”或“钻头”";

/* The run: library names, the shown tools, the holders, the texts of the
   part's-tools entry and of an unused library slot. */
typedef struct manager_run {
  char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE];
  char part_entry[FRAME_TEXT_BUFSIZE];
  char unused_entry[FRAME_TEXT_BUFSIZE];
  int have_entries;
  tool_libref_rec *tools;
  holder_libref_rec *holders;
} manager_run;

/* Cell alignments. */
enum { ALIGN_LEFT = CAMUTIL_ALIGN_LEFT, ALIGN_CENTRE = CAMUTIL_ALIGN_CENTRE, ALIGN_RIGHT = CAMUTIL_ALIGN_RIGHT };

/* What a visit of the picked operations sets: the record's cutting data
   (with its depth per cut) or its tool. */
typedef struct cut_data_job {
  const tool_libref_rec *rec;
  int with_depth;
  tag_t tool;
  int with_data;
} cut_data_job;

/* The run record of the command (one per run). */
manager_run &manager_run_state(void);

int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]);

void show(const char *key);

/* "%s %s %s" of a catalogue text, a value and a catalogue text. */
void show_around(const char *key1, const char *value, const char *key2);

/* The cell rule: the text padded to width bytes (lead blanks on the aligned
   side) and closed by '|'; a text as wide as the cell or wider is kept
   whole. 0 after the catalogue message for a text over 2000 bytes. */
int left_center_right_align_cha(std::string &text, int align, int width, int lead);

/* The texts of a record's 22 cells in column order. */
std::vector<std::string> cell_texts(const tool_libref_rec *r);

/* A record as a table row; 0 when a cell cannot be built. */
int table_row(const tool_libref_rec *r, std::string &row);

/* The list in table order: ascending by diameter and stable when sorting. */
std::vector<const tool_libref_rec *> table_order(const tool_libref_rec *list, int sort);

void fill_tool_table_list(int dialog_id);

/* The chosen entry's library number, 0 for the part's tools or none. */
int chosen_library(int dialog_id);

int part_tools_chosen(int dialog_id);

/* The tool list of the chosen entry; a reader that fails keeps the list. */
void read_chosen_tools(int dialog_id);

void upper_ascii(char *text);

/* The fields into rec; 0 after a message for an empty or overlong name, a
   kind other than milling cutter or drill, or overlong remarks. */
int get_tool_param_from_dlg_ite(int dialog_id, tool_libref_rec *rec);

/* The picked row's text; 0 when no row is picked. */
int picked_row(int dialog_id, std::string &row, int *index);

int write_tool_to_lib_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t);


/* Creates the record's tool from the tool template; 1 and its tag, or 0
   after a message. */
int with_tool_struct_data_create_too(const tool_libref_rec *r, tag_t *made);

/* Updates the tool from the record; 0 after the holder reader's message,
   the tool unchanged, when the record's holder text does not parse. */
int update_part_tool_from_rec(tag_t tool, const tool_libref_rec *r);

std::vector<tag_t> tools_of_nodes(const tag_t *nodes, int count);

/* The navigator's pick; 0 after the message when nothing is picked. */
int picked_nodes(const char *empty_key, tag_t **nodes, int *count);

int only_operations_and_groups(const tag_t *nodes, int count);

void visible_mark(void);

int cut_data_visit(tag_t oper, void *user);

int change_tool_visit(tag_t oper, void *user);

}  // namespace cutter_catalog

#endif
