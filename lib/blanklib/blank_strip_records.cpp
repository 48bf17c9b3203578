/* The strips of the strip list: formed by hand, by layer or by Y rows,
   measured, named, checked for overlaps and counted. */
#define UF_CALL_SOURCE "blanklib"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "call_report.h"
#include "exchange.h"
#include "my_func.h"
#include "uf.h"

namespace {

// Builds the linked list of strips, each holding its electrodes, box and names, then compares and
// counts them. more_elec_gg_sor fills a temporary strip table by picking or by one of two
// automatic divisions, moves each strip's solids into a record of its own, and measures and names
// it. The overlap check and the blank count work on finished records, and strip_list_free releases
// them. Attribute reads that fail are noticed by comparing a running failure counter before and
// after.
const int kStripMax = 500;

/* The strips the user picks one after another; the table holds them. */
int pick_strips(const strip_forming_setup *setup, blank_strip_table *table) {
  char texts[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i) {
    char key[40];
    snprintf(key, sizeof key, "more_elec_gg_sor_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], setup->catalogue)) return 0;
  }
  // Picking ends when a selection returns nothing or 500 strips are held; either way the strips so
  // far are kept. Only an empty table, a missing text or a refused strip gives 0.
  while (table->count < kStripMax) {
    char prompt[3 * FRAME_TEXT_BUFSIZE + 16];
    if (table->count == 0)
      snprintf(prompt, sizeof prompt, "%s", texts[0]);
    else
      snprintf(prompt, sizeof prompt, "%s %d %s", texts[1], table->count + 1, texts[2]);
    tag_t *solids = NULL;
    int count = 0;
    if (!MY_select_solids(&solids, &count, prompt)) break;
    int ok = blank_strip_add(table, solids, count, setup->catalogue, "more_elec_gg_sor_04:");
    // Released before the result is looked at, so a refused strip does not leak the picked array.
    UF_free(solids);
    if (!ok) return 0;
  }
  return table->count > 0;
}

// Gives 0 both for a missing attribute and for one that could not be read; callers that must tell
// these apart compare MY_attribute_call_failures before and after.
int read_int(tag_t solid, const char *title) {
  int v = 0;
  read_obj_int_att(solid, title, &v);
  return v;
}

double read_real(tag_t solid, const char *title) {
  double v = 0;
  read_obj_real_att(solid, title, &v);
  return v;
}

/* The strip information of the first electrode; differences of the others
   go to the listing window. 0 when the strip has no name at all, or when an
   attribute of it could not be read (reported: a gap or count of 0 in its
   place would go on the list). */
int set_group_elec_inf(strip_record *s, int strip_number, const char *catalogue) {
  const int failed_before = MY_attribute_call_failures();
  // The 15 texts by place: 0 and 1 name the materials, 2 to 4 build the messages, and 5 to 14
  // match the ten entries of differs in order.
  char t[15][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 15; ++i) {
    char key[40];
    snprintf(key, sizeof key, "set_group_elec_inf_%02d:", i + 1);
    if (!read_lang_text(key, t[i], catalogue)) return 0;
  }
  static const char *const spaces[3] = {"GROUP_ELEC_ROUGH_SPACE", "GROUP_ELEC_MIDDLE_SPACE", "GROUP_ELEC_FINISH_SPACE"};
  static const char *const numbers[3] = {"GROUP_ELEC_ROUGH_NUMBER", "GROUP_ELEC_MIDDLE_NUMBER",
                                         "GROUP_ELEC_FINISH_NUMBER"};
  tag_t first = s->solids[0];
  for (int i = 0; i < 3; ++i) s->space[i] = read_real(first, spaces[i]), s->number[i] = read_int(first, numbers[i]);
  int material = read_int(first, "GROUP_MATERIAL_TYPE");
  MY_copy_text(s->material, sizeof s->material, material == 1 ? t[0] : material == 2 ? t[1] : "");
  s->wcut = read_int(first, "GROUP_REQUIRE_WCUT");
  read_obj_string_att_sized(first, "GROUP_ELEC_NOTE", s->note, sizeof s->note);
  read_obj_string_att_sized(first, "GROUP_ELEC_NAME", s->name, sizeof s->name);
  /* name | rough .. finish gap | rough .. finish count | wire cut | material | note */
  int differs[10] = {0};
  char last_name[256] = "";
  for (int e = 1; e < s->count; ++e) {
    tag_t solid = s->solids[e];
    char text[256] = "";
    read_obj_string_att_sized(solid, "GROUP_ELEC_NAME", text, sizeof text);
    // Keeps the last name that is not empty, as a stand-by for a first electrode without one.
    if (text[0]) MY_copy_text(last_name, sizeof last_name, text);
    differs[0] |= strcmp(text, s->name) != 0;
    for (int i = 0; i < 3; ++i) {
      differs[1 + i] |= read_real(solid, spaces[i]) != s->space[i];
      differs[4 + i] |= read_int(solid, numbers[i]) != s->number[i];
    }
    differs[7] |= read_int(solid, "GROUP_REQUIRE_WCUT") != s->wcut;
    differs[8] |= read_int(solid, "GROUP_MATERIAL_TYPE") != material;
    text[0] = '\0';
    read_obj_string_att_sized(solid, "GROUP_ELEC_NOTE", text, sizeof text);
    differs[9] |= strcmp(text, s->note) != 0;
  }
  // Tested before anything is shown, so zeros from failed reads are not listed as differences
  // between electrodes.
  if (MY_attribute_call_failures() != failed_before) return 0;
  if (!s->name[0]) {
    if (!last_name[0]) {
      char message[2 * FRAME_TEXT_BUFSIZE + 16];
      snprintf(message, sizeof message, "%s %d %s", t[2], strip_number, t[3]);
      MY_show_message(message);
      return 0;
    }
    // The name is filled in after the comparison, so an unnamed first electrode is still listed as
    // differing from the named ones.
    MY_copy_text(s->name, sizeof s->name, last_name);
  }
  int any = 0;
  for (int d : differs) any |= d;
  if (any) {
    char line[2 * FRAME_TEXT_BUFSIZE + 32];
    snprintf(line, sizeof line, "\n\n---  %s %d %s  ---", t[2], strip_number, t[4]);
    MY_write_listing_window(line);
    for (int i = 0; i < 10; ++i)
      if (differs[i]) {
        snprintf(line, sizeof line, "\n%s", t[5 + i]);
        MY_write_listing_window(line);
      }
  }
  return 1;
}

}  // namespace

// Joins the solids' boxes into one and lists their names by the X centre of each box, every name
// followed by a comma. With a count of 0 it returns 1 and leaves box_min and box_max unwritten.
int strip_box_and_names(const tag_t *solids, int count, int dist_boxes, char names[STRIP_NAMES_BUFSIZE],
                        double box_min[3], double box_max[3]) {
  names[0] = '\0';
  // At least one element is asked for, since malloc(0) may return NULL and would pass for a lack
  // of memory.
  double *centre = (double *)malloc(sizeof(double) * (count > 0 ? count : 1));
  int *order = (int *)malloc(sizeof(int) * (count > 0 ? count : 1));
  if (!centre || !order) {
    free(centre), free(order);
    return 0;
  }
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    double lo[3], hi[3];
    ok = dist_boxes ? MY_solid_box_dist_method(solids[i], lo, hi) : MY_solid_box_iso(solids[i], lo, hi);
    if (!ok) break;
    for (int a = 0; a < 3; ++a) {
      // The first solid seeds the box, so the caller need not initialise the arrays.
      if (i == 0 || lo[a] < box_min[a]) box_min[a] = lo[a];
      if (i == 0 || hi[a] > box_max[a]) box_max[a] = hi[a];
    }
    centre[i] = 0.5 * lo[0] + 0.5 * hi[0];
    // Insertion sort on indexes, leaving solids itself untouched: centres 30, 10, 20 give the
    // order 1, 2, 0. Equal centres keep their incoming order.
    int at = i;
    while (at > 0 && centre[order[at - 1]] > centre[i]) order[at] = order[at - 1], --at;
    order[at] = i;
  }
  for (int k = 0; ok && k < count; ++k) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // a name that cannot be read (reported) would leave a gap in the list
    if (MY_read_object_name(solids[order[k]], name) < 0) {
      ok = 0;
      break;
    }
    size_t used = strlen(names);
    /* A list longer than its field keeps the names that fit whole. */
    if (used + strlen(name) + 2 > STRIP_NAMES_BUFSIZE) break;
    snprintf(names + used, STRIP_NAMES_BUFSIZE - used, "%s,", name);
  }
  free(centre), free(order);
  return ok;
}

