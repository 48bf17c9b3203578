/* The manual insert note: a label whose leader points at the insert's Z0
   point (from the attributes an earlier command left on the insert, or
   picked) and which the user places and confirms once per run (or once per
   insert group); later sheets repeat it without questions. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "sheet_notes_internal.h"
#include "sheet_run.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

using namespace sheet_note_prefs;

namespace {

/* Where one manual note stands: its Z0 point (model), the label position
   (drawing) and how far the run got with it. */
struct ManualNote {
  double point[3];
  double position[3];
  bool found;       // the Z0 point came from the insert's attributes
  bool first = true;   // nothing asked yet
  bool skip;           // declined: no note in this run (a group: done)
  tag_t label;
};

struct ManualState {
  bool texts_read;
  char texts[10][FRAME_TEXT_BUFSIZE];   // [1..9]
  char note_text[FRAME_TEXT_BUFSIZE + 64];
  ManualNote single;
  ManualNote groups[SHEET_GROUP_MAX];
};
ManualState s_manual_record;

/* What the run read, asked and placed: it lasts one sheet context, so a
   second run (or another context) asks its questions again. */
ManualState &manual_state() { return sheet_context_record(s_manual_record, "manual_notes"); }

bool read_manual_texts() {
  ManualState &s = manual_state();
  if (s.texts_read) return true;
  for (int i = 1; i <= 9; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "manual_not_%02d:", i);
    if (!read_lang_text(key, s.texts[i], SHEET_CATALOGUE)) return false;
  }
  s.texts_read = true;
  return true;
}

enum class Answer { yes, again, closed };

/* The question with the buttons YES, BACK and NO. BACK and NO ask again;
   a question closed without an answer counts as declining, so that the
   run cannot ask for ever. */
Answer ask(const char *first, const char *second = nullptr) {
  UF_UI_message_buttons_t buttons;
  std::memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE, buttons.label1 = "YES", buttons.response1 = 1;
  buttons.button2 = TRUE, buttons.label2 = "BACK", buttons.response2 = 2;
  buttons.button3 = TRUE, buttons.label3 = "NO", buttons.response3 = 3;
  std::string text = first;
  if (second) text += std::string("\n") + second;
  char *lines[1] = {const_cast<char *>(text.c_str())};
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &buttons, &response)) != 0)
    return Answer::closed;
  return response == 1 ? Answer::yes : response == 2 || response == 3 ? Answer::again : Answer::closed;
}

/* The Z0 point of the first solid of the list that carries it. */
bool z0_point_of(const tag_t *solids, int count, double point[3]) {
  for (int i = 0; i < count; ++i) {
    int marked = 0;
    if (read_obj_int_att(solids[i], "HAVE_SET_MR_Z0_PLANE", &marked) != 1 || marked != 1) continue;
    uf_list_p_t faces = nullptr;
    if (UF_CALL(UF_MODL_ask_body_faces(solids[i], &faces)) != 0) continue;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));  // reported: the sheet run is taken back
    bool found = false;
    for (int k = 0; k < n && !found; ++k) {
      tag_t face = NULL_TAG;
      double uv[2];
      if (UF_CALL(UF_MODL_ask_list_item(faces, k, &face)) != 0) continue;
      if (read_obj_real_att(face, "MR_Z0_PLANE_U_SITE", &uv[0]) != 1 ||
          read_obj_real_att(face, "MR_Z0_PLANE_V_SITE", &uv[1]) != 1)
        continue;
      double u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
      found = UF_CALL(UF_MODL_ask_face_props(face, uv, point, u1, v1, u2, v2, normal, radii)) == 0;
    }
    UF_MODL_delete_list(&faces);
    if (found) return true;
  }
  return false;
}

/* Makes only the given layers (and the work layer) selectable, so the user
   picks on the inserts. */
void activate_only_layers(const std::vector<int> &layers) {
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  for (int l = UF_LAYER_MIN_LAYER; l <= UF_LAYER_MAX_LAYER; ++l) {
    int status = 0;
    if (l == work || UF_LAYER_ask_status(l, &status) != 0) continue;
    if (status == UF_LAYER_ACTIVE_LAYER) UF_CALL(UF_LAYER_set_status(l, UF_LAYER_REFERENCE_LAYER));
  }
  for (int l : layers)
    if (l != work) UF_CALL(UF_LAYER_set_status(l, UF_LAYER_ACTIVE_LAYER));
}

std::vector<int> layers_of(const tag_t *solids, int count) {
  std::vector<int> out;
  for (int i = 0; i < count && out.size() < 100; ++i) {
    UF_OBJ_disp_props_t props;
    std::memset(&props, 0, sizeof props);
    if (UF_CALL(UF_OBJ_ask_display_properties(solids[i], &props)) != 0) continue;
    bool known = false;
    for (int l : out) known = known || l == props.layer;
    if (!known) out.push_back(props.layer);
  }
  return out;
}

/* The label of the note on the current drawing; its leader attach side by
   where the attach position lies. */
