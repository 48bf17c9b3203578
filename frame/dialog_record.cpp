// Dialog records as tables. A command describes its remembered record once,
// one row per field (dialog item, kind, place, range); the routines here move
// the record between its file, its checks and the dialog, so the constructor,
// OK, Apply and the destructor cannot disagree about a field. The record's
// file is the record's bytes in its own layout, numbers little-endian
// whatever the machine.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "my_func.h"
#include "frame_text.hpp"

namespace {

void put_i32(unsigned char *p, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

int get_i32(const unsigned char *p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int>(u);
}

void put_f64(unsigned char *p, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

double get_f64(const unsigned char *p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// A row that does not fit its record would read or write past it: a fault of
// the table, caught wherever the table is used.
bool row_fits(const MY_dlg_field &f, size_t record_size) {
  size_t width = f.kind == MY_FIELD_INT ? 4 : f.kind == MY_FIELD_REAL ? 8 : f.size;
  return width > 0 && f.offset + width <= record_size;
}

bool has_item(const MY_dlg_field &f) { return f.item != nullptr; }

}  // namespace

void MY_dlg_record_encode(const MY_dlg_record *rec, unsigned char *bytes) {
  std::memset(bytes, 0, rec->size);
  const char *base = static_cast<const char *>(rec->data);
  for (int i = 0; i < rec->field_count; ++i) {
    const MY_dlg_field &f = rec->fields[i];
    if (!row_fits(f, rec->size)) continue;
    const char *member = base + f.offset;
    if (f.kind == MY_FIELD_INT) {
      int v;
      std::memcpy(&v, member, sizeof v);
      put_i32(bytes + f.offset, v);
    } else if (f.kind == MY_FIELD_REAL) {
      double v;
      std::memcpy(&v, member, sizeof v);
      put_f64(bytes + f.offset, v);
    } else {
      // The text and its terminator; the rest of the field stays zero.
      std::memcpy(bytes + f.offset, member, strnlen(member, f.size - 1));
    }
  }
}

void MY_dlg_record_decode(MY_dlg_record *rec, const unsigned char *bytes) {
  char *base = static_cast<char *>(rec->data);
  std::memset(base, 0, rec->size);
  for (int i = 0; i < rec->field_count; ++i) {
    const MY_dlg_field &f = rec->fields[i];
    if (!row_fits(f, rec->size)) continue;
    char *member = base + f.offset;
    if (f.kind == MY_FIELD_INT) {
      const int v = get_i32(bytes + f.offset);
      std::memcpy(member, &v, sizeof v);
    } else if (f.kind == MY_FIELD_REAL) {
      const double v = get_f64(bytes + f.offset);
      std::memcpy(member, &v, sizeof v);
    } else {
      std::memcpy(member, bytes + f.offset, f.size - 1);
      member[f.size - 1] = '\0';   // a text without its terminator is cut
    }
  }
}

int MY_dlg_record_check(MY_dlg_record *rec) {
  int replaced = 0;
  char *base = static_cast<char *>(rec->data);
  for (int i = 0; i < rec->field_count; ++i) {
    const MY_dlg_field &f = rec->fields[i];
    if (!row_fits(f, rec->size)) continue;
    char *member = base + f.offset;
    if (f.kind == MY_FIELD_INT) {
      int v;
      std::memcpy(&v, member, sizeof v);
      if (v < f.lo || v > f.hi) {
        v = static_cast<int>(f.fallback);
        std::memcpy(member, &v, sizeof v);
        ++replaced;
      }
    } else if (f.kind == MY_FIELD_REAL) {
      double v;
      std::memcpy(&v, member, sizeof v);
      if (!(v >= f.lo && v <= f.hi)) {   // NaN fails both tests
        v = f.fallback;
        std::memcpy(member, &v, sizeof v);
        ++replaced;
      }
    } else if (!std::memchr(member, '\0', f.size)) {
      member[f.size - 1] = '\0';
      ++replaced;
    }
  }
  return replaced;
}

int MY_dlg_record_read_file(const char *path, MY_dlg_record *rec) {
  if (!rec || !rec->data || rec->size == 0) return 0;
  std::vector<unsigned char> bytes(rec->size);
  if (!MY_read_dialog_state(path, bytes.data(), bytes.size())) return 0;
  MY_dlg_record_decode(rec, bytes.data());
  MY_dlg_record_check(rec);
  return 1;
}

int MY_dlg_record_write_file(const char *path, const MY_dlg_record *rec, const char *fail_text) {
  if (!rec || !rec->data || rec->size == 0) return 0;
  std::vector<unsigned char> bytes(rec->size);
  MY_dlg_record_encode(rec, bytes.data());
  return MY_write_dialog_state(path, bytes.data(), bytes.size(), fail_text);
}

void MY_dlg_record_to_dialog(int dialog_id, MY_dlg_record *rec) {
  char *base = static_cast<char *>(rec->data);
  for (int i = 0; i < rec->field_count; ++i) {
    const MY_dlg_field &f = rec->fields[i];
    if (!has_item(f) || (f.flags & MY_FIELD_SET_BY_COMMAND) || !row_fits(f, rec->size)) continue;
    char *member = base + f.offset;
    const int refused_before = MY_dlg_refused_values();
    if (f.kind == MY_FIELD_INT) {
      int v;
      std::memcpy(&v, member, sizeof v);
      MY_dlg_set_int_at(rec->source, 0, dialog_id, f.item, v);
      // A value the item refused (said): the record takes the item's own,
      // which the dialog shows and goes on with.
      if (MY_dlg_refused_values() != refused_before) {
        v = MY_dlg_ask_int(rec->source, dialog_id, f.item);
        std::memcpy(member, &v, sizeof v);
      }
    } else if (f.kind == MY_FIELD_REAL) {
      double v;
      std::memcpy(&v, member, sizeof v);
      MY_dlg_set_real_at(rec->source, 0, dialog_id, f.item, v);
      if (MY_dlg_refused_values() != refused_before) {
        v = MY_dlg_ask_real(rec->source, dialog_id, f.item);
        std::memcpy(member, &v, sizeof v);
      }
    } else {
      MY_dlg_set_text_at(rec->source, 0, dialog_id, f.item, member);
    }
  }
  rec->filled = 1;
}

int MY_dlg_record_from_dialog(int dialog_id, MY_dlg_record *rec) {
  if (!rec->filled) return 0;
  // Read into a copy: a failed read leaves the record as it was.
  std::vector<char> copy(static_cast<const char *>(rec->data), static_cast<const char *>(rec->data) + rec->size);
  char *base = copy.data();
  const int failed_before = MY_dlg_item_failures();
  for (int i = 0; i < rec->field_count; ++i) {
    const MY_dlg_field &f = rec->fields[i];
    if (!has_item(f) || !row_fits(f, rec->size)) continue;
    char *member = base + f.offset;
    if (f.kind == MY_FIELD_INT) {
      const int v = MY_dlg_ask_int(rec->source, dialog_id, f.item);
      std::memcpy(member, &v, sizeof v);
    } else if (f.kind == MY_FIELD_REAL) {
      const double v = MY_dlg_ask_real(rec->source, dialog_id, f.item);
      std::memcpy(member, &v, sizeof v);
    } else {
      // Cut at a character boundary: a field never ends in half a character.
      char text[FRAME_DIALOG_TEXT_MAX + 1];
      MY_dlg_ask_text(rec->source, dialog_id, f.item, text, sizeof text);
      frame::copy_bounded(member, f.size, text);
    }
  }
  if (MY_dlg_item_failures() != failed_before) return 0;
  std::memcpy(rec->data, copy.data(), copy.size());
  return 1;
}

int MY_dlg_record_save(int dialog_id, MY_dlg_record *rec, const char *path, const char *fail_text) {
  const int read = MY_dlg_record_from_dialog(dialog_id, rec);
  const int written = read && MY_dlg_record_write_file(path, rec, fail_text);
  rec->filled = 0;
  return written;
}

void MY_dlg_record_forget(MY_dlg_record *rec) { rec->filled = 0; }

const MY_dlg_field *MY_dlg_record_field(const MY_dlg_record *rec, const char *item) {
  if (!rec || !item) return nullptr;
  for (int i = 0; i < rec->field_count; ++i)
    if (rec->fields[i].item && std::strcmp(rec->fields[i].item, item) == 0) return &rec->fields[i];
  return nullptr;
}

int MY_lang_block_read(MY_lang_block *block) {
  if (block->loaded) return 1;
  for (int i = 0; i < block->count; ++i)
    if (!read_lang_text(block->keys[i], block->texts[i], block->catalogue)) return 0;
  block->loaded = 1;
  return 1;
}

const char *MY_lang_block_text(const MY_lang_block *block, int index) {
  if (!block->loaded || index < 0 || index >= block->count) return "";
  return block->texts[index];
}

int MY_real_to_int_in(double value, int lo, int hi, int fallback) {
  // Compared as doubles before any conversion: a value beyond int is never
  // converted.
  if (!(value >= lo && value <= hi)) return fallback;
  return static_cast<int>(value);
}

int MY_text_to_int_in(const char *text, int lo, int hi, int *value) {
  if (!text) return 0;
  char *end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !(v >= lo && v <= hi)) return 0;
  *value = static_cast<int>(v);
  return 1;
}

int MY_text_to_real_in(const char *text, double lo, double hi, double *value) {
  if (!text) return 0;
  char *end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !(v >= lo && v <= hi)) return 0;
  *value = v;
  return 1;
}
