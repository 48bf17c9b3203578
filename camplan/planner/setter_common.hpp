// What the kind setters share inside planner_core: the common steps of a
// row's operation (tool, reference tool, creation, stocks, shift, start
// points, recording in the row).
#pragma once

#include <string>
#include <vector>

#include "planner_build.h"

namespace setters {

bool has(const char *kind, const char *key);
bool has_any(const char *kind, std::initializer_list<const char *> keys);
// The kind keeps its template's stocks and the library tool size ("-S" 0).
bool zero_s(const char *kind);
bool ref_tool_named(const operation_row &row);

// One row's build: its tool records, stock data and NX tools.
struct RowTools {
  tool_libref_rec *tool = nullptr;
  tool_libref_rec *ref = nullptr;
  stock_data stock{};
  tag_t nx_tool = NULL_TAG;
  tag_t nx_ref = NULL_TAG;
  double shift = 0;
};

// Steps 2 to 5: library record, stock rule (face rule when face_rule),
// the NX tool and, when want_ref, the reference tool. false: the row stops.
bool prepare_row(const setter_args &a, bool face_rule, int floor_flag, bool want_ref, RowTools *t);
// Step 6: the operation under the geometry parent; NULL_TAG on failure.
tag_t create_oper(const setter_args &a, const RowTools &t, tag_t geometry);
// Step 7.
void mark_auto(tag_t oper);
// Step 10: part and floor stock (floor when with_floor), the part-use switch
// when asked; the shift is kept in t.
void set_stocks(tag_t oper, const setter_args &a, RowTools *t, bool with_floor, bool part_use);
// Step 13: the path moved and the operation named when the shift is not 0.
void shift_and_name(tag_t oper, const setter_args &a, const RowTools &t);
// Step 15: appended to the row's operations; false after a message.
bool append_oper(const setter_args &a, tag_t oper);
// Geometry items.
void append_items(tag_t oper, int kind, const std::vector<tag_t> &objects);
// The check blocks of the other electrodes and the electrode's own.
void check_blocks_of(const setter_args &a, const elec_cam_data *e, std::vector<tag_t> *others, tag_t *own);
// The row's area faces as a vector.
std::vector<tag_t> area_faces(const operation_row &row);
// Whether a per-electrode EDM setter skips the electrode.
bool skip_for_reference(const operation_row &row, const RowTools &t, const elec_cam_data *e);

}  // namespace setters
