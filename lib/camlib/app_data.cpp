// Default app data of CAM geometry items.
#include "app_data.h"

#include <cstring>

#include "my_func.h"
#include "uf.h"

namespace {

void show(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text(key, text, "D:\\kx_conf\\lang\\my_func_cam.txt")) MY_show_message(text);
}

}  // namespace

// The caller's pointer is null from the start and gets the array only when every record is filled,
// so a return of 0 never hands out a partial array. A count below 1 is no error: it gives 1 with a
// null array.
int MY_init_app_dat(int count, UF_CAMGEOM_app_data_p_t **records) {
  *records = nullptr;
  if (count > MY_APP_DATA_MAX) {
    show("MY_init_app_dat_02:");
    return 0;
  }
  if (count < 1) return 1;
  int error = 0;
  auto *array = static_cast<UF_CAMGEOM_app_data_p_t *>(
      UF_allocate_memory(static_cast<unsigned>(count) * sizeof(UF_CAMGEOM_app_data_p_t), &error));
  if (!array || error) {
    show("MY_init_app_dat_01:");
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    array[i] = static_cast<UF_CAMGEOM_app_data_p_t>(UF_allocate_memory(sizeof(UF_CAMGEOM_app_data_t), &error));
    if (!array[i] || error) {
      // Entries from i on are not set yet, so only the records before i go: a failure at i = 2
      // frees records 0 and 1, then the array.
      MY_free_app_dat(i, array);
      show("MY_init_app_dat_01:");
      return 0;
    }
    std::memset(array[i], 0, sizeof(UF_CAMGEOM_app_data_t));
    array[i]->has_tolerances = 1;
    array[i]->tolerances[0] = 0.005;
    array[i]->tolerances[1] = 0.005;
    array[i]->feed_unit = 1;
    array[i]->feed_value = 1000.0;
  }
  *records = array;
  return 1;
}

// A null array is accepted, as a count below 1 yields one.
void MY_free_app_dat(int count, UF_CAMGEOM_app_data_p_t *records) {
  if (!records) return;
  for (int i = 0; i < count; ++i) UF_free(records[i]);
  UF_free(records);
}
