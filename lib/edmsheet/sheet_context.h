/* The context the sheet builders draw in: where the sheet stands (its
   coordinate system, origin point and centre lines), how it looks (colours,
   fonts, switches), what it shows (insert solids, groups, clamps, views),
   what it collects (bar codes, sheet list, EDM list rows) and where its
   settings come from. A command fills one context per run and hands it to
   the library (sheet_context_use); the builders read and write only the
   context, never the command's own records. Lists the context owns are
   freed by sheet_context_reset; the views of the command's lists (picked
   inserts, groups) are the command's to free. */
#ifndef KX_SHEET_CONTEXT_H
#define KX_SHEET_CONTEXT_H

#include "sheet_setting.h"
#include "my_func.h"
#include "sheet_library.h"

#include <map>
#include <string>

/* Insert groups of a sheet run, and insert solids a run boxes. */
#define SHEET_GROUP_MAX 100
#define SHEET_MR_SOLID_MAX 100
/* The sheets of a run that the page note numbers; further sheets are made
   but not numbered. */
#define SHEET_LIST_MAX 500
/* The shop system's part bar codes: 100 slots of 29 characters. */
#define SHEET_BARCODE_MAX 100
#define SHEET_BARCODE_BUFSIZE 30
/* A clamp's name as its attribute holds it. */
#define SHEET_CLAMP_NAME_BUFSIZE 80
/* Texts of the title block: 79 characters of the mould and insert numbers,
   143 of the client. */
#define SHEET_KEPT_TEXT_BUFSIZE 80
#define SHEET_CLIENT_TEXT_BUFSIZE 144

/* The colours (host colour numbers) of the sheet's notes, labels and lists. */
typedef struct sheet_note_colours {
  int edm;          /* EDM coordinates */
  int mr_side;      /* insert centring */
  int ori;          /* origins */
  int elec_top;     /* electrode top view */
  int elec_check;   /* electrode check dimensions */
  int c_cham;       /* chamfers */
  int elec_name;
  int spark_gap;
  int remark;
  int wcut;         /* wire cut */
  int clamp;
  int path;
  int list_frame;   /* EDM list frame */
  int list_number;  /* EDM list numbers */
  int other;
} sheet_note_colours;

/* A list of solids in host memory. */
typedef struct sheet_solids {
  tag_t *tags;
  int count;
} sheet_solids;

/* A clamp or an electrode's bottom block on an electrode layer. */
typedef struct clamp_entry {
  int clamp_id;                              /* CLAMP_DE_ID, 0 without */
  int layer;
  char name[SHEET_CLAMP_NAME_BUFSIZE];       /* CLAMP_NAME, "" without */
  double box_min[3], box_max[3];
  tag_t solid;
  struct clamp_entry *next;
} clamp_entry;

/* One lifter slope of the run: the insert solid, its slope face and the
   face's unit normal; chained in the context's slope list. */
typedef struct xd_slope_plane {
  tag_t solid;
  tag_t face;
  double normal[3];
  struct xd_slope_plane *next;
} xd_slope_plane;

/* The origin point and centre lines of one insert group; null until made. */
typedef struct sheet_group_lines {
  tag_t origin_point;
  tag_t center_line_x, center_line_y, center_line_z;
} sheet_group_lines;

struct edm_list_row;
struct sheet_edition;

/* The settings of one builder family: its configuration file and the keys
   read from it, kept until the context is reset. A family reads its keys
   once per run (loaded tells whether it did); an edition that points the
   family at another file gets the same builder with its own settings. */
struct sheet_key_table {
  std::string file;
  bool loaded = false;
  std::map<std::string, double> values;

  /* Reads the number of key from the file and keeps it; false when it
     cannot be read (the reader showed why). */
  bool read(const char *key);
  /* Reads the switch key and, when it is on, each key of the null-ended
     list; false at the first that cannot be read. */
  bool read_switched(const char *key, const char *const dependents[]);
  /* Keeps a value got otherwise (a default, a checked value). */
  void keep(const char *key, double value) { values[key] = value; }
  bool has(const std::string &key) const { return values.count(key) != 0; }
  /* The kept value, 0 when the key was not read. */
  double get(const std::string &key) const;
  bool on(const std::string &key) const { return get(key) != 0; }
  /* The kept values of prefix + "_x:" and prefix + "_y:". */
  void point(const std::string &prefix, double *x, double *y) const;
  void clear() {
    values.clear();
    loaded = false;
  }
};

/* The catalogue of the sheet builders' texts by default. */
#define SHEET_CATALOGUE_DEFAULT FRAME_LANG_DIR "\\burn_sheet_composer.txt"

/* Where the builders read their settings and texts: the EDM sheet file,
   the automation file and the text catalogue (by default the configuration
   folder's config_edm_sheet.def and config_edm_sheet_auto.def and the
   composer's catalogue). */
typedef struct sheet_settings_source {
  char edm_sheet[MAX_FSPEC_SIZE];
  char automation[MAX_FSPEC_SIZE];
  char catalogue[MAX_FSPEC_SIZE];
} sheet_settings_source;

