/* The shop's tool libraries (config_tool_libref.def) and the tools of the
   part as one record type, tool_libref_rec, kept in doubly linked lists that
   the list's owner frees with MY_free_tool_libref_list. Messages come from
   the catalogue my_func_cam.txt. */
#ifndef KX_TOOL_LIBREF_H
#define KX_TOOL_LIBREF_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* The library file and its section keys, "tool_data_define_start_1:" to
   "tool_data_define_start_6:"; the names of the six libraries are the
   values of "tool_libref_1_name:" to "tool_libref_6_name:". */
#define TOOL_LIBREF_PATH "D:\\kx_conf\\config_tool_libref.def"
#define TOOL_LIBREF_COUNT 6

/* Field sizes, each with its terminator: a library name keeps at most 30
   bytes (the reader refuses longer ones), the holder name 80, remarks 258. */
#define TOOL_LIBREF_NAME_SIZE 80
#define TOOL_LIBREF_NAME_MAX 30
#define TOOL_LIBREF_KIND_SIZE 80
#define TOOL_LIBREF_HOLDER_SIZE 81
#define TOOL_LIBREF_DESCR_SIZE 259
/* One cell of a row keeps at most this many bytes. */
#define TOOL_LIBREF_CELL_MAX 299
/* Columns of a row with the kind column; without it, the kind is left out. */
#define TOOL_LIBREF_COLUMNS 22

/* The two kinds a library knows (code page 936): milling cutter, drill. */
#define TOOL_KIND_MILL "\xcf\xb3\xb5\xb6"
#define TOOL_KIND_DRILL "\xd7\xea\xcd\xb7"

/* One tool: a library row or a tool of the part. Fields in library column
   order after the three integers and four texts. */
typedef struct tool_libref_rec_s {
  unsigned int row_no;        /* the row's 序号; the part's tools 1..n */
  unsigned int flute_number;
  unsigned int tool_number;   /* also the length adjust register */
  char tool_name[TOOL_LIBREF_NAME_SIZE];
  char tool_type[TOOL_LIBREF_KIND_SIZE];      /* TOOL_KIND_MILL or TOOL_KIND_DRILL */
  char holder_name[TOOL_LIBREF_HOLDER_SIZE];
  char tool_descr[TOOL_LIBREF_DESCR_SIZE];
  double tool_dia;
  double tool_r;
  double tool_len;
  double tool_flute;
  double taper_angle;         /* degrees */
  double tip_angle;           /* degrees */
  double speed;
  double per_cut_depth;
  double step_dis;
  double approach_feed;
  double engage_feed;
  double first_cut_feed;
  double cut_feed;
  double traversal_feed;
  double retract_feed;
  struct tool_libref_rec_s *next;
  struct tool_libref_rec_s *prev;
} tool_libref_rec;

/* Sets every number to 0 and every text empty, the kind to TOOL_KIND_MILL;
   the links become null. */
void MY_clear_tool_libref_rec(tool_libref_rec *rec);

/* Frees every record of the list from head on and sets *head null. */
void MY_free_tool_libref_list(tool_libref_rec **head);

/* Parses one library row (cells parted by '|', blanks and commas dropped)
   into rec, with or without the kind column. 0 after a message for a name
   over 30 bytes or a diameter of 0 (the header row among them); an empty
   name becomes "NULL" with a message. Names are upper-cased. */
int read_tool_libref(const char *row, tool_libref_rec *rec, int has_kind_column);

/* Reads the section of key (e.g. "tool_data_define_start_1:") of the library
   file at path into a new list in file order that replaces *head (the old
   one is freed); duplicate names are reported and still answer 1. A missing
   file, key or "EOF" (a section that runs into the next section's key or
   the end of the file), or a bad row answer 0 after a message, *head as it
   was. */
int MY_read_tool_libref_ne(const char *key, tool_libref_rec **head, const char *path);

/* Fills rec from an NX tool: name, parameters (angles in degrees) and the
   cutting-data attributes written by the tool library manager (one the tool
   does not carry reads 0 or none). 0 when the catalogue's "no holder" text
   cannot be read for a tool without one, or when the host failed a read of
   the tool (its name, a parameter, an attribute look-up; each reported):
   such a record would hold 0 or another text for a value the tool has. */
int MY_read_tool_data_from_too(tag_t tool, tool_libref_rec *rec);

/* Replaces *head by the tools under the work part's machine-tool root (not
   "NONE"), numbered 1..n; a tool without a name is reported and skipped.
   0 with *head as it was when the part has no set-up or a record cannot be
   made or read whole. */
int MY_read_current_part_too(tool_libref_rec **head);

/* The library section key of library number 1..6 into key (at least 32
   bytes); 0 for another number. */
int MY_tool_libref_section_key(int number, char *key, size_t size);
/* 1 when the line holds the key word of a section of a library file
   (NAME_define_start_N: with a number N, as tool_data_define_start_2:),
   which begins a section and so ends the one before it. */
int MY_libref_section_key_line(const char *line);

KX_END_C

#endif
