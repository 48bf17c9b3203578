/* Fixed sizes of the part exports, each with its reason. Every copy into
   one of these buffers is bounded by the size here; a text that does not
   fit is refused, never cut into another name. */
#ifndef KX_EXCHANGE_LIMITS_H
#define KX_EXCHANGE_LIMITS_H

/* Paths of exported files, list files and translator logs: the writer
   bridge takes 511 characters with the extension, the lists keep 500-byte
   names. */
#define EXPORT_PATH_BUFSIZE 512
/* IGES and STEP names remembered in a run, and logs to delete. */
#define EXPORT_WRITTEN_NAMES_MAX 500
/* Part files re-saved with a preview at the end of a run. */
#define EXPORT_PREVIEW_MAX 300
/* Objects written for one electrode (the electrode, its clamp and base
   block, the insert solids), and the insert solids themselves. */
#define EXPORT_OBJECTS_MAX 500
/* Strips of one strip export, and bodies of one strip. */
#define EXPORT_STRIPS_MAX 500
#define EXPORT_STRIP_BODIES_MAX 500
/* Text parts told apart when electrodes are ordered by name. */
#define EXPORT_NAME_GROUPS_MAX 50
/* A clamp's name as stored in its entry (79 bytes and the terminator);
   an electrode's CLAMP_NAME is compared in full, so a longer one matches
   nothing rather than a cut one. */
#define EXPORT_CLAMP_NAME_BUFSIZE 80
/* Default spark-gap texts of config.def (29 bytes and the terminator). */
#define EXPORT_DESCR_BUFSIZE 30
/* Start names of numbered naming (31 bytes) and list-file names (511). */
#define EXPORT_START_NAME_BUFSIZE 32
#define EXPORT_LIST_NAME_BUFSIZE 512
/* Variant numbers tried before a free name is given up. */
#define EXPORT_VARIANTS_MAX 10000

#endif
