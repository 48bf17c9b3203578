/* The sheet lists' own operations, without a dialog: append, move by name,
   stable sorts, and the block moves of the up and down arrows. */
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "elec_name_rules.h"
#include "sheet_list_pair.h"

int sheet_list_append(sheet_list *list, tag_t drawing, const char *name, int name_width) {
  if (name == NULL || (int)strlen(name) > name_width || name_width > SHEET_NAME_MAX) return 0;
  if (list->count == list->capacity) {
    int capacity = list->capacity > 0 ? list->capacity * 2 : 16;
    sheet_entry *grown = (sheet_entry *)realloc(list->items, (size_t)capacity * sizeof *grown);
    if (grown == NULL) return 0;
    list->items = grown;
    list->capacity = capacity;
  }
  sheet_entry *e = &list->items[list->count];
  memset(e, 0, sizeof *e);
  e->drawing = drawing;
  strcpy(e->name, name);
  int width = 0;
  divide_elec_name(name, e->head, sizeof e->head, &e->number, &width);
  list->count++;
  return 1;
}

void sheet_list_free(sheet_list *list) {
  free(list->items);
  list->items = NULL;
  list->count = 0;
  list->capacity = 0;
}

/* Takes entry i out of the list, keeping the order of the others. */
static sheet_entry take_entry(sheet_list *list, int i) {
  sheet_entry e = list->items[i];
  memmove(&list->items[i], &list->items[i + 1], (size_t)(list->count - i - 1) * sizeof e);
  list->count--;
  return e;
}

/* Puts an entry in at index i (0 .. count); the list has room for it. */
static void insert_entry(sheet_list *list, int i, const sheet_entry *e) {
  memmove(&list->items[i + 1], &list->items[i], (size_t)(list->count - i) * sizeof *e);
  list->items[i] = *e;
  list->count++;
}

int sheet_list_move_named(sheet_list *from, sheet_list *to, const char *const *texts, int count) {
  int missing = 0;
  for (int t = 0; t < count; ++t) {
    int found = -1;
    for (int i = 0; i < from->count && found < 0; ++i)
      if (strcasecmp(from->items[i].name, texts[t]) == 0) found = i;
    if (found < 0) {
      missing++;
      continue;
    }
    /* Room in `to` first, so that an entry is never lost half way. */
    if (to->count == to->capacity) {
      int capacity = to->capacity > 0 ? to->capacity * 2 : 16;
      sheet_entry *grown = (sheet_entry *)realloc(to->items, (size_t)capacity * sizeof *grown);
      if (grown == NULL) return missing + (count - t);
      to->items = grown;
      to->capacity = capacity;
    }
    sheet_entry e = take_entry(from, found);
    to->items[to->count++] = e;
  }
  return missing;
}

static int compare_by_name(const sheet_entry *a, const sheet_entry *b) { return strcmp(a->name, b->name); }

static int compare_by_number(const sheet_entry *a, const sheet_entry *b) {
  int c = strcmp(a->head, b->head);
  if (c != 0) return c;
  return a->number < b->number ? -1 : a->number > b->number;
}

int sheet_list_sort(sheet_list *list, int by_number) {
  int (*compare)(const sheet_entry *, const sheet_entry *) = by_number ? compare_by_number : compare_by_name;
  if (list->count < 2) return 1;
  /* An insertion sort through a copy: stable, and the list stays as it was
     when the copy cannot be made. */
  sheet_entry *sorted = (sheet_entry *)malloc((size_t)list->count * sizeof *sorted);
  if (sorted == NULL) return 0;
  for (int i = 0; i < list->count; ++i) {
    int j = i;
    while (j > 0 && compare(&sorted[j - 1], &list->items[i]) > 0) {
      sorted[j] = sorted[j - 1];
      --j;
    }
    sorted[j] = list->items[i];
  }
  memcpy(list->items, sorted, (size_t)list->count * sizeof *sorted);
  free(sorted);
  return 1;
}

/* Marks which entries the selected texts name: each text the first entry
   not yet marked whose name equals it without regard to case. Answers how
   many entries are marked. */
static int mark_selection(const sheet_list *list, const char *const *selected, int count, char *marked) {
  int n = 0;
  for (int t = 0; t < count; ++t)
    for (int i = 0; i < list->count; ++i)
      if (!marked[i] && strcasecmp(list->items[i].name, selected[t]) == 0) {
        marked[i] = 1;
        n++;
        break;
      }
  return n;
}

/* Moves entry `from` to index `to` of the list as it is once the entry is out. */
static void move_entry(sheet_list *list, int from, int to) {
  sheet_entry e = take_entry(list, from);
  insert_entry(list, to, &e);
}

int sheet_list_shift(sheet_list *list, const char *const *selected, int count, int up) {
  int n = list->count;
  if (n == 0) return SHEET_SHIFT_MIDDLE_REFUSED;
  char *marked = (char *)calloc((size_t)n, 1);
  if (marked == NULL) return SHEET_SHIFT_MIDDLE_REFUSED;
  int chosen = mark_selection(list, selected, count, marked);
  /* The runs of selected entries from the top and from the bottom, and the
     span from the first selected to the last. */
  int top = 0, bottom = 0, first = -1, last = -1;
  while (top < n && marked[top]) top++;
  while (bottom < n && marked[n - 1 - bottom]) bottom++;
  for (int i = 0; i < n; ++i)
    if (marked[i]) {
      if (first < 0) first = i;
      last = i;
    }
  int holds_first = marked[0], holds_last = marked[n - 1];
  free(marked);
  if (chosen == n) return SHEET_SHIFT_ALL_SELECTED;
  if (chosen == 0) return SHEET_SHIFT_MIDDLE_REFUSED;
  if (holds_first && holds_last) {
    if (top + bottom != chosen) return SHEET_SHIFT_SPLIT_REFUSED;
    if (up) move_entry(list, 0, n - 1);
    else move_entry(list, n - 1, 0);
  } else if (holds_first) {
    if (top != chosen) return SHEET_SHIFT_TOP_REFUSED;
    if (up) move_entry(list, 0, n - 1);
    else move_entry(list, top, 0);
  } else if (holds_last) {
    if (bottom != chosen) return SHEET_SHIFT_BOTTOM_REFUSED;
    if (up) move_entry(list, n - 1 - bottom, n - 1);
    else move_entry(list, n - 1, 0);
  } else {
    if (last - first + 1 != chosen) return SHEET_SHIFT_MIDDLE_REFUSED;
    if (up) move_entry(list, first - 1, last);
    else move_entry(list, last + 1, first);
  }
  return SHEET_SHIFT_MOVED;
}
