/* The drafting preference sets of the commands, one table each, and the
   routine that writes a set into NX's preference arrays. Indices are NX's
   (uf_drf.h names them); a value a command takes from its dialog or its
   configuration is not in its table: the command sets it after the table. */
#include "drafting_prefs.h"

#include "uf_drf.h"

// Rows are laid over what the arrays already hold: an entry without a row keeps its value, and of
// two rows for one index the later wins. The arrays must therefore be filled with the current
// preferences first, the more so as a MY_DRF_REAL_UNSET row reads its entry before deciding.
// Neither `set` nor the arrays are tested for NULL.
void MY_drf_apply_prefs(const MY_drf_pref_set *set, int mpi[], double mpr[]) {
  for (int i = 0; i < set->count; ++i) {
    const MY_drf_pref *row = &set->rows[i];
    if (row->array == MY_DRF_INT) {
      // Integer values travel as double in the common row type. The cast cuts any fraction, so 5.0
      // gives 5 but 2.9 would give 2.
      if (row->index >= 0 && row->index < UF_DRF_NUM_INT_PREFS) mpi[row->index] = (int)row->value;
    } else if (row->index >= 0 && row->index < UF_DRF_NUM_REAL_PREFS) {
      // A plain real row writes without looking at the old value; the other kind compares first,
      // strictly. With 3.175 and a `below` of 0.01, an arrow length of 0.0 becomes 3.175, while
      // 0.01 or 2.5 stays.
      if (row->array == MY_DRF_REAL || mpr[row->index] < row->below) mpr[row->index] = row->value;
    }
  }
}

// Gives two initialisers, the rows and their count, so a set's count follows its table. `table`
// must be the array itself: sizeof on a pointer would give a wrong count. Rows brought in by a
// shared macro count singly: kCheckSheetRun has 6 + 4 + 2 = 12.
#define ROWS(table) table, (int)(sizeof table / sizeof table[0])
// The index and value change places easily, as both are plain numbers to the compiler. The closing
// 0.0 only fills `below`, which is not read for this kind.
#define INT_ROW(index, value) {MY_DRF_INT, index, value, 0.0}
#define REAL_ROW(index, value) {MY_DRF_REAL, index, value, 0.0}
// Keep `value` at or above `below`; then a second application finds the entry filled and changes
// nothing.
#define UNSET_ROW(index, value, below) {MY_DRF_REAL_UNSET, index, value, below}
/* An arrow length and angle where the part has none. */
#define DEFAULT_ARROW_ROWS                                   \
  UNSET_ROW(UF_DRF_MPR_ARROW_LENGTH, 3.175, 0.01),           \
  UNSET_ROW(UF_DRF_MPR_ARROW_ANGLE_FACTOR, 1.2, 0.01)
/* Three-point notes and labels: 2 decimals, horizontal text, middle centre. */
#define SHEET_NOTE_TEXT_ROWS                                 \
  INT_ROW(UF_DRF_MPI_DECIMALS, 2),                           \
  INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 2),               \
  INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 5),                     \
  REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 3.175),                 \
  REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0),                 \
  REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 1.0)

/* array, index | value | (below) */
static const MY_drf_pref kCheckSheetFirstDrawing[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_EXTENSION_LINES, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_DIM_LINE_WIDTH, 3),
    INT_ROW(UF_DRF_MPI_EXT_LINE_WIDTH, 3),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 1),
    /* the widths of the leader, symbol, text and other line kinds */
    INT_ROW(43, 3), INT_ROW(46, 3), INT_ROW(49, 3), INT_ROW(52, 3), INT_ROW(55, 3), INT_ROW(58, 3),
    INT_ROW(61, 3), INT_ROW(64, 3), INT_ROW(66, 3), INT_ROW(68, 3), INT_ROW(71, 3), INT_ROW(74, 3),
    INT_ROW(77, 3), INT_ROW(80, 3), INT_ROW(83, 3), INT_ROW(86, 3), INT_ROW(89, 3),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    UNSET_ROW(UF_DRF_MPR_EXT_LINE_GAP, 3.0, 0.02),
};
// The extern declaration in the header gives this const object external linkage. Without it C++
// would keep the name private to this source, so a new set needs its line there too.
const MY_drf_pref_set MY_drf_check_sheet_first_drawing = {"check sheet first drawing", ROWS(kCheckSheetFirstDrawing)};