// Returns 1 with a list the caller frees through strip_list_free, or 0 with an empty list. One
// strip that fails to be measured, named or read drops the whole list.
int more_elec_gg_sor(const strip_forming_setup *setup, strip_record **list, int *count) {
  *list = NULL, *count = 0;
  char memory_text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("more_elec_gg_sor_04:", memory_text, setup->catalogue)) return 0;
  blank_strip_table table;
  memset(&table, 0, sizeof table);
  strip_division_setup division = {setup->catalogue, setup->y_tol};
  int ok;
  if (setup->automatic)
    ok = setup->by_y_rows ? with_y_axis_divi_grou(&division, &table) : with_layer_divi_grou(&division, &table);
  else
    ok = pick_strips(setup, &table);
  // Appending at the tail keeps the table's order, so strip j + 1 in the messages is also the j +
  // 1st record.
  strip_record **tail = list;
  for (int j = 0; ok && j < table.count; ++j) {
    // Zeroed memory ends the list at the new record and leaves its solids null, so strip_list_free
    // can walk it however far the filling got.
    strip_record *s = (strip_record *)calloc(1, sizeof *s);
    if (!s) {
      MY_show_message(memory_text);
      ok = 0;
      break;
    }
    *tail = s, tail = &s->next;
    s->solids = table.strips[j].solids, s->count = table.strips[j].count;
    // The record now owns the array; the table lets go of it so that blank_strip_table_free does
    // not release it as well.
    table.strips[j].solids = NULL;
    ok = strip_box_and_names(s->solids, s->count, setup->dist_boxes, s->names, s->box_min, s->box_max) &&
         (!setup->use_strip_info || set_group_elec_inf(s, j + 1, setup->catalogue));
    ++*count;
  }
  blank_strip_table_free(&table);
  if (!ok || *count == 0) {
    strip_list_free(list);
    *count = 0;
    return 0;
  }
  return 1;
}

