/* Sizes and fixed values of the trim and split commands, each with its reason. */
#ifndef KX_TOOLS_LIMITS_H
#define KX_TOOLS_LIMITS_H

/* Enlarged-sheet roads: the first enlargement, later growths of the latest
   sheet, and the growths tried after the first before giving up (ten trial
   trims in all). Shrinking steps 10 down from 40 to 0. */
#define TRIM_FIRST_ENLARGE 50
#define TRIM_GROW_ENLARGE 30
#define TRIM_MAX_GROWTHS 9
#define TRIM_SHRINK_START 40
#define TRIM_SHRINK_STEP 10
/* The sheets one road can make: the first, nine growths, and a spare. */
#define TRIM_MAX_SHEETS 12

/* The layer where construction objects that a trim still needs wait, blanked. */
#define TRIM_PARK_LAYER 255

/* Menu texts of the host's menus hold 37 bytes and the terminator. */
#define TRIM_MENU_ITEM_BUFSIZE 38

/* Outline of a screen region: the table of picked positions. */
#define TRIM_OUTLINE_MAX_POINTS 100

#endif
