/* File attributes as the commands use them: the read-only mark of a file,
   by Windows path. On this machine the mark is the owner's write bit. */
#ifndef KX_FILEATTR_H
#define KX_FILEATTR_H

#include "uf_defs.h"

#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_NORMAL 0x80
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#ifdef __cplusplus
extern "C" {
#endif

/* FILE_ATTRIBUTE_READONLY when the file cannot be written, else
   FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES when it does not exist. */
KX_HOST_API unsigned int GetFileAttributesA(const char *path);
/* Sets or clears the read-only mark (other bits are ignored); non-zero on
   success, 0 when the file does not exist or cannot be changed. */
KX_HOST_API int SetFileAttributesA(const char *path, unsigned int attributes);

#ifdef __cplusplus
}
#endif

#endif