void check_elec_group_between_overla(const strip_record *list, int use_strip_info, const char *catalogue) {
  char t[7][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 7; ++i) {
    char key[48];
    snprintf(key, sizeof key, "check_elec_group_between_overla_%02d:", i + 1);
    if (!read_lang_text(key, t[i], catalogue)) return;
  }
  for (const strip_record *a = list; a; a = a->next)
    for (const strip_record *b = a->next; b; b = b->next) {
      // Only the Y ranges are compared, whatever the X positions. Ranges that just touch count as
      // overlapping: 0 to 10 and 10 to 20 are reported. Each pair is looked at once.
      if (b->box_min[1] > a->box_max[1] || a->box_min[1] > b->box_max[1]) continue;
      char line[6 * FRAME_TEXT_BUFSIZE];
      if (use_strip_info) {
        snprintf(line, sizeof line, "\n%s %s %s %s %s", t[0], a->name, t[1], b->name, t[2]);
      } else {
        char na[UF_OBJ_NAME_BUFSIZE] = "", nb[UF_OBJ_NAME_BUFSIZE] = "";
        if (MY_read_object_name(a->solids[0], na) <= 0 || MY_read_object_name(b->solids[0], nb) <= 0)
          snprintf(line, sizeof line, "\n%s", t[6]);
        else
          snprintf(line, sizeof line, "\n%s %s %s %s %s", t[3], na, t[4], nb, t[5]);
      }
      MY_write_listing_window(line);
    }
}

