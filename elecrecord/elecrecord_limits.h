/* Fixed sizes of the electrode-record library, each with its reason.
   Widths include the terminator. */
#ifndef KX_ELECRECORD_LIMITS_H
#define KX_ELECRECORD_LIMITS_H

/* Material library entries: the blank lists and price sheets print the name
   and the class word into 80-byte fields. */
#define MAT_NAME_SIZE 80
#define MAT_WORD_SIZE 80
/* A material line is read in pieces of at most 498 bytes. */
#define MAT_LINE_BUFSIZE 499

/* The glyph provider fills at most this many point records per character. */
#define GLYPH_POINT_RECORDS_MAX 2000

/* Composed problem texts of the layout analysis go through one 256-byte
   buffer; a longer text is cut at a character boundary. */
#define LAYOUT_MSG_BUFSIZE 256

/* Object names as the host hands them out. */
#define LAYOUT_NAME_BUFSIZE 31

#endif
