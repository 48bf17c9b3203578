/* The scheme-related choices of the planner dialog: the rows' operation
   options, the categories, the batch default scheme and the schemes the
   electrodes or the gw switch choose. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "planner_core.h"

#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "uf_styler.h"

#define P(x) OPERATION_ROW_PLANNER_##x

// Gives the first selected index of a list item, or -1 when the query fails or nothing is
// selected, so callers must test for a negative result.
int plan_list_index(int dialog_id, const char *item)
{
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return -1;
  int index = v.count > 0 && v.value.integers ? v.value.integers[0] : -1;
  // Freed after the index has been copied out, because v.value.integers belongs to the value being
  // released.
  UF_STYLER_free_value(&v);
  return index;
}

static void set_entries(int dialog_id, const char *item, const std::vector<std::string> &texts)
{
  // These pointers lead into the strings of texts, which therefore has to stay unchanged until the
  // call below returns.
  std::vector<const char *> p;
  for (const std::string &t : texts) p.push_back(t.c_str());
  MY_dlg_set_entries(PLAN_SOURCE, dialog_id, item, p.data(), (int)p.size());
}

// Fills out with up to max pointers into list and returns their number. The list keeps ownership
// and must outlive out. An empty category counts as the text for all categories.
int schemes_of_category(const template_def *list, const char *category, const char *all, const char *first,
                        const template_def **out, int max)
{
  const int every = strcmp(category, all) == 0 || !category[0];
  int n = 0;
  /* Two rounds over the list for every scheme: the keyword's schemes, then
     the rest; one round of the category's schemes. */
  for (int round = every ? 0 : 1; round < 2; round++)
    for (const template_def *d = list; d && n < max; d = d->next) {
      // strstr finds an empty text in any name, so an empty keyword is ruled out first; no scheme
      // then counts as a keyword scheme and the list order stays.
      const int keyword = first[0] && strstr(d->template_name, first) != NULL;
      // Round 0 skips names without the keyword and round 1 skips those with it, so no scheme is
      // given twice. With keyword K, the list A, K1, B comes out as K1, A, B.
      if (every ? (round == 0) != keyword : strcmp(d->template_category_name, category) != 0) continue;
      out[n++] = d;
    }
  return n;
}

// The rows' own texts come first, repeats included, so option i is the text of row i. List texts
// that no row uses follow. Without rows the options stay as they are.
void set_row_oper_options(int dialog_id, const operation_row *rows, int count, const oper_des_entry *list)
{
  if (count < 1) return;
  std::vector<std::string> texts;
  for (int i = 0; i < count && texts.size() < PLAN_OPTION_MAX; i++) texts.push_back(rows[i].oper.oper_des);
  for (const oper_des_entry *e = list; e && texts.size() < PLAN_OPTION_MAX; e = e->next) {
    int in_rows = 0;
    for (int i = 0; i < count; i++) in_rows |= strcmp(rows[i].oper.oper_des, e->oper_des) == 0;
    if (!in_rows) texts.push_back(e->oper_des);
  }
  // The number of option items filled follows the texts, not the rows: 5 rows and 9 further texts
  // fill 14 items, capped at PLAN_ROW_MAX.
  int rows_to_fill = (int)texts.size() < PLAN_ROW_MAX ? (int)texts.size() : PLAN_ROW_MAX;
  char b[64];
  for (int n = 1; n <= rows_to_fill; n++) {
    snprintf(b, sizeof b, "ROW_%d_OPER_OPTION", n);
    set_entries(dialog_id, b, texts);
  }
}

// Entry 0 is the text for all categories, followed by the distinct categories in the order they
// first appear, so a stored index depends on the order of the scheme list.
static void set_category_option(int dialog_id, const char *item, const template_def *list, const char *all, int selected)
{
  std::vector<std::string> texts{all};
  for (const template_def *d = list; d && texts.size() < PLAN_OPTION_MAX; d = d->next) {
    if (!d->template_category_name[0]) continue;
    int seen = 0;
    // The text for all is among those compared, so a category spelled the same is not added a
    // second time.
    for (const std::string &t : texts) seen |= t == d->template_category_name;
    if (!seen) texts.push_back(d->template_category_name);
  }
  set_entries(dialog_id, item, texts);
  // A stored index can lie past the end once the list has fewer categories; the selection is then
  // not set.
  if (selected < (int)texts.size()) MY_dlg_set_int(PLAN_SOURCE, dialog_id, item, selected);
}

void set_template_category_valu(int dialog_id, const template_def *list, const dlg_defa *settings)
{
  char all[256];
  if (!read_lang_text("set_template_category_valu_01:", all, PLAN_CATALOGUE)) return;
  set_category_option(dialog_id, P(OPTION_59), list, all, settings->template_category);
  set_category_option(dialog_id, P(OPTION_592), list, all, settings->all_batch_template_category);
}

// Offers the scheme names in list order, so i is both the list position and the option index.
// Returns 1 when the stored default is among them, else 0 with entry 0 selected.
int set_batch_template_option(int dialog_id, const template_def *list, const dlg_defa *settings)
{
  std::vector<std::string> texts;
  int selected = 0, i = 0, found = 0;
  for (const template_def *d = list; d; d = d->next, i++) {
    texts.push_back(d->template_name);
    if (strcmp(d->template_name, settings->all_batch_defa_template) == 0) selected = i, found = 1;
  }
  // Keeps one entry in the option, so that the selection of index 0 below refers to something.
  if (texts.empty()) texts.push_back("N");
  set_entries(dialog_id, P(OPTION_623), texts);
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(OPTION_623), selected);
  return found;
}

/* The scheme name of a LIST_28 line: its text before the first blank. */
static std::string line_scheme_name(const char *line)
{
  const char *b = strchr(line, ' ');
  return b ? std::string(line, b) : std::string(line);
}

// The first solid with a non-empty attribute decides; later ones are not read. Returns 0 with the
// selection unchanged when there is no value or no line has that name.
int sel_template_by_elec_attr(int dialog_id, const tag_t *solids, int count)
{
  char value[256] = "";
  for (int i = 0; i < count && !value[0]; i++)
    if (!read_obj_string_att_sized(solids[i], "ELEC_DEFA_LIST_CAM_TEMPLATE", value, sizeof value)) value[0] = 0;
  if (!value[0]) return 0;
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, P(LIST_28));
  char line[512];
  for (int i = 0; i < n; i++) {
    MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(LIST_28), i, line, sizeof line);
    // Whole names are compared, so the value MILL_1 does not select a line that starts with
    // MILL_10.
    if (line_scheme_name(line) == value) {
      MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(LIST_28), i);
      return 1;
    }
  }
  return 0;
}

// Selects the first line that agrees with the switch: a name with the keyword when it is on, one
// without when it is off. The result 1 means the keyword could be read, not that a line was found.
int auto_sel_cam_templat(int dialog_id, const template_def *list)
{
  (void)list;
  char keyword[256];
  if (!read_lang_text("auto_sel_cam_templat_01:", keyword, PLAN_CATALOGUE)) return 0;
  int gw = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_27));
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, P(LIST_28));
  char line[512];
  for (int i = 0; i < n; i++) {
    MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(LIST_28), i, line, sizeof line);
    int smart = line_scheme_name(line).find(keyword) != std::string::npos;
    // smart is 0 or 1, so the switch value is reduced to the same range before the two are
    // compared.
    if (smart == (gw != 0)) {
      MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(LIST_28), i);
      break;
    }
  }
  return 1;
}
