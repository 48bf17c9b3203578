// The enlarged-sheet roads of the trim and split commands and the split by a
// large body of a face's own kind.
#define UF_CALL_SOURCE "trim_split"

#include <stdio.h>

#include "elec_base_module.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

// The face is lit only around the message, to show which face the text is about.
void show_highlighted(tag_t face, const char *key, const char *catalogue) {
  UF_CALL(UF_DISP_set_highlight(face, 1));
  MY_show_catalogue_text(key, catalogue);
  UF_CALL(UF_DISP_set_highlight(face, 0));
}

// The sheets and the latest tool body of a road.
struct road_objects {
  // Every sheet is recorded, not just the last, because each grown sheet is made from the face of
  // the one before and all of them are cleared together at the end.
  tag_t sheets[TRIM_MAX_SHEETS];
  int sheet_count;
  tag_t tool_body;
};

void keep_sheet(road_objects *objects, tag_t sheet) {
  // A sheet past the end of the table is not recorded and drop_or_park cannot reach it, so
  // TRIM_MAX_SHEETS has to cover the most sheets one road can make.
  if (objects->sheet_count < TRIM_MAX_SHEETS) objects->sheets[objects->sheet_count++] = sheet;
}

// Clears the record after deleting or parking, so a second call finds nothing to do. Parking is
// for objects that a remaining trim feature still refers to.
void drop_or_park(road_objects *objects, int park) {
  for (int i = 0; i < objects->sheet_count; ++i) {
    if (park) park_on_layer_255(objects->sheets[i]);
    else UF_CALL(UF_OBJ_delete_object(objects->sheets[i]));
  }
  if (objects->tool_body != NULL_TAG) {
    if (park) park_on_layer_255(objects->tool_body);
    else UF_CALL(UF_OBJ_delete_object(objects->tool_body));
  }
  objects->sheet_count = 0;
  objects->tool_body = NULL_TAG;
}

// A negative dot product means opposed: (0,0,1) and (0,0,-1) give -1. Perpendicular normals, or
// one that cannot be read, count as not opposed.
bool normals_oppose(tag_t face, tag_t tool_face) {
  double n1[3], n2[3];
  return ask_face_centre_normal(face, n1) && ask_face_centre_normal(tool_face, n2) &&
         n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] < 0;
}

// Trims with the tool and flag; after a trim that stands asks keep (when
// given), and on reverse trims again with the other flag. 1 when a trim stands.
bool trim_and_ask(tag_t solid, tag_t tool, int flag, trim_keep_fn keep) {
  tag_t feature = NULL_TAG;
  // Called without UF_CALL: a refused trim is an expected outcome while larger tools are still to
  // be tried, so it is only answered with false.
  if (UF_MODL_trim_body(solid, tool, flag, &feature) != 0) return false;
  if (keep == NULL || keep()) return true;
  uf_list_p_t features = NULL;
  // The first trim has to be removed before the reversed one, since it took away the very material
  // that the other side keeps.
  UF_CALL(UF_MODL_create_list(&features));
  UF_CALL(UF_MODL_put_list_item(features, feature));
  int gone = UF_CALL(UF_MODL_delete_feature(features)) == 0;
  UF_MODL_delete_list(&features);
  if (!gone) return true;   // the first trim still stands
  // If the reversed trim fails, neither trim is left and the solid is whole again, so false lets
  // the caller go on to its next tool.
  return UF_MODL_trim_body(solid, tool, 1 - flag, &feature) == 0;
}

}  // namespace