// The two rows are tested separately: a part with an arrow length of 2.5 but an angle factor of 0
// keeps its length and gets the factor 1.2.
static const MY_drf_pref kDefaultArrows[] = {DEFAULT_ARROW_ROWS};
const MY_drf_pref_set MY_drf_sheet_default_arrows = {"default arrows", ROWS(kDefaultArrows)};

// Unlike the first drawing's table this one turns trailing zeros to 0 and has no line width rows,
// so widths stay as the arrays hold them.
static const MY_drf_pref kCheckSheetRun[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_EXTENSION_LINES, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 0),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_check_sheet_run = {"check sheet run", ROWS(kCheckSheetRun)};

// The 0.85 goes to the general text aspect; the dimension text aspect stays at the 1.0 of the
// shared rows.
static const MY_drf_pref kCheckSheetNotes[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 0),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.85),
};
const MY_drf_pref_set MY_drf_check_sheet_notes = {"check sheet notes", ROWS(kCheckSheetNotes)};

static const MY_drf_pref kCheckSheetSizeDims[] = {
    INT_ROW(UF_DRF_MPI_DECIMALS, 2),
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 5),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 0),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.3),
};
const MY_drf_pref_set MY_drf_check_sheet_size_dims = {"check sheet size dimensions", ROWS(kCheckSheetSizeDims)};

// Side, alignment and text size have no rows, so in reused arrays they carry over from the label
// before unless set again.
static const MY_drf_pref kCheckSheetLabels[] = {
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.6),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING, 0.65),
};
const MY_drf_pref_set MY_drf_check_sheet_labels = {"check sheet labels", ROWS(kCheckSheetLabels)};

static const MY_drf_pref kWireSheetGapNotes[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 1),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.7),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_wire_sheet_gap_notes = {"wire-cut sheet gap notes", ROWS(kWireSheetGapNotes)};

// Row for row the values of kCheckSheetRun, except trailing zeros, 1 here and 0 there.
static const MY_drf_pref kChartRun[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_EXTENSION_LINES, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 1),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_chart_run = {"chart run", ROWS(kChartRun)};

// Both values repeat those of kChartRun. Applied to preferences read before the run, the set
// touches these two entries and leaves the rest as they were.
static const MY_drf_pref kChartKept[] = {
    INT_ROW(UF_DRF_MPI_DECIMALS, 2),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
};
const MY_drf_pref_set MY_drf_chart_kept = {"chart kept after the run", ROWS(kChartKept)};

static const MY_drf_pref kChartSphereNote[] = {
    INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 5),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 1.0),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.7),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_chart_sphere_note = {"chart sphere note", ROWS(kChartSphereNote)};

// No other table here writes these four entries, so this set can go before or after another with
// the same result.
static const MY_drf_pref kChartBlockfont[] = {
    INT_ROW(UF_DRF_MPI_PART_FONT_1, 1),
    INT_ROW(UF_DRF_MPI_PART_FONT_2, 1),
    INT_ROW(UF_DRF_MPI_PART_FONT_3, 1),
    INT_ROW(UF_DRF_MPI_TEXT_FONT, 1),
};
const MY_drf_pref_set MY_drf_chart_blockfont = {"chart blockfont", ROWS(kChartBlockfont)};

