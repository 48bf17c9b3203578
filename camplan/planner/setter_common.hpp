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
// An operation whose setting was refused (the setter said why) deleted before
// it joins the row: it would stand with the template's values. Always false,
// so that the row stops.
bool drop_refused_oper(tag_t oper);
// Geometry items.
void append_items(tag_t oper, int kind, const std::vector<tag_t> &objects);
// The other electrodes' check blocks as the operation's check geometry.
// Its path is moved along the axis by the row's shift once made, and cut
// by the library tool, larger a side than the tool it was made for: moved
// and grown, the tool comes nearer a block than its check stock by at most
// the length of the two together, which the check stock takes on as well.
void append_check_blocks(tag_t oper, const RowTools &t, const std::vector<tag_t> &blocks);
// The same for a class copy of such an operation: the check stock meant
// for the source (its own tool size and shift taken out) with the copy's
// tool size and shift.
void carry_check_clearance(tag_t source, tag_t copy, double library_dia, double copy_dia, double copy_shift);
// The check blocks of the other electrodes and the electrode's own.
void check_blocks_of(const setter_args &a, const elec_cam_data *e, std::vector<tag_t> *others, tag_t *own);
// The row's area faces as a vector.
std::vector<tag_t> area_faces(const operation_row &row);
// The area faces on one electrode and the bodies to machine with them;
// false after a failure (said or reported, noted as a step failure).
bool electrode_faces(const setter_args &a, const elec_cam_data *e, const std::vector<tag_t> &faces,
                     std::vector<tag_t> *own_faces, std::vector<tag_t> *solids);
// Whether a per-electrode EDM setter skips the electrode.
bool skip_for_reference(const operation_row &row, const RowTools &t, const elec_cam_data *e);

}  // namespace setters