int enlarged_sheet_trim(tag_t solid, tag_t face, const enlarged_road_texts *texts, trim_keep_fn keep,
                        UF_UNDO_mark_id_t fallback_mark) {
  // what the road makes goes back to a mark when it fails: none, no road
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return 0;
  // A caller may pass an earlier mark, so that a failed tool body also takes back what was done
  // before this road began.
  if (fallback_mark == 0) fallback_mark = mark;
  road_objects objects = {{NULL_TAG}, 0, NULL_TAG};
  int same = face_is_on_body(face, solid);
  // The picked face itself is the first tool. When that trim stands the loop is skipped and there
  // are no sheets to clear.
  int done = trim_and_ask(solid, face, plane_trim_side(same), keep);
  // UNSET tries the picked face at the first percentage once. Success switches to GROW, which
  // enlarges the latest sheet again and again; refusal switches to SHRINK, which goes back to the
  // picked face with ever smaller percentages.
  enum { UNSET, GROW, SHRINK } mode = UNSET;
  int percent = TRIM_FIRST_ENLARGE, growths = 0;
  tag_t latest_face = NULL_TAG;
  while (!done) {
    // growths leaves out the first sheet of GROW. With a maximum of 9 the road stops once growths
    // reaches 9, after ten sheets in all.
    if (growths > TRIM_MAX_GROWTHS - 1) {
      MY_show_catalogue_text(texts->growths_failed, texts->catalogue);
      UF_CALL(UF_DISP_refresh());
      break;
    }
    tag_t sheet = NULL_TAG;
    if (mode == UNSET) {
      sheet = enlarge_face_sheet(face, TRIM_FIRST_ENLARGE);
      if (sheet == NULL_TAG) {
        mode = SHRINK;
        percent = TRIM_SHRINK_START;
        continue;
      }
      mode = GROW;
    } else if (mode == GROW) {
      sheet = enlarge_face_sheet(latest_face, percent);
      if (sheet == NULL_TAG) {
        show_highlighted(face, texts->cannot_grow, texts->catalogue);
        UF_CALL(UF_DISP_refresh());
        break;
      }
      ++growths;
    } else {
      sheet = enlarge_face_sheet(face, percent);
      if (sheet == NULL_TAG) {
        // A refused percentage makes no sheet and does not count as a growth; only running below 0
        // ends the search here.
        percent -= TRIM_SHRINK_STEP;
        if (percent < 0) {
          MY_show_catalogue_text(texts->cannot_enlarge, texts->catalogue);
          break;
        }
        continue;
      }
      ++growths;
    }
    keep_sheet(&objects, sheet);
    // The next GROW step enlarges this face, so the sheet has to stay in the part even when its
    // trim fails.
    latest_face = first_face_of_body(sheet);
    tag_t tool_face = NULL_TAG;
    if (!replace_solid_face_same_thicken_fac(face, sheet, &objects.tool_body, &tool_face, texts->catalogue)) {
      // Everything this road made goes with the undo.
      UF_CALL(UF_UNDO_undo_to_mark(fallback_mark, NULL));
      return 0;
    }
    if (trim_and_ask(solid, tool_face, sheet_trim_side(same, normals_oppose(face, tool_face)), keep)) {
      done = 1;
      break;
    }
    // GROW uses the same percentage each time and is bounded by growths. SHRINK steps down, so the
    // test below 0 ends it after the smallest percentage has failed as a tool.
    percent = mode == GROW ? TRIM_GROW_ENLARGE : percent - TRIM_SHRINK_STEP;
    // Only the thin body is discarded between trials. Clearing the tag keeps drop_or_park from
    // handling it a second time.
    UF_CALL(UF_OBJ_delete_object(objects.tool_body));
    objects.tool_body = NULL_TAG;
    if (percent < 0) {
      show_highlighted(face, texts->last_failed, texts->catalogue);
      UF_CALL(UF_DISP_refresh());
      break;
    }
  }
  // Runs before the construction objects are dealt with: while the solid keeps its parameters, the
  // trim feature still needs its tool. They are parked only if the parameters stayed and a trim
  // stands, otherwise deleted.
  int parms_kept = !strip_parameters(&solid, 1, 0);
  drop_or_park(&objects, parms_kept && done);
  UF_CALL(UF_DISP_refresh());
  return done;
}

