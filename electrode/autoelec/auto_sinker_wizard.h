/* The automatic electrode's shared state and the steps its source files
   share: the picked faces, the blank, the boundary planes and the flags of
   one run, and the routines the dialog callbacks call across the files.
   Routines answer 1 for success and 0 otherwise unless said otherwise. */
#ifndef KX_AUTO_SINKER_WIZARD_H
#define KX_AUTO_SINKER_WIZARD_H

#include <stddef.h>

#include "uf_defs.h"
#include "uf_ui.h"

KX_BEGIN_C

#define ASW_CATALOGUE "D:\\kx_conf\\lang\\auto_sinker_wizard.txt"
#define ASW_TEXT_BUFSIZE 256

/* The 80 bytes of temp\auto_sinker_wizard.dat, laid out as its file. */
typedef struct asw_state {
  int smart_chain;        /* TOGGLE_4 */
  int ok_applies;         /* TOGGLE_6 */
  int apply_each_pick;    /* TOGGLE_5 */
  int box_translucency;   /* SCALE_INT_13 */
  int cut_translucency;   /* SCALE_INT_36: faces the cut did not make */
  int box_colour;         /* CTOL_9 */
  int cut_colour;         /* CTOL_11 */
  int edge_box;           /* TOGGLE_8 */
  int reverse_side;       /* TOGGLE_9 */
  int auto_recovery;      /* TOGGLE_10 */
  int axis_cut_back;      /* TOGGLE_7 */
  int pick_first;         /* TOGGLE_27 */
  int along_wcs;          /* TOGGLE_11 */
  int reserved;
  double margin;          /* REAL_0 */
  double extend;          /* REAL_2 */
  double offset;          /* REAL_15 */
} asw_state;

/* A face list owned by the run (host memory, UF_free). */
typedef struct asw_faces {
  tag_t *faces;
  int count;
} asw_faces;

/* A boundary plane of the sewn-sheet cut, absolute. */
typedef struct asw_plane {
  double point[3];
  double norm[3];
  struct asw_plane *next;
} asw_plane;

/* Everything one run keeps between the callbacks: made empty by the entry,
   handed to every step (the dialog's user data), freed at its end. */
typedef struct asw_run {
  asw_state state;
  asw_faces picked;     /* static_sel_face_p */
  asw_faces sizing;     /* sel_box_face_p */
  asw_faces recovery;   /* recovery_face_p */
  asw_faces offset;     /* static_sel_offset_face_p */
  asw_plane *planes;    /* merge_boundary_planes, in creation order */
  tag_t blank;          /* static_box_tag */
  int box_done;         /* box_done_flag */
  int single_trim_ask;  /* single_trim_ask_flag */
} asw_run;

/* The catalogue text of key into text (ASW_TEXT_BUFSIZE); 0 after the
   reader's box when it is missing. */
int asw_text(const char *key, char *text);
/* The same, read once per load into the caller's buffer (empty until then). */
int asw_text_once(const char *key, char *text);
/* A message box with the catalogue text of key (nothing when missing). */
void asw_message(const char *key);
/* A refused cut or subtraction: the catalogue text of KEY, what went wrong,
   and that the blank is as it was (which the caller has made true). */
void asw_refuse_blank_unchanged(const char *key, const char *what);

/* Frees the four face lists and the boundary planes. */
void free_sel_lists(asw_run *run);
/* Replaces a list by the host array given (taken over). */
void asw_faces_take(asw_faces *list, tag_t *faces, int count);
/* Forgets the blank after a finished electrode: the body stays in the part. */
void asw_start_new_electrode(asw_run *run);
void asw_blank_blank(asw_run *run, int blank);

/* Dialog values: from the state record (dialog_id 0 and from_record set)
   or from the dialog. */
int asw_opt_int(int dialog_id, int from_record, const char *item, int record_value);
double asw_opt_real(int dialog_id, int from_record, const char *item, double record_value);

