/* The tool library's rows and sections: the record, its row parser and the
   reader of one library section of config_tool_libref.def. */
#define UF_CALL_SOURCE "tool_libref"
#include "tool_libref.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include "kx_win.h"
#include "my_func.h"

namespace {

/* The header line of a section holds this word; with the second it has the
   kind column. */
const char *const kHeaderWord = "序号";
const char *const kKindWord = "刀具类型";
/* A word of the key search keeps at most this many bytes before it starts again. */
const size_t kKeyWordMax = 300;

/* The catalogue text of key into text; 0 when it cannot be read (the
   catalogue reader has shown its own box). */
int cam_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  text[0] = '\0';
  return read_lang_text(key, text, MY_FUNC_CAM_CATALOGUE);
}

/* Shows the catalogue texts of the keys and the values between them, joined
   by single blanks: pieces alternate key (when is_key) and plain text. 0 when
   a catalogue text could not be read; nothing is shown then. */
struct piece {
  bool is_key;
  std::string text;
};
int show_joined(const std::vector<piece> &pieces) {
  std::string out;
  for (const piece &p : pieces) {
    char text[FRAME_TEXT_BUFSIZE];
    if (p.is_key && !cam_text(p.text.c_str(), text)) return 0;
    if (!out.empty()) out += ' ';
    out += p.is_key ? text : p.text;
  }
  MY_show_message(out.c_str());
  return 1;
}

piece key(const char *k) { return piece{true, k}; }
piece value(const std::string &v) { return piece{false, v}; }

/* The cells of a row: '|' and line ends close a cell; blanks, tabs and commas
   are dropped wherever they stand; a cell keeps TOOL_LIBREF_CELL_MAX bytes.
   A last cell that no '|' closes counts when it holds anything. */
std::vector<std::string> split_row(const char *row) {
  std::vector<std::string> cells;
  std::string cell;
  for (const char *p = row; *p; ++p) {
    char c = *p;
    if (c == ' ' || c == '\t' || c == ',') continue;
    if (c == '|' || c == '\n' || c == '\r') {
      cells.push_back(cell);
      cell.clear();
      if (c != '|') break;
      continue;
    }
    if (cell.size() < TOOL_LIBREF_CELL_MAX) cell += c;
  }
  if (!cell.empty()) cells.push_back(cell);
  return cells;
}

/* A number cell as a decimal text; what is not a number reads as 0. */
double cell_real(const std::vector<std::string> &cells, size_t i) {
  return i < cells.size() ? strtod(cells[i].c_str(), NULL) : 0.0;
}
unsigned int cell_uint(const std::vector<std::string> &cells, size_t i) {
  long v = i < cells.size() ? strtol(cells[i].c_str(), NULL, 10) : 0;
  return v < 0 ? 0u : (unsigned int)v;
}
const char *cell_text(const std::vector<std::string> &cells, size_t i) {
  return i < cells.size() ? cells[i].c_str() : "";
}

/* ASCII letters to upper case; the bytes of two-byte characters stay. */
void upper_ascii(char *text) {
  for (unsigned char *p = (unsigned char *)text; *p; ++p) {
    if (*p >= 0x80) {
      if (p[1]) ++p;
      continue;
    }
    *p = (unsigned char)toupper(*p);
  }
}

/* Reads one line whole (any length) into line without its line end; false
   at the end of the file with nothing read. */