// The value frame is set by no other table here. In reused arrays the 1 stays through the ordinate
// and size sets that follow, unless the caller changes it.
static const MY_drf_pref kProgEditionSheet[] = {
    SHEET_NOTE_TEXT_ROWS,
    INT_ROW(UF_DRF_MPI_VALUE_FRAME, 1),
    INT_ROW(UF_DRF_MPI_EXTENSION_LINES, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_prog_edition_sheet = {"program sheet edition", ROWS(kProgEditionSheet)};

// Text spacing and alignment are not set. Applied after kProgSizeDims to the same arrays, the
// ordinates would keep its spacing of 0.3 and alignment of 5.
static const MY_drf_pref kProgOrdinates[] = {
    INT_ROW(UF_DRF_MPI_DECIMALS, 2),
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 2.8),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
};
const MY_drf_pref_set MY_drf_prog_ordinates = {"program sheet ordinates", ROWS(kProgOrdinates)};

// The rows of kProgOrdinates plus alignment 5 and spacing 0.3; a value changed in one table does
// not follow in the other.
static const MY_drf_pref kProgSizeDims[] = {
    INT_ROW(UF_DRF_MPI_DECIMALS, 2),
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 5),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 2.8),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.3),
};
const MY_drf_pref_set MY_drf_prog_size_dims = {"program sheet size dimensions", ROWS(kProgSizeDims)};

/* The EDM sheets' ordinate dimensions; decimals, text size and trailing
   zeros by the caller. */
static const MY_drf_pref kSheetOrdinates[] = {
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.2),
    DEFAULT_ARROW_ROWS,
};
const MY_drf_pref_set MY_drf_sheet_ordinates = {"EDM sheet ordinates", ROWS(kSheetOrdinates)};

/* The height dimensions; decimals and the number's frame by the caller. */
static const MY_drf_pref kSheetHeightDims[] = {
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 2),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 0),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 3.175),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.1),
    REAL_ROW(UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.175),
    DEFAULT_ARROW_ROWS,
};
// Alignment is 2 here, not the 5 of the other tables that set it. Appended text and linear units
// have no rows and keep what an earlier set left.
const MY_drf_pref_set MY_drf_sheet_height_dims = {"EDM sheet height dimensions", ROWS(kSheetHeightDims)};

/* The slope angle dimensions; decimals and trailing zeros configured. */
static const MY_drf_pref kSheetSlopeAngles[] = {
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_ANGLE_FORMAT, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 3.5),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.2),
    DEFAULT_ARROW_ROWS,
};
// The angle format is written by this table alone, so it stays at 1 in arrays used again for
// another set.
const MY_drf_pref_set MY_drf_sheet_slope_angles = {"EDM sheet slope angles", ROWS(kSheetSlopeAngles)};

/* The check and offset dimensions; decimals by the caller. */
static const MY_drf_pref kSheetCheckDims[] = {
    INT_ROW(UF_DRF_MPI_APPENDED_TEXT, 1),
    INT_ROW(UF_DRF_MPI_DIM_TEXT_ORIENTATION, 3),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    INT_ROW(UF_DRF_MPI_TEXT_ALIGNMENT, 5),
    INT_ROW(UF_DRF_MPI_TRAILING_ZEROS, 1),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SIZE, 2.8),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_ASPECT, 0.75),
    REAL_ROW(UF_DRF_MPR_DIM_TEXT_SPACING, 0.3),
    DEFAULT_ARROW_ROWS,
};
// Text size, aspect, spacing, orientation and alignment match kProgSizeDims, but this set also
// fixes trailing zeros at 1 and fills in absent arrows.
const MY_drf_pref_set MY_drf_sheet_check_dims = {"EDM sheet check dimensions", ROWS(kSheetCheckDims)};

/* The labels of the imported insert views. */
static const MY_drf_pref kSheetInsertLabels[] = {
    INT_ROW(UF_DRF_MPI_LABEL_LEADER_SIDE, 1),
    INT_ROW(UF_DRF_MPI_LINEAR_UNITS, 1),
    REAL_ROW(UF_DRF_MPR_ARROW_LENGTH, 2.8),
    REAL_ROW(UF_DRF_MPR_LABEL_DOGLEG_LENGTH, 20.0),
    UNSET_ROW(UF_DRF_MPR_ARROW_ANGLE_FACTOR, 1.2, 0.01),
};
// The arrow length is a plain real row here: a part's own 5.0 becomes 2.8, where the default arrow
// rows would keep it. Only the angle factor respects the part's value.
const MY_drf_pref_set MY_drf_sheet_insert_labels = {"EDM sheet insert labels", ROWS(kSheetInsertLabels)};
