/* Sizes of the frame's fixed buffers, each with the reason it has that size.
   Texts are code page 936 bytes; every size includes the terminator. */
#ifndef KX_FRAME_LIMITS_H
#define KX_FRAME_LIMITS_H

/* A catalogue text or a configuration value handed to a caller: the callers
   declare char[256] for them. */
#define FRAME_TEXT_BUFSIZE 256
/* A word of a catalogue or configuration file keeps at most this many bytes;
   a byte that meets a full word empties it. */
#define FRAME_WORD_MAX 256
/* A catalogue text keeps at most 255 bytes (it must fit FRAME_TEXT_BUFSIZE). */
#define FRAME_LANG_TEXT_MAX 255
/* Configuration values: the number reader keeps 256 bytes before it converts,
   the text readers 255 (they fit the caller's 256-byte buffer). */
#define FRAME_NUMBER_VALUE_MAX 256
#define FRAME_TEXT_VALUE_MAX 255
/* A line of a configuration file: the longest line the shipped files hold
   is under 200 bytes; a line far past that is a damaged or foreign file,
   refused whole rather than read as words nobody wrote. */
#define FRAME_CONFIG_LINE_MAX 4096
/* The largest magnitude a number kept as text in a setting may hold (the
   largest int): no count, code, size or position of the suite lies beyond
   it. The readers that check such a text themselves take nothing larger;
   the number readers leave ranges to their callers. */
#define FRAME_CONFIG_NUMBER_LIMIT 2147483647.0

/* A dialog text item read into a record field is read whole up to this many
   bytes, then cut to the field at a character boundary. */
#define FRAME_DIALOG_TEXT_MAX 4096

/* Attribute titles: 1 to 150 bytes, the host's own limit. */
#define FRAME_ATTR_TITLE_MAX 150
/* A string attribute read into a caller's field: callers declare char[256];
   a longer value is cut at a character boundary so that it always fits. */
#define FRAME_ATTR_TEXT_BUFSIZE 256

/* Library path of a bridge binding and the host install folder. */
#define FRAME_PATH_BUFSIZE 256

/* The ';'-separated option list: 100 fields of 255 bytes and a terminator. */
#define FRAME_OPTION_FIELDS 100
#define FRAME_OPTION_FIELD_BUFSIZE 256

/* The rounding routines print with "%f"; any finite value whose text fits
   this buffer is handled (the largest doubles need 317 bytes). */
#define FRAME_NUMBER_TEXT_BUFSIZE 400

/* Crossing points that the point-in-loop test remembers to count a corner once. */
#define FRAME_LOOP_CROSSINGS_MAX 50

/* A worksheet's rows and columns: a workbook setting outside them names no
   cell, and a writer would leave its value out without a word. */
#define FRAME_SHEET_ROWS_MAX 1048576
#define FRAME_SHEET_COLUMNS_MAX 16384

/* Folders of the configuration the frame reads from. */
#define FRAME_CONF_DIR "D:\\kx_conf"
#define FRAME_LANG_DIR "D:\\kx_conf\\lang"
#define FRAME_TEMP_DIR "D:\\kx_conf\\temp"
/* The library catalogues. */
#define MY_FUNC_CATALOGUE "D:\\kx_conf\\lang\\my_func.txt"
#define MY_FUNC1_CATALOGUE "D:\\kx_conf\\lang\\my_func1.txt"
#define MY_FUNC_CAM_CATALOGUE "D:\\kx_conf\\lang\\my_func_cam.txt"

#endif