tag_t make_manual_label(tag_t top_view, const ManualNote &m, const char *text, const SavedPrefs &saved) {
  double attach[2];
  if (UF_CALL(UF_VIEW_map_model_to_drawing(top_view, m.point, attach)) != 0) return NULL_TAG;
  const IntPref ints[] = {{UF_DRF_MPI_DECIMALS, 2},
                          {UF_DRF_MPI_DIM_TEXT_ORIENTATION, 2},
                          {UF_DRF_MPI_TEXT_ALIGNMENT, 5},
                          {UF_DRF_MPI_TRAILING_ZEROS, 1},
                          {UF_DRF_MPI_LABEL_LEADER_SIDE, attach[0] > m.position[0] ? 2 : 1}};
  const RealPref reals[] = {{UF_DRF_MPR_DIM_TEXT_SIZE, 3.175},
                            {UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0},
                            {UF_DRF_MPR_DIM_TEXT_SPACING, 1.0},
                            {UF_DRF_MPR_GENERAL_TEXT_SIZE, 4.0}};
  set_working_prefs(saved, ints, 5, reals, 4);
  char line[FRAME_TEXT_BUFSIZE + 64];
  MY_copy_text(line, sizeof line, text);
  char *lines[1] = {line};
  UF_DRF_object_t record;
  UF_DRF_init_object_structure(&record);
  double origin[3] = {m.position[0], m.position[1], 0}, end[3] = {attach[0], attach[1], 0};
  tag_t label = NULL_TAG;
  if (UF_CALL(UF_DRF_create_label(1, lines, origin, UF_DRF_leader_attach_screen, &record, end, &label)) != 0)
    return NULL_TAG;
  MY_set_line_width(label, 2);
  return label;
}

/* The questions of a first time: the note point when none was found, the
   label position, the confirmation. false when the user declined the note
   (m->skip set). with_z adds the point's Z to the text. */
bool ask_manual_note(tag_t top_view, ManualNote *m, bool switch_quick_box, bool with_z, const SavedPrefs &saved) {
  ManualState &s = manual_state();
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  for (;;) {
    m->skip = false;
    if (!m->found) {
      if (switch_quick_box) sheet_show_mr_hide_quick_box();
      UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
      int mode = 14;
      const int given = uc1616(s.texts[2], &mode, 0, m->point);
      if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
      if (given != UF_UI_POINT_GIVEN) {
        if (ask(s.texts[3]) != Answer::again) return m->skip = true, false;
        continue;
      }
    }
    int mode = 1;
    if (uc1616(s.texts[4], &mode, 0, m->position) != UF_UI_POINT_GIVEN) {
      if (ask(s.texts[5]) != Answer::again) return m->skip = true, false;
      continue;
    }
    const char *prefix = sheet_run_state()->state.manual_note_prefix;
    if (with_z) {
      const sheet_run *run = sheet_run_state();
      double shown[3] = {m->point[0], m->point[1], m->point[2]};
      if (run->state.use_wcs) MY_map_point_abs_to_csys(run->ctx.math.origin, run->ctx.math.matrix, m->point, shown);
      char z[48];
      MY_format_decimals_trim(shown[2], 3, z);
      std::snprintf(s.note_text, sizeof s.note_text, "%s%s", prefix, z);
    } else {
      MY_copy_text(s.note_text, sizeof s.note_text, prefix);
    }
    m->first = false;
    m->label = make_manual_label(top_view, *m, with_z ? s.note_text : prefix, saved);
    const Answer confirmed = ask(s.texts[6], s.texts[7]);
    if (confirmed == Answer::yes) return true;
    if (m->label != NULL_TAG) UF_CALL(UF_OBJ_delete_object(m->label));
    m->label = NULL_TAG;
    if (confirmed == Answer::closed) return m->skip = true, false;
  }
}

}  // namespace

void sheet_create_manual_note(tag_t top_view, const int mr_layers[SHEET_LAYER_LIST_MAX]) {
  ManualState &s = manual_state();
  ManualNote &m = s.single;
  if (m.skip || !read_manual_texts()) return;
  const sheet_run *run = sheet_run_state();
  SavedPrefs saved;
  save_prefs(&saved);
  if (!s.note_text[0])
    MY_copy_text(s.note_text, sizeof s.note_text, run->state.manual_note_prefix);
  if (!m.first) {
    m.label = make_manual_label(top_view, m, s.note_text, saved);
  } else {
    if (run->picked_inserts.count > 0) {
      m.found = z0_point_of(run->picked_inserts.tags, run->picked_inserts.count, m.point);
      if (!m.found) activate_only_layers(layers_of(run->picked_inserts.tags, run->picked_inserts.count));
    } else {
      m.found = z0_point_of(run->ctx.mr_solids, run->ctx.mr_solid_count, m.point);
      std::vector<int> layers;
      for (int i = 0; i < SHEET_LAYER_LIST_MAX && i < 50 && mr_layers[i] != 0; ++i) layers.push_back(mr_layers[i]);
      activate_only_layers(layers);
    }
    ask_manual_note(top_view, &m, true, run->state.z_from_sel_point != 0, saved);
  }
  restore_prefs(&saved);
  sheet_show_quick_box_hide_mr();
}

void sheet_create_group_manual_note(tag_t top_view, int group, const tag_t *solids, int count) {
  const sheet_run *run = sheet_run_state();
  if (!run->switches.group_mode || group < 0 || group >= SHEET_GROUP_MAX || !read_manual_texts()) return;
  ManualNote &m = manual_state().groups[group];
  if (m.skip) return;
  SavedPrefs saved;
  save_prefs(&saved);
  if (!m.first) {
    make_manual_label(top_view, m, run->state.manual_note_prefix, saved);
  } else {
    m.found = z0_point_of(solids, count, m.point);
    if (!m.found) activate_only_layers(layers_of(solids, count));
    ask_manual_note(top_view, &m, false, false, saved);
  }
  restore_prefs(&saved);
}

void sheet_manual_notes_reset(void) {
  manual_state() = ManualState{};
}
