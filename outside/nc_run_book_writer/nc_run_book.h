/* The program sheet's workbook as the workbook writers read it: the
   program record handed over byte for byte, the workbook record with its
   header cells, and the two writers (the grouped one and the plain one). */
#ifndef KX_NC_RUN_BOOK_H
#define KX_NC_RUN_BOOK_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

#define PROG_TIME_UNSET (-10000.0) /* time and lowest Z before the CLSF pass */

/* One NC program of a run: what the selection, the program information
   and the CLSF pass put together, handed byte for byte to the workbook
   writers. Texts in code page 936. */
typedef struct prog_info_record {
  unsigned int prog_tag;       /* the program group, 0 for an operation list */
  char parent_name[128];
  char prog_name[128];
  char unused_text[256];
  char prog_desc[500];
  char tool_name[128];
  char cut_descr[256];
  int tool_number;
  int reserved1;
  double tool_dia;
  double tool_r;
  double tool_len;
  double tool_flute_len;
  double max_speed, min_speed;
  double max_feed, min_feed;
  double part_stock;           /* side stock; 1000: none found */
  double floor_stock;          /* 1000: none found */
  double lowest_z;             /* PROG_TIME_UNSET until the CLSF pass */
  double mach_time;            /* minutes; PROG_TIME_UNSET until the CLSF pass */
  int z_register;
  int xy_adjust;
  double min_cut_depth, max_cut_depth;
  double holder_nip_tool_min_len;
  double holder_nip_tool_offset_dis;
  char tool_remark[256];
  char post_data[3][256];
  char remark[256];
  int reserved2;
  char holder_no[81];
  char holder_data[1000];
  char holder_remark[259];
  char reserved3[8];
  tag_t *opers;                /* the operations of a record without group */
  int oper_count;
  int reserved4;
  struct prog_info_record *next;
} prog_info_record;

/* One header value's switch and cell. */
typedef struct prog_book_cell {
  int on, row, column;
} prog_book_cell;

/* The workbook record, 4888 bytes as the writers read it. */
typedef struct prog_sheet_book_record {
  int picture;
  prog_book_cell mould_no, elec_no, date, part_path, nc_path, mach_category, material_size, material, note,
      elec_note, again_mach, mach_type, wcut_text, new_or_modify;
  prog_book_cell part_no, part_type;   /* insert editions */
  prog_book_cell r_space, f_space, m_space, r_count, f_count, m_count, clamp_name, clamp_type, all_mach_time,
      mach_dir_face;
  int bound_line_size;
  int body_start_row;
  int node_count;
  int group_name_column;
  int hours_and_minutes;
  int picture_left_bottom_axis;
  char mould_no_text[256];
  char elec_no_text[128];
  char part_no_text[256];              /* insert editions */
  char part_type_text[80];
  char date_text[133];
  char part_path_text[512];
  char nc_path_text[512];
  char mach_category_text[133];
  char material_size_text[133];
  char material_text[80];
  char note_text[256];
  char elec_note_text[256];
  char again_mach_text[133];
  char mach_type_text[80];
  char wcut_text_text[80];
  char r_space_text[80], f_space_text[80], m_space_text[80];
  char r_count_text[30], f_count_text[30], m_count_text[30];
  char new_or_modify_text[80];
  char clamp_name_text[80];
  char clamp_type_text[80];
  char all_mach_time_text[80];
  char mach_dir_face_text[80];
  char book_path[512];
  char list_order[80];
  char picture_start_cell[80];
  char picture_end_cell[80];
  char padding[6];
  double reference_height;
  double tool_len_extra;
  double ug_holder_extra;
  double holder_extra;
} prog_sheet_book_record;

/* A writer's program node: a byte copy of a program record whose next
   pointer runs along the list given to the writer. */
typedef prog_info_record prog_sheet_book_node;

#ifdef __cplusplus
static_assert(sizeof(prog_sheet_book_record) == 4888, "the workbook record is 4888 bytes");
static_assert(offsetof(prog_sheet_book_record, part_no) == 172, "part number cell at 172");
static_assert(offsetof(prog_sheet_book_record, r_space) == 196, "rough gap cell at 196");
static_assert(offsetof(prog_sheet_book_record, part_no_text) == 724, "part number at 724");
static_assert(offsetof(prog_sheet_book_record, bound_line_size) == 316, "border size at 316");
static_assert(offsetof(prog_sheet_book_record, mould_no_text) == 340, "mould number at 340");
static_assert(offsetof(prog_sheet_book_record, date_text) == 1060, "date at 1060");
static_assert(offsetof(prog_sheet_book_record, mach_category_text) == 2217, "machine at 2217");
static_assert(offsetof(prog_sheet_book_record, note_text) == 2563, "description at 2563");
static_assert(offsetof(prog_sheet_book_record, r_count_text) == 3608, "rough count at 3608");
static_assert(offsetof(prog_sheet_book_record, all_mach_time_text) == 3938, "total time at 3938");
static_assert(offsetof(prog_sheet_book_record, book_path) == 4098, "workbook path at 4098");
static_assert(offsetof(prog_sheet_book_record, picture_end_cell) == 4770, "picture end cell at 4770");
static_assert(offsetof(prog_sheet_book_record, reference_height) == 4856, "reference height at 4856");
#endif

/* The writers (outside libraries): the workbook at record->book_path, made
   from the template copy there, from the record and the program nodes. */
__attribute__((visibility("default"))) int excel_file_auto_2010(prog_sheet_book_record *record, prog_sheet_book_node *first, int tool_number_with_t);
__attribute__((visibility("default"))) int excel_file_2010(prog_sheet_book_record *record, prog_sheet_book_node *first, int tool_number_with_t);

KX_END_C

#endif
