/* The machining-time command's records: the dialog's remembered settings
   (temp\cnc_hours_quote.dat, 1,288 bytes), the price rows a run collects,
   and the price sheet that turns them into drawings and workbooks. */
#ifndef KX_CNC_HOURS_H
#define KX_CNC_HOURS_H

#include <stddef.h>

#include "geomlib.h"
#include "uf_defs.h"

#define CNC_HOURS_STATE_SIZE 1288

/* The remembered settings, stored as they lie in memory (little-endian). */
typedef struct cnc_hours_quote_state {
  int layer_from;                 /*    0 INT_0 */
  int layer_to;                   /*    4 INT_1 */
  int already_calc_not_calc;      /*    8 TOGGLE_3 */
  int require_calc_mach_price;    /*   12 TOGGLE_2 */
  int tool_lib;                   /*   16 OPTION_3 */
  int use_add_sub_feed;           /*   20 TOGGLE_14 */
  int kz_path_add_fix_mach;       /*   24 TOGGLE_18 */
  int add_m_path;                 /*   28 TOGGLE_19 */
  int limit_minimum_mach_time;    /*   32 TOGGLE_8 */
  int add_clamping_time;          /*   36 TOGGLE_10 */
  double unit_price;              /*   40 REAL_3 */
  double kz_max_tool_dia;         /*   48 REAL_17 */
  double blank_top_stock;         /*   56 REAL_13 */
  double flat_tool_step_dis;      /*   64 REAL_14 */
  double flat_tool_cut_feed;      /*   72 REAL_16 */
  double add_sub_feed_len;        /*   80 REAL_15 */
  double minimum_mach_time;       /*   88 REAL_9 (hours) */
  double clamping_time;           /*   96 REAL_11 (hours) */
  int require_cnc_mach_price_sheet;        /* 104 TOGGLE_11 */
  int x_with_5_int;                        /* 108 TOGGLE_20 */
  int y_with_5_int;                        /* 112 TOGGLE_21 */
  int z_with_5_int;                        /* 116 TOGGLE_22 */
  int require_excel_cnc_mach_price_sheet;  /* 120 TOGGLE_12 */
  int keep_decimal;                        /* 124 RADIO_39 */
  int excel_mat_more_file;                 /* 128 RADIO_40 */
  int graphite_with_cubic_centimeter_calc; /* 132 TOGGLE_41 */
  int use_fixture_library_mount_blank_lwh; /* 136 TOGGLE_51 */
  int fixture_library_mount_blank_h_with_5_int; /* 140 TOGGLE_52 */
  char mould_no[80];              /*  144 STR_14 */
  char mr_no[80];                 /*  224 STR_15 */
  char price_man[80];             /*  304 STR_16 */
  char excel_file_path[512];      /*  384 WIDE_S_22 (written, never read back) */
  char client1[256];              /*  896 STR_18 */
  char font_text[104];            /* 1152 OPTION_14's entry text */
  double x_than_read_len;         /* 1256 REAL_19 */
  double y_than_read_len;         /* 1264 REAL_20 */
  double z_than_read_len;         /* 1272 REAL_21 */
  double fixture_library_mount_blank_h_extra_add; /* 1280 REAL_52 */
} cnc_hours_quote_state;

#ifdef __cplusplus
static_assert(offsetof(cnc_hours_quote_state, unit_price) == 40, "state layout");
static_assert(offsetof(cnc_hours_quote_state, require_cnc_mach_price_sheet) == 104, "state layout");
static_assert(offsetof(cnc_hours_quote_state, mould_no) == 144, "state layout");
static_assert(offsetof(cnc_hours_quote_state, excel_file_path) == 384, "state layout");
static_assert(offsetof(cnc_hours_quote_state, client1) == 896, "state layout");
static_assert(offsetof(cnc_hours_quote_state, font_text) == 1152, "state layout");
static_assert(offsetof(cnc_hours_quote_state, x_than_read_len) == 1256, "state layout");
static_assert(sizeof(cnc_hours_quote_state) == CNC_HOURS_STATE_SIZE, "the state file's record");
#endif

/* One priced electrode, in insertion order; owned by the run. */
typedef struct price_sheet_row {
  tag_t elec_tag;               /* 0 for rows of part files */
  spark_attr_record attrs;
  double blank_min[3];          /* length, width, height */
  double blank_max[3];
  char name[80];
  int dir;
  int use_input;
  int input_extra_add;
  double input_size[3];
  double input_real_size[3];
  double time;                  /* machining plus clamping, minutes */
  double unit_price;
  char picture[512];
  struct price_sheet_row *next;
} price_sheet_row;

/* What the price sheet takes from the dialog: the record as the dialog
   shows it at the button press, with the workbook path typed. */
typedef struct price_sheet_setup {
  cnc_hours_quote_state dialog;
  char book_path[512];
} price_sheet_setup;

enum { PRICE_RUN_LAYERS = 0, PRICE_RUN_PICKS = 1, PRICE_RUN_FILES = 2 };

/* The price sheet of the rows on drawings PRICE_SHEET_<letter><n> and, when
   asked for, the workbooks. 1 when drawn; 0 when it stopped (after its
   message). */
int draw_price_sheet(const price_sheet_setup *setup, const price_sheet_row *rows, int run_kind);

/* The picture of one electrode in its burn direction's view, as a framed
   image on white at temp\<name>_<token>_kl.bmp, a name of the run's own (a
   name that cannot be a file name takes a numbered one); path empty when
   none was made. */
void make_elec_kl_bitmap(tag_t elec, const char *name, int dir, int number, char *path, size_t size);

/* The view of a burn direction's pictures, or NULL for another code. */
const char *picture_view_of(int dir);

#endif
