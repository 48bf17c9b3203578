/* Stepping between the drawing sheets of the work part and the checks the
   drafting commands share (forward_page_flip, backward_page_flip,
   frame_outline_toggle). */
#ifndef KX_PAGE_FLIP_H
#define KX_PAGE_FLIP_H

#include "my_func.h"

KX_BEGIN_C

/* Name buffers of the sheet order, one per drawing. */
#define PAGE_FLIP_NAME_BUFSIZE 384

/* The catalogue texts of the navigation commands, in key order. */
enum page_flip_text {
  PAGE_FLIP_NO_PART,      /* "ufusr_01:" */
  PAGE_FLIP_NOT_DRAFTING, /* "ufusr_02:" */
  PAGE_FLIP_NO_DRAWING,   /* "ufusr_03:" */
  PAGE_FLIP_NO_MEMORY,    /* "ufusr_04:" */
  PAGE_FLIP_NAME_UNREAD,  /* "ufusr_05:" */
  PAGE_FLIP_NO_NEXT,      /* "ufusr_06:" */
  PAGE_FLIP_TEXTS
};

/* The catalogue keys of the texts above, "ufusr_01:" to "ufusr_06:" (the
   border toggle reads the first two). */
extern const char *const page_flip_keys[PAGE_FLIP_TEXTS];

/* The index of the drawing to open from the shown one: for step +1 the
   smallest name strictly greater than shown, for step -1 the greatest name
   strictly lower; bytes compared unsigned, letter case significant; among
   equal names the first in the list. -1 when there is none. */
int page_flip_target(const char *const *names, int count, const char *shown, int step);

/* The checks before a drafting command acts, in this order: the texts of
   block (first run after loading), a display part, the release guard, the
   drafting application and a drawing shown. A failed check shows its text
   (the block's text at no_drawing_text when no drawing is shown, at
   PAGE_FLIP_NOT_DRAFTING outside drafting) and answers 0; 1 when the
   command may act. Texts missing from the catalogue end it silently after
   the reader's box. */
int page_flip_checks(MY_lang_block *block, const char *source, int no_drawing_text);

/* Opens the drawing after (step +1) or before (step -1) the shown one in
   name order, or shows the block's "no further sheet" text; the block holds
   the PAGE_FLIP_TEXTS texts. Host failures go to the listing under source. */
void page_flip_run(MY_lang_block *block, const char *source, int step);

KX_END_C

#endif