// Callers learn only the number of pieces, because the host's array is freed here. The count is
// zeroed first, so it is also valid after a failure.
int split_solid_by(tag_t solid, tag_t tool, int *pieces) {
  int count = 0;
  tag_t *bodies = NULL;
  tag_t one[1] = {solid};
  if (pieces) *pieces = 0;
  if (UF_CALL(UF_MODL_split_body(1, one, tool, &count, &bodies)) != 0) return 0;
  if (pieces) *pieces = count;
  if (bodies != NULL) UF_free(bodies);
  return 1;
}

int split_solid_by_face_plane(tag_t solid, tag_t face) {
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  // Read before the mark is set, so an unreadable face leaves no undo step behind.
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return -1;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG;
  if (UF_CALL(UF_MODL_create_plane(point, dir, &plane)) != 0) return -1;
  int split = split_solid_by(solid, plane, NULL);
  // Deleted whether or not the split worked; the plane serves this one cut only.
  UF_CALL(UF_OBJ_delete_object(plane));
  return split ? 1 : 0;
}

// Works in two stages. Trial splits, each taken back, look for an enlarged sheet that reaches
// right through the solid; then the solid is cut once for good by a thin body carrying the picked
// face's exact surface, or by the sheet itself if that body cannot be made.
int enlarged_sheet_split(tag_t solid, tag_t face, const enlarged_road_texts *texts) {
  UF_UNDO_mark_id_t road_mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &road_mark)) return 0;
  road_objects objects = {{NULL_TAG}, 0, NULL_TAG};
  enum { GROW, SHRINK } mode = GROW;
  int percent = TRIM_FIRST_ENLARGE, trials = 0, split = 0, found = 0;
  tag_t sheet = enlarge_face_sheet(face, TRIM_FIRST_ENLARGE);
  if (sheet == NULL_TAG) {
    mode = SHRINK;
    percent = TRIM_SHRINK_START;
  }
  for (;;) {
    if (mode == SHRINK) {
      // Walks down from the current percentage until the host makes a sheet. It does nothing when
      // a sheet is already there.
      while (sheet == NULL_TAG && percent >= 0) {
        sheet = enlarge_face_sheet(face, percent);
        if (sheet == NULL_TAG) percent -= TRIM_SHRINK_STEP;
      }
      if (sheet == NULL_TAG) {
        show_highlighted(face, texts->cannot_enlarge, texts->catalogue);
        break;
      }
    }
    // The sheet is made and recorded before the trial mark is set, so undoing the trial restores
    // the solid but leaves the sheet for the final cut.
    keep_sheet(&objects, sheet);
    tag_t sheet_face = first_face_of_body(sheet);
    /* A trial split is taken back to its mark: without one it would stay,
       so the road goes back to its own mark and splits nothing. */
    UF_UNDO_mark_id_t trial = 0;
    if (!MY_set_take_back_mark(UF_UNDO_visible, "kx_mark_enlarge_split", &trial)) {
      UF_CALL(UF_UNDO_undo_to_mark(road_mark, NULL));
      return 0;
    }
    ++trials;
    if (split_solid_by(solid, sheet_face, NULL)) {
      // The trial only proved that the sheet is large enough; the solid must be whole again before
      // the final cut.
      UF_CALL(UF_UNDO_undo_to_mark(trial, "kx_mark_enlarge_split"));
      UF_CALL(UF_UNDO_delete_mark(trial, "kx_mark_enlarge_split"));
      found = 1;
      break;
    }
    // A failed split left nothing to undo, so only the mark is removed.
    UF_CALL(UF_UNDO_delete_mark(trial, "kx_mark_enlarge_split"));
    if (mode == GROW) {
      // trials includes the first sheet: with a maximum of 9 the road gives up after the tenth
      // trial, that is, nine growths. SHRINK is bounded by its percentage instead.
      if (trials > TRIM_MAX_GROWTHS) {
        MY_show_catalogue_text(texts->growths_failed, texts->catalogue);
        UF_CALL(UF_DISP_refresh());
        break;
      }
      sheet = enlarge_face_sheet(sheet_face, TRIM_GROW_ENLARGE);
      if (sheet == NULL_TAG) {
        show_highlighted(face, texts->cannot_grow, texts->catalogue);
        break;
      }
    } else {
      percent -= TRIM_SHRINK_STEP;
      // The null tag makes the search at the top of the loop create a new sheet at the lower
      // percentage.
      sheet = NULL_TAG;
    }
  }
  if (found) {
    // The loop ends straight after a successful trial, so the last recorded sheet is the one that
    // split the solid.
    tag_t latest = objects.sheets[objects.sheet_count - 1], tool_face = NULL_TAG;
    if (replace_solid_face_same_thicken_fac(face, latest, &objects.tool_body, &tool_face, texts->catalogue)) {
      split = split_solid_by(solid, tool_face, NULL);
    } else if (split_solid_by(solid, first_face_of_body(latest), NULL)) {
      split = 1;
    } else {
      // Undoing to the road's mark removes the sheets as well, so drop_or_park is not needed on
      // this exit.
      UF_CALL(UF_UNDO_undo_to_mark(road_mark, NULL));
      return 0;
    }
  }
  drop_or_park(&objects, 0);
  return split;
}

