/* Binding of the STEP import bridge: the library of the release's folder is
   loaded for one call and freed. Whether the translation worked shows only
   in the part file, so the binder looks for it afterwards. */
#define UF_CALL_SOURCE "model_format_swap"

#include <stdio.h>
#include <string.h>

#include "exchange_limits.h"
#include "import_binding.h"
#include "install_root_locator.h"
#include "kx_dex_import.h"
#include "kx_win.h"
#include "my_func.h"

typedef void (*iso_exchange_reader_fn)(const char *base, const char *settings, int protocol, int guard);

/* from | below | folder */
typedef struct release_row {
  double from, below;
  const char *folder;
} release_row;
static const release_row kIsoTable[] = {{6, 1872, "ug6"}, {1872, 1926, "ug1872"}, {1926, 3000, "ug1953"}};
static const release_row kKernelTable[] = {{6, 7, "ug6"}, {7, 10, "ug7"}, {10, 3000.0001, "ug10"}};

static const char *folder_of(const release_row *table, size_t rows, double release) {
  for (size_t i = 0; i < rows; ++i)
    if (release >= table[i].from && release < table[i].below) return table[i].folder;
  return NULL;
}

const char *MY_iso_exchange_reader_folder(double release) {
  return folder_of(kIsoTable, sizeof kIsoTable / sizeof kIsoTable[0], release);
}

const char *MY_kernel_body_reader_folder(double release) {
  return folder_of(kKernelTable, sizeof kKernelTable / sizeof kKernelTable[0], release);
}

/* The settings file below the host's root folder (the install folder cut
   where "UGII" or "ugii" first occurs). */
static void step_settings_file(char out[EXPORT_PATH_BUFSIZE]) {
  char install[INSTALL_ROOT_PATH_BUFSIZE];
  get_ug_path(install);
  char *cut = strstr(install, "UGII");
  if (!cut) cut = strstr(install, "ugii");
  if (cut) *cut = '\0';
  snprintf(out, EXPORT_PATH_BUFSIZE, "%sstep214ug\\step214ug.def", install);
}

/* Below the bridge's releases: the host's importer, in this process. */
static void import_in_process(const char *step_base) {
  char input[EXPORT_PATH_BUFSIZE], output[EXPORT_PATH_BUFSIZE];
  snprintf(input, sizeof input, "%s.stp", step_base);
  snprintf(output, sizeof output, "%s.prt", step_base);
  kx_dex_importer_t importer = NULL;
  if (UF_CALL(kx_dex_create_importer(KX_DEX_STEP214, &importer)) != 0) return;
  UF_CALL(kx_dex_importer_set_solids_only(importer, 1));
  UF_CALL(kx_dex_importer_set_input_file(importer, input));
  UF_CALL(kx_dex_importer_set_output_file(importer, output));
  UF_CALL(kx_dex_importer_commit(importer));
  UF_CALL(kx_dex_importer_destroy(importer));
}

int bind_iso_exchange_reader(const char *step_base) {
  char part[EXPORT_PATH_BUFSIZE];
  if (snprintf(part, sizeof part, "%s.prt", step_base) >= (int)sizeof part) return 0;
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  const char *folder = MY_iso_exchange_reader_folder(record.release);
  if (!folder) {
    import_in_process(step_base);
  } else {
    char install[INSTALL_ROOT_PATH_BUFSIZE], library_path[EXPORT_PATH_BUFSIZE], settings[EXPORT_PATH_BUFSIZE];
    get_ug_path(install);
    snprintf(library_path, sizeof library_path, "%s\\kx\\application\\%s\\iso_exchange_reader.dll", install, folder);
    step_settings_file(settings);
    HMODULE library = LoadLibraryA(library_path);
    if (!library) {
      MY_write_listing_window("\n找不到库文件 iso_exchange_reader.dll, 请与岚拓自动化科技联系!");
      return 0;
    }
    FARPROC proc = GetProcAddress(library, "iso_exchange_reader");
    if (!proc) {
      MY_write_listing_window("\n在 iso_exchange_reader.dll 库中找不到 iso_exchange_reader 函数!");
      FreeLibrary(library);
      return 0;
    }
    iso_exchange_reader_fn fn;
    memcpy(&fn, &proc, sizeof fn);
    fn(step_base, settings, 1, KX_CALLER_GUARD);
    FreeLibrary(library);
  }
  if (MY_file_exists(part)) return 1;
  char line[EXPORT_PATH_BUFSIZE + 64];
  snprintf(line, sizeof line, "\nSTEP 文件没有转换成部件: %s.stp\n", step_base);
  MY_write_listing_window(line);
  return 0;
}
