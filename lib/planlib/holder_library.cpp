// The holder library: the reader finds its key as a word, skips the key's
// line and the column heads, and takes one holder per line up to "EOF".
#include "holder_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "my_func.h"

namespace {

const char *const kCamCatalogue = "D:\\kx_conf\\lang\\my_func_cam.txt";
const char *const kPlannerCatalogue = "D:\\kx_conf\\lang\\operation_row_planner.txt";
const size_t kFieldMax = 299;
const size_t kWordMax = 301;

bool text_of(const char *key, std::string &out, const char *catalogue) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text((std::string(key) + ":").c_str(), text, catalogue)) return false;
  out = text;
  return true;
}

// "%s <middle> %s" of two catalogue texts; false (nothing shown) when one is missing.
bool show_around(const char *key1, const std::string &middle, const char *key2, const char *catalogue) {
  std::string a, b;
  if (!text_of(key1, a, catalogue) || !text_of(key2, b, catalogue)) return false;
  MY_show_message((a + " " + middle + " " + b).c_str());
  return true;
}

void copy_field(char *out, size_t size, const std::string &text) {
  std::snprintf(out, size, "%s", text.c_str());
}

bool is_section_char(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ';' || c == 'x' || c == 'X';
}

// A line of at most 999 characters (the rest of a longer line is dropped);
// false at the end of the file.
bool read_line(FILE *file, std::string &line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < 999) line += static_cast<char>(c);
  }
  return any;
}

// Moves the file to the line after the key's word; false when the key never stands as a word.
bool find_key(FILE *file, const char *key) {
  std::string word;
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t') {
      word.clear();
      continue;
    }
    word += static_cast<char>(c);
    if (word.size() > kWordMax) word.clear();
    if (word == key) {
      std::string rest;
      read_line(file, rest);   // the rest of the key's line
      read_line(file, rest);   // the column heads
      return true;
    }
  }
  return false;
}

void report_duplicate(const holder_libref_rec *head) {
  for (const holder_libref_rec *a = head; a; a = a->next)
    for (const holder_libref_rec *b = a->next; b; b = b->next) {
      if (std::strcmp(a->holder_name, b->holder_name) != 0) continue;
      std::string t9, t10, t11, t12;
      if (!text_of("MY_read_holder_libre_09", t9, kCamCatalogue) ||
          !text_of("MY_read_holder_libre_10", t10, kCamCatalogue) ||
          !text_of("MY_read_holder_libre_11", t11, kCamCatalogue) ||
          !text_of("MY_read_holder_libre_12", t12, kCamCatalogue))
        return;
      char text[1200];
      std::snprintf(text, sizeof text, "%s %d %s %d %s(%s)%s", t9.c_str(), a->row_no, t10.c_str(), b->row_no,
                    t11.c_str(), a->holder_name, t12.c_str());
      MY_show_message(text);
      return;
    }
}

}  // namespace

