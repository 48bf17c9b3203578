/* Fixed sizes of the electrode workflow and base module, each with its reason.
   Every copy into one of these buffers is bounded by the size given here. */
#ifndef KX_WORKFLOW_LIMITS_H
#define KX_WORKFLOW_LIMITS_H

/* The step order of config.def: 78 letters at most, since a 79th makes the
   list too long, plus the terminator. */
#define WF_STEP_ORDER_BUFSIZE 80
#define WF_STEP_ORDER_MAX_TOKEN 79

/* The electrode name kept in the dialog-state record (127 bytes and the
   terminator) and the one carried through a run (the run record is wider). */
#define WF_STATE_NAME_BUFSIZE 128
#define WF_RUN_NAME_BUFSIZE 256
/* Object names of the host hold 30 bytes: a longer electrode name is not applied. */
#define WF_OBJ_NAME_MAX 30
/* next_elec_name refuses trailing numbers of more than 7 digits. */
#define WF_NAME_MAX_DIGITS 7

/* The extrusion and offset tables of the base module. Face lists longer than
   this are cut to it before any table is filled. */
#define WF_MAX_BASE_FACES 500

/* Highlighted and excluded bodies of one interference check. */
#define WF_MAX_INTERFERENCE_BODIES 200

/* The CAM scheme menu: "空的" and at most 199 schemes; 100 scheme files are
   scanned, their names cut to 79 bytes, lines read up to 2500 bytes. */
#define WF_CAM_MENU_MAX 200
#define WF_CAM_SCAN_MAX_FILES 100
#define WF_CAM_NAME_BUFSIZE 80
#define WF_CAM_LINE_BUFSIZE 2501

/* Field split: 100 fields of 511 bytes and the terminator. */
#define WF_SPLIT_FIELDS 100
#define WF_SPLIT_FIELD_BUFSIZE 512

/* Definition rows: pieces of 498 bytes read with a 499-byte buffer, stored in
   rows with room for 503. */
#define WF_DEF_ROW_READ_BUFSIZE 499
#define WF_DEF_ROW_BUFSIZE 503

/* CAM template description entries and their lines. */
#define WF_TEMPLATE_TEXT_BUFSIZE 256
#define WF_TEMPLATE_DESCR_BUFSIZE 2000
#define WF_TEMPLATE_LINE_BUFSIZE 2500

/* The six texts of a default spark-gap set: 29 bytes and the terminator. */
#define WF_SPARK_TEXT_BUFSIZE 30

/* Catalogue texts as the frame's reader returns them. */
#define WF_TEXT_BUFSIZE 256

#endif
