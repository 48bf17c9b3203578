/* The sheet order of the navigation commands and the checks they share with
   the border toggle. */
#include <stdlib.h>
#include <string.h>

#include "page_flip.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"

const char *const page_flip_keys[PAGE_FLIP_TEXTS] = {"ufusr_01:", "ufusr_02:", "ufusr_03:",
                                                     "ufusr_04:", "ufusr_05:", "ufusr_06:"};

/* Whether candidate lies beyond shown in the step's direction and nearer to
   it than best (null: no best yet). Equal names keep the first found. */
static int nearer_beyond(const char *candidate, const char *shown, const char *best, int step)
{
  int beyond = strcmp(candidate, shown) * step;
  if (beyond <= 0) return 0;
  return best == NULL || strcmp(candidate, best) * step < 0;
}

int page_flip_target(const char *const *names, int count, const char *shown, int step)
{
  int best = -1;
  for (int i = 0; i < count; i++)
    if (nearer_beyond(names[i], shown, best < 0 ? NULL : names[best], step)) best = i;
  return best;
}

static void show_text(const MY_lang_block *block, int index)
{
  MY_show_message(MY_lang_block_text(block, index));
}

int page_flip_checks(MY_lang_block *block, const char *source, int no_drawing_text)
{
  if (!MY_lang_block_read(block)) return 0;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    show_text(block, PAGE_FLIP_NO_PART);
    return 0;
  }
  if (!restrict_nx_versio()) return 0;
  int module = 0;
  if (UF_CALL_AS(source, UF_ask_application_module(&module)) != 0 || module != UF_APP_DRAFTING) {
    show_text(block, PAGE_FLIP_NOT_DRAFTING);
    return 0;
  }
  int state = 0;
  if (UF_CALL_AS(source, UF_DRAW_ask_display_state(&state)) != 0 || state != UF_DRAW_DRAWING_DISPLAY) {
    show_text(block, no_drawing_text);
    return 0;
  }
  return 1;
}

/* The names of the drawings into one block of count buffers; 0 after the
   message of what failed (memory or a name). */
static int read_drawing_names(const MY_lang_block *block, const char *source, const tag_t *drawings, int count,
                              char (**names)[PAGE_FLIP_NAME_BUFSIZE])
{
  *names = (char (*)[PAGE_FLIP_NAME_BUFSIZE])calloc((size_t)(count > 0 ? count : 1), PAGE_FLIP_NAME_BUFSIZE);
  if (*names == NULL) {
    show_text(block, PAGE_FLIP_NO_MEMORY);
    return 0;
  }
  for (int i = 0; i < count; i++)
    if (UF_CALL_AS(source, UF_OBJ_ask_name(drawings[i], (*names)[i])) != 0) {
      show_text(block, PAGE_FLIP_NAME_UNREAD);
      return 0;
    }
  return 1;
}

/* Opens the neighbour of the shown drawing among the listed ones. */
static void open_neighbour(const MY_lang_block *block, const char *source, const tag_t *drawings, int count,
                           int step)
{
  tag_t shown = NULL_TAG;
  if (UF_CALL_AS(source, UF_DRAW_ask_current_drawing(&shown)) != 0 || shown == NULL_TAG) {
    show_text(block, PAGE_FLIP_NO_DRAWING);
    return;
  }
  char shown_name[PAGE_FLIP_NAME_BUFSIZE] = "";
  if (UF_CALL_AS(source, UF_OBJ_ask_name(shown, shown_name)) != 0) {
    show_text(block, PAGE_FLIP_NAME_UNREAD);
    return;
  }
  char (*names)[PAGE_FLIP_NAME_BUFSIZE] = NULL;
  const char **order = (const char **)calloc((size_t)(count > 0 ? count : 1), sizeof *order);
  if (order == NULL) {
    show_text(block, PAGE_FLIP_NO_MEMORY);
    return;
  }
  if (read_drawing_names(block, source, drawings, count, &names)) {
    for (int i = 0; i < count; i++) order[i] = names[i];
    int target = page_flip_target(order, count, shown_name, step);
    if (target < 0) show_text(block, PAGE_FLIP_NO_NEXT);
    else UF_CALL_AS(source, UF_DRAW_open_drawing(drawings[target]));
  }
  free(names);
  free(order);
}

void page_flip_run(MY_lang_block *block, const char *source, int step)
{
  if (!page_flip_checks(block, source, PAGE_FLIP_NO_DRAWING)) return;
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL_AS(source, UF_DRAW_ask_drawings(&count, &drawings)) != 0) return;
  open_neighbour(block, source, drawings, count, step);
  UF_free(drawings);
}
