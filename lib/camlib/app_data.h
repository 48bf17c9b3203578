/* Default app data for CAM geometry items, one record per object. */
#ifndef KX_CAMLIB_APP_DATA_H
#define KX_CAMLIB_APP_DATA_H

#include "uf_cam.h"
#include "uf_defs.h"

KX_BEGIN_C

#define MY_APP_DATA_MAX 1000

/* 1 with count records (an array of pointers, host memory) at their
   defaults: tolerances 0.005 and 0.005 given, feed 1000 per minute not
   given, no stock, no offset. 0 after a message for more than 1000 records
   or a failed allocation. */
int MY_init_app_dat(int count, UF_CAMGEOM_app_data_p_t **records);
/* Frees what MY_init_app_dat made. */
void MY_free_app_dat(int count, UF_CAMGEOM_app_data_p_t *records);

KX_END_C

#endif
