// The unload answer, alone in its object file so that a command that answers
// otherwise keeps its own and this one is never pulled from the library.
#include "my_func.h"

extern "C" __attribute__((weak, visibility("default"))) int ufusr_ask_unload(void) { return 1; }
