/* The electrode list of a sheet run: one analysed record per electrode of
   the layer range (or of the picks), in layer order, each with its EDM point
   object. Layers whose electrodes differ in name or shape refuse the run;
   electrodes that cannot be analysed are all listed before it is refused.
   The clamps and bottom blocks of the electrode layers are collected for
   the clamp check. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

/* Analysis messages kept for the listing. */
const size_t kMessagesMax = 500;

struct ListTexts {
  char text[5][FRAME_TEXT_BUFSIZE];
};

bool read_list_texts(ListTexts *t) {
  const char *const keys[] = {"check_ele_01:", "check_ele_02:", "check_ele_03:", "check_ele_04:", "check_ele_05:"};
  for (int i = 0; i < 5; ++i)
    if (!read_lang_text(keys[i], t->text[i], SHEET_CATALOGUE)) return false;
  return true;
}

bool read_width_code(int *code) {
  double v = 0;
  if (!sheet_read_setting("elec_on_mr_line_disp_width:", &v, SHEET_CONFIG_EDM_SHEET)) return false;
  *code = elec_on_mr_width_code(v);
  return true;
}

/* The direction code the analysis takes where it finds none itself. */
int default_direction(void) {
  const sheet_run *run = sheet_run_state();
  if (!run->state.use_wcs || !run->state.abnormal_elec_auto_edm_dir) return 1;
  const double *z = run->ctx.math.matrix + 6;
  if (z[2] >= 0.5) return 1;
  if (z[2] <= -0.5) return -1;
  if (z[1] >= 0.5) return -2;
  if (z[1] <= -0.5) return 2;
  if (z[0] >= 0.5) return 3;
  if (z[0] <= -0.5) return -3;
  return 1;
}

/* One build of the list: its state while electrodes are analysed. */
struct Build {
  int width_code = 0;
  int default_dir = 1;
  bool complete = true;
  std::vector<std::string> messages;
};

/* Analyses one electrode by the three box methods in turn; the record, or
   null when it cannot be analysed (the message is kept). */
elec_edm_record *analyse(Build *b, tag_t solid, int layer, int n, int k, bool *no_memory) {
  const sheet_run *run = sheet_run_state();
  *no_memory = false;
  elec_edm_record *rec = static_cast<elec_edm_record *>(std::calloc(1, sizeof *rec));
  if (!rec) {
    *no_memory = true;
    return nullptr;
  }
  char msg[FRAME_TEXT_BUFSIZE * 2] = "";
  int auto_dir = run->state.abnormal_elec_auto_edm_dir;
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  // A host call that fails inside an analysis (listed) is no refusal of the
  // electrode's shape: another box method or the edition's own analysis
  // would take it along another frame and draw it without its own views, so
  // the electrode counts as not analysed.
  const int failures_before = MY_reported_call_failures();
  auto call_failed = [failures_before] { return MY_reported_call_failures() != failures_before; };
  for (int method = 1; method <= 3 && !call_failed(); ++method) {
    msg[0] = '\0';
    int ok = run->state.compute_type
                 ? analy_elec_data_new_dist(solid, rec, layer, n, k, auto_dir, b->default_dir, method, msg)
                 : analy_elec_data_new(solid, rec, layer, n, k, auto_dir, b->default_dir, method, msg);
    // An edition that analyses electrodes off the absolute axes in its own
    // frame takes one whose base stands along a turned frame, as it takes
    // those the analysis refuses.
    if (ok && !(rec->along_own_frame && hooks && hooks->analyses_refused_elec)) {
      rec->next = nullptr;
      return rec;
    }
    if (ok) {
      // The library's record stands when the edition refuses it.
      const elec_edm_record own = *rec;
      if (hooks->analyses_refused_elec(solid, rec, layer, n, k) != 1) *rec = own;
      if (call_failed()) break;
      rec->next = nullptr;
      return rec;
    }
  }
  if (!call_failed() && hooks && hooks->analyses_refused_elec &&
      hooks->analyses_refused_elec(solid, rec, layer, n, k) == 1) {
    rec->next = nullptr;
    return rec;
  }
  std::free(rec);
  b->complete = false;
  if (b->messages.size() < kMessagesMax) b->messages.push_back(msg);
  return nullptr;
}

/* The three extents of b equal a's in one of the six orders (within 0.02). */
bool same_shape(const double a[3], const double b[3]) {
  int order[3] = {0, 1, 2};
  do {
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = MY_equal_in_tol(a[i], b[order[i]], 0.02);
    if (same) return true;
  } while (std::next_permutation(order, order + 3));
  return false;
}

std::string object_name(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(object, name) <= 0) name[0] = '\0';
  return name;
}

enum Refusal { kAccepted, kFailed, kNameDiffers, kShapeDiffers };

