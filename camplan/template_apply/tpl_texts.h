/* The command's catalogue texts shown in the host's message box. */
#ifndef KX_TPL_TEXTS_H
#define KX_TPL_TEXTS_H

#include "frame_limits.h"
#include "uf_defs.h"

KX_BEGIN_C

/* 1 and the text of the key; 0 after the catalogue reader's message. */
int tpl_text(const char *key, char text[FRAME_TEXT_BUFSIZE]);
/* Shows the key's text; 0 (nothing shown) when it cannot be read. */
int tpl_message(const char *key);
/* Shows "<text 1> <middle> <text 2>"; 0 when a text cannot be read. */
int tpl_message_around(const char *key1, const char *middle, const char *key2);

KX_END_C

#endif
