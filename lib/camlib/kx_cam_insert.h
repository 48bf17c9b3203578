/* The operation description list oper_des.def: which operation of the CAM
   template each user-visible description stands for. */
#ifndef KX_CAM_INSERT_H
#define KX_CAM_INSERT_H

#include "uf_defs.h"

KX_BEGIN_C

/* One line of oper_des.def: operation and description, blanks removed. */
typedef struct oper_des_entry {
  char oper_name[256];
  char oper_des[256];
  struct oper_des_entry *next;
} oper_des_entry;

/* 1 and the entries of the file in file order (lines holding "#", of 4
   characters or fewer, or all blank are skipped; the text before the first
   "=" is the operation, the text after it up to a second "=" the
   description). A missing file shows MY_read_kx_cam_insert_01/_02 of
   my_func_cam.txt around the path and gives 0 with an empty list. */
int MY_read_kx_cam_insert(oper_des_entry **head, const char *path);
/* Appends an entry; 0 when memory fails. */
int MY_append_kx_cam_insert(oper_des_entry **head, const char *oper_name, const char *oper_des);
/* Frees the list and clears the head. */
void MY_free_kx_cam_insert(oper_des_entry **head);

KX_END_C

#endif
