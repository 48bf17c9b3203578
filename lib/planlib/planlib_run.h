/* What planlib holds for the run of the command that uses it (internal to
   planlib): the lists cutters are looked up in, where messages go, and the
   build steps that failed. planlib_reset_run empties it as a run starts. */
#ifndef KX_PLANLIB_RUN_H
#define KX_PLANLIB_RUN_H

#include "planbuild.h"

typedef struct planlib_run_state {
  tool_libref_rec *tools;            /* the planner's tool list, owned by its caller */
  const holder_libref_rec *holders;  /* the holder list, owned by its caller */
  int to_listing;                    /* messages to the listing window */
  int step_failures;                 /* build steps failed after their message */
  int refused_at_start;              /* MY_refused_settings() as the run began */
} planlib_run_state;

planlib_run_state *planlib_run(void);

#endif
