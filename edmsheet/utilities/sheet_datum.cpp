/* The attribute groups of the sheet datum. */
#include <string.h>

/* The groups are the datum command's; its failures are reported under its name. */
#define UF_CALL_SOURCE "burn_chart_datum_pick"
#include "my_func.h"
#include "sheet_datum.h"
#include "uf_attr.h"

// Stores, reads and removes the datum as real attributes on an insert. Two title tables set which
// attributes form a group and in which order their values come; the public functions hand a table
// and its length to shared write, delete and read loops. Those loops look a title up through
// has_real first, whose answer is 1, 0 or -1.
static const char *const kOriginTitles[3] = {"PART_EDM_SHEET_ORI_POINT_X", "PART_EDM_SHEET_ORI_POINT_Y",
                                             "PART_EDM_SHEET_ORI_POINT_Z"};
static const char *const kAxesTitles[6] = {"PART_EDM_SHEET_X_AXIS_DIR_X", "PART_EDM_SHEET_X_AXIS_DIR_Y",
                                           "PART_EDM_SHEET_X_AXIS_DIR_Z", "PART_EDM_SHEET_Y_AXIS_DIR_X",
                                           "PART_EDM_SHEET_Y_AXIS_DIR_Y", "PART_EDM_SHEET_Y_AXIS_DIR_Z"};

/* Whether the insert carries a real attribute of the title; a failed
   look-up is reported and answers -1. */
static int has_real(tag_t insert, const char *title)
{
  int found = 0;
  if (UF_CALL(UF_ATTR_find_attribute(insert, UF_ATTR_real, title, &found)) != 0) return -1;
  return found != 0;
}

static int delete_group(tag_t insert, const char *const *titles, int count)
{
  int ok = 1;
  for (int i = 0; i < count; i++) {
    int found = has_real(insert, titles[i]);
    // The test for -1 comes first because -1 would also count as found. A failure only clears ok,
    // so the titles after it are still tried.
    if (found < 0 || (found && UF_CALL(UF_ATTR_delete(insert, UF_ATTR_real, titles[i])) != 0)) ok = 0;
  }
  return ok;
}

/* Each title's real attribute is replaced; a value is stored with a
   negative zero made plain zero. */
static int write_group(tag_t insert, const char *const *titles, const double *values, int count)
{
  for (int i = 0; i < count; i++) {
    int found = has_real(insert, titles[i]);
    UF_ATTR_value_t value;
    memset(&value, 0, sizeof value);
    value.type = UF_ATTR_real;
    // In default rounding -0.0 + 0.0 gives 0.0 and other values stay unchanged, so the addition is
    // not idle.
    value.value.real = values[i] + 0.0;
    if (found < 0 || (found && UF_CALL(UF_ATTR_delete(insert, UF_ATTR_real, titles[i])) != 0) ||
        UF_CALL(UF_ATTR_assign(insert, titles[i], value)) != 0) {
      // Clears the whole table, not just the titles written so far: after a failure at index 3,
      // old values at 4 and 5 would otherwise stay. The former values are not restored.
      delete_group(insert, titles, count);
      return 0;
    }
  }
  return 1;
}

static int ask_group(tag_t insert, const char *const *titles, double *values, int count)
{
  for (int i = 0; i < count; i++) {
    if (has_real(insert, titles[i]) != 1) return 0;
    UF_ATTR_value_t value;
    memset(&value, 0, sizeof value);
    if (UF_CALL(UF_ATTR_read_value(insert, titles[i], UF_ATTR_real, &value)) != 0 || value.type != UF_ATTR_real)
      return 0;
    values[i] = value.value.real;
  }
  return 1;
}

int sheet_datum_write_origin(tag_t insert, const double origin[3])
{
  return write_group(insert, kOriginTitles, origin, 3);
}

int sheet_datum_write_axes(tag_t insert, const double x_dir[3], const double y_dir[3])
{
  const double values[6] = {x_dir[0], x_dir[1], x_dir[2], y_dir[0], y_dir[1], y_dir[2]};
  return write_group(insert, kAxesTitles, values, 6);
}

int sheet_datum_delete_origin(tag_t insert) { return delete_group(insert, kOriginTitles, 3); }

int sheet_datum_delete_axes(tag_t insert) { return delete_group(insert, kAxesTitles, 6); }

int sheet_datum_ask_origin(tag_t insert, double origin[3]) { return ask_group(insert, kOriginTitles, origin, 3); }

int sheet_datum_ask_axes(tag_t insert, double x_dir[3], double y_dir[3])
{
  // A local array keeps x_dir and y_dir untouched when a member is missing; the origin is read
  // straight into the caller's array and may be partly overwritten on 0.
  double values[6];
  if (!ask_group(insert, kAxesTitles, values, 6)) return 0;
  for (int k = 0; k < 3; k++) {
    x_dir[k] = values[k];
    y_dir[k] = values[3 + k];
  }
  return 1;
}