int read_holder_libref_from_row(const char *row, holder_libref_rec *rec) {
  std::memset(rec, 0, sizeof *rec);
  std::string fields[4];
  size_t index = 0;
  std::string field;
  for (const char *p = row;; ++p) {
    char c = *p;
    if (c == '|' || c == '\0' || c == '\n' || c == '\r') {
      if (index < 4) fields[index] = field;
      ++index;
      field.clear();
      if (c != '|') break;
      continue;
    }
    if (c == ' ' || c == ',' || c == '\t') continue;
    if (field.size() < kFieldMax) field += c;
  }
  rec->row_no = std::atoi(fields[0].c_str());
  std::string name = fields[1];
  if (name.size() > HOLDER_NAME_MAX) {
    std::string t;
    if (text_of("read_holder_libref_from_row_01", t, kCamCatalogue)) MY_show_message((name + " " + t).c_str());
    return 0;
  }
  if (name.empty()) {
    std::string a, b;
    if (!text_of("read_holder_libref_from_row_02", a, kCamCatalogue) ||
        !text_of("read_holder_libref_from_row_03", b, kCamCatalogue))
      return 0;
    MY_show_message((a + " " + std::to_string(rec->row_no) + " " + b).c_str());
    name = "NULL";
  }
  for (char &c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  copy_field(rec->holder_name, sizeof rec->holder_name, name);
  copy_field(rec->sections, sizeof rec->sections, fields[2]);
  for (char c : fields[2])
    if (!is_section_char(c)) {
      std::string a, b;
      if (text_of("read_holder_libref_from_row_04", a, kCamCatalogue) &&
          text_of("read_holder_libref_from_row_05", b, kCamCatalogue))
        MY_show_message((a + " “" + name + "” " + b).c_str());
      break;
    }
  copy_field(rec->remark, sizeof rec->remark, fields[3]);
  return 1;
}

int MY_read_holder_libre(const char *key, holder_libref_rec **head, const char *path) {
  FILE *file = kx_fopen(path, "r");
  if (!file) {
    show_around("MY_read_holder_libre_01", path, "MY_read_holder_libre_02", kCamCatalogue);
    return 0;
  }
  if (!find_key(file, key)) {
    std::fclose(file);
    std::string t3, t4, t5;
    if (text_of("MY_read_holder_libre_03", t3, kCamCatalogue) && text_of("MY_read_holder_libre_04", t4, kCamCatalogue) &&
        text_of("MY_read_holder_libre_05", t5, kCamCatalogue))
      MY_show_message((t3 + " " + path + " " + t4 + " " + key + " " + t5).c_str());
    return 0;
  }
  holder_libref_rec *list = nullptr, **tail = &list;
  bool ended = false;
  std::string line;
  while (read_line(file, line)) {
    if (line.find("EOF") != std::string::npos) {
      ended = true;
      break;
    }
    if (line.empty() || line == "\r") continue;
    holder_libref_rec *rec = static_cast<holder_libref_rec *>(std::calloc(1, sizeof *rec));
    if (!rec) {
      std::string t;
      if (text_of("MY_read_holder_libre_06", t, kCamCatalogue)) MY_show_message(t.c_str());
      free_holder_libref_list(&list);
      std::fclose(file);
      return 0;
    }
    if (!read_holder_libref_from_row(line.c_str(), rec)) {
      std::free(rec);
      free_holder_libref_list(&list);
      std::fclose(file);
      return 0;
    }
    *tail = rec;
    tail = &rec->next;
  }
  std::fclose(file);
  if (!ended) {
    free_holder_libref_list(&list);
    show_around("MY_read_holder_libre_07", key, "MY_read_holder_libre_08", kCamCatalogue);
    return 0;
  }
  free_holder_libref_list(head);
  *head = list;
  report_duplicate(list);
  return 1;
}

int get_char_holder_section_dat(const char *holder_name, const char *text, holder_section **sections) {
  holder_section **tail = sections;
  while (*tail) tail = &(*tail)->next;
  std::string section;
  const char *name = holder_name ? holder_name : "";
  size_t n = text ? std::strlen(text) : 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    bool keep = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'x' || c == 'X';
    if (keep) section += c;
    if (c != ';' && i + 1 != n) continue;
    if (section.empty()) continue;
    double values[4] = {0, 0, 0, 0};
    int count = 0;
    std::string value;
    for (size_t k = 0; k <= section.size(); ++k) {
      if (k == section.size() || section[k] == 'x' || section[k] == 'X') {
        if (count < 4) values[count] = std::atof(value.c_str());
        ++count;
        value.clear();
      } else {
        value += section[k];
      }
    }
    section.clear();
    // A length that is not given counts 0 and is accepted; one given as 0 is not.
    if (values[0] <= 0 || (count > 1 && values[1] <= 0)) {
      show_around(values[0] <= 0 ? "get_char_holder_section_dat_01" : "get_char_holder_section_dat_03", name,
                  values[0] <= 0 ? "get_char_holder_section_dat_02" : "get_char_holder_section_dat_04",
                  kPlannerCatalogue);
      return 0;
    }
    holder_section *s = static_cast<holder_section *>(std::calloc(1, sizeof *s));
    if (!s) return 0;
    s->diameter = values[0];
    s->length = values[1];
    s->taper = values[2];
    s->corner = values[3];
    *tail = s;
    tail = &s->next;
  }
  return 1;
}

const holder_libref_rec *find_holder_rec_by_name(const holder_libref_rec *head, const char *name) {
  for (; head && name; head = head->next)
    if (std::strcmp(head->holder_name, name) == 0) return head;
  return nullptr;
}

void free_holder_libref_list(holder_libref_rec **head) {
  while (*head) {
    holder_libref_rec *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}

void free_holder_sections(holder_section **head) {
  while (*head) {
    holder_section *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}
