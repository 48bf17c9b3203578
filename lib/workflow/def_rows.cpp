/* Readers of the configuration folder (see the header). */
#include "def_rows.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

// Reads already opened configuration files into linked lists or single values. The list readers
// take a file line by line, drop a line with '#' anywhere in it and link zeroed heap nodes that
// belong to the caller until the matching free function runs. read_cam_template_descriptions
// resets the head and add_cam_template_part appends to it, so the descriptions must be read first.
// scan_key_value works byte by byte from the current file position, which is why its caller
// rewinds before each key.
static int is_line_end(char c) { return c == '\n' || c == '\r'; }

/* Removes trailing line ends and blanks. */
static void trim_right(char *text) {
  size_t length = strlen(text);
  while (length > 0 && (is_line_end(text[length - 1]) || text[length - 1] == ' '))
    text[--length] = '\0';
}

int read_def_rows(FILE *file, def_file_row **head) {
  *head = NULL;
  def_file_row *tail = NULL;
  char piece[WF_DEF_ROW_READ_BUFSIZE];
  while (fgets(piece, sizeof piece, file) != NULL) {
    // The '#' counts at any position, so a row with a remark behind its data is dropped as a
    // whole.
    if (piece[0] == '\0' || strchr(piece, '#') != NULL) continue;
    char *start = piece;
    while (*start == ' ') ++start;
    trim_right(start);
    if (*start == '\0') continue;
    def_file_row *row = (def_file_row *)calloc(1, sizeof *row);
    if (row == NULL) {
      // Releasing what was read so far also sets *head to null, so a failed read leaves the caller
      // nothing to free.
      free_def_rows(head);
      return 0;
    }
    // The row came zeroed from calloc, so the byte strncpy leaves untouched ends the text.
    strncpy(row->text, start, sizeof row->text - 1);
    if (tail == NULL) *head = row;
    else tail->next = row;
    tail = row;
  }
  return 1;
}

void free_def_rows(def_file_row **head) {
  def_file_row *row = *head;
  while (row != NULL) {
    // The link must be read before its node is freed.
    def_file_row *next = row->next;
    free(row);
    row = next;
  }
  *head = NULL;
}

static int is_key_separator(int c) { return c == ' ' || c == ',' || c == '\n' || c == '\r'; }

// The key is compared after each byte, so it matches as soon as the bytes since the last separator
// equal it, and the value may follow without a gap: "elec_rough_space:0.3," matches at the colon
// and yields "0.3". Since a word starts behind a separator, "defa_2_elec_rough_space:" does not
// match the key of set 1.
int scan_key_value(FILE *file, const char *key, char *value, size_t size) {
  enum { kWordMax = 79 };
  char word[kWordMax + 1];
  size_t length = 0;
  int c, found = 0;
  if (size > 0) value[0] = '\0';
  while (!found && (c = fgetc(file)) != EOF) {
    if (is_key_separator(c)) length = 0;
    else if (length < kWordMax) word[length++] = (char)c;
    else length = 0;
    word[length] = '\0';
    found = strcmp(word, key) == 0;
  }
  if (!found) return KEY_VALUE_NO_KEY;
  char text[kWordMax + 1];
  length = 0;
  while ((c = fgetc(file)) != EOF) {
    if (is_key_separator(c)) {
      // Separators before the value are skipped, line ends included, so the value may stand on the
      // next line.
      if (length == 0) continue;
      break;
    }
    if (length == kWordMax) break;
    text[length++] = (char)c;
    text[length] = '\0';
    // Tested at the third byte, so a longer word beginning with EOF counts too; value is still
    // empty from the start of the function.
    if (length == 3 && strncmp(text, "EOF", 3) == 0) return KEY_VALUE_END_WORD;
  }
  // A value needs a separator behind it: "0.3" as the very last bytes of the file ends here.
  if (c == EOF) return KEY_VALUE_NO_VALUE;
  text[length] = '\0';
  if (size > 0) {
    /* The six fields of a set hold 29 bytes: a longer value is cut there. */
    strncpy(value, text, size - 1);
    value[size - 1] = '\0';
  }
  return KEY_VALUE_FOUND;
}

// Set 1 uses the bare names, the others a prefix: set 2 gives "defa_2_elec_rough_space:". The
// index tables in def_readers.cpp depend on this order of names.
int spark_gap_set_keys(int set, char keys[6][48]) {
  static const char *kNames[6] = {"elec_rough_space:",  "elec_finish_space:",
                                  "elec_rough_number:", "elec_finish_number:",
                                  "elec_middle_space:", "elec_middle_number:"};
  if (set < 1 || set > 4) return 0;
  for (int i = 0; i < 6; ++i) {
    if (set == 1) snprintf(keys[i], 48, "%s", kNames[i]);
    else snprintf(keys[i], 48, "defa_%d_%s", set, kNames[i]);
  }
  return 1;
}

static int only_blanks_and_line_ends(const char *text) {
  for (; *text; ++text)
    if (*text != ' ' && !is_line_end(*text)) return 0;
  return 1;
}

