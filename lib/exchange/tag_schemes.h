/* Electrode attributes of this system to and from the attribute titles of
   four other electrode schemes: 0 Chinese titles, 1 "UP_" titles, 2 "ELE_"
   titles, 3 English word titles. Each body is converted on its own; the
   converters only write (they never delete or clear an attribute). */
#ifndef KX_TAG_SCHEMES_H
#define KX_TAG_SCHEMES_H

#include "uf_defs.h"

KX_BEGIN_C

#define TAG_SCHEME_COUNT 4

/* Material texts as the schemes write them: a text holding 铜 becomes the
   copper word, else one holding 碳 or 墨 the graphite word, else it stays
   (characters are compared whole, never across two characters). */
const char *MY_up_scheme_material(const char *material);  /* COPPER, GRAPHITE */
const char *MY_ele_scheme_material(const char *material); /* CU, GR */
/* The "UP_" material read back: COPPER and GRAPHITE in any case become 红铜
   and 碳公; any other text stays. */
const char *MY_up_scheme_material_back(const char *text);

/* The leading decimal number of a text (blanks first are skipped); 0 when
   it starts with none. Integers are held to the int range; reals are
   finite (no "inf", "nan" or hexadecimal forms). */
int MY_scheme_text_int(const char *text);
double MY_scheme_text_real(const char *text);

/* 1 when the code page 936 text holds the word starting at a character
   boundary (never made of the halves of two characters). */
int MY_text_holds(const char *text, const char *word);

/* Writes the titles of the scheme on every body from its electrode
   attribute record; 0 for a scheme outside 0..3, and 0 at the first body
   whose record or name could not be read (reported; the caller takes the
   conversion back). A title the host does not take is reported in the
   listing window. */
int tags_to_scheme(int scheme, const tag_t *bodies, int count);
int tags_to_chinese_scheme(const tag_t *bodies, int count);
int tags_to_up_scheme(const tag_t *bodies, int count);
int tags_to_ele_scheme(const tag_t *bodies, int count);
int tags_to_word_scheme(const tag_t *bodies, int count);

/* Reads the titles of the scheme on every body and writes this system's
   electrode attributes (and the body's name); 0 for a scheme outside 0..3. */
int tags_from_scheme(int scheme, const tag_t *bodies, int count);
/* How many titles the converters could not write so far in the session
   (each named in the listing window). */
int MY_scheme_unwritten_titles(void);
void tags_from_chinese_scheme(const tag_t *bodies, int count);
void tags_from_up_scheme(const tag_t *bodies, int count);
void tags_from_ele_scheme(const tag_t *bodies, int count);
void tags_from_word_scheme(const tag_t *bodies, int count);

KX_END_C

#endif