int curved_tool_split(tag_t solid, tag_t face, trim_face_kind kind, const char *catalogue,
                      const char *replace_failed, const char *split_failed) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t aux = NULL_TAG, tool = NULL_TAG;
  int built = build_curved_tool(face, kind, solid, &aux, &tool);
  // Only -1 brings the message; 0 means the tool ended silently and left nothing to delete.
  if (built < 0) MY_show_catalogue_text(replace_failed, catalogue);
  if (built <= 0) return 0;
  tag_t sheet = NULL_TAG;
  // Mode 2 is tried only when mode 0 is refused. The test on sheet afterwards covers both
  // attempts.
  if (UF_CALL(UF_MODL_extract_face(tool, 0, &sheet)) != 0) UF_CALL(UF_MODL_extract_face(tool, 2, &sheet));
  if (sheet == NULL_TAG) {
    UF_CALL(UF_OBJ_delete_object(aux));
    return 0;
  }
  int count = 0;
  tag_t *bodies = NULL, one[1] = {solid};
  if (UF_CALL(UF_MODL_split_body(1, one, sheet, &count, &bodies)) != 0) {
    UF_CALL(UF_OBJ_delete_object(sheet));
    UF_CALL(UF_OBJ_delete_object(aux));
    MY_show_catalogue_text(split_failed, catalogue);
    return 0;
  }
  // The pieces no longer need the sheet that cut them.
  strip_parameters(bodies, count, 0);
  // The sheet goes before aux, the body whose face it was extracted from. The bodies array is
  // freed last, since the parameter removal above reads it.
  UF_CALL(UF_OBJ_delete_object(sheet));
  UF_CALL(UF_OBJ_delete_object(aux));
  if (bodies != NULL) UF_free(bodies);
  return 1;
}

int plane_tool_trim(tag_t solid, tag_t face, const char *catalogue, const char *failed_key, trim_keep_fn keep) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG;
  if (!make_face_dplane(face, 1, &plane)) return 0;
  // Settled before the trim, which may change which faces the solid still has.
  int flag = plane_trim_side(face_is_on_body(face, solid));
  tag_t feature = NULL_TAG;
  if (UF_MODL_trim_body(solid, plane, flag, &feature) != 0) {
    MY_show_catalogue_text(failed_key, catalogue);
    UF_CALL(UF_OBJ_delete_object(plane));
    return 0;
  }
  if (keep != NULL && !keep()) {
    uf_list_p_t features = NULL;
    UF_CALL(UF_MODL_create_list(&features));
    UF_CALL(UF_MODL_put_list_item(features, feature));
    int gone = UF_CALL(UF_MODL_delete_feature(features)) == 0;
    UF_MODL_delete_list(&features);
    // If the feature could not be deleted, the first trim still stands and the road carries on
    // with it. Only a deleted trim whose reverse also fails ends with 0 and the solid uncut.
    if (gone && UF_MODL_trim_body(solid, plane, 1 - flag, &feature) != 0) {
      MY_show_catalogue_text(failed_key, catalogue);
      UF_CALL(UF_OBJ_delete_object(plane));
      return 0;
    }
  }
  // The plane can go only once the solid's parameters are removed; until then the trim feature
  // refers to it.
  if (strip_parameters(&solid, 1, 1)) UF_CALL(UF_OBJ_delete_object(plane));
  else park_on_layer_255(plane);
  return 1;
}

