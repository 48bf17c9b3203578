/* The holder library (config_holder_libref.def): holder rows with their
   sections text, and the sections parsed into diameter, length, taper and
   corner radius. Lists are singly linked on the general heap. */
#ifndef KX_PLAN_HOLDER_LIBRARY_H
#define KX_PLAN_HOLDER_LIBRARY_H

#include "uf_defs.h"

KX_BEGIN_C

#define HOLDER_LIBREF_PATH "D:\\kx_conf\\config_holder_libref.def"
#define HOLDER_LIBREF_KEY "holder_data_define_start_1:"
#define HOLDER_NAME_MAX 80
#define HOLDER_SECTIONS_MAX 1000
#define HOLDER_REMARK_MAX 259

/* One holder of the library. */
typedef struct holder_libref_rec {
  int row_no;
  char holder_name[HOLDER_NAME_MAX + 1];          /* capitals */
  char sections[HOLDER_SECTIONS_MAX + 1];         /* "DxLxTxR;..." */
  char remark[HOLDER_REMARK_MAX + 1];
  struct holder_libref_rec *next;
} holder_libref_rec;

/* One holder section, from the tool upwards. */
typedef struct holder_section {
  double diameter;      /* lower diameter */
  double length;
  double taper;         /* degrees */
  double corner;        /* corner radius */
  struct holder_section *next;
} holder_section;

/* Reads the rows after the key up to the line holding "EOF" into a new list
   in file order that replaces *head (the old one freed); duplicate names are
   reported and still answer 1. A missing file, key or "EOF" or a refused row
   answer 0 after a message, *head as it was. */
int MY_read_holder_libre(const char *key, holder_libref_rec **head, const char *path);
/* One row "no|name|sections|remark" ('|' parts the fields, blanks and commas
   dropped): 0 for a name over 80 bytes; an empty name becomes "NULL" after
   a warning; characters a sections text cannot hold are reported. */
int read_holder_libref_from_row(const char *row, holder_libref_rec *rec);
/* Parses a sections text into *sections (appended; the caller frees it,
   also after a failure). 0 after a message for a diameter or a length given
   as 0 or less. */
int get_char_holder_section_dat(const char *holder_name, const char *text, holder_section **sections);
/* The first holder of the list bearing the name exactly, or NULL. */
const holder_libref_rec *find_holder_rec_by_name(const holder_libref_rec *head, const char *name);
void free_holder_libref_list(holder_libref_rec **head);
void free_holder_sections(holder_section **head);

KX_END_C

#endif
