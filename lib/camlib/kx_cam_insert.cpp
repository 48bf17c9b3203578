/* The operation description list oper_des.def. */
#define UF_CALL_SOURCE "my_func_cam"
#include "kx_cam_insert.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"

/* Copies src without its blanks, tabs and line ends, at most size - 1 bytes. */
static void copy_without_blanks(char *dst, size_t size, const char *src, const char *end)
{
  size_t n = 0;
  for (const char *p = src; p < end && *p; p++) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') continue;
    if (n + 1 < size) dst[n++] = *p;
  }
  dst[n] = 0;
}

// Walks the links to the null one at the end and hangs the entry there, so file order is kept; a
// name already listed gets a second entry.
int MY_append_kx_cam_insert(oper_des_entry **head, const char *oper_name, const char *oper_des)
{
  // The zeroed memory leaves next null, which marks the new entry as the list's end.
  oper_des_entry *e = (oper_des_entry *)calloc(1, sizeof *e);
  if (e == NULL) return 0;
  snprintf(e->oper_name, sizeof e->oper_name, "%s", oper_name);
  snprintf(e->oper_des, sizeof e->oper_des, "%s", oper_des);
  while (*head) head = &(*head)->next;
  *head = e;
  return 1;
}

void MY_free_kx_cam_insert(oper_des_entry **head)
{
  while (*head) {
    // The link is saved first because it can't be read once the entry is freed.
    oper_des_entry *next = (*head)->next;
    free(*head);
    *head = next;
  }
}

int MY_read_kx_cam_insert(oper_des_entry **head, const char *path)
{
  *head = NULL;
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) {
    char a[256] = "", b[256] = "", msg[900];
    const char *cat = "D:\\kx_conf\\lang\\my_func_cam.txt";
    // The message needs both texts; the result is 0 with or without it.
    if (read_lang_text("MY_read_kx_cam_insert_01:", a, cat) && read_lang_text("MY_read_kx_cam_insert_02:", b, cat)) {
      snprintf(msg, sizeof msg, "%s: \xA1\xB0%s\xA1\xB1, %s", a, path, b);
      MY_show_message(msg);
    }
    return 0;
  }
  char line[2500];
  while (fgets(line, sizeof line, f)) {
    // The length counts the line end: "A=B" with its line feed is 4 and skipped, "AB=C" is 5 and
    // kept.
    if (strchr(line, '#') || strlen(line) <= 4) continue;
    if (strspn(line, " \t\r\n") == strlen(line)) continue;
    char *eq = strchr(line, '=');
    char *end = line + strlen(line);
    char name[256], des[256] = "";
    copy_without_blanks(name, sizeof name, line, eq ? eq : end);
    if (eq) {
      // "A 1 = B C = D" gives the operation "A1" and the description "BC".
      char *eq2 = strchr(eq + 1, '=');
      copy_without_blanks(des, sizeof des, eq + 1, eq2 ? eq2 : end);
    }
    // Entries already read are freed too, so a failure never leaves a partial list.
    if (!MY_append_kx_cam_insert(head, name, des)) {
      MY_free_kx_cam_insert(head);
      fclose(f);
      return 0;
    }
  }
  fclose(f);
  return 1;
}
