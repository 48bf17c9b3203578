/* Fixed sizes of the geometry library's records and work lists, each with
   the reason it has the size it has. Widths include the terminator. */
#ifndef KX_GEOMLIB_LIMITS_H
#define KX_GEOMLIB_LIMITS_H

/* Texts of the electrode data records: the sheets print the name and the
   owner numbers into fixed fields of the same widths. */
#define GEOM_ELEC_NAME_SIZE 384
#define GEOM_BELONG_NO_SIZE 50

/* A library catalogue line yields at most 255 characters; composed problem
   texts are bounded by the 256-byte buffer every caller passes. */
#define GEOM_TEXT_SIZE 256
#define GEOM_MSG_SIZE 256

/* Electrode attribute record texts: material names, option texts, long texts. */
#define GEOM_MAT_NAME_SIZE 100
#define GEOM_OPTION_TEXT_SIZE 80
#define GEOM_LONG_TEXT_SIZE 256

/* Ready-made spark texts for sheet notes: ten texts of 30 bytes. */
#define GEOM_SPARK_TEXT_COUNT 10
#define GEOM_SPARK_TEXT_SIZE 30

/* A tilted electrode is touched off from at most five marked faces. */
#define GEOM_TILT_FACE_MAX 5
#define GEOM_TILT_FACE_MIN 3

/* Coplanar faces considered when a small base bottom marker moves. */
#define GEOM_COPLANAR_FACE_MAX 200

/* Edge extremes: bodies gathered from insert layers, and the layers read. */
#define GEOM_EXTREME_BODY_MAX 2000
#define GEOM_EXTREME_LAYER_MAX 50
#define GEOM_EXTREME_EDGE_COUNT 16

/* Electrodes in any orientation: candidate faces and kept long edges. */
#define GEOM_ANY_FACE_MAX 50
#define GEOM_AXIS_EDGE_MAX 50

#endif