int curved_tool_trim(tag_t solid, tag_t face, trim_face_kind kind, const curved_road_texts *texts,
                     trim_keep_fn keep) {
  // the tool goes back to the mark when the face cannot be measured
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return 0;
  tag_t aux = NULL_TAG, tool = NULL_TAG;
  int built = build_curved_tool(face, kind, solid, &aux, &tool);
  if (built < 0) MY_show_catalogue_text(texts->replace_failed, texts->catalogue);
  if (built <= 0) return 0;
  /* A face that could not be measured (reported) would keep the wrong side
     of the electrode: the tool is taken back and nothing is trimmed. */
  const int failed_before = MY_reported_call_failures();
  int flag = curved_trim_side(face_is_on_body(face, solid), ask_face_convex_sign(face));
  // Neither helper reports failure in its answer: ask_face_convex_sign, for one, gives 1 when the
  // host cannot tell. Comparing the failure count before and after is what exposes a guessed side.
  if (MY_reported_call_failures() != failed_before) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return 0;
  }
  tag_t feature = NULL_TAG;
  if (UF_MODL_trim_body(solid, tool, flag, &feature) != 0) {
    UF_CALL(UF_OBJ_delete_object(aux));
    MY_show_catalogue_text(texts->trim_failed, texts->catalogue);
    UF_CALL(UF_DISP_refresh());
    return 0;
  }
  // Hidden before keep is called, so that the large body does not cover the trimmed solid while
  // the user decides.
  UF_CALL(UF_OBJ_set_blank_status(aux, UF_OBJ_BLANKED));
  int stands = 1;
  if (keep != NULL && !keep()) {
    uf_list_p_t features = NULL;
    UF_CALL(UF_MODL_create_list(&features));
    UF_CALL(UF_MODL_put_list_item(features, feature));
    int gone = UF_CALL(UF_MODL_delete_feature(features)) == 0;
    UF_MODL_delete_list(&features);
    if (gone && UF_MODL_trim_body(solid, tool, 1 - flag, &feature) != 0) {
      MY_show_catalogue_text(texts->reverse_failed, texts->catalogue);
      // No early return here: the parameters still have to be removed and the large body deleted
      // below.
      stands = 0;
    }
  }
  tag_t both[2] = {solid, aux};
  // The parameter removal comes first in the condition so that it also runs when no trim stands.
  // The large body is parked only if parameters remain and a trim stands.
  if (!strip_parameters(both, 2, 0) && stands) park_on_layer_255(aux);
  else UF_CALL(UF_OBJ_delete_object(aux));
  return stands;
}

int split_along_curved_face(tag_t solid, tag_t face, trim_face_kind kind, const char *catalogue,
                            const enlarged_road_texts *texts) {
  switch (kind) {
    case TRIM_FACE_CYLINDER:
      return curved_tool_split(solid, face, kind, catalogue, "cylinder_spli_01:", "cylinder_spli_02:");
    case TRIM_FACE_CONE: return curved_tool_split(solid, face, kind, catalogue, "cone_spli_01:", "cone_spli_02:");
    case TRIM_FACE_SPHERE:
      return curved_tool_split(solid, face, kind, catalogue, "sphere_spli_01:", "sphere_spli_02:");
    case TRIM_FACE_TORUS:
      return curved_tool_split(solid, face, kind, catalogue, "torus_spli_01:", "torus_spli_02:");
    // A planar face would land here too; split_solid_by_face_plane is the direct cut for those.
    // Only this branch uses texts, while the others take their messages from catalogue.
    default: return enlarged_sheet_split(solid, face, texts);
  }
}
