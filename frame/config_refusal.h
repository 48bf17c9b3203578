/* The refusal of a configuration value that a caller reads as text and
   checks itself (a number kept as a text, a column code list): the same box
   as the number reader's for a value that is no usable number (file, key,
   value), the listing line, and the run's failure count raised, so that the
   run's end does not say "done". For a setting with no default to stand in;
   one with a default says so with MY_show_config_range_message. */
#ifndef KX_CONFIG_REFUSAL_H
#define KX_CONFIG_REFUSAL_H

#include "uf_defs.h"

KX_BEGIN_C

void MY_refuse_config_value(const char *path, const char *key, const char *value);
/* The same for a number outside the range lo..hi its setting has: the
   strict readers' box, naming the range too. */
void MY_refuse_config_range(const char *path, const char *key, const char *value, double lo, double hi);

KX_END_C

#endif
