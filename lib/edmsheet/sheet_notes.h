/* The notes that describe a sheet's electrode at fixed places of the sheet.
   Each builder reads its settings and catalogue texts at its first call of a
   load, makes nothing (after the reader's message) when one is missing, and
   leaves the drafting and lettering preferences as it found them. */
#ifndef KX_SHEET_NOTES_H
#define KX_SHEET_NOTES_H

#include "geomlib.h"
#include "uf_defs.h"

/* Spark gap and count notes of the electrode (rough, finish, optionally
   middle and its summary), its second-electrode values stacked downwards,
   the defaults of config.def when it has none, and the notes of single
   attributes the configuration asks for; then the count bar codes. 0 when a
   setting or catalogue text is missing (no notes), else 1. */
int sheet_note_edm_space_and_number(tag_t elec);
/* The electrode's name note (its object name, or the catalogue's word for
   none) with the attribute SHEET_NOTE_ELEC_NAME, and the share note for a
   share count of 2 or more. */
void sheet_note_elec_name_and_shar(tag_t elec, int sheet_no, int share_count);
/* The size note "LxWxH" of the electrode box along its direction (length the
   larger across), with the configured extras and round-ups, or the sizes
   the user gave on the electrode. A direction none of the six shows its
   message and makes no note. */
void sheet_create_len_width_high_dat(const elec_edm_record *elec);
/* The centring sphere note "用<d>分中球" when switched on and the electrode
   has ELEC_FZ_SPHERE_DIA. */
void sheet_create_elec_fz_sphere_dia_note(tag_t elec);
/* In the place of the electrode top C view, the note that the sheet's
   electrodes are turned differently (when both switches are on). 1 when
   drawn or not wanted; 0 when its text or a key is missing (a missing place
   turns it off for the load). */
int sheet_create_elec_rote_not(void);
/* The automation notes of the electrode's attributes that
   config_edm_sheet_auto.def switches on (smoothness, material, shape, swing,
   EDM area, shared mould and insert, technology). */
void sheet_create_automation_notes(tag_t elec);
/* The insert base mark "基" beside the insert view, at the side of the
   view's centre where the run's base point lies; nothing without a base
   point (or, for the run, without its two keys). */
void sheet_create_mr_base_word_note(tag_t view, const double view_min[3], const double view_max[3]);
/* Forgets every setting and text read, as a new load of the library does
   (the labels' too). */
void sheet_notes_reset(void);
/* The same for the insert-view labels alone. */
void sheet_labels_reset(void);
/* The same for the manual notes (the command's own), their run state
   included. */
void sheet_manual_notes_reset(void);

/* The count bar codes of the sheet (the sheet template's builder); 0 when
   the electrode's counts could not be read. */
int sheet_fill_count_codebars(tag_t elec);

#endif
