/* The drafting preferences an EDM sheet's first drawing gets, for the
   charts and the work-frame edition. (A header of its own: the sheet
   utilities have a routine of the same name for their overviews.) */
#ifndef KX_EDMSHEET_SHEET_DRAFTING_PREFS_H
#define KX_EDMSHEET_SHEET_DRAFTING_PREFS_H

/* The first drawing's drafting preferences of the check and wire-cut
   sheets: decimals 2, text alignment 5, line widths 3, dimension and label
   text 3.175, the general text at angle 0 and character spacing 0.1. Host
   failures are reported. */
void set_check_sheet_drafting_preferences(void);
/* The EDM sheets' first-sheet preferences (the charts', and an edition's
   that asks for them): the check sheets', the arrow length 3.175 and angle
   factor 1.2 where the part has none, and the general text's frame gap 0.1
   and stub gap 0. Host failures are reported. */
void set_sheet_drafting_preferences(void);

#endif
