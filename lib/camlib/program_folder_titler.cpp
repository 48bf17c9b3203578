// Naming a programme group: releases below 8 name it directly, later ones
// through the naming bridge of their folder, loaded for the one call.
#include "program_folder_titler.h"

#include <cstring>

#include "my_func.h"
#include "release_bridge.h"
#include "uf_obj.h"

namespace {

const release_band kBands[] = {
    {8.0, 8.5, "ug8"}, {8.5, 10.0, "ug8.5"}, {10.0, 11.0, "ug10"}, {11.0, 1847.0, "ug11"}, {1847.0, 3000.0, "ug1847"},
};

}  // namespace

const char *program_folder_titler_folder(double release) {
  return release_band_folder(kBands, sizeof kBands / sizeof kBands[0], release);
}

int call_program_folder_titler(tag_t group, const char *name) {
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  if (record.release < 8.0) return UF_OBJ_set_name(group, name ? name : "") == 0;
  const char *folder = program_folder_titler_folder(record.release);
  if (!folder) return 0;
  FARPROC proc = nullptr;
  HMODULE library = open_release_bridge(folder, "program_folder_titler", "program_folder_titler", &proc);
  if (!library) return 0;
  program_folder_titler_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  int named = 0;
  fn(group, name ? name : "", &named, KX_CALLER_GUARD);
  FreeLibrary(library);
  return named != 0;
}
