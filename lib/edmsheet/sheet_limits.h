/* Sizes of the sheet library's fixed buffers, each with its reason. Texts are
   code page 936 bytes; every text size includes the terminator. */
#ifndef KX_SHEET_LIMITS_H
#define KX_SHEET_LIMITS_H

/* A default spark gap or count text of config.def: the sheet records and the
   EDM list files keep 29 characters. */
#define SHEET_SPARK_TEXT_BUFSIZE 30
/* A word of config.def while the default gaps are read: a word that reaches
   this many characters is cleared (a key) or ended (a value). */
#define SHEET_CONFIG_WORD_MAX 79
/* The layer list typed by the user: the run keeps 50 layers. */
#define SHEET_LAYER_LIST_MAX 50
/* Layers of a part. */
#define SHEET_LAYER_MIN 1
#define SHEET_LAYER_MAX 256
/* One row of the view-name table handed to the layout bridge: the host's
   object-name width. */
#define SHEET_VIEW_NAME_ROW 385

/* The configuration files of the sheet commands. */
#define SHEET_CONFIG_DEF FRAME_CONF_DIR "\\config.def"
#define SHEET_CONFIG_EDM_SHEET FRAME_CONF_DIR "\\config_edm_sheet.def"
#define SHEET_CONFIG_EDM_SHEET_AUTO FRAME_CONF_DIR "\\config_edm_sheet_auto.def"
#define SHEET_CONFIG_EDM_SHEET_MORE FRAME_CONF_DIR "\\config_edm_sheet_more.def"
#define SHEET_CONFIG_AUTO_SYS FRAME_CONF_DIR "\\other_def\\auto_sys.def"
/* The bounds of a whole-number setting of these files: switches, codes,
   counts and offsets in sheet millimetres all lie well inside. */
#define SHEET_SETTING_LIMIT 1000000
/* The narrower ranges of the sheets' number settings, by what the setting
   is (sheet millimetres): no shop's sheet, view or note lies beyond them,
   while a value outside (1e308, a sheet or box side of 0 or less) would
   place or size something nobody sees. */
#define SHEET_POINT_LIMIT 10000.0    /* a place or a distance: -10 m .. 10 m */
#define SHEET_PLACE_MIN 0.0          /* a place on the sheet: its corner .. SHEET_POINT_LIMIT */
#define SHEET_SIDE_MIN 1.0           /* a sheet side: 1 mm .. SHEET_POINT_LIMIT */
#define SHEET_BOX_MIN 0.01           /* a view's box side: above 0 .. SHEET_POINT_LIMIT */
#define SHEET_CHAR_SIZE_MIN 0.01     /* a character size or a line size */
#define SHEET_CHAR_SIZE_MAX 1000.0
#define SHEET_DECIMALS_MAX 6.0       /* decimal places of a printed value */
#define SHEET_ASPECT_MIN 0.01        /* a note's width to height */
#define SHEET_ASPECT_MAX 100.0

#endif