/* Accepts an analysed record after the previous one of its layer (or none). */
Refusal accept(elec_edm_record *rec, const elec_edm_record *previous) {
  if (!ensure_edm_point(rec, rec->layer_info[0])) return kFailed;
  if (rec->have_att_side_pt && !check_elec_side_have_arc(rec->elec_tag, rec)) return kFailed;
  if (!previous) return kAccepted;
  if (object_name(rec->elec_tag) != object_name(previous->elec_tag)) return kNameDiffers;
  double a[3], b[3];
  MY_elec_data_extents(previous, a);
  MY_elec_data_extents(rec, b);
  if (sheet_run_state()->switches.same_shape_check && !same_shape(a, b)) return kShapeDiffers;
  return kAccepted;
}

/* The end of a build that could not analyse every electrode. */
int refuse_incomplete(const Build &b) {
  MY_write_listing_window("\n");
  for (const std::string &m : b.messages) MY_write_listing_window(m.c_str());
  uc1601("电极信息不全, 请查看窗口信息!", 1);
  return 0;
}

/* Lists the clamp or bottom block with its box. A body whose box cannot be
   had is left out, or, for an edition that stops on it, stops the build
   (false) after a message naming it: its electrode's EDM point would be
   moved to a box that was never measured. A read that failed (reported)
   stops the build in every edition: the clamp's number, name or mark
   would be none or another's. */
bool collect_clamp(tag_t solid, int layer) {
  sheet_run *run = sheet_run_state();
  const int failures_before = MY_reported_call_failures();
  int clamp = 1, block = 1;
  if (sheet_has_string_attr(solid, "IS_CLAMP")) clamp = add_clamp_de_struct_to_lis(solid, &run->ctx.clamps, layer);
  if (clamp >= 0 && sheet_has_string_attr(solid, "IS_ELEC_BOT_BLOCK"))
    block = add_clamp_de_struct_to_lis(solid, &run->ctx.bottom_blocks, layer);
  char message[FRAME_TEXT_BUFSIZE + 64];
  if (clamp < 0 || block < 0 || MY_reported_call_failures() != failures_before) {
    std::snprintf(message, sizeof message, "第 %d 层中的夹具(%s)的资料读不出, 不能确定电极的放电位置, 请检查!", layer,
                  object_name(solid).c_str());
    uc1601(message, 1);
    return false;
  }
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  if ((clamp == 1 && block == 1) || !hooks || !hooks->stops_on_unboxed_clamp) return true;
  std::snprintf(message, sizeof message, "第 %d 层中的夹具(%s)无法计算外形, 不能确定电极的放电位置, 请检查!", layer,
                object_name(solid).c_str());
  uc1601(message, 1);
  return false;
}

/* The insert's solids never count as electrodes, even on an electrode layer. */
bool is_insert_solid(tag_t object) {
  const sheet_run *run = sheet_run_state();
  for (int i = 0; i < run->picked_inserts.count; ++i)
    if (run->picked_inserts.tags[i] == object) return true;
  for (int i = 0; i < run->ctx.mr_solid_count; ++i)
    if (run->ctx.mr_solids[i] == object) return true;
  for (int g = 0; g < run->group_count; ++g)
    for (int i = 0; i < run->groups[g].count; ++i)
      if (run->groups[g].tags[i] == object) return true;
  return false;
}

std::vector<tag_t> layer_objects(int layer) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) out.push_back(object);
  return out;
}

void append(elec_edm_record **head, elec_edm_record *rec) {
  elec_edm_record **at = head;
  while (*at) at = &(*at)->next;
  *at = rec;
}

void show_layer_message(const char *format, int layer, int n) {
  char text[FRAME_TEXT_BUFSIZE];
  std::snprintf(text, sizeof text, format, layer, n);
  uc1601(text, 1);
}

int layer_of(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

}  // namespace

void free_elec_list(elec_edm_record *head) {
  while (head) {
    elec_edm_record *next = head->next;
    std::free(head);
    head = next;
  }
}

