/* The configuration key merge: new keys of an edition, listed as blocks in
   the update files of D:\kx_conf\updata\, appended to the configuration
   files that lack them. Lines already in a configuration file are never
   changed; the update files are only read. */
#ifndef KX_CONFIG_MERGE_H
#define KX_CONFIG_MERGE_H

#include "uf_defs.h"

KX_BEGIN_C

/* A line of an update or configuration file: 1999 bytes and the end; a
   longer physical line reads as several lines. */
#define KEY_MERGE_LINE_BUFSIZE 2000
/* A pending key keeps at most 255 bytes; a longer key line names no key. */
#define KEY_MERGE_KEY_MAX 255
/* The configuration files the merge visits, each with its own update file. */
#define KEY_MERGE_PAIR_COUNT 20

typedef struct key_merge_pair {
  const char *config_file; /* below D:\kx_conf\, sub-folder included */
  const char *update_file; /* below D:\kx_conf\updata\ */
} key_merge_pair;
/* The pairs in the order they are merged. */
extern const key_merge_pair KEY_MERGE_PAIRS[KEY_MERGE_PAIR_COUNT];

/* The line without its leading blanks and its trailing CR, LF and blanks
   (in place); returns line. */
char *MY_key_merge_normalise(char *line);

/* Merges one update file into one configuration file (Windows paths). 1 when
   the update file was read to its end or ended after a problem box; 0 when
   a catalogue text for a box was missing (the merge must stop). A block
   goes in only when no normalised line of the configuration file equals its
   key line; it is appended, or put before the last line when the file ends
   with the end word "EOF", so that the readers still find it. */
int MY_merge_update_file(const char *config_path, const char *update_path);

/* Visits every pair in order; 1 when all were visited (whatever was
   appended or shown on the way), 0 when a catalogue text was missing. */
int updata_all_config_file(void);

KX_END_C

#endif
