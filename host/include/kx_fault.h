/* Fault injection, for tests and the runner's --fail only: a command never
   calls these. A fault makes one call of a host entry point fail as the host
   would report a failure, so a test can see that the caller reports it and
   loses nothing. Faults last until cleared (a new session clears them). */
#ifndef KX_FAULT_H
#define KX_FAULT_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the nth call (from 1) of the entry point named `call` from now on
   return `code` without doing anything; nth 0 fails no call and only counts
   them. 0, or UF_err_bad_parameter_number_1 (no name) or _2 (nth below 0). */
KX_HOST_API int kx_fail_call(const char *call, int nth, int code);

/* How many calls of `call` the first fault set on it has counted, the failing
   one included; -1 when no fault is set on it. */
KX_HOST_API int kx_fault_calls_seen(const char *call);

/* Removes every fault set. */
KX_HOST_API void kx_clear_faults(void);

/* The one call here that is made outside tests: the configuration readers
   pass every number value word they read (file, key, the word) through it,
   so that the runner's configuration sweep can give a hostile value in its
   place. 1 when word (a buffer of size bytes) now holds another word; 0,
   and word as it was, otherwise (always, outside a sweep). */
KX_HOST_API int kx_config_number_swept(const char *path, const char *key, char *word, int size);

#ifdef __cplusplus
}
#endif

#endif
