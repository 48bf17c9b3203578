/* Inspection point names, titles and order, and the workbook records
   (no host calls). */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "probe_points.h"

// Converts between attribute titles and point names or numbers, and keeps points in a linked list
// ordered by name. Of the six titles check_point_titles writes, only the plain X one is read back
// by check_point_name_of_title, so a point is found once. The assertions stop the build if a
// record's layout shifts.
static_assert(sizeof(check_point_book_header) == 1044, "the header record is 1044 bytes");
static_assert(offsetof(check_point_book_header, part_name) == 56, "part name at 56");
static_assert(offsetof(check_point_book_header, workbook_path) == 728, "workbook path at 728");
static_assert(offsetof(check_point_book_header, picture_end_cell) == 1014, "picture end cell at 1014");
static_assert(offsetof(check_point_book_row, next) == 320, "the link at 320");

#define TITLE_PREFIX "CHECK_PT_"
#define TITLE_PREFIX_LENGTH 9

int check_point_name_of_title(const char *title, char name[CHECK_POINT_NAME_BUFSIZE]) {
  size_t n = strlen(title);
  if (n < 13 || title[n - 1] != 'X') return 0;
  // The normal's X title also ends in X; without this test CHECK_PT_NORM_07_X would yield a point
  // called NORM.
  if (strstr(title, "NORM") != NULL || strstr(title, "norm") != NULL) return 0;
  if (strncmp(title, TITLE_PREFIX, TITLE_PREFIX_LENGTH) != 0) return 0;
  const char *end = strchr(title + TITLE_PREFIX_LENGTH, '_');
  if (end == NULL) return 0;
  size_t length = (size_t)(end - (title + TITLE_PREFIX_LENGTH));
  if (length < 2 || length >= CHECK_POINT_NAME_BUFSIZE) return 0;
  memcpy(name, title + TITLE_PREFIX_LENGTH, length);
  name[length] = '\0';
  return 1;
}

long check_point_number_of_title(const char *title) {
  if (strlen(title) <= 12 || strncmp(title, TITLE_PREFIX, TITLE_PREFIX_LENGTH) != 0) return -1;
  long number = 0;
  // The bound stops after nine significant digits, at most 999999999, so the number fits a 32-bit
  // long.
  for (const char *p = title + TITLE_PREFIX_LENGTH; *p >= '0' && *p <= '9' && number < 100000000; ++p)
    number = number * 10 + (*p - '0');
  return number;
}

// Padding 7 to 07 gives the two characters check_point_name_of_title requires, and sorts 09 before
// 10; by bytes 100 still comes before 11.
void check_point_name_of_number(long n, char name[CHECK_POINT_NAME_BUFSIZE]) {
  snprintf(name, CHECK_POINT_NAME_BUFSIZE, n < 10 ? "0%ld" : "%ld", n);
}

void check_point_titles(const char *name, char titles[6][80]) {
  static const char *const formats[6] = {"CHECK_PT_%s_X",      "CHECK_PT_%s_Y",      "CHECK_PT_%s_Z",
                                         "CHECK_PT_NORM_%s_X", "CHECK_PT_NORM_%s_Y", "CHECK_PT_NORM_%s_Z"};
  for (int i = 0; i < 6; ++i) snprintf(titles[i], 80, formats[i], name);
}

void check_point_insert_sorted(check_point_node **head, check_point_node *node) {
  // Walking the links rather than the nodes lets an empty list, the front and the end share one
  // insertion.
  check_point_node **at = head;
  while (*at != NULL && strcmp((*at)->name, node->name) <= 0) at = &(*at)->next;
  node->next = *at;
  *at = node;
}

void check_point_free_list(check_point_node **head) {
  while (*head != NULL) {
    check_point_node *next = (*head)->next;
    free(*head);
    *head = next;
  }
}

int check_point_border_width(int configured) { return configured >= 1 && configured <= 4 ? configured : 2; }