typedef struct sheet_context {
  /* Where the sheet stands. */
  tag_t csys;                                /* the sheet coordinate system */
  tag_t origin_point;                        /* its origin as a point object */
  math_csys_record math;                     /* csys as numbers */
  int use_wcs;                               /* measure from the sheet frame, not absolute */
  tag_t center_line_x, center_line_y, center_line_z;   /* the current view's centre lines */
  sheet_group_lines group_lines[SHEET_GROUP_MAX];

  /* How it looks. */
  sheet_note_colours colours;
  int use_note_color;                        /* colour notes with colours */
  int font_1, font_2;                        /* host font numbers of the two sheet fonts */
  int monochrome_type;                       /* drawing display: 0 colours, else monochrome */
  int mon_background_color, mon_foreground_color;
  int edm_number_border;                     /* EDM numbers in a box */
  int no_hidden_lines;
  int iso_view_without_elecs;
  int mr_top_view_elec_hide_line;
  int clamp_in_draw;                         /* show clamps in the insert views */
  int note_single_side;                      /* one-sided ordinates get a note */
  int elec_view_check_dims;                  /* check dimensions on the electrode views */
  char single_side_text[81];
  char client[SHEET_CLIENT_TEXT_BUFSIZE];
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  char part_type[FRAME_TEXT_BUFSIZE];
  char char_mr_layer[256];                   /* the insert layer text, for the base mark */

  /* What it shows. */
  int mr_layers[SHEET_LAYER_LIST_MAX];       /* the insert layers, 0 ended */
  sheet_solids picked_inserts;               /* the command's picks (a view, not owned) */
  int group_mode;                            /* the inserts are drawn by group */
  const sheet_solids *groups;                /* the command's groups (a view, not owned) */
  int group_count;
  tag_t mr_solids[SHEET_MR_SOLID_MAX];       /* the visible insert solids boxed */
  int mr_solid_count;
  int quick_box_wanted;                      /* a quick box stands in for the inserts */
  tag_t quick_box;                           /* the quick box made, or null */
  sheet_solids quick_box_inserts;            /* the inserts it blanked (owned) */
  clamp_entry *clamps;                       /* clamps of the electrode layers (owned) */
  clamp_entry *bottom_blocks;                /* electrodes' bottom blocks (owned) */
  xd_slope_plane *slope_planes;              /* lifter slopes (owned) */
  int have_base_point;
  double base_point[3];                      /* the insert's base point */
  tag_t front_edm_dim_view;                  /* the front view whose EDM Z dimension was made last */
  tag_t mr_iso_view;                         /* the insert's iso view of the sheet drawn now (null: none) */
  tag_t mr_front_view;                       /* its front view (null: none), which the top view's lanes keep off */
  double mr_iso_frame[4];                    /* the room its settings give it on the sheet */
  double mr_iso_box[6];                      /* the box it shows (sheet frame), its outline's corners */
  int front_edm_dim_side;                    /* its side there: 0 left, 1 right */
  int have_lane_floor;                       /* the sheet now drawn keeps something under the insert's views: */
  double lane_floor;                         /* its top, which the position dimensions' lower lanes keep above */
  int have_drawn_box;                        /* the insert's views of the sheet now drawn are placed: */
  double drawn_min[3], drawn_max[3];         /* the box they show (insert, electrodes, clamps, origin), which
                                                the position dimensions' lanes stand off */
  tag_t *views;                              /* member views to refresh at the end (owned) */
  int view_count;

  /* What it collects. */
  spark_gap_descr spark_defaults;            /* spark gaps and counts of an electrode without its own */
  char barcodes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE];
  int barcode_count;
  tag_t sheet_list[SHEET_LIST_MAX];
  int sheet_list_count;
  struct edm_list_row *edm_list;             /* EDM list rows (owned) */

  /* Where its settings come from, and the passes an edition draws with
     instead of the EDM sheet's (null: the EDM sheet's; sheet_builders.h). */
  sheet_settings_source settings;
  const struct sheet_edition *edition;
  std::map<std::string, sheet_key_table> *keys;   /* per family, made on first use (owned) */
} sheet_context;

/* Empties the context: frees the lists and key tables it owns, clears every
   field and points the settings at the configuration folder's files. */
void sheet_context_reset(sheet_context *ctx);
/* Makes ctx the context the builders draw in (null: an empty one of the
   library's own). The caller keeps it alive while builders run. */
void sheet_context_use(sheet_context *ctx);
/* The context the builders draw in; never null. */
sheet_context *sheet_ctx(void);
/* The key table of a builder family in the current context, loaded from
   file (null: the context's EDM sheet file) on first use. */
sheet_key_table &sheet_family_keys(const char *family, const char *file = nullptr);
/* A builder's own record that lasts one context (read-once settings and
   texts, what a run did once): emptied (T{}) the first time it is asked
   for in a context, so that nothing read or done in one run, or under
   another context, carries over. family names the record (a key table of
   its own marks it). */
template <class T>
T &sheet_context_record(T &record, const char *family) {
  sheet_key_table &mark = sheet_family_keys(family);
  if (!mark.loaded) {
    record = T{};
    mark.loaded = true;
  }
  return record;
}
/* A number of the context's settings file whose key may be missing: the
   fallback then, without a word. A value that is no finite number within
   the setting's range (sheet_setting_range: a place, a size, a row height;
   else the settings' limits) gives the fallback too, said with the file, the key
   and the value; with a NaN fallback (nothing stands in) the value is
   refused, as a setting lost, so that the run does not end as done. */
double sheet_optional_number(const char *key, double fallback);
/* The settings files and catalogue of the current context. */
const char *sheet_settings_file(void);
const char *sheet_automation_file(void);
const char *sheet_catalogue(void);
/* A context of the caller's own for one run: made current on construction,
   emptied and no longer current when the run's scope ends, so nothing it
   owns outlives the run (a command library may be unloaded after it). */
struct sheet_context_scope {
  sheet_context ctx{};
  sheet_context_scope() {
    sheet_context_reset(&ctx);
    sheet_context_use(&ctx);
  }
  ~sheet_context_scope() {
    sheet_context_use(nullptr);
    sheet_context_reset(&ctx);
  }
  sheet_context_scope(const sheet_context_scope &) = delete;
  sheet_context_scope &operator=(const sheet_context_scope &) = delete;
};
/* Frees a chain of clamp records and nulls the head. */
void sheet_free_clamps(clamp_entry **head);

#endif
