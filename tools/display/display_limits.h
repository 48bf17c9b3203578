/* Sizes and fixed values of the display, layer and measurement commands,
   each with its reason. */
#ifndef KX_DISPLAY_LIMITS_H
#define KX_DISPLAY_LIMITS_H

/* Layers a part has; several inputs accept only up to 255, since layer 256
   is kept for the host's own use in the shop's parts. */
#define DISPLAY_LAST_LAYER 256
#define DISPLAY_LAST_USER_LAYER 255

/* A copy to a layer handles at most this many picked objects at once. */
#define DISPLAY_MAX_COPIES 5000

/* Layer categories one run deletes at most (the old notes of a layer). */
#define DISPLAY_MAX_CATEGORIES 1000

/* Remark texts longer than this are refused (a category's name field). */
#define DISPLAY_MAX_REMARK 384

/* The text size and colour of temporary name and value labels. */
#define DISPLAY_LABEL_SIZE 5.0
#define DISPLAY_LABEL_COLOR 7

/* A face normal names an axis when its component along it reaches this. */
#define DISPLAY_AXIS_THRESHOLD 0.5

#endif
