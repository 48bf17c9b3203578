/* The EDM list and centring records that the sheet composer hands to outside
   programs. They are written to the record files byte for byte (with the
   in-memory link cleared), so each layout is a file format: the offsets are
   fixed and checked at compile time. Texts are zero-ended code page 936 in
   fixed fields; integers 32-bit and reals 64-bit, little-endian. */
#ifndef KX_SHEET_LIST_RECORDS_H
#define KX_SHEET_LIST_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* Field sizes of the records, terminator included. */
#define EDM_LIST_HEADER_TEXT 50
#define EDM_LIST_PATH_TEXT 256
#define EDM_LIST_SHORT_TEXT 30
#define EDM_LIST_TEXT 80
#define EDM_LIST_NAME_TEXT 128
#define EDM_LIST_LONG_TEXT 256
#define MR_FZ_TEXT 80
#define MR_FZ_PATH_TEXT 504
/* A sheet's builder makes at most this many rows per call. */
#define EDM_LIST_ROWS_PER_CALL 100

/* The sheet data of the EDM list: 1040 bytes. */
typedef struct edm_list_header {
  char client[EDM_LIST_HEADER_TEXT];
  char mold_no[EDM_LIST_HEADER_TEXT];
  char mr_no[EDM_LIST_HEADER_TEXT];
  char date[EDM_LIST_HEADER_TEXT];            /* "%d.%d.%d" of year, month, day */
  int32_t require_client, client_row, client_column;
  int32_t require_m_no, m_no_row, m_no_column;
  int32_t require_mr_no, mr_no_row, mr_no_column;
  char reserved_236[12];
  int32_t require_date, date_row, date_column;
  char target_path[EDM_LIST_PATH_TEXT];
  char elec_list_order[EDM_LIST_PATH_TEXT];   /* passed on to the workbook writer */
  char auto_list_order[EDM_LIST_PATH_TEXT];
  int32_t body_start_row;
  int32_t border_line_size;                   /* 1 to 4 */
  int32_t row_count;                          /* set by the writers */
} edm_list_header;

/* One electrode on one sheet: 5720 bytes. */
typedef struct edm_list_row {
  int32_t dir_code;
  int32_t layer;
  int32_t sequence;
  int32_t rough_count, middle_count, finish_count;
  int32_t t_rough_count, t_finish_count;
  int32_t total_count;                        /* rough + finish + both second counts */
  int32_t always_one;
  char rough_gap[EDM_LIST_SHORT_TEXT];
  char middle_gap[EDM_LIST_SHORT_TEXT];
  char finish_gap[EDM_LIST_SHORT_TEXT];
  char t_rough_gap[EDM_LIST_SHORT_TEXT];
  char t_finish_gap[EDM_LIST_SHORT_TEXT];
  char name[EDM_LIST_NAME_TEXT];
  char edm_x[EDM_LIST_TEXT], edm_y[EDM_LIST_TEXT], edm_z[EDM_LIST_TEXT];
  char depth[EDM_LIST_TEXT];
  char chamfer_number[EDM_LIST_SHORT_TEXT];
  char chamfer_name[EDM_LIST_SHORT_TEXT];
  char chamfer_turn[EDM_LIST_SHORT_TEXT];
  char touch_mark[EDM_LIST_SHORT_TEXT];
  char size_1[EDM_LIST_TEXT], size_2[EDM_LIST_TEXT], height[EDM_LIST_TEXT];
  char body_1[EDM_LIST_TEXT], body_2[EDM_LIST_TEXT], body_height[EDM_LIST_TEXT];
  char size_text[EDM_LIST_TEXT];              /* "%sx%sx%s" */
  char material[EDM_LIST_SHORT_TEXT];
  char wire_cut_mark[EDM_LIST_SHORT_TEXT];
  char note[EDM_LIST_LONG_TEXT];
  char mr_no[EDM_LIST_TEXT];
  char add_inlay[EDM_LIST_LONG_TEXT];
  char sub_inlay[EDM_LIST_LONG_TEXT];
  char again_mach[EDM_LIST_TEXT];
  char mach_type[EDM_LIST_TEXT];
  char avoid_mark[EDM_LIST_SHORT_TEXT];
  char jk_mark[EDM_LIST_SHORT_TEXT];
  char technology[EDM_LIST_LONG_TEXT];
  char extra_1[EDM_LIST_LONG_TEXT];
  char extra_2[EDM_LIST_LONG_TEXT];
  char face_direction;                        /* 1: direction from faces, no body sizes */
  char new_or_modify[EDM_LIST_TEXT];
  char mirror_mark[EDM_LIST_TEXT];
  char r_smooth[EDM_LIST_TEXT], m_smooth[EDM_LIST_TEXT], f_smooth[EDM_LIST_TEXT];
  char shape[EDM_LIST_TEXT];
  char swing_type[EDM_LIST_TEXT];
  char corresponding_mater[EDM_LIST_TEXT];
  char edm_area[EDM_LIST_TEXT];
  char mold_no[EDM_LIST_TEXT];
  char z_dir_text[EDM_LIST_TEXT];             /* "+Z" or "-" */
  char body_offset_x[EDM_LIST_TEXT], body_offset_y[EDM_LIST_TEXT];
  char fz_offset_x[EDM_LIST_TEXT], fz_offset_y[EDM_LIST_TEXT];
  char fz2_offset_x[EDM_LIST_TEXT], fz2_offset_y[EDM_LIST_TEXT];
  char fz_sphere_dia[EDM_LIST_TEXT];
  char mr_top_z[EDM_LIST_TEXT];
  char share_m_no[EDM_LIST_TEXT];
  char share_mr[EDM_LIST_TEXT];
  char multi_mark[EDM_LIST_TEXT];
  char row_vec[3][EDM_LIST_TEXT];
  char col_vec[3][EDM_LIST_TEXT];
  char matrix[EDM_LIST_TEXT];                 /* nine values, one decimal, joined by "," */
  char reserved_5535[177];
  struct edm_list_row *next;                  /* chain link; cleared in the file */
} edm_list_row;

