// The frame every generator of the template programming works in, and the
// generators: each copies one template operation for the electrodes and
// returns 1 when it made its operations (0 after its message).
#ifndef TEMPLATE_APPLY_GENERATORS_H
#define TEMPLATE_APPLY_GENERATORS_H

#include <vector>

#include "kx_cam_setup.h"
#include "planbuild.h"
#include "template_apply.h"
#include "uf_cam.h"

namespace tplgen {

// What a generator is called with: the run, the template node and its
// groups, the operations to calculate, and the faces of the node's class.
struct GenCall {
  template_run *run;
  template_prog_group_node *prog;
  template_group_node *group;
  template_oper_node *node;
  std::vector<tag_t> *calc;
  const tag_t *faces;
  int face_count;
};

// ---- the frame -------------------------------------------------------

bool name_has(const template_oper_node *n, const char *marker);
// The number after the marker in the node's name (0 without one).
double marker_number(const template_oper_node *n, const char *marker);
// The NX tool of a record: the part's of that name, else one made from it.
bool tool_of(const tool_libref_rec *rec, tag_t *tool);
// Tool, operation on the geometry group, reference tool; NULL_TAG when one fails.
tag_t make_operation(const GenCall &c, tag_t geometry, tag_t *tool_out, bool with_ref_tool);
// The dialog stock of the operation, or the template's plus the "-S"
// number; s is the dialog stock when one applies.
enum StockSource { kNone, kDialog, kTemplate };
StockSource stock_of(const GenCall &c, double *s);
void add_template_stock(const GenCall &c, tag_t oper);
void set_stock_plain(const GenCall &c, tag_t oper);
void apply_cut_data(const GenCall &c, tag_t oper, tag_t tool);
// The "-Z" marker's move of the bottom level; false after the level
// setter's message (the operation would keep the template's levels).
bool z_offset(const GenCall &c, tag_t oper);
void append_custom_start_points(tag_t oper, std::vector<UF_CAMGEOM_custom_point_t> points);
void default_start_points(const GenCall &c, tag_t oper);
// Faces picked in the dialog before the operation was made.
bool has_pending_faces(const template_oper_node *n);
void forget_pending_faces(template_oper_node *n);
bool take_pending_faces(template_oper_node *n, tag_t oper);
// The bottom level on the point picked in the dialog: kNoPickedLevel when
// the node has none and the generator's own rule applies, kLevelRefused
// after the setter's message.
enum PickedLevel { kNoPickedLevel, kPickedLevelSet, kLevelRefused };
PickedLevel level_at_picked_point(const template_oper_node *n, tag_t oper, tag_t workpiece);
std::vector<UF_CAMGEOM_custom_point_t> custom_points_of_list(const tpl_point_node *list);
bool picked_start_points(const GenCall &c, tag_t oper);
void start_points(const GenCall &c, tag_t oper);
// Records the operation and offers it to the calculation; false after the
// allocation message.
bool record_and_offer(const GenCall &c, tag_t oper, const char *allocation_key, tag_t one_body = NULL_TAG);
void set_tool_z_offset(tag_t oper, double offset);
bool mcs_aligned(const GenCall &c, const char *missing_key, const char *tilted_key);

// ---- the generators ----------------------------------------------------

// Stocks of the top-level cavity rows: a negative template part stock
// counts as 0, a negative floor stock or dialog stock becomes the tool Z
// offset. The depth stock is the stock before a "-S" number is added.
struct TopStocks {
  double depth_stock = 0, tool_offset = 0;
  bool has_offset = false;
};
TopStocks set_top_stocks(const GenCall &c, tag_t oper);

int CAV_TO(const GenCall &c);
int cavity_bottom(const GenCall &c, bool deepest, const char *allocation_key);
int ZLE_FACE_angl(const GenCall &c);
int FACE_AL(const GenCall &c);
int FACE_ED(const GenCall &c);
int FACE_BO(const GenCall &c);
int FIX_angl(const GenCall &c);
int FIX_TEX(const GenCall &c);
int CAV_FK_TO(const GenCall &c);
int CAV_ED(const GenCall &c);
int PLAN_ED(const GenCall &c);
int PLA_EDM_TO_BO(const GenCall &c);
int PLA_M_E_TO_BO(const GenCall &c);
int PLA_TOP_TO_BO(const GenCall &c);
int FIX_SEL_SU(const GenCall &c);
int PLAN_LINE_TO(const GenCall &c);

}  // namespace tplgen

#endif
