/* The report of failed host calls. Every host call of the system is written
   inside UF_CALL( ... ): the report gets the call's own text, the source name
   and the line, and hands the call's code back so it can be tested in place:

     #define UF_CALL_SOURCE "my_func"      (before this header; default __FILE__)
     #include "call_report.h"
     if (UF_CALL(UF_ask_application_module( &modl_id )) != 0) ...

   A failure adds two lines to the listing window; nothing else happens. */
#ifndef KX_CALL_REPORT_H
#define KX_CALL_REPORT_H

#include "uf_defs.h"
#include "uf_undo.h"

KX_BEGIN_C

/* Returns code. For a non-zero code writes
     "<source>, line <line>:  <call>\n"
     "    error <code>:  <host message>\n"   (or "    error <code>\n")
   to the listing window, whole, however long the texts are. */
int report_uf_call_error(const char *source, int line, const char *call, int code);
/* The object's name into name (UF_OBJ_NAME_BUFSIZE bytes), telling a name
   that cannot be read from none: 1 with the name; 0 and an empty text when
   the object has none; -1 and an empty text when the host fails the read,
   reported as UF_CALL reports it (under the caller's source and line).
   A command that writes the name somewhere stops the step at -1. */
int MY_read_object_name_at(const char *source, int line, tag_t object, char *name);
/* An undo mark a step goes back to when it fails, is cancelled or its
   result is refused: 1 with the mark set; 0 with *mark 0 when the host
   fails it (reported as UF_CALL reports it, under the caller's source and
   line). Without the mark nothing the step makes could be taken back, so a
   caller at 0 stops before it changes the part. */
int MY_set_take_back_mark_at(const char *source, int line, UF_UNDO_mark_visibility_t visibility, const char *name,
                             UF_UNDO_mark_id_t *mark);
/* The end box of a run: done_text when no failed call was reported since
   failures_before (MY_reported_call_failures() when the run began), else a
   box that says how many failed and that the result may be incomplete. */
void MY_show_run_end(const char *done_text, int failures_before);
/* How many failed calls were reported so far in the session: a caller that
   compares it before and after a step learns that the step met a failure
   (already in the listing) and can take the step back. */
int MY_reported_call_failures(void);
/* A failure met outside a host call's code (the install folder a library is
   loaded from is unknown): text to the listing window, counted with the
   failed calls, so that the run's end does not say "done". */
void MY_report_failure(const char *text);
/* A bridge library that returned without leaving what it was to set (its
   own failures are counted in its own copy of this frame, never here):
   "\n扩展库 <library>.dll 未能完成: <what>, <consequence>!\n" to the listing
   window, counted as MY_report_failure counts. */
void MY_report_bridge_shortfall(const char *library, const char *what, const char *consequence);
/* How many configuration values were refused with nothing to stand in for
   them so far in the session (each is one of the failures counted above): a
   command that reads its settings before a build compares the count with
   the one at its run's start, since a build on a setting it lacks is not
   done however cleanly the build itself went. */
int MY_refused_settings(void);

KX_END_C

#ifndef UF_CALL_SOURCE
#define UF_CALL_SOURCE __FILE__
#endif

#define UF_CALL(call) report_uf_call_error(UF_CALL_SOURCE, __LINE__, #call, (call))
/* The same with the source name given in place (a module that reports under
   another source's name). */
#define UF_CALL_AS(source, call) report_uf_call_error((source), __LINE__, #call, (call))
#define MY_read_object_name(object, name) MY_read_object_name_at(UF_CALL_SOURCE, __LINE__, (object), (name))
#define MY_set_take_back_mark(visibility, name, mark) \
  MY_set_take_back_mark_at(UF_CALL_SOURCE, __LINE__, (visibility), (name), (mark))

#endif
