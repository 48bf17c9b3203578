// Drafting inside the host: drawings, member views, annotations and the
// drafting preferences, all kept in the part's state so that undo and the
// part file carry them like everything else.
//
// Drawings and member views are objects with a payload; annotations share
// one payload type whose kind tells what it is. Part-wide drafting data (the
// preferences, the font table, border display, the current drawing, the
// display state) are part extras. The renderer reads these records.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/session.hpp"
#include "../csys/csys.hpp"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"

namespace kx {

// ---- preferences

struct KX_INTERNAL DraftPrefs {
  std::array<int, UF_DRF_NUM_INT_PREFS> mpi{};
  std::array<double, UF_DRF_NUM_REAL_PREFS> mpr{};
  std::string radius_text = "R";
  std::string diameter_text = "\xa6\xd5";   // the diameter sign, code page 936
  UF_DRF_lettering_preferences_t lettering{};   // fields mirrored in mpi/mpr are read from there
  bool text_above_leader = false;   // labels: the text stands on its leader's stub, not beside it
  DraftPrefs();   // the host's defaults
};
KX_INTERNAL bool operator==(const DraftPrefs& a, const DraftPrefs& b);
KX_INTERNAL void save_prefs(ByteWriter& out, const DraftPrefs& p);
KX_INTERNAL DraftPrefs load_prefs(ByteReader& in);

// Part-wide drafting settings.
struct KX_INTERNAL DraftSettings : Payload {
  std::shared_ptr<const DraftPrefs> prefs = std::make_shared<DraftPrefs>();
  std::vector<std::string> fonts{"blockfont", "chinesef", "chineset"};   // font 1 is fonts[0]
  bool border_display = true;
  bool suppress_view_update = false;
  tag_t current_drawing = NULL_TAG;
  int member_views_made = 0;   // numbers member view names
  const char* kind() const override { return "drafting.settings"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override { current_drawing = map(current_drawing); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<DraftSettings>(*this); }
};

// The part's settings (defaults when never set); set_settings replaces them.
KX_INTERNAL const DraftSettings& settings_of(Part& part);
KX_INTERNAL void set_settings(Part& part, std::shared_ptr<DraftSettings> s);
// A copy of the part's settings to change and set.
KX_INTERNAL std::shared_ptr<DraftSettings> settings_copy(Part& part);

// ---- drawings and member views

struct KX_INTERNAL DrawingPayload : Payload {
  int size_state = UF_DRAW_CUSTOM_SIZE;
  int metric_size_code = UF_DRAW_A3;
  double height = 297, width = 420;
  double scale = 1.0;
  int units = UF_DRAW_METRIC;
  int projection = UF_DRAW_THIRD_ANGLE_PROJECTION;
  const char* kind() const override { return "drafting.drawing"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<DrawingPayload>(*this); }
};

struct KX_INTERNAL MemberViewPayload : Payload {
  tag_t drawing = NULL_TAG;
  std::string model_view;        // the model view it was taken from
  Mat3 matrix = kIdentity3;      // rows: sheet right, sheet up, towards the viewer
  Vec3 centre{0, 0, 0};          // model point shown at the reference point
  double scale = 1.0;
  double ref[2] = {0, 0};
  bool manual_bounds = false;
  double bounds[4] = {0, 0, 0, 0};   // manual bounds relative to ref
  UF_DRAW_view_prfs_t display{};
  bool auto_update = true;
  int updates = 0;
  tag_t parent = NULL_TAG;       // the view it was projected from
  int projection = 0;            // UF_DRAW_project_ direction, 0 when imported
  // The layers the view shows, taken from the layer statuses when it was
  // made (index 0 is layer 1). A view read from a file older than this
  // record has none and follows the part's layer statuses.
  bool own_layers = false;
  std::array<uint8_t, 256> shown_layers{};
  const char* kind() const override { return "drafting.member_view"; }
  tag_t sheet() const override { return drawing; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<MemberViewPayload>(*this); }
};

// The sheet point of a model point through a member view, and back.
KX_INTERNAL std::array<double, 2> map_to_sheet(const MemberViewPayload& v, const Vec3& p);
KX_INTERNAL Vec3 map_to_model(const MemberViewPayload& v, double x, double y);

// The drawing of the tag; throws unless it is a live drawing.
KX_INTERNAL const DrawingPayload& drawing_of(tag_t drawing);
// The member view of the tag; throws UF_err_not_a_member_view for other views.
KX_INTERNAL const MemberViewPayload& member_view_of(tag_t view);
// The part's drawings and a drawing's views, in creation order.
KX_INTERNAL std::vector<tag_t> drawings_of(Part& part);
KX_INTERNAL std::vector<tag_t> views_on(Part& part, tag_t drawing);
// The notes, labels, symbols and dimensions that stand on a drawing, in
// creation order.
KX_INTERNAL std::vector<tag_t> annotations_on(Part& part, tag_t drawing);
// The view's bounds on the sheet now: manual, or what it shows mapped.
KX_INTERNAL std::array<double, 4> view_bounds(Part& part, tag_t view);
// The sheet box of the model objects the view shows (sheet geometry not
// counted), through its mapping; nullopt when it shows nothing with extent.
KX_INTERNAL std::optional<std::array<double, 4>> picture_box(Part& part, tag_t view);
// Fits a member view to what it shows. Manual bounds stay the same size and
// place; the view's scale becomes the one at which the picture fills
// `fraction` of them in the tighter direction, centred in them. Automatic
// bounds are the picture already: the view is centred on the picture's
// middle and nothing moves on the sheet. A view showing nothing is left.
KX_INTERNAL void fit_member_view(Part& part, tag_t view, double fraction);
// The default display record of a new member view.
KX_INTERNAL UF_DRAW_view_prfs_t default_view_display();
// The layers a member view made now shows: those the part does not make inactive.
KX_INTERNAL std::array<uint8_t, 256> layers_shown_now(const Part& part);

// The drawing that objects made now stand on: the current drawing while the
// drawing is shown, else NULL_TAG (the model).
KX_INTERNAL tag_t sheet_for_new_objects(Part& part);

// Curves and points made while a drawing is shown stand on it.
KX_INTERNAL void place_on_sheet(Part& part, tag_t object);
// The drawing an object stands on as sheet geometry, else NULL_TAG.
KX_INTERNAL tag_t sheet_of_object(Part& part, tag_t object);
KX_INTERNAL std::vector<tag_t> objects_on_sheet(Part& part, tag_t drawing);
// Whether objects_shown_in_model leaves out exactly the sheet geometry
// (sheet_of_object): false while a drawing with listed objects is gone.
KX_INTERNAL bool model_walk_complete(Part& part);
// The model objects a view (model or member view) shows, in tag order: what
// its box is measured on and its picture drawn from. No annotation, drawing
// or sheet geometry is among them (those of many sheets on a shown layer
// are not walked while model_walk_complete holds).
KX_INTERNAL std::vector<tag_t> model_objects_in_view(Part& part, tag_t view);

// ---- annotations

enum class AnnKind : int {
  note = 1,
  label = 2,
  id_symbol = 3,
  horizontal = 4,
  vertical = 5,
  angular = 6,
  ordinate = 7,
  ord_origin = 8,
  ord_margin = 9,
};

// An object record as kept: the object, its view, which of its points, and
// that point in the model and on the sheet when it was measured.
struct KX_INTERNAL AnnObject {
  tag_t object = NULL_TAG;
  tag_t view = NULL_TAG;
  int assoc_type = UF_DRF_end_point;
  int modifier = UF_DRF_first_end_point;
  Vec3 model{0, 0, 0};
  double sheet[2] = {0, 0};
};

struct KX_INTERNAL AnnotationPayload : Payload {
  AnnKind ann = AnnKind::note;
  tag_t drawing = NULL_TAG;                 // the sheet it stands on; NULL_TAG: the model
  std::vector<std::string> lines;           // note and label lines; symbol: upper, lower
  Vec3 origin{0, 0, 0};                     // text origin (sheet mm on a drawing)
  int direction = UF_DRF_NOTE_HORIZONTAL;
  std::shared_ptr<const DraftPrefs> prefs;  // object preferences
  // leaders (labels, symbols)
  bool has_leader = false;
  int attach_type = 0;
  AnnObject leader_object;
  Vec3 leader_end{0, 0, 0};
  // symbols
  int shape = 0;
  double size = 0;
  // dimensions, ordinate origins and margins
  AnnObject obj1, obj2;
  std::string user_text;
  std::vector<std::string> appended;
  int dim_type = 0;           // ordinate x/y; margin type; angle type
  tag_t ord_origin = NULL_TAG;
  tag_t margin = NULL_TAG;
  int flags[3] = {0, 0, 0};   // ordinate origin: symbol, name, alignment
  double offset = 0;          // margin offset
  double line_at = 0;         // margin: the sheet x (vertical) or y (horizontal) of its line
  Vec3 margin_point{0, 0, 0}, margin_dir{0, 0, 0};
  double dogleg_angle = 0, dogleg_dist = 0;
  double value = 0;           // measured: model mm or degrees
  std::string text;           // the shown value text
  bool detached = false;      // a dimension whose object or view is gone: value and text as last measured
  // A model annotation's plane, by its normal: the work frame's Z when it
  // was made. Its text turns in that plane (about absolute Z as well, as
  // notes of files written before it was kept do).
  Vec3 normal{0, 0, 1};