// Works out the blanks for strip k from the sum of rough, middle and finish counts. Here g is the
// total set for the whole strip, e the one set on single electrodes, and -1 in either means none
// found. Returns -1 when a read fails and 0, with a line in the listing window, when totals
// contradict each other.
int strip_blank_count(const strip_record *strip, int k, int default_count) {
  int g = -1, e = -1, strip_differ = 0, elec_differ = 0, bare = 0;
  // A count that could not be read is no count of 0: the blanks of the
  // strip would be worked out without it.
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < strip->count; ++i) {
    tag_t solid = strip->solids[i];
    int r = read_int(solid, "GROUP_ELEC_ROUGH_NUMBER"), m = read_int(solid, "GROUP_ELEC_MIDDLE_NUMBER"),
        f = read_int(solid, "GROUP_ELEC_FINISH_NUMBER");
    if (r || m || f) {
      // Only totals are compared, so 1+1+1 and 2+1+0 agree. An electrode with strip counts is not
      // asked for its own.
      if (g < 0) g = r + m + f;
      else if (g != r + m + f) strip_differ = 1;
      continue;
    }
    // Checked before falling back to the electrode's own record, because a failed read also shows
    // as three zeros.
    if (MY_attribute_call_failures() != failed_before) return -1;
    spark_attr_record a;
    memset(&a, 0, sizeof a);
    if (!MY_read_elec_attr_record(solid, &a)) return -1;
    int total = a.rough_number + a.middle_number + a.finish_number;
    if (!a.rough_number && !a.middle_number && !a.finish_number) {
      bare = 1;
      continue;
    }
    if (e < 0) e = total;
    else if (e != total) elec_differ = 1;
  }
  if (MY_attribute_call_failures() != failed_before) return -1;
  char line[512];
  if (strip_differ) {
    snprintf(line, sizeof line, "\n第 %d 条电极中,“设定整条电极信息”的粗中精公数目各不同 “自动分析开料数量”将设为0", k);
    MY_write_listing_window(line);
    return 0;
  }
  if (elec_differ) {
    snprintf(line, sizeof line, "\n第 %d 条电极中, 电极信息的粗中精公数目各不同 “自动分析开料数量”将设为0", k);
    MY_write_listing_window(line);
    return 0;
  }
  // From here each total is uniform in itself; this settles strip against electrode, so below g
  // and e are equal if both are present.
  if (g >= 0 && e >= 0 && g != e) {
    snprintf(line, sizeof line,
             "\n第 %d 条电极有既有设定整条电极信息又有设定单个的电极信息,“设定整条电极信息”中的粗中精公数目与“设定单个的电极信息”中的粗中精公数目不相等 “自动分析开料数量”将设为0",
             k);
    MY_write_listing_window(line);
    return 0;
  }
  // Electrodes without any counts stand for the default, but a set total wins: with a default of 2
  // and g at 3 the result is 3. With nothing set the default is returned.
  if (bare) {
    int d = default_count;
    if (g >= 0 && g != d) {
      snprintf(line, sizeof line,
               "\n第 %d 条电极既有设定整条电极信息又有未设定信息的电极,“设定整条电极信息”中的粗中精公数目与未设定信息的电极的默认粗中精公数目不相等， “自动分析开料数量”将以设定整条电极的信息为准。",
               k);
      MY_write_listing_window(line);
      return g;
    }
    if (g < 0 && e >= 0 && e != d) {
      snprintf(line, sizeof line,
               "\n第 %d 条电极既有设定电极信息又有未设定信息的电极, 设定电极信息中的粗中精公数目与未设定信息的电极的默认粗中精公数目不相等， “自动分析开料数量”将以设定电极的信息为准。",
               k);
      MY_write_listing_window(line);
      return e;
    }
    return d;
  }
  // The final 0 is reached only by a strip without electrodes.
  return g >= 0 ? g : e >= 0 ? e : 0;
}

// Frees each record with its solids and leaves the caller's pointer null, so an empty list or a
// second call does nothing. The solids go back through UF_free, the records through free, matching
// their calloc.
void strip_list_free(strip_record **list) {
  while (*list) {
    strip_record *next = (*list)->next;
    if ((*list)->solids) UF_free((*list)->solids);
    free(*list);
    *list = next;
  }
}
