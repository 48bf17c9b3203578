/* Lists the clamp data of picked electrodes in the listing window: clamp
   name and type, Z blank, the offsets of the electrode's clamp (when the
   clamp solid was picked too) and the blank size. Clamp solids and bottom
   blocks among the picked bodies are not listed themselves.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\fixture_detail_list.txt. */
#define UF_CALL_SOURCE "fixture_detail_list"

#include <stdio.h>
#include <string.h>

#include "clamptools.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"

#define CATALOGUE FRAME_LANG_DIR "\\fixture_detail_list.txt"

enum { T_PROMPT, T_NAMED, T_UNNAMED, T_CLAMP_NAME, T_CLAMP_TYPE, T_Z_BLANK, T_OFFSET, T_LEN, T_WIDTH, T_HEIGHT, T_COUNT };
static const char *const kKeys[T_COUNT] = {"ufus_01:", "ufus_02:", "ufus_03:", "ufus_04:", "ufus_05:",
                                           "ufus_06:", "ufus_07:", "ufus_08:", "ufus_09:", "ufus_10:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

static void write_line(const char *format, const char *label, const char *value) {
  char line[FRAME_TEXT_BUFSIZE * 2 + 32];
  snprintf(line, sizeof line, format, label, value);
  MY_write_listing_window(line);
}

/* 1 when the body carries the attribute of that type; a body whose
   attributes cannot be asked is reported and counts as without it. */
static int has_attribute(tag_t body, int type, const char *title) {
  int found = 0;
  return UF_CALL(UF_ATTR_find_attribute(body, type, title, &found)) == 0 && found != 0;
}

/* A real attribute with two decimals, when the body carries it. */
static void write_real_line(tag_t body, const char *title, const char *format, const char *label) {
  UF_ATTR_value_t value;
  char text[32];
  if (!has_attribute(body, UF_ATTR_real, title) || UF_CALL(UF_ATTR_read_value(body, title, UF_ATTR_real, &value)) != 0)
    return;
  write_line(format, label, MY_format_decimals_trim(value.value.real, 2, text));
}

static void write_string_line(tag_t body, const char *title, const char *format, const char *label) {
  UF_ATTR_value_t value;
  if (!has_attribute(body, UF_ATTR_string, title) ||
      UF_CALL(UF_ATTR_read_value(body, title, UF_ATTR_string, &value)) != 0)
    return;
  if (value.type == UF_ATTR_string && value.value.string != NULL) {
    write_line(format, label, value.value.string);
    UF_free(value.value.string);
  }
}

/* The offsets of every picked solid that shares the electrode's clamp id. */
static void write_offsets(tag_t electrode, const tag_t *picked, int count) {
  UF_ATTR_value_t id, other;
  if (!has_attribute(electrode, UF_ATTR_integer, CLAMP_ATTR_ID) ||
      UF_CALL(UF_ATTR_read_value(electrode, CLAMP_ATTR_ID, UF_ATTR_integer, &id)) != 0)
    return;
  for (int i = 0; i < count; ++i) {
    if (!has_attribute(picked[i], UF_ATTR_integer, CLAMP_ATTR_ID) ||
        UF_CALL(UF_ATTR_read_value(picked[i], CLAMP_ATTR_ID, UF_ATTR_integer, &other)) != 0 ||
        other.value.integer != id.value.integer)
      continue;
    write_real_line(picked[i], CLAMP_ATTR_X_OFFSET, "\n    X %s:      %s", s_texts[T_OFFSET]);
    write_real_line(picked[i], CLAMP_ATTR_Y_OFFSET, "\n    Y %s:      %s", s_texts[T_OFFSET]);
  }
}

static void list_electrode(tag_t electrode, const tag_t *picked, int count) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // the list names the electrode: one whose name cannot be read (reported)
  // is not listed as unnamed
  const int named = MY_read_object_name(electrode, name);
  if (named < 0) return;
  if (named > 0)
    write_line("\n%s: %s", s_texts[T_NAMED], name);
  else
    write_line("\n%s%s", s_texts[T_UNNAMED], "");
  write_string_line(electrode, CLAMP_ATTR_NAME, "\n    %s:     %s", s_texts[T_CLAMP_NAME]);
  write_string_line(electrode, CLAMP_ATTR_TYPE, "\n    %s:     %s", s_texts[T_CLAMP_TYPE]);
  write_real_line(electrode, CLAMP_ATTR_Z_BLANK, "\n    %s: %s", s_texts[T_Z_BLANK]);
  write_offsets(electrode, picked, count);
  write_real_line(electrode, CLAMP_ATTR_BLANK_LEN, "\n    %s: %s", s_texts[T_LEN]);
  write_real_line(electrode, CLAMP_ATTR_BLANK_WIDTH, "\n    %s: %s", s_texts[T_WIDTH]);
  write_real_line(electrode, CLAMP_ATTR_BLANK_HEIGHT, "\n    %s: %s", s_texts[T_HEIGHT]);
}

static void run_command(void) {
  if (!restrict_nx_versio() || !MY_lang_block_read(&s_block)) return;
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_solids(&picked, &count, s_texts[T_PROMPT])) return;
  for (int i = 0; i < count; ++i) {
    int is_clamp = 0, is_block = 0;
    if (clamp_ask_markers(picked[i], &is_clamp, &is_block) && !is_clamp && !is_block)
      list_electrode(picked[i], picked, count);
  }
  if (picked != NULL) UF_free(picked);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
