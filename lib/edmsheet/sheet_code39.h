/* Code 39 bar codes of the sheet's coded notes: the note shows "*value*"
   and the bars of that text stand on the drawing just above the note. */
#ifndef KX_SHEET_CODE39_H
#define KX_SHEET_CODE39_H

#include <string>

#include "uf_defs.h"

/* Narrow and wide elements of the bars on the sheet, in millimetres, and
   the bars' height. */
#define CODE39_NARROW 0.25
#define CODE39_WIDE 0.7
#define CODE39_HEIGHT 6.0

/* The nine elements of a character (bar, space, bar, ... bar) as 'n'
   (narrow) and 'w' (wide) in out (10 bytes); 1, or 0 and an empty text for
   a character Code 39 has no pattern for (lower-case letters included). */
int sheet_code39_pattern(char c, char out[10]);

/* The Code 39 characters that code value by the full ASCII table (a "_"
   as "%O", a lower-case letter as "+" and its capital, ...) into out; 1, or
   0 for a character beyond ASCII. */
int sheet_code39_symbols(const char *value, std::string *out);

/* One bar of a code: its left edge from the code's start and its width. */
typedef struct code39_bar {
  double x;
  double width;
} code39_bar;

/* The bars of text (which carries its own start and stop '*') with the
   narrow width n and the wide width w, a narrow gap between characters,
   what stands between the start and stop coded by the full ASCII table.
   Fills at most max bars and returns their number (5 per coded
   character), or -1 for a character beyond ASCII. *length gets the code's length. */
int sheet_code39_bars(const char *text, double n, double w, code39_bar *bars, int max, double *length);

/* Sets the coded note's text to "*value*" and draws its bars above it (the
   bars it had before go; an empty value gets none). A value with a
   character beyond ASCII, which Code 39 cannot code, keeps the text
   without bars and is named in the listing window. */
void sheet_set_code39_note(tag_t note, const char *value);
/* Deletes the bars drawn for the note (before the note goes). */
void sheet_erase_code39_bars(tag_t note);

#endif
