/* Fixed sizes of the electrode planner's records, each with the reason it
   has the size it has. Text widths include the terminator. */
#ifndef KX_PLANLIB_LIMITS_H
#define KX_PLANLIB_LIMITS_H

/* The operation table of the dialog shows 25 rows. */
#define PLAN_ROW_MAX 25

/* Scheme files: at most 100 are read from the folder; their widths are the
   stored widths of the scheme record. */
#define PLAN_SCHEME_MAX 100
#define PLAN_SCHEME_PATH_SIZE 256
#define PLAN_SCHEME_NAME_SIZE 80
#define PLAN_TEMPLATE_PART_SIZE 500
#define PLAN_CATEGORY_SIZE 80

/* Row texts of a scheme and of the table. */
#define PLAN_SERIAL_SIZE 80
#define PLAN_OPER_DES_SIZE 80
#define PLAN_OPER_NAME_SIZE 50
#define PLAN_TOOL_NAME_SIZE 50
#define PLAN_REF_TOOL_NAME_SIZE 52

/* A stock of 999.0 in a scheme row means "none given". */
#define PLAN_NO_STOCK 999.0

/* Option menus of the dialog take at most 1000 entries. */
#define PLAN_OPTION_MAX 1000

/* Shared edges tracked per face pair; MCS group names listed. */
#define PLAN_SHARED_EDGE_MAX 200
#define PLAN_MCS_GROUP_MAX 100
#define PLAN_MCS_GROUP_NAME_SIZE 384

/* Distances entering the gw root-width counts of one loop. */
#define PLAN_GW_DIST_MAX 2000

/* The twelve angle classes of electrode faces. */
#define PLAN_FACE_CLASS_COUNT 12

/* The settings record and its state file. */
#define PLAN_DLG_DEFA_SIZE 1864

/* Feeds by tool diameter: pairs kept from the configuration. */
#define PLAN_DIAM_FEED_MAX 50

/* Smart schemes keep at most this many distinct gap widths and radii. */
#define PLAN_SMART_VALUE_MAX 500

/* Ranges of the planner's number settings (millimetres unless said): no
   tool, electrode or cut of a shop lies beyond them. A value outside is
   refused by file, key, value and range and the step ends as for a missing
   key: a step of 1e308 or a tool of diameter 0 has nothing to stand in. */
#define PLAN_LENGTH_LIMIT 1000.0     /* a distance or offset, either sign */
#define PLAN_SIZE_MAX 1000.0         /* a tool size or a width, from 0 */
#define PLAN_TOOL_DIA_MIN 0.01       /* a tool diameter the planner divides by */
#define PLAN_RATIO_MIN 0.01          /* a step or distance ratio */
#define PLAN_RATIO_MAX 100.0
#define PLAN_CODE_LIMIT 1000000.0    /* a switch or a kind code */

/* The planner's catalogue and configuration file. */
#define PLAN_CATALOGUE "D:\\kx_conf\\lang\\operation_row_planner.txt"
#define PLAN_CONFIG "D:\\kx_conf\\config_cam.def"

#endif
