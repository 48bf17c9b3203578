/* How the ordinate texts of one run along a margin of an insert view are
   stacked: each steps out from the one before and is pushed onto a dogleg
   when its own place would come too close to it. Needs no host. */
#ifndef KX_SHEET_ORDINATE_STACK_H
#define KX_SHEET_ORDINATE_STACK_H

/* The clearance between stacked texts, beyond their half sizes and gap. */
#define SHEET_TEXT_CLEARANCE 0.9

/* One run of texts: where its last text stands along the margin and half
   the height that text takes (the text size h for a bordered text, h / 2
   for a plain one). */
typedef struct sheet_text_stack {
  double last;
  double previous_half;
} sheet_text_stack;

/* A run measuring Y (y_axis) or X from the origin's coordinate o, with
   text size h and text gap g, walking up or right (ascending) or not: it
   starts after a plain text h / 2 + g above (Y) or left of (X) the origin,
   where a text of the origin's own value would stand. A run walking down
   the Y margin starts at the origin itself: the zero line's text stands
   centred on its line (the host places it there), so the texts below must
   clear it from there. */
sheet_text_stack sheet_text_stack_start(double o, bool y_axis, bool ascending, double h, double g);

/* Where the next text of the run goes for the value it dimensions (in the
   run's walk, ascending or not): at its own place (h / 2 + g, plus h / 2
   for a bordered text, above or left of the value) when that is more than
   one pitch (the two half heights, g and the clearance) beyond the last
   text, else one pitch beyond it (plus g for a run walking right) with
   *pushed set. The stack moves on to the place. */
double sheet_text_stack_place(sheet_text_stack *stack, double value, bool y_axis, bool ascending, bool bordered,
                              double h, double g, bool *pushed);

#endif
