// Model views and layouts inside the host.
//
// A view object carries its saved state; a layout carries, for each view it
// shows, the state it shows (changed by turning, scaling and fitting until
// the view is saved or replaced). The current layout is part state, so undo
// and the part file keep it with the views.
#pragma once

#include <array>
#include <cstdint>

#include "module_guard.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../core/session.hpp"
#include "../csys/csys.hpp"

namespace kx {

struct KX_INTERNAL ViewState {
  Mat3 matrix = kIdentity3;   // rows: screen right, screen up, towards the viewer
  Vec3 centre{0, 0, 0};
  double scale = 1.0;
};

struct KX_INTERNAL ViewPayload : Payload {
  ViewState state;
  bool standard = false;   // one of the views every part has
  const char* kind() const override { return "view"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override;
};

struct KX_INTERNAL LayoutPayload : Payload {
  struct Slot {
    tag_t view = NULL_TAG;
    ViewState shown;
  };
  int style = 1;
  std::vector<Slot> slots;
  int work = 0;   // index of the work view's slot
  const char* kind() const override { return "layout"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override;
};

// The standard views: name and matrix, in the order they are made.
struct StandardView {
  const char* name;
  Mat3 matrix;
};
KX_INTERNAL const std::vector<StandardView>& standard_views();

// Makes the standard views and the layout L1 when the part lacks them.
// Returns the current layout.
KX_INTERNAL tag_t ensure_views(Part& part);
// The model view of that name (standard aliases included); NULL_TAG when none.
KX_INTERNAL tag_t find_view(Part& part, const std::string& name);
KX_INTERNAL tag_t work_view(Part& part);
// What the part shows of a view: the current layout's state when it shows
// the view, else the saved state.
KX_INTERNAL ViewState view_state(Part& part, tag_t view);

// The part's top-level displayable objects that the view shows: not blank,
// on a layer that is not inactive, not hidden or erased in that view; in tag
// order.
KX_INTERNAL std::vector<tag_t> visible_in_view(Part& part, tag_t view);

// The extent of an object in absolute coordinates (min, max), for fitting
// views. Geometry registers one for what it knows how to measure.
using Box = std::pair<Vec3, Vec3>;
using ExtentSource = std::function<std::optional<Box>(const Object&)>;
KX_INTERNAL void register_extent_source(ExtentSource source);
// The extent of an object by the first source that measures it.
KX_INTERNAL std::optional<Box> extent_of(const Object& o);
// The extent of an object along a frame's axes (the rows of `axes`): the
// box of axes x p over its points p. A turned body's box along a view is
// not the view's box of its absolute box, which grows with the angle.
// Geometry registers a source that measures it exactly; other objects give
// the frame box of their absolute extent.
using FrameExtentSource = std::function<std::optional<Box>(const Object&, const Mat3& axes)>;
KX_INTERNAL void register_frame_extent_source(FrameExtentSource source);
KX_INTERNAL std::optional<Box> extent_in_frame(const Object& o, const Mat3& axes);
// The part's objects that a view (model or drawing member view) shows, by
// blank status, the view's layers (layers_of_view) and its erased objects.
KX_INTERNAL std::vector<tag_t> objects_shown(Part& part, tag_t view);
// The same less the drafting annotations (notes, dimensions: types
// UF_drafting_entity_type and UF_dimension_type), which have no extent in the
// model, less the drawings (which no view draws) and less the objects filed
// aside (register_aside_query: sheet geometry): what a view's box is
// measured on and its picture drawn from. None is visited, so the notes,
// lines and drawings of many sheets on a shown layer cost nothing. In tag
// order.
KX_INTERNAL std::vector<tag_t> objects_shown_in_model(Part& part, tag_t view);
// The layers a view shows, ascending: a member view's own layers, a model
// view's by the part's layer statuses; less those hidden in that view.
KX_INTERNAL std::vector<int> layers_of_view(Part& part, tag_t view);
// Whether an object was erased from one view only (uc6400).
KX_INTERNAL bool erased_in_view(Part& part, tag_t view, tag_t object);

// Drawing member views belong to drafting, above this module, which
// registers how they answer the view calls. Each call returns false when the
// tag is not a member view, and then does nothing.
struct MemberViewCalls {
  // Fits the member view on its sheet (UF_VIEW_fit_view); throws
  // UF_err_object_not_in_part when it is not the part's.
  bool (*fit)(Part& part, tag_t view, double fraction) = nullptr;
  // The orientation the member view was given (UF_VIEW_ask_rotation).
  bool (*rotation)(tag_t view, Mat3& matrix) = nullptr;
  // The layers a member view keeps as its own (shown[l - 1] for layer l);
  // false also for a member view that follows the part's statuses (a view
  // of an older file).
  bool (*own_layers)(tag_t view, std::array<uint8_t, 256>& shown) = nullptr;
  // Sets the layers of a member view that keeps its own; false otherwise.
  bool (*set_own_layers)(tag_t view, const std::array<uint8_t, 256>& shown) = nullptr;
};
KX_INTERNAL void register_member_view_calls(const MemberViewCalls& calls);

}  // namespace kx
