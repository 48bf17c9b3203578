/* A test-only command that makes a small mould assembly for lettering in
   component mode (run with the configuration folder given):
     D:\kx_conf\temp\LETTER_INSERT.prt  the insert, a block 60 x 40 x 20 at
                                        the origin named LETTER_INSERT;
     the display part                   a plate MOULD_PLATE 300 x 200 x 30
                                        under z 0, and the insert placed at
                                        (200, 100, 0) turned a quarter about
                                        Z (its X along the absolute +Y), so
                                        that its top face's middle is at
                                        (180, 130, 20) in the assembly.
   The insert is made in the display part, written to its file and deleted
   there before it is added as a component; the part keeps its views. */
#include <stdio.h>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_view.h"

#define LETTER_INSERT_FILE "D:\\kx_conf\\temp\\LETTER_INSERT.prt"

static int make_assembly(void) {
  tag_t insert = fixture_block_at(0, 0, 0, 60, 40, 20, "LETTER_INSERT");
  if (insert == NULL_TAG) return 1;
  if (UF_PART_export(LETTER_INSERT_FILE, 1, &insert) != 0) return 2;
  if (UF_OBJ_delete_object(insert) != 0) return 3;
  if (fixture_block_at(0, 0, -30, 300, 200, 30, "MOULD_PLATE") == NULL_TAG) return 4;
  double origin[3] = {200, 100, 0}, quarter[6] = {0, 1, 0, -1, 0, 0};
  tag_t instance = NULL_TAG;
  UF_PART_load_status_t status;
  int rc = UF_ASSEM_add_part_to_assembly(UF_PART_ask_display_part(), LETTER_INSERT_FILE, NULL, NULL, origin, quarter,
                                         -1, &instance, &status);
  UF_PART_free_load_status(&status);
  if (rc != 0) return 5;
  /* the part's views and layout, as a part that has been shown holds them */
  tag_t view = NULL_TAG;
  return UF_VIEW_ask_work_view(&view) == 0 ? 0 : 6;
}

KX_EXPORT void ufusr(char *, int *retcod, int) {
  if (UF_initialize() != 0) return;
  int step = make_assembly();
  if (step != 0) {
    char message[64];
    snprintf(message, sizeof message, "the lettering assembly failed at step %d", step);
    uc1601(message, 1);
  }
  if (retcod) *retcod = step;
  UF_terminate();
}