/* ---- face pick and chain (auto_sinker_chain.cpp) */
int face_sel_init_proc(UF_UI_selection_p_t select, void *preselection);
int sel_fac(asw_run *run, int dialog_id, int from_record);
int sel_adjac_face_18(tag_t seed, tag_t **chain, int *count);
int ask_face_bend_side(tag_t face);
int ask_shared_edge_angle(tag_t face1, tag_t face2, double *angle);
int ask_share_edge_mid_point(tag_t edge, double point[3]);

/* ---- blank (auto_sinker_blank.cpp) */
int make_face_box_by_wcs_cb(asw_run *run, int dialog_id, int from_record);
void sel_create_box_face(asw_run *run, int dialog_id);
void clear_sel_face(asw_run *run);
void subtract_blank(asw_run *run, int dialog_id);
/* The faces of the body, in body order, into a malloc'd array. */
int asw_body_faces(tag_t body, tag_t **faces, int *count);
/* Colours every face of the feature. */
void asw_colour_feature_faces(tag_t feature, int colour);
/* Drops the blank's feature history. */
int asw_remove_parms(tag_t body);
/* The distinct bodies owning the faces, in face order, at most max; their count. */
int asw_face_bodies(const asw_faces *faces, tag_t bodies[], int max);
/* How a made electrode stands: one sound solid (kx_modl_ask_solid_soundness,
   its finding in *finding) with no more steel of the n insert bodies in it
   (*steel, mm3) than the kernel's approximations leave; UNKNOWN when the
   host could not tell (the failure is listed). */
#define ASW_ELECTRODE_SOUND 0
#define ASW_ELECTRODE_UNSOUND 1
#define ASW_ELECTRODE_IN_STEEL 2
#define ASW_ELECTRODE_UNKNOWN 3
int asw_judge_electrode(tag_t body, const tag_t *inserts, int n, double *steel, int *finding);
/* The words for a finding of kx_modl_ask_solid_soundness (-1: not asked). */
const char *asw_solid_finding_text(int finding);
/* Subtracts the bodies (kept whole) from the blank, the faces each
   subtraction made coloured, the blank's history dropped; a body that
   cannot be subtracted is highlighted with "subtract_c_01:". 1 when all
   were subtracted. */
int asw_subtract_bodies(asw_run *run, const tag_t *bodies, int n, int colour);

/* ---- sewn-sheet cut (auto_sinker_cut.cpp) */
/* 1 when the blank was cut (or was cut before), 0 when it stopped or the
   cut failed (the blank then stays as it was). */
int with_face_trim_bo(asw_run *run, int dialog_id);
void set_merge_face_boundary(asw_run *run);
/* Cuts the sheet back to the blank's box: 1, 0 without a blank or box, -1
   when the kernel could not cut it at a side (failure reported). */
int trim_sew_sheet_by_box(asw_run *run, tag_t sheet);
int trim_sew_sheet_by_planes(asw_run *run, tag_t sheet);
int with_share_edge_box_trim_sew_shee(tag_t sheet);

/* ---- recovery and fill sheets (auto_sinker_recovery.cpp) */
int auto_find_recovery_fac(asw_run *run);
void sel_single_recovery_face(asw_run *run);
int recovery_single_fac(asw_run *run, tag_t **sheets, int *count);
int fill_hole_and_expand_fac(asw_run *run, tag_t **sheets, int *count);
int intersect_two_lines(const double p1[3], const double d1[3], const double p2[3], const double d2[3],
                        double point[3]);
void MY_vec3_unitize(const double v[3], double unit[3]);

/* ---- face tools (auto_sinker_faces.cpp) */
void create_face_offse(asw_run *run, int dialog_id, int direction);
void sel_solid_face_offset(asw_run *run, int dialog_id);
void solid_face_again_offset(asw_run *run, int dialog_id, int direction);
void single_face_extend_trim(asw_run *run, int dialog_id);

KX_END_C

#endif