bool read_line(FILE *f, std::string &line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += (char)c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool blank_line(const std::string &line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

/* Reads characters up to the key: blanks, commas and line ends end a word;
   true as soon as the word read equals the key, with the rest of its line
   skipped. */
bool find_section_key(FILE *f, const char *key) {
  std::string word;
  int c;
  while ((c = fgetc(f)) != EOF) {
    if (c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r') {
      word.clear();
      continue;
    }
    if (word.size() >= kKeyWordMax) word.clear();
    word += (char)c;
    if (word == key) {
      while ((c = fgetc(f)) != EOF && c != '\n') {
      }
      return true;
    }
  }
  return false;
}

/* The first pair of records with equal names, reported once; 1, or 0 when
   the message's catalogue texts could not be read. */
int report_duplicate_names(const tool_libref_rec *head) {
  for (const tool_libref_rec *a = head; a; a = a->next)
    for (const tool_libref_rec *b = a->next; b; b = b->next) {
      if (strcmp(a->tool_name, b->tool_name) != 0) continue;
      char t9[FRAME_TEXT_BUFSIZE], t10[FRAME_TEXT_BUFSIZE], t11[FRAME_TEXT_BUFSIZE], t12[FRAME_TEXT_BUFSIZE];
      if (!cam_text("MY_read_tool_libref_ne_09:", t9) || !cam_text("MY_read_tool_libref_ne_10:", t10) ||
          !cam_text("MY_read_tool_libref_ne_11:", t11) || !cam_text("MY_read_tool_libref_ne_12:", t12))
        return 0;
      char msg[1200];
      snprintf(msg, sizeof msg, "%s %u %s %u %s(%s)%s", t9, a->row_no, t10, b->row_no, t11, a->tool_name, t12);
      MY_show_message(msg);
      return 1;
    }
  return 1;
}

/* The real columns after the diameter, in file order: sizes, angles,
   speeds, feeds and depths, none of which may be negative or other than a
   finite number (a speed of -60000 or a flute length of -150 would reach
   the operations as given). */
double tool_libref_rec::*const kRealColumns[] = {
    &tool_libref_rec::tool_r,         &tool_libref_rec::tool_len,      &tool_libref_rec::tool_flute,
    &tool_libref_rec::taper_angle,    &tool_libref_rec::tip_angle,     &tool_libref_rec::speed,
    &tool_libref_rec::per_cut_depth,  &tool_libref_rec::step_dis,      &tool_libref_rec::approach_feed,
    &tool_libref_rec::engage_feed,    &tool_libref_rec::first_cut_feed, &tool_libref_rec::cut_feed,
    &tool_libref_rec::traversal_feed, &tool_libref_rec::retract_feed,
};
/* Their cells after the diameter's: R, then (past the tool number) the
   rest, with the flute count between flute length and taper. */
const size_t kRealCells[] = {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

/* 1 when the diameter and every real column hold a finite value of 0 or
   more; else the row number, name and value with the catalogue text, and 0. */
int values_in_range(const tool_libref_rec *rec, const std::vector<std::string> &cells, int has_kind_column) {
  size_t dia_cell = has_kind_column ? 3 : 2;
  for (size_t k = 0; k <= sizeof kRealColumns / sizeof kRealColumns[0]; ++k) {
    double v = k == 0 ? rec->tool_dia : rec->*kRealColumns[k - 1];
    if (std::isfinite(v) && v >= 0) continue;
    size_t cell = dia_cell + (k == 0 ? 0 : kRealCells[k - 1]);
    show_joined({value(std::to_string(rec->row_no)), value(rec->tool_name), value(cell_text(cells, cell)),
                 key("read_tool_libref_05:")});
    return 0;
  }
  return 1;
}

}  // namespace

void MY_clear_tool_libref_rec(tool_libref_rec *rec) {
  if (rec == NULL) return;
  memset(rec, 0, sizeof *rec);
  MY_copy_text(rec->tool_type, sizeof rec->tool_type, TOOL_KIND_MILL);
}

void MY_free_tool_libref_list(tool_libref_rec **head) {
  if (head == NULL) return;
  tool_libref_rec *p = *head;
  while (p) {
    tool_libref_rec *next = p->next;
    free(p);
    p = next;
  }
  *head = NULL;
}

int read_tool_libref(const char *row, tool_libref_rec *rec, int has_kind_column) {
  if (rec == NULL) return 0;
  MY_clear_tool_libref_rec(rec);
  if (row == NULL) row = "";
  std::vector<std::string> cells = split_row(row);
  rec->row_no = cell_uint(cells, 0);
  std::string name = cell_text(cells, 1);
  if (name.size() > TOOL_LIBREF_NAME_MAX) {
    show_joined({value(name), key("read_tool_libref_01:")});
    return 0;
  }
  if (name.empty()) {
    char t2[FRAME_TEXT_BUFSIZE], t3[FRAME_TEXT_BUFSIZE];
    if (!cam_text("read_tool_libref_02:", t2) || !cam_text("read_tool_libref_03:", t3)) return 0;
    char msg[600];
    snprintf(msg, sizeof msg, "%s %u %s", t2, rec->row_no, t3);
    MY_show_message(msg);
    name = "NULL";
  }
  MY_copy_text(rec->tool_name, sizeof rec->tool_name, name.c_str());
  upper_ascii(rec->tool_name);
  size_t i = 2;
  if (has_kind_column) {
    const char *kind = cell_text(cells, i++);
    if (strcmp(kind, TOOL_KIND_DRILL) == 0) MY_copy_text(rec->tool_type, sizeof rec->tool_type, TOOL_KIND_DRILL);
  }
  rec->tool_dia = cell_real(cells, i);
  if (rec->tool_dia == 0.0) {
    show_joined({value(cell_text(cells, i)), key("read_tool_libref_04:")});
    return 0;
  }
  ++i;
  rec->tool_r = cell_real(cells, i++);
  rec->tool_number = cell_uint(cells, i++);
  rec->tool_len = cell_real(cells, i++);
  rec->tool_flute = cell_real(cells, i++);
  rec->flute_number = cell_uint(cells, i++);
  rec->taper_angle = cell_real(cells, i++);
  rec->tip_angle = cell_real(cells, i++);
  rec->speed = cell_real(cells, i++);
  rec->per_cut_depth = cell_real(cells, i++);
  rec->step_dis = cell_real(cells, i++);
  rec->approach_feed = cell_real(cells, i++);
  rec->engage_feed = cell_real(cells, i++);
  rec->first_cut_feed = cell_real(cells, i++);
  rec->cut_feed = cell_real(cells, i++);
  rec->traversal_feed = cell_real(cells, i++);
  rec->retract_feed = cell_real(cells, i++);
  MY_copy_text(rec->holder_name, sizeof rec->holder_name, cell_text(cells, i++));
  MY_copy_text(rec->tool_descr, sizeof rec->tool_descr, cell_text(cells, i++));
  return values_in_range(rec, cells, has_kind_column);
}

int MY_read_tool_libref_ne(const char *key_word, tool_libref_rec **head, const char *path) {
  if (key_word == NULL || head == NULL || path == NULL) return 0;
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) {
    show_joined({key("MY_read_tool_libref_ne_01:"), value(path), key("MY_read_tool_libref_ne_02:")});
    return 0;
  }
  if (!find_section_key(f, key_word)) {
    fclose(f);
    show_joined({key("MY_read_tool_libref_ne_03:"), value(path), key("MY_read_tool_libref_ne_04:"), value(key_word),
                 key("MY_read_tool_libref_ne_05:")});
    return 0;
  }
  /* The header: the first non-empty line with 序号; an "EOF" before it ends
     the section with no rows. */
  std::string line;
  bool has_kind = false, ended = false;
  for (;;) {
    if (!read_line(f, line)) break;
    if (blank_line(line)) continue;
    if (line.find(kHeaderWord) != std::string::npos) {
      has_kind = line.find(kKindWord) != std::string::npos;
      break;
    }
    if (line.find("EOF") != std::string::npos) {
      ended = true;
      break;
    }
    /* the next section's key: this one lost its end mark */
    if (MY_libref_section_key_line(line.c_str())) break;
  }
  tool_libref_rec *list = NULL, *tail = NULL;
  bool stopped = false;
  while (!ended && !stopped && read_line(f, line)) {
    if (line.find("EOF") != std::string::npos) {
      ended = true;
      break;
    }
    if (MY_libref_section_key_line(line.c_str())) {
      stopped = true;
      break;
    }
    if (blank_line(line)) continue;
    tool_libref_rec *rec = (tool_libref_rec *)malloc(sizeof *rec);
    if (rec == NULL) {
      fclose(f);
      MY_free_tool_libref_list(&list);
      show_joined({key("MY_read_tool_libref_ne_06:")});
      return 0;
    }
    if (!read_tool_libref(line.c_str(), rec, has_kind)) {
      free(rec);
      fclose(f);
      MY_free_tool_libref_list(&list);
      return 0;
    }
    rec->prev = tail;
    if (tail)
      tail->next = rec;
    else
      list = rec;
    tail = rec;
  }
  fclose(f);
  if (!ended) {
    MY_free_tool_libref_list(&list);
    show_joined({key("MY_read_tool_libref_ne_07:"), value(key_word), key("MY_read_tool_libref_ne_08:")});
    return 0;
  }
  MY_free_tool_libref_list(head);
  *head = list;
  return report_duplicate_names(list);
}

/* 1 when the word is NAME_define_start_N: with digits N. */
static int section_key_word(const std::string &word) {
  static const std::string mark = "_define_start_";
  size_t at = word.rfind(mark);
  if (at == std::string::npos || at == 0 || word.size() < at + mark.size() + 2 || word.back() != ':') return 0;
  for (size_t i = at + mark.size(); i + 1 < word.size(); ++i)
    if (!isdigit((unsigned char)word[i])) return 0;
  return 1;
}

int MY_libref_section_key_line(const char *line) {
  std::string word;
  for (const char *p = line;; ++p) {
    if (*p == '\0' || *p == ' ' || *p == '\t' || *p == ',' || *p == '\n' || *p == '\r') {
      if (section_key_word(word)) return 1;
      word.clear();
      if (*p == '\0') return 0;
      continue;
    }
    word += *p;
  }
}

int MY_tool_libref_section_key(int number, char *key_out, size_t size) {
  if (number < 1 || number > TOOL_LIBREF_COUNT || key_out == NULL) return 0;
  return snprintf(key_out, size, "tool_data_define_start_%d:", number) < (int)size;
}
