/* The host install folder, as the outside locator component gives it. */
#ifndef KX_INSTALL_ROOT_LOCATOR_H
#define KX_INSTALL_ROOT_LOCATOR_H

#include "uf_defs.h"

#define INSTALL_ROOT_PATH_BUFSIZE 256

KX_BEGIN_C
/* Fills path (256 bytes) with the host install folder in its Windows form,
   without a trailing separator; an empty text when it is unknown or does not
   fit. */
void get_ug_path(char path[INSTALL_ROOT_PATH_BUFSIZE]);
KX_END_C

#endif
