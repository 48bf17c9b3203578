/* The configuration readers of the electrode family, with their catalogue
   messages: the rows of a definition file, a default spark-gap set of
   config.def and the CAM template list of a folder. The workflow, the
   spark-gap module and every later command read these files through them. */
#ifndef KX_DEF_READERS_H
#define KX_DEF_READERS_H

#include "def_rows.h"
#include "workflow_limits.h"

/* The clean rows of the file, in file order; *head null (after the two-text
   message of my_func.txt) when it cannot be opened, or after
   "MY_read_def_file_ro_03:" when a row cannot be allocated. */
void MY_read_def_file_ro(def_file_row **head, const char *path);
/* Releases the rows; *head null. */
void MY_free_def_file_rows(def_file_row **head);

/* Default spark-gap set 1..4 of D:\kx_conf\config.def as six texts of 29
   bytes: rough, middle, finish gap, rough, middle, finish count. 1 when all
   six keys were found (a value "EOF" leaves its text empty); 0 after the
   message of my_func1.txt (or of the text reader) when the file, a key or a
   value is missing, and 0 without one for a set outside 1..4. */
int read_config_edm_descr(char fields[6][WF_SPARK_TEXT_BUFSIZE], int set);
/* The config.def key of a field of read_config_edm_descr (0..5, same order);
   0 for a set outside 1..4 or another field. */
int config_edm_descr_key(int set, int field, char key[48]);

/* The template list: the entries of description_file, then every *.prt of
   folder not yet listed. 1 after the folder was listed; 0 (after the message
   of my_func_cam.txt, *head null) when description_file cannot be opened. */
int MY_read_kx_cam_template_de(cam_template_entry **head, const char *folder, const char *description_file);

#endif
