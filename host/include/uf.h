/* Session, memory and messages of the host interface. */
#ifndef KX_UF_H
#define KX_UF_H

#include "uf_defs.h"
#include "uf_errors.h"

/* Application modules that UF_ask_application_module answers. */
#define UF_APP_NONE 0
#define UF_APP_DRAFTING 1
#define UF_APP_CAM 16
#define UF_APP_MODELING 40

typedef struct UF_system_info_s {
  char *date_buf;
  char *user_name;
  char *program_name;
  char *node_name;
  char *machine_type;
  char *os_name;
  char *os_version;
  int physical_memory;
  int bundles_used;
} UF_system_info_t, *UF_system_info_p_t;

/* Initialise and terminate the interface. Calls nest: a dialog callback
   initialises again inside the command's own initialisation. */
KX_HOST_API int UF_initialize(void);
KX_HOST_API int UF_terminate(void);
KX_HOST_API int UF_is_initialized(void);

/* The host's release text, in host memory (free with UF_free). */
KX_HOST_API int UF_get_release(char **release);
KX_HOST_API int UF_ask_application_module(int *module_id);
KX_HOST_API int UF_ask_system_info(UF_system_info_t *info);
KX_HOST_API int UF_free_system_info(UF_system_info_t *info);

/* Memory handed to callers. */
KX_HOST_API void *UF_allocate_memory(unsigned int nbytes, int *error_code);
KX_HOST_API void *UF_reallocate_memory(void *data, unsigned int nbytes, int *error_code);
KX_HOST_API void UF_free(void *data);
KX_HOST_API void UF_free_string_array(int n_strings, char **strings);

/* The message of a return code: 0 when the host knows the code. */
KX_HOST_API int UF_get_fail_message(int fail_code, char message[133]);

/* Text of the environment (translations of a few Windows variables). */
KX_HOST_API int UF_translate_variable(const char *variable, char **translation);

#endif