/* The centring data of the mould insert: 848 bytes. */
typedef struct mr_fz_record {
  int32_t pattern;                            /* MR_FZ_TYPE */
  char reserved_4[4];
  double sphere_dia;
  double x_plus[3], x_minus[3], y_plus[3], y_minus[3];   /* centring points per side */
  double z_point[3];
  double box_min[3], box_max[3];
  char mold_no[MR_FZ_TEXT];
  char mr_no[MR_FZ_TEXT];
  char workbook_path[MR_FZ_PATH_TEXT];
} mr_fz_record;

#define EDM_LIST_HEADER_SIZE 1040
#define EDM_LIST_ROW_SIZE 5720
#define EDM_LIST_ROW_LINK_OFFSET 5712
#define MR_FZ_RECORD_SIZE 848

#ifdef __cplusplus
#define KX_LAYOUT_CHECK(e, m) static_assert(e, m)
#else
#define KX_LAYOUT_CHECK(e, m) _Static_assert(e, m)
#endif
KX_LAYOUT_CHECK(sizeof(void *) == 8, "the row's link field holds 8 bytes");
KX_LAYOUT_CHECK(sizeof(edm_list_header) == EDM_LIST_HEADER_SIZE, "edm_list_header is 1040 bytes");
KX_LAYOUT_CHECK(offsetof(edm_list_header, require_client) == 200, "header switches at 200");
KX_LAYOUT_CHECK(offsetof(edm_list_header, require_date) == 248, "date cell at 248");
KX_LAYOUT_CHECK(offsetof(edm_list_header, target_path) == 260, "target path at 260");
KX_LAYOUT_CHECK(offsetof(edm_list_header, body_start_row) == 1028, "body start row at 1028");
KX_LAYOUT_CHECK(offsetof(edm_list_header, row_count) == 1036, "row count at 1036");
KX_LAYOUT_CHECK(sizeof(edm_list_row) == EDM_LIST_ROW_SIZE, "edm_list_row is 5720 bytes");
KX_LAYOUT_CHECK(offsetof(edm_list_row, rough_gap) == 40, "gaps at 40");
KX_LAYOUT_CHECK(offsetof(edm_list_row, name) == 190, "name at 190");
KX_LAYOUT_CHECK(offsetof(edm_list_row, size_text) == 1238, "size text at 1238");
KX_LAYOUT_CHECK(offsetof(edm_list_row, note) == 1378, "note at 1378");
KX_LAYOUT_CHECK(offsetof(edm_list_row, face_direction) == 3214, "face flag at 3214");
KX_LAYOUT_CHECK(offsetof(edm_list_row, new_or_modify) == 3215, "new/modify at 3215");
KX_LAYOUT_CHECK(offsetof(edm_list_row, mold_no) == 3935, "mould number at 3935");
KX_LAYOUT_CHECK(offsetof(edm_list_row, matrix) == 5455, "matrix at 5455");
KX_LAYOUT_CHECK(offsetof(edm_list_row, next) == EDM_LIST_ROW_LINK_OFFSET, "link at 5712");
KX_LAYOUT_CHECK(sizeof(mr_fz_record) == MR_FZ_RECORD_SIZE, "mr_fz_record is 848 bytes");
KX_LAYOUT_CHECK(offsetof(mr_fz_record, sphere_dia) == 8, "sphere diameter at 8");
KX_LAYOUT_CHECK(offsetof(mr_fz_record, box_max) == 160, "box maximum at 160");
KX_LAYOUT_CHECK(offsetof(mr_fz_record, mold_no) == 184, "mould number at 184");
KX_LAYOUT_CHECK(offsetof(mr_fz_record, workbook_path) == 344, "workbook path at 344");
#undef KX_LAYOUT_CHECK

#endif