int check_ele(int first_layer, int last_layer, elec_edm_record **head) {
  *head = nullptr;
  ListTexts texts;
  Build b;
  if (!read_list_texts(&texts) || !read_width_code(&b.width_code)) return 0;
  b.default_dir = default_direction();
  const sheet_run *run = sheet_run_state();
  elec_edm_record *list = nullptr;
  for (int layer = first_layer; layer <= last_layer; ++layer) {
    std::vector<tag_t> elecs;
    for (tag_t object : layer_objects(layer)) {
      if (!sheet_is_solid_body(object) || !sheet_is_visible(object) || is_insert_solid(object)) continue;
      if (sheet_has_string_attr(object, "IS_CLAMP") || sheet_has_string_attr(object, "IS_ELEC_BOT_BLOCK")) {
        MY_set_line_width(object, 2);
        if (run->state.clamp_in_draw && !collect_clamp(object, layer)) {
          free_elec_list(list);
          return 0;
        }
        continue;
      }
      const double volume = sheet_box_volume(object);
      // a body whose box cannot be had (listed) is no crumb: left out, its
      // electrode would be missing from the sheets
      if (volume < 0) b.complete = false;
      if (volume <= 6.0) continue;
      MY_set_line_width(object, b.width_code);
      elecs.push_back(object);
    }
    int n = static_cast<int>(elecs.size());
    std::vector<elec_edm_record *> records;
    for (int k = 1; k <= n; ++k) {
      bool no_memory = false;
      elec_edm_record *rec = analyse(&b, elecs[k - 1], layer, n, k, &no_memory);
      if (no_memory) {
        MY_show_catalogue_text("check_ele_01:", SHEET_CATALOGUE);
        for (auto *r : records) std::free(r);
        free_elec_list(list);
        return 0;
      }
      if (!rec) continue;
      if (!b.complete) {
        std::free(rec);   // the build is refused: later records are only analysed for their messages
        continue;
      }
      Refusal r = accept(rec, records.empty() ? nullptr : records.back());
      records.push_back(rec);
      if (r != kAccepted) {
        if (r == kNameDiffers)
          show_layer_message("第 %d 层中有多个(%d个)电极, 但电极的名称却不相同(或有一个未命名)!请返回检查!", layer, n);
        if (r == kShapeDiffers)
          show_layer_message("第 %d 层中有多个(%d个)电极, 但电极外形数却不相同!请返回检查!", layer, n);
        for (auto *x : records) std::free(x);
        free_elec_list(list);
        return 0;
      }
    }
    if (!b.complete) {
      for (auto *x : records) std::free(x);
      continue;
    }
    // Within a layer by direction code along the sheet frame's axes, equal
    // codes keeping the walk's order; an edition may keep the walk's order.
    const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
    if (!hooks || !hooks->keeps_found_order)
      std::stable_sort(records.begin(), records.end(), [](const elec_edm_record *a, const elec_edm_record *c) {
        return sheet_box_direction_of_elec(a) < sheet_box_direction_of_elec(c);
      });
    for (auto *x : records) append(&list, x);
  }
  if (!b.complete) {
    free_elec_list(list);
    return refuse_incomplete(b);
  }
  *head = list;
  return 1;
}

int check_ele_display(const tag_t *solids, int count, elec_edm_record **head) {
  *head = nullptr;
  ListTexts texts;
  Build b;
  if (!read_list_texts(&texts) || !read_width_code(&b.width_code)) return 0;
  b.default_dir = default_direction();
  const sheet_run *run = sheet_run_state();
  std::vector<std::pair<int, tag_t>> entries;
  for (int i = 0; i < count; ++i) {
    if (solids[i] == NULL_TAG) continue;
    const double volume = sheet_box_volume(solids[i]);
    if (volume < 0) b.complete = false;   // not measured (listed): no crumb
    if (volume <= 6.0) continue;
    MY_set_line_width(solids[i], b.width_code);
    entries.push_back({layer_of(solids[i]), solids[i]});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::pair<int, tag_t> &a, const std::pair<int, tag_t> &c) { return a.first < c.first; });
  if (run->state.clamp_in_draw) {
    int last = -1;
    for (const auto &e : entries) {
      if (e.first == last) continue;
      last = e.first;
      for (tag_t object : layer_objects(e.first))
        if (sheet_is_solid_body(object) && sheet_is_visible(object) && !collect_clamp(object, e.first)) return 0;
    }
  }
  elec_edm_record *previous = nullptr;
  for (size_t i = 0; i < entries.size(); ++i) {
    int layer = entries[i].first;
    int n = 0, k = 0;
    for (size_t j = 0; j < entries.size(); ++j)
      if (entries[j].first == layer) {
        ++n;
        if (j <= i) ++k;
      }
    bool no_memory = false;
    elec_edm_record *rec = analyse(&b, entries[i].second, layer, n, k, &no_memory);
    if (no_memory) {
      MY_show_catalogue_text("check_ele_01:", SHEET_CATALOGUE);
      return 0;
    }
    if (!rec) continue;
    if (!b.complete) {
      std::free(rec);
      continue;
    }
    append(head, rec);
    const elec_edm_record *same_layer = (previous && previous->layer_info[0] == layer) ? previous : nullptr;
    Refusal r = accept(rec, same_layer);
    previous = rec;
    if (r == kNameDiffers || r == kShapeDiffers) {
      char text[FRAME_TEXT_BUFSIZE * 3];
      const char *a = texts.text[r == kNameDiffers ? 1 : 3], *c = texts.text[r == kNameDiffers ? 2 : 4];
      if (std::snprintf(text, sizeof text, "%s %d %s", a, layer, c) >= 0) uc1601(text, 1);
      return 0;
    }
    if (r == kFailed) return 0;
  }
  if (!b.complete) return refuse_incomplete(b);
  return 1;
}
