/* The dialog frame of the two attribute-scheme commands: the remembered
   scheme (one file for both commands), the part-file list with its
   buttons, and the conversion of the displayed part or of every listed
   part. Each command library holds its own list. */
#ifndef KX_TAG_SCHEME_FRAME_H
#define KX_TAG_SCHEME_FRAME_H

#include "uf_defs.h"

KX_BEGIN_C

/* The file both commands remember their scheme in: one 4-byte int. */
#define TAG_SCHEME_STATE_FILE FRAME_TEMP_DIR "\\foreign_tag_inbound.dat"
/* A listed part: name without folder and extension, folder, full path. */
#define TAG_LIST_NAME_BUFSIZE 256
#define TAG_LIST_PATH_BUFSIZE 500

/* The command using the frame. */
typedef struct tag_scheme_command {
  const char *source;                                         /* failures are reported under it */
  int (*convert)(int scheme, const tag_t *bodies, int count); /* tags_to_scheme or tags_from_scheme */
} tag_scheme_command;

/* The command's dialog (both dialogs carry the same items) run with the
   frame bound to the command: its callbacks, then the list freed. */
void tag_frame_run_dialog(const tag_scheme_command *command, const char *dialog_file);
/* Binds the frame to the command for this run, with an empty list. */
void tag_frame_begin(const tag_scheme_command *command);
/* Frees the list (the end of the command's run). */
void tag_frame_end(void);

/* The solid bodies (not sheets) of the displayed part, in host memory the
   caller frees; 0 after the box "内存不够，无法分配!" or without a part. */
int collect_shown_solids(tag_t **bodies, int *count);
/* Converts the displayed part with the scheme the dialog shows. 1 when
   done; 0 when the scheme could not be read or a read or write of the
   conversion failed (reported): the conversion is then taken back whole. */
int convert_part_tags(int dialog_id);

/* Part-file buttons: 0 adds files from the multi-file picker, 1 converts
   every listed part and saves it. */
void tag_frame_part_button(int dialog_id, int button);
/* List buttons: 0 removes the selected rows, 1 shows the part of the first
   selected row. */
void tag_frame_list_button(int dialog_id, int button);

KX_END_C

#endif
