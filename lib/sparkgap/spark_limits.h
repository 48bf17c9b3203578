/* Buffer sizes of the spark-gap and engraving modules, each with its reason. */
#ifndef SPARK_LIMITS_H
#define SPARK_LIMITS_H

/* Texts of the dialog-state record and of catalogue lines: 255 bytes and the
   terminator, the width of a text field of the state file. */
#define SPARK_TEXT_SIZE 256

/* The remark joins preset entries; the dialog's string item holds 511 bytes. */
#define SPARK_REMARK_SIZE 512

/* One engraved line (name, counts or gaps) is cut in one go. */
#define SPARK_ENGRAVE_LINE_SIZE 256

/* Option menus list at most this many entries after the empty entry 0. */
#define SPARK_MENU_WORDS_MAX 100
#define SPARK_MENU_MATERIALS_MAX 99

/* Graphite names of the configuration: one word split at ";". */
#define SPARK_GRAPHITE_NAMES_MAX 100

/* Gaps, allowances and tolerances are millimetres: a value read from a file
   beyond a metre is damage, not a setting. Electrode counts likewise. */
#define SPARK_LENGTH_LIMIT 1000.0
#define SPARK_COUNT_LIMIT 9999

/* Size of the dialog-state records on disk. */
#define SPARK_DIALOG_STATE_BYTES 760
#define ENGRAVE_SETTINGS_BYTES 16

#endif
