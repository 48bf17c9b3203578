/* CAM: the programming session of the CAM module. Only commands that program
   milling (and their tests) link its library, kxhost_cam; the set-up, its
   groups, tools and operations join it here. */
#ifndef KX_UF_CAM_H
#define KX_UF_CAM_H

#include "uf_defs.h"

/* Starts the CAM session; calling it again while it runs does nothing. It
   runs until the session is reset (a new run). */
KX_HOST_API int UF_CAM_init_session(void);
/* Whether the CAM session runs: *is_initialized true or false.
   Failures: UF_err_bad_parameter_number_1 for a null pointer. */
KX_HOST_API int UF_CAM_is_session_initialized(logical *is_initialized);

#endif
