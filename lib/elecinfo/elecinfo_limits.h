/* Fixed sizes of the naming and part-information commands, each with its
   reason. Every copy into one of these buffers is bounded by the size here. */
#ifndef KX_ELECINFO_LIMITS_H
#define KX_ELECINFO_LIMITS_H

/* A numbered name's trailing number is written with at most 7 digits of
   leading zeros; a wider number is refused (or written without zeros). */
#define ELECINFO_MAX_NUMBER_WIDTH 7

/* The longest name the naming dialog passes on (the host release's own
   limit the message quotes) ... */
#define ELECINFO_RELEASE_NAME_MAX 383
/* ... the name field of the one-electrode state record (127 bytes and the
   terminator) ... */
#define ELECINFO_STATE_NAME_BUFSIZE 128
/* ... and the host's object names (30 bytes). A name longer than the
   smallest of the three would be cut or refused half-way, so it is refused
   whole before anything is named. */
#define ELECINFO_HOST_NAME_MAX 30
#define ELECINFO_NAME_MAX ELECINFO_HOST_NAME_MAX
/* The run's copy of a name: room for the release's limit. */
#define ELECINFO_RUN_NAME_BUFSIZE (ELECINFO_RELEASE_NAME_MAX + 1)

/* Splicing: eight sections of 127 bytes; the separator, head and tail texts
   of the splice state record hold 79 bytes. */
#define ELECINFO_MAX_SECTIONS 8
#define ELECINFO_SECTION_BUFSIZE 128
#define ELECINFO_SPLICE_TEXT_BUFSIZE 80

/* Layer categories looked at by one deletion of old categories, and listed
   by the category dialog. */
#define ELECINFO_MAX_CATEGORIES 1000
/* Category names in the category list: 79 bytes. */
#define ELECINFO_CATEGORY_NAME_BUFSIZE 80

/* Bodies that the lookup by name steps through. */
#define ELECINFO_MAX_FOUND_BODIES 100

/* Part information: texts of the dialog-state record and of the attributes
   (255 bytes), the remarks built from the pick list (511 bytes), a part
   name (30 bytes), the menu items (37 bytes). */
#define ELECINFO_PART_TEXT_BUFSIZE 256
#define ELECINFO_REMARKS_BUFSIZE 512
#define ELECINFO_PART_NAME_MAX 30
#define ELECINFO_PART_NAME_HEAD_MAX 27

/* Layers the commands accept: 1 to 256 for ranges, 1 to 254 as a move
   destination (254 and not 245, the box says what is checked). */
#define ELECINFO_MAX_LAYER 256
#define ELECINFO_MAX_MOVE_LAYER 254

#endif
