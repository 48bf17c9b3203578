/* The release transfer file (.tra): one part's objects as blocks of
   "key:value" records between "object_bengin:{" and "}", with its bodies in
   this host's transmit files (".kxt", which keep the faces' colours) beside
   it. Face attributes travel by mark colours: a face with attributes is
   given a colour no other face of the part uses while its body is written,
   and the reader finds it again by that colour. */
#ifndef KX_TRANSFER_FILE_H
#define KX_TRANSFER_FILE_H

#include "uf_defs.h"

KX_BEGIN_C

/* Record lines: at most 255 bytes; records a block holds: 1000, room for
   an object's properties and every attribute a shop gives it (the writer
   refuses an object beyond either limit rather than write what the reader
   could not take whole). */
#define TRANSFER_RECORD_BUFSIZE 256
#define TRANSFER_BLOCK_RECORDS 1000
/* Mark colours are 1 to 214; the register of colours in use holds 512. */
#define TRANSFER_MARK_COLOUR_MAX 214
#define TRANSFER_COLOUR_REGISTER 512
/* Fields of a "~" value. */
#define TRANSFER_FIELDS_MAX 100

/* What the writer takes of the part (the export options of the command). */
typedef struct transfer_options {
  int solids, sheets, lines, arcs, points;
} transfer_options;

/* Splits a value at "~" into at most max fields of 255 bytes; spaces are
   kept, empty fields too, and the last field takes the rest of the value
   (so a text holding "~" stays whole in the last field). A final CR or LF
   is cut. Returns the field count. */
int split_tilde_fields(const char *value, char fields[][TRANSFER_RECORD_BUFSIZE], int max);

/* The smallest colour from 1 not in the register, or 0 when none up to
   TRANSFER_MARK_COLOUR_MAX is free. */
int MY_free_mark_colour(const int *register_colours, int count);

/* Writes the display part to the .tra file and its bodies beside it; the
   faces marked for the transfer get their colours back afterwards. 1 when
   written; 0 after a message (an object whose block the reader could not
   take whole refuses the file: no .tra and no body files are left). */
int write_transfer_file(const char *path, const transfer_options *options);
/* Reads a .tra file into the work part (part attributes to the display
   part). The file is checked whole first: one that is damaged, cut short,
   not a transfer file or names a body file outside its own folder is
   refused with a message and nothing imported. A record that does not take
   (a value the system refuses, no number where one belongs, a key its block
   does not know) is told in the listing window with its line. 1 when every
   block was applied whole; 0 when the file cannot be opened, was refused,
   or some blocks were not applied whole (then the count and the first line
   in a message; the others are in the part, which the caller should not
   keep as the file's). No file is deleted here. */
int read_transfer_file(const char *path);
/* Deletes the .tra file and the body files it names, once its part is
   safe; 1 when every one is gone, else 0 after a message. */
int remove_transfer_files(const char *path);

KX_END_C

#endif
