/* Shown solid bodies of a part turned upright as electrodes and moved to
   the origin, for the batch conversion's move-to-origin choice. */
#ifndef KX_ORIGIN_MOVE_H
#define KX_ORIGIN_MOVE_H

#include "elecrecord.h"
#include "uf_defs.h"

KX_BEGIN_C

/* Bodies one call handles at most; further ones stay where they are. */
#define ORIGIN_MOVE_BODIES_MAX 1000

/* The turns that bring an electrode upright, as decided from its record:
   the first about an axis through the box centre (axis 0 none, 1 X, 2 Y),
   the second about Z through the box centre (0 none). 0 for a direction
   code the turn does not know. The record's box and reference Z are
   rewritten to the body after the turns. */
typedef struct upright_turns {
  int first_axis;
  double first_degrees;
  double second_degrees; /* about Z; 0 none (360 for direction -1 counts as a turn) */
  int has_second;
} upright_turns;
int MY_plan_upright_turns(spark_layout_record *rec, upright_turns *turns);

/* Turns one analysed body upright (the record rewritten as above); 1 when
   turned, 0 after a message from catalogue (model_format_swap.txt). */
int upright_rotat(spark_layout_record *rec, const char *catalogue);

/* mode 1 box top, 2 reference point, 3 box bottom at Z 0, the box centre on
   the Z axis; every shown solid body of the part, without its parameters.
   1 when every analysed body was turned and moved; 0 when one was not
   (after its message or listing line). */
int move_bodies_to_origin(tag_t part, int mode, const char *catalogue);

KX_END_C

#endif
