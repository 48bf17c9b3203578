/* The records the machining-time command hands to its price workbook
   writer, field by field as they lie in memory: zero-terminated code page
   936 texts in fixed fields, little-endian int32. */
#ifndef KX_PRICE_BOOK_RECORDS_H
#define KX_PRICE_BOOK_RECORDS_H

#include <stddef.h>

/* One workbook's heading, 892 bytes. A row and column is set only when its
   switch is 1. */
typedef struct price_excel_head {
  char client[50];                  /*   0 */
  char mould_no[50];                /*  50 */
  char mr_no[50];                   /* 100 */
  char requisition_name[50];        /* 150 */
  char date[50];                    /* 200 */
  char unused_250[2];               /* 250 */
  int require_client;               /* 252 */
  int client_row, client_column;    /* 256, 260 */
  int require_m_on;                 /* 264 */
  int m_on_row, m_on_column;        /* 268, 272 */
  int require_mr_on;                /* 276 */
  int mr_on_row, mr_on_column;      /* 280, 284 */
  int require_requisition_name;     /* 288 */
  int requisition_name_row, requisition_name_column; /* 292, 296 */
  int require_requisition_date;     /* 300 */
  int requisition_date_row, requisition_date_column; /* 304, 308 */
  char total_count[50];             /* 312 */
  char path[256];                   /* 362 the workbook to fill */
  char order[258];                  /* 618 excel_kl_order: */
  int body_start_row;               /* 876 */
  int bound_line_size;              /* 880 1 to 4 */
  char unused_884[4];               /* 884 */
  int require_total_all;            /* 888 */
} price_excel_head;

/* One table line, 1,872 bytes, in a list in table order. */
typedef struct price_excel_body {
  char sequence[50];                /*    0 */
  char name[128];                   /*   50 */
  char blank[50];                   /*  178 length, width, height joined */
  char real_size[50];               /*  228 */
  char count[50];                   /*  278 */
  char rough_space[50];             /*  328 */
  char finish_space[50];            /*  378 */
  char rough_number[50];            /*  428 */
  char finish_number[50];           /*  478 */
  char middle_space[50];            /*  528 */
  char middle_number[50];           /*  578 */
  char material[50];                /*  628 */
  char weight[50];                  /*  678 kg, or cm3 for graphite by volume */
  char mould_no[50];                /*  728 */
  char requisition_name[50];        /*  778 */
  char date[50];                    /*  828 */
  char client[50];                  /*  878 */
  char mr_no[50];                   /*  928 */
  char blank_len[50];               /*  978 */
  char blank_width[50];             /* 1028 */
  char blank_height[50];            /* 1078 */
  char elec_bitmap_path[256];       /* 1128 empty when none */
  char blank_volume[80];            /* 1384 mm3 of the line's blanks */
  char unit_price[50];              /* 1464 material price per kg (cm3) */
  char material_price[50];          /* 1514 */
  char single_time[50];             /* 1564 hh:mm:ss, empty when 0 */
  char more_time[50];               /* 1614 */
  char cnc_unit_price[50];          /* 1664 */
  char single_price[50];            /* 1714 */
  char more_price[50];              /* 1764 */
  char total_cost[50];              /* 1814 */
  struct price_excel_body *next;    /* 1864 */
} price_excel_body;

#ifdef __cplusplus
static_assert(offsetof(price_excel_head, require_client) == 252, "price_excel_head layout");
static_assert(offsetof(price_excel_head, total_count) == 312, "price_excel_head layout");
static_assert(offsetof(price_excel_head, path) == 362, "price_excel_head layout");
static_assert(offsetof(price_excel_head, order) == 618, "price_excel_head layout");
static_assert(offsetof(price_excel_head, body_start_row) == 876, "price_excel_head layout");
static_assert(offsetof(price_excel_head, require_total_all) == 888, "price_excel_head layout");
static_assert(sizeof(price_excel_head) == 892, "price_excel_head is 892 bytes");
static_assert(offsetof(price_excel_body, name) == 50, "price_excel_body layout");
static_assert(offsetof(price_excel_body, middle_space) == 528, "price_excel_body layout");
static_assert(offsetof(price_excel_body, elec_bitmap_path) == 1128, "price_excel_body layout");
static_assert(offsetof(price_excel_body, blank_volume) == 1384, "price_excel_body layout");
static_assert(offsetof(price_excel_body, total_cost) == 1814, "price_excel_body layout");
static_assert(offsetof(price_excel_body, next) == 1864, "price_excel_body layout");
static_assert(sizeof(price_excel_body) == 1872, "price_excel_body is 1,872 bytes");
#endif

#endif
