/* Readers of the configuration folder that the electrode family uses: the
   rows of a definition file, the key words of a default spark-gap set, the
   CAM template descriptions and the scheme names of the CAM list folder.
   These work on open files; the callers open them by Windows path and show
   the catalogue messages. */
#ifndef KX_DEF_ROWS_H
#define KX_DEF_ROWS_H

#include <stddef.h>
#include <stdio.h>

#include "workflow_limits.h"

/* Copies text into out (size bytes), cut at a character boundary of code
   page 936 when it does not fit: a cut never leaves half a character. */
void wf_copy_text(char *out, size_t size, const char *text);

typedef struct def_file_row {
  char text[WF_DEF_ROW_BUFSIZE];
  struct def_file_row *next;
} def_file_row;

/* Clean rows of a definition file, in file order. 1, or 0 when a row could not
   be allocated (the list is then released and *head null). */
int read_def_rows(FILE *file, def_file_row **head);
void free_def_rows(def_file_row **head);

/* One key of config.def as the spark-gap reader seeks it: words of at most 79
   bytes, the value up to the next separator or 79 bytes. */
enum {
  KEY_VALUE_FOUND = 1,
  KEY_VALUE_END_WORD = 2,      /* the value begins with EOF: the field stays empty */
  KEY_VALUE_NO_KEY = -1,       /* the file ends while the key is sought */
  KEY_VALUE_NO_VALUE = -2      /* the file ends while the value is read */
};
int scan_key_value(FILE *file, const char *key, char *value, size_t size);

/* The keys of default spark-gap set 1..4, in the order rough gap, finish gap,
   rough count, finish count, middle gap, middle count. 0 for other sets. */
int spark_gap_set_keys(int set, char keys[6][48]);

typedef struct cam_template_entry {
  char first[WF_TEMPLATE_TEXT_BUFSIZE];
  char part_file[WF_TEMPLATE_TEXT_BUFSIZE];
  char third[WF_TEMPLATE_TEXT_BUFSIZE];
  char description[WF_TEMPLATE_DESCR_BUFSIZE];
  struct cam_template_entry *next;
} cam_template_entry;

/* Entries of the template description file. 0 when an entry could not be
   allocated (what was read stays in the list). */
int read_cam_template_descriptions(FILE *file, cam_template_entry **head);
/* Appends an entry holding only part_file unless one has that part file name
   (without regard to case). 0 when it could not be allocated. */
int add_cam_template_part(cam_template_entry **head, const char *part_file);
void free_cam_templates(cam_template_entry **head);

/* The CAM scheme menu's list: names sorted byte-wise ascending. */
typedef struct cam_scheme_node {
  char name[WF_CAM_NAME_BUFSIZE];
  struct cam_scheme_node *next;
} cam_scheme_node;

/* The scheme name of a .template file: its first line that is no comment and
   not blank, without surrounding blanks, cut to 79 bytes ("" when none). */
void cam_scheme_name(FILE *file, char name[WF_CAM_NAME_BUFSIZE]);
/* Inserts in ascending byte-wise order, behind equal names. 0 when out of memory. */
int insert_cam_scheme(cam_scheme_node **head, const char *name);
void free_cam_schemes(cam_scheme_node **head);

#endif
