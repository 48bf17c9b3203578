/* Basic types of the host interface, shared by every host header. */
#ifndef KX_UF_DEFS_H
#define KX_UF_DEFS_H

#include <stddef.h>

#ifdef __cplusplus
#define KX_EXTERN_C extern "C"
#define KX_BEGIN_C extern "C" {
#define KX_END_C }
#else
#define KX_EXTERN_C
#define KX_BEGIN_C
#define KX_END_C
#endif

/* Entry points of the host are the only symbols the host library exports. */
#define KX_HOST_API KX_EXTERN_C __attribute__((visibility("default")))

/* What a command library exports (ufusr, ufusr_ask_unload, bridge functions). */
#define KX_EXPORT KX_EXTERN_C __attribute__((visibility("default")))

typedef unsigned int tag_t;
typedef tag_t *tag_p_t;
typedef int logical;

#define NULL_TAG ((tag_t)0)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Fixed text sizes of the interface (bytes, terminator included). */
#define UF_OBJ_NAME_BUFSIZE 31          /* object names: 30 bytes */
#define UF_ATTR_MAX_TITLE_BUFSIZE 151   /* attribute titles: 150 bytes */
#define UF_ATTR_MAX_STRING_BUFSIZE 133  /* string values returned in a fixed field */
#define UF_UI_MAX_STRING_LEN 132
#define MAX_FSPEC_SIZE 256
#define MAX_LINE_SIZE 132
#define UF_CFI_MAX_PATH_NAME_SIZE 256
#define UF_CFI_MAX_FILE_NAME_SIZE 256
#define UF_MAX_EXP_LENGTH 132

#endif