  const char* kind() const override { return "drafting.annotation"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  tag_t followed_view() const override;
  tag_t sheet() const override { return drawing; }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<AnnotationPayload>(*this); }
};

// Adds an annotation to the part: it stands on the sheet objects made now
// stand on, takes the preferences in force and the work layer.
KX_INTERNAL tag_t add_annotation(Part& part, int type, int subtype, std::shared_ptr<AnnotationPayload> a);

// Resolves an object record: its member view (of the part), its object
// shown there, and the point the record names, in the model and on the
// sheet. Throws the codes of uf_drf.h.
KX_INTERNAL AnnObject resolve_object(Part& part, const UF_DRF_object_t& record, bool must_be_shown = true);

// Dimensions follow their model. measured_again gives a dimension's record
// measured from its objects through its view as they are now (other
// annotations as they are); when an object or the view is gone or cannot be
// measured, the last value and text with `detached` set. The dump and
// UF_DRF_ask_dim_value read it so; remeasure_dimensions stores it for the
// dimensions seen through a view (NULL_TAG: all), as a view update does.
KX_INTERNAL bool is_dimension(const AnnotationPayload& a);
KX_INTERNAL AnnotationPayload measured_again(Part& part, const AnnotationPayload& a);
KX_INTERNAL void remeasure_dimensions(Part& part, tag_t view);
// A member view of the part named by a record (UF_err_not_a_member_view when none).
KX_INTERNAL const MemberViewPayload& record_view(Part& part, tag_t view);

// The annotation of the tag; throws unless it is one.
KX_INTERNAL const AnnotationPayload& annotation_of(tag_t tag);
// The note or label of the tag (throws otherwise). Kept for older callers.
KX_INTERNAL const AnnotationPayload& note_of(tag_t tag);

// A measured value written by the preferences (decimals, trailing zeros).
KX_INTERNAL std::string format_value(double value, const DraftPrefs& prefs, bool angle);

// The part's view display defaults (the host's while it never set them);
// the renderer draws the hidden lines of member views by them.
KX_INTERNAL UF_DRF_view_style_defaults_t view_style_of(const Part& part);

// The drawing display state of the part (UF_DRAW_MODEL_DISPLAY when never set).
KX_INTERNAL int display_state_of(Part& part);
KX_INTERNAL void set_display_state(Part& part, int state);
// The drawing display settings (monochrome, colours) a command set for the
// part; nullopt while none did. The sheets print by them.
KX_INTERNAL std::optional<UF_DISP_drawing_display_t> drawing_display_of(Part& part);
// Keeps the settings with the part (colour numbers 0 to 216, else it throws).
KX_INTERNAL void set_drawing_display(Part& part, const UF_DISP_drawing_display_t& settings);

// Imported objects of a template: while the drawing is shown, annotations,
// points and curves land on the current sheet and the template's own drawings and member views
// are dropped. Returns the objects kept. Called by the part import.
KX_INTERNAL std::vector<tag_t> place_imported_annotations(Part& part, const std::vector<tag_t>& objects);

// ---- signs in drafting texts

// Texts of notes, labels, ID symbols, dimensions and table cells hold the
// signs of diameter, radius and degree as codes, kept as typed (a text
// read back gives the code); what a sheet shows is the sign.
struct KX_INTERNAL DraftingSign {
  const char* code;   // as it stands in a text
  const char* utf8;   // the sign drawn
};
// <O> the diameter sign \u00d8, <R> the radius sign R, <$s> the degree sign \u00b0.
KX_INTERNAL const std::vector<DraftingSign>& drafting_signs();
// A UTF-8 text with each code replaced by its sign; other text as it is.
KX_INTERNAL std::string with_signs(const std::string& utf8);

// Groups: a group object's members (UF_PART_import's group mode).
struct KX_INTERNAL GroupPayload : Payload {
  std::vector<tag_t> members;
  const char* kind() const override { return "group"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<GroupPayload>(*this); }
};

// The part that C calls work on: the work part, the display part for the
// display state and the current drawing. Throws UF_err_no_part.
KX_INTERNAL Part& drafting_part();

}  // namespace kx