/* Copies a field without any blank or line end, cut to the room. */
static void store_template_field(char *out, size_t size, const char *text, size_t length) {
  size_t n = 0;
  for (size_t i = 0; i < length && n + 1 < size; ++i)
    if (text[i] != ' ' && !is_line_end(text[i])) out[n++] = text[i];
  out[n] = '\0';
}

// Cuts the line at semicolons into at most four fields: "A;b.prt;;note" gives "A", "b.prt", "" and
// "note". Text behind a fourth semicolon is ignored, and fields the line lacks stay empty from
// calloc.
static void fill_template_entry(cam_template_entry *entry, const char *line) {
  const char *field = line;
  size_t length = strlen(line);
  int index = 0;
  for (size_t i = 0; i < length && index < 4; ++i) {
    int closes = line[i] == ';' || i + 1 == length;
    if (!closes) continue;
    // The last byte of the line belongs to its field unless it is a semicolon.
    size_t field_length = (size_t)(line + i - field) + (line[i] == ';' ? 0 : 1);
    switch (index) {
      case 0: store_template_field(entry->first, sizeof entry->first, field, field_length); break;
      case 1: store_template_field(entry->part_file, sizeof entry->part_file, field, field_length); break;
      case 2: store_template_field(entry->third, sizeof entry->third, field, field_length); break;
      default: store_template_field(entry->description, sizeof entry->description, field, field_length);
    }
    ++index;
    field = line + i + 1;
  }
}

// The entry's next must be null already, as it is after calloc, because it becomes the end of the
// list.
static void append_template(cam_template_entry **head, cam_template_entry *entry) {
  if (*head == NULL) {
    *head = entry;
    return;
  }
  cam_template_entry *last = *head;
  while (last->next != NULL) last = last->next;
  last->next = entry;
}

int read_cam_template_descriptions(FILE *file, cam_template_entry **head) {
  *head = NULL;
  char line[WF_TEMPLATE_LINE_BUFSIZE];
  while (fgets(line, sizeof line, file) != NULL) {
    // The length includes the line end, so "ab;" with its newline is too short to count.
    if (strchr(line, '#') != NULL || strlen(line) <= 4 || only_blanks_and_line_ends(line))
      continue;
    cam_template_entry *entry = (cam_template_entry *)calloc(1, sizeof *entry);
    if (entry == NULL) return 0;
    fill_template_entry(entry, line);
    append_template(head, entry);
  }
  return 1;
}

int add_cam_template_part(cam_template_entry **head, const char *part_file) {
  for (cam_template_entry *e = *head; e != NULL; e = e->next)
    if (strcasecmp(e->part_file, part_file) == 0) return 1;
  cam_template_entry *entry = (cam_template_entry *)calloc(1, sizeof *entry);
  if (entry == NULL) return 0;
  snprintf(entry->part_file, sizeof entry->part_file, "%s", part_file);
  append_template(head, entry);
  return 1;
}

void free_cam_templates(cam_template_entry **head) {
  cam_template_entry *entry = *head;
  while (entry != NULL) {
    cam_template_entry *next = entry->next;
    free(entry);
    entry = next;
  }
  *head = NULL;
}

void cam_scheme_name(FILE *file, char name[WF_CAM_NAME_BUFSIZE]) {
  char line[WF_CAM_LINE_BUFSIZE];
  name[0] = '\0';
  while (fgets(line, sizeof line, file) != NULL) {
    if (strchr(line, '#') != NULL || strlen(line) < 2 || only_blanks_and_line_ends(line))
      continue;
    char *start = line;
    while (*start == ' ' || is_line_end(*start)) ++start;
    trim_right(start);
    snprintf(name, WF_CAM_NAME_BUFSIZE, "%s", start);
    return;
  }
}

int insert_cam_scheme(cam_scheme_node **head, const char *name) {
  cam_scheme_node *node = (cam_scheme_node *)calloc(1, sizeof *node);
  if (node == NULL) return 0;
  snprintf(node->name, sizeof node->name, "%s", name);
  // place addresses the link to change, so inserting at the front needs no case of its own. The
  // comparison uses the name as cut to the node's room.
  cam_scheme_node **place = head;
  while (*place != NULL && strcmp((*place)->name, node->name) <= 0) place = &(*place)->next;
  node->next = *place;
  *place = node;
  return 1;
}

void free_cam_schemes(cam_scheme_node **head) {
  cam_scheme_node *node = *head;
  while (node != NULL) {
    cam_scheme_node *next = node->next;
    free(node);
    node = next;
  }
  *head = NULL;
}

void wf_copy_text(char *out, size_t size, const char *text) {
  if (size == 0) return;
  size_t n = 0;
  while (text[n] != '\0') {
    /* A lead byte of a double-byte character takes its trail byte along. */
    size_t step = ((unsigned char)text[n] >= 0x81 && text[n + 1] != '\0') ? 2 : 1;
    // One byte is kept for the terminator: with size 4, "ab" followed by a double-byte character
    // is cut to "ab".
    if (n + step > size - 1) break;
    n += step;
  }
  memcpy(out, text, n);
  out[n] = '\0';
}
