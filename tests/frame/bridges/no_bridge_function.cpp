// A library in a bridge's place that exports nothing of the bridge's name.
#include "uf_defs.h"

KX_EXPORT int some_other_function(void) { return 1; }
