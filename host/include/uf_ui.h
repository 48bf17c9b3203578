/* The user interface of a session: listing window, status and prompt lines.
   (Message boxes, selections, menus and point dialogs: see the sections below
   as they are added.) Everything shown goes to the session's transcript. */
#ifndef KX_UF_UI_H
#define KX_UF_UI_H

#include "uf_defs.h"

KX_HOST_API int UF_UI_open_listing_window(void);
KX_HOST_API int UF_UI_is_listing_window_open(logical *response);
KX_HOST_API int UF_UI_write_listing_window(const char *text);
KX_HOST_API int UF_UI_close_listing_window(void);
KX_HOST_API int UF_UI_exit_listing_window(void);
KX_HOST_API int UF_UI_save_listing_window(const char *file_name);

KX_HOST_API void UF_UI_set_status(const char *text);
KX_HOST_API int UF_UI_set_prompt(const char *text);

#endif
