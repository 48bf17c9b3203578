// Matrix and coordinate-system objects, the WCS, and the UF_CSYS_ entry points.
//
// The WCS is part state (an extra of the part): the tag of the coordinate
// system that is the WCS, and a copy of its frame. The copy keeps the WCS
// where it was when a command deletes the temporary system it had made the
// WCS; the tag lets a command remember the WCS and set it back.
#include <cstdio>
#include <map>
#include <vector>

#include "../core/describe.hpp"
#include "../core/model_size.hpp"
#include "csys.hpp"
#include "uf_csys.h"
#include "uf_object_types.h"

namespace kx {

namespace {

// Each string serves twice: as the key of the part's extra, and as the payload kind repeated in
// kind() and in register_payload_kind below. The kind a payload reports must match the one its
// reader is registered under.
const char* const kWcsKey = "csys.wcs";
const char* const kMatrixIndexKey = "csys.matrices";

void save_vec(ByteWriter& out, const Vec3& v) {
  for (double d : v) out.f64(d);
}
void save_mat(ByteWriter& out, const Mat3& m) {
  for (double d : m) out.f64(d);
}
// A stored origin: within the model's size, or the file is refused.
Vec3 load_origin(ByteReader& in) {
  // Braces evaluate their elements from left to right, so x, y and z are read in the order
  // save_vec wrote them. Arguments of an ordinary function call would carry no such guarantee.
  Vec3 v{in.f64(), in.f64(), in.f64()};
  if (!within_model_size(v.data(), 3)) fail(UF_err_part_damaged, "a stored origin beyond the model's size");
  return v;
}
// Takes the nine values in the order save_mat wrote them, without judging them; load_rotation adds
// the test for frames and matrix objects.
Mat3 load_mat(ByteReader& in) {
  Mat3 m;
  for (double& d : m) d = in.f64();
  return m;
}
// A stored frame must still be a rotation: a damaged file is refused, not half-read.
Mat3 load_rotation(ByteReader& in) {
  Mat3 m = load_mat(in);
  // The tolerance equals the one in make_matrix, so a matrix accepted there is not refused here.
  // Tightening only this one could make saved parts unreadable.
  if (!is_rotation(m, 1e-9)) fail(UF_err_part_damaged, "a stored matrix is not orthonormal");
  return m;
}

struct WcsPayload : Payload {
  // May name an object that has since been deleted, so it goes through live_csys before it is
  // trusted as the WCS.
  tag_t csys = NULL_TAG;
  // Used by wcs_frame only when csys is no longer a live coordinate system of the part.
  Frame frame;
  const char* kind() const override { return "csys.wcs"; }
  void save(ByteWriter& out) const override {
    out.u32(csys);
    save_vec(out, frame.origin);
    save_mat(out, frame.axes);
  }
  // If the tag maps to NULL_TAG, live_csys rejects it and the copied frame carries the WCS on.
  void remap_tags(const TagRemap& map) override { csys = map(csys); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<WcsPayload>(*this); }
};

// Matrix objects by value, so that asking for the same orientation again
// gives the same object. Entries are checked on use (the object may have
// been deleted or undone since).
struct MatrixIndex : Payload {
  std::map<Mat3, tag_t> tags;
  const char* kind() const override { return "csys.matrices"; }
  // The count goes first because the reader has no other way to tell where the entries end.
  void save(ByteWriter& out) const override {
    out.u32(static_cast<uint32_t>(tags.size()));
    for (const auto& [m, t] : tags) {
      save_mat(out, m);
      out.u32(t);
    }
  }
  // Builds a second map because the tags change while the matrices, the keys, stay. Entries whose
  // tag maps to zero are dropped; make_matrix then makes a new object when that orientation is
  // next asked for.
  void remap_tags(const TagRemap& map) override {
    std::map<Mat3, tag_t> again;
    for (const auto& [m, t] : tags)
      if (tag_t n = map(t)) again[m] = n;
    tags = std::move(again);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<MatrixIndex>(*this); }
};

// A static inside the function is built on first use, so another source file can register while
// its own statics are being initialised, whatever the order of the files. The same holds for
// plane_sources.
std::vector<MatrixSource>& matrix_sources() {
  static std::vector<MatrixSource> list;
  return list;
}
std::vector<PlaneSource>& plane_sources() {
  static std::vector<PlaneSource> list;
  return list;
}

// Comparing with 0 turns a negative zero into 0, which %.6g would otherwise print as -0. The
// buffer has ample room: a number takes at most 13 characters, as in -1.23457e-308, so the whole
// text takes at most 3 * 13 + 6 = 45.
std::string fmt(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.6g, %.6g, %.6g)", v[0] == 0 ? 0.0 : v[0], v[1] == 0 ? 0.0 : v[1],
                v[2] == 0 ? 0.0 : v[2]);
  return buf;
}

std::string fmt_axes(const Mat3& m) {
  return "X=" + fmt(row(m, 0)) + " Y=" + fmt(row(m, 1)) + " Z=" + fmt(row(m, 2));
}

// Null when the part has no WCS record yet. The payload is read-only here; changes are made by
// storing a new one through record_wcs.
const WcsPayload* wcs_of(Part& part) { return dynamic_cast<const WcsPayload*>(session().extra(part, kWcsKey)); }

// The object if it is alive, belongs to the part and is a coordinate system.
const CsysPayload* live_csys(Part& part, tag_t tag) {
  if (tag == NULL_TAG) return nullptr;
  const Object* o = session().find(tag);
  // A tag is looked up across the whole session, so the part has to be compared too: a coordinate
  // system of another part does not count as live here.
  if (!o || o->part != part.tag || o->type != UF_coordinate_system_type) return nullptr;
  return o->as<CsysPayload>();
}

// The value is never the point: initialising it runs the registrations along with this file's
// other statics. Each reader must take its fields in exactly the order the matching save writes
// them, so a change to one needs the same change to the other.
const bool registered = [] {
  register_payload_kind("matrix", [](ByteReader& in) {
    auto p = std::make_shared<MatrixPayload>();
    p->m = load_rotation(in);
    return p;
  });
  register_payload_kind("csys", [](ByteReader& in) {
    auto p = std::make_shared<CsysPayload>();
    p->frame.origin = load_origin(in);
    p->frame.axes = load_rotation(in);
    // The matrix tag is not checked while reading. matrix_of_csys compares the object behind it
    // with the axes on use and replaces it when they differ.
    p->matrix = in.u32();
    p->temporary = in.u8() != 0;
    return p;
  });
  register_payload_kind("csys.wcs", [](ByteReader& in) {
    auto p = std::make_shared<WcsPayload>();
    p->csys = in.u32();
    p->frame.origin = load_origin(in);
    p->frame.axes = load_rotation(in);
    return p;
  });
  register_payload_kind("csys.matrices", [](ByteReader& in) {
    auto p = std::make_shared<MatrixIndex>();
    uint32_t n = in.u32();
    for (uint32_t i = 0; i < n; ++i) {
      // Read without the rotation test, because an entry is only a hint: make_matrix compares the
      // matrix held by the object itself before it reuses the tag.
      Mat3 m = load_mat(in);
      p->tags[m] = in.u32();
    }
    return p;
  });
  // Runs for objects of other kinds as well and gives an empty string for them. The wcs mark needs
  // the owning part, since the WCS is recorded per part.
  register_describer([](const Object& o) -> std::string {
    if (auto* m = o.as<MatrixPayload>()) return "    matrix " + fmt_axes(m->m) + "\n";
    auto* c = o.as<CsysPayload>();
    if (!c) return "";
    std::string line = "    csys origin=" + fmt(c->frame.origin) + " " + fmt_axes(c->frame.axes);
    if (c->temporary) line += " temporary";
    Part* p = session().find_part(o.part);
    const WcsPayload* w = p ? wcs_of(*p) : nullptr;
    if (w && w->csys == o.tag) line += " wcs";
    return line + "\n";
  });
  return true;
}();

}  // namespace

void MatrixPayload::save(ByteWriter& out) const { save_mat(out, m); }
std::shared_ptr<Payload> MatrixPayload::clone() const { return std::make_shared<MatrixPayload>(*this); }

// Origin, axes, matrix tag and flag, in the order the "csys" reader takes them. The axes are
// stored beside the matrix tag, so the frame can be read without the matrix object.
void CsysPayload::save(ByteWriter& out) const {
  save_vec(out, frame.origin);
  save_mat(out, frame.axes);
  out.u32(matrix);
  out.u8(temporary ? 1 : 0);
}
// Should the matrix map to NULL_TAG, the axes in the frame are enough for matrix_of_csys to make
// it again.
void CsysPayload::remap_tags(const TagRemap& map) { matrix = map(matrix); }
std::shared_ptr<Payload> CsysPayload::clone() const { return std::make_shared<CsysPayload>(*this); }

// Returns the part's existing object for this orientation if the index leads to one, and otherwise
// adds an object and indexes it. A reuse changes nothing in the part.
tag_t make_matrix(Part& part, const Mat3& m) {
  // Only rotations are stored: anything else could not be read back.
  if (!is_rotation(m, 1e-9)) fail(UF_err_matrix_invalid, "not a rotation");
  Session& s = session();
  // The stored index is const, so a new one is filled from it, extended and put in its place by
  // set_extra.
  auto index = std::make_shared<MatrixIndex>();
  if (auto* old = dynamic_cast<const MatrixIndex*>(s.extra(part, kMatrixIndexKey))) {
    auto it = old->tags.find(m);
    if (it != old->tags.end()) {
      // An index entry can outlive its object, so the tag counts only if it still leads to a
      // matrix of this part with the same values. If not, the code below makes a new object.
      const Object* o = s.find(it->second);
      if (o && o->part == part.tag && o->type == UF_matrix_type && o->as<MatrixPayload>() &&
          o->as<MatrixPayload>()->m == m)
        return it->second;
    }
    *index = *old;
  }
  auto payload = std::make_shared<MatrixPayload>();
  payload->m = m;
  Object o;
  o.type = UF_matrix_type;
  o.payload = payload;
  tag_t tag = s.add(part, std::move(o));
  // Assignment replaces a stale tag left under the same matrix; insert would keep the old one and
  // each later request would add another object.
  index->tags[m] = tag;
  s.set_extra(part, kMatrixIndexKey, index);
  return tag;
}

Mat3 matrix_values(tag_t matrix) {
  const Object& o = session().get(matrix);
  const auto* p = o.as<MatrixPayload>();
  if (o.type != UF_matrix_type || !p) fail(UF_err_wrong_object_type, "not a matrix");
  return p->m;
}

// The matrix is made first, so axes that are not a rotation are refused before a coordinate system
// is added. When the part already has that orientation, its matrix object is shared.
tag_t make_csys(Part& part, const Frame& frame, bool temporary) {
  auto payload = std::make_shared<CsysPayload>();
  payload->frame = frame;
  payload->matrix = make_matrix(part, frame.axes);
  payload->temporary = temporary;
  Object o;
  o.type = UF_coordinate_system_type;
  o.subtype = UF_csys_normal_subtype;
  o.payload = payload;
  return session().add(part, std::move(o));
}

Frame csys_frame(tag_t csys) {
  const Object& o = session().get(csys);
  const auto* p = o.as<CsysPayload>();
  if (o.type != UF_coordinate_system_type || !p) fail(UF_err_wrong_object_type, "not a coordinate system");
  return p->frame;
}

// The live object comes first, then the recorded copy, then a default Frame when no WCS was ever
// recorded. Unlike wcs_tag it adds nothing to the part, so it suits callers that need only the
// position.
Frame wcs_frame(Part& part) {
  const WcsPayload* w = wcs_of(part);
  if (!w) return Frame{};
  if (const CsysPayload* c = live_csys(part, w->csys)) return c->frame;
  return w->frame;
}

static void record_wcs(Part& part, tag_t csys, const Frame& frame) {
  auto w = std::make_shared<WcsPayload>();
  w->csys = csys;
  w->frame = frame;
  session().set_extra(part, kWcsKey, w);
}

// Compares tags alone, without asking whether the object is still alive; edit_csys calls it with a
// coordinate system it has just changed.
static bool wcs_tag_is(Part& part, tag_t csys) {
  const WcsPayload* w = wcs_of(part);
  return w && w->csys == csys;
}

// Asking for the tag can change the part: when the recorded system is gone, or none was recorded,
// a new one is made in the place wcs_frame reports. Recording it makes the next call return the
// same tag.
tag_t wcs_tag(Part& part) {
  const WcsPayload* w = wcs_of(part);
  if (w && live_csys(part, w->csys)) return w->csys;
  Frame frame = wcs_frame(part);
  tag_t t = make_csys(part, frame, false);
  session().edit(t).subtype = UF_csys_wcs_subtype;
  record_wcs(part, t, frame);
  return t;
}

// Both tests come before the record is written, so a refused call leaves the old WCS in place. The
// subtype of the object is left as it is.
void set_wcs(Part& part, tag_t csys) {
  const Object& o = session().get(csys);
  if (o.type != UF_coordinate_system_type || !o.as<CsysPayload>()) fail(UF_err_wrong_object_type, "not a coordinate system");
  if (o.part != part.tag) fail(UF_err_object_not_in_part, "the coordinate system belongs to another part");
  record_wcs(part, csys, o.as<CsysPayload>()->frame);
}

tag_t set_wcs_frame(Part& part, const Frame& frame) {
  tag_t t = make_csys(part, frame, false);   // refuses axes that are not a rotation
  session().edit(t).subtype = UF_csys_wcs_subtype;
  record_wcs(part, t, frame);
  return t;
}

void register_matrix_source(MatrixSource source) { matrix_sources().push_back(std::move(source)); }
void register_plane_source(PlaneSource source) { plane_sources().push_back(std::move(source)); }

// Sources are asked in the order they were registered and the first that returns a plane wins.
std::optional<Plane> plane_of(const Object& o) {
  for (auto& src : plane_sources())
    if (auto p = src(o)) return p;
  return std::nullopt;
}

}  // namespace kx

using namespace kx;

namespace {

// The WCS calls and point mapping work on the displayed part, while new matrices and coordinate
// systems go into the work part.
Part& display_part() {
  Session& s = session();
  Part* p = s.find_part(s.display_part);
  if (!p) fail(UF_err_no_part, "no display part");
  return *p;
}

Part& part_of(tag_t tag) {
  Part* p = session().owner_of(tag);
  if (!p) fail(UF_err_object_not_in_part);
  return *p;
}

const CsysPayload& csys_payload(const Object& o) {
  const auto* p = o.as<CsysPayload>();
  if (o.type != UF_coordinate_system_type || !p) fail(UF_err_wrong_object_type, "not a coordinate system");
  return *p;
}

// Changes a coordinate system; when it is its part's WCS the WCS follows.
void edit_csys(tag_t csys, const Frame& frame) {
  Session& s = session();
  // The stored payload is const, so a copy is changed and then stored whole; the temporary flag
  // carries over with it.
  auto copy = std::make_shared<CsysPayload>(csys_payload(s.get(csys)));
  Part& part = part_of(csys);
  copy->frame = frame;
  // Keeps the matrix tag in step with the axes. When only the origin moved, this normally finds
  // the matrix the system already has.
  copy->matrix = make_matrix(part, frame.axes);
  s.set_payload(csys, copy);
  // Has to follow set_payload, because set_wcs copies the frame from the stored object and would
  // otherwise record the old position.
  if (wcs_tag_is(part, csys)) set_wcs(part, csys);
}

// The matrix object of a coordinate system, made again when the one it had
// was deleted.
tag_t matrix_of_csys(tag_t csys) {
  Session& s = session();
  const CsysPayload& c = csys_payload(s.get(csys));
  const Object* m = s.find(c.matrix);
  // The values are compared as well as the type, so a tag that now leads to a different matrix is
  // not handed out.
  if (m && m->type == UF_matrix_type && m->as<MatrixPayload>() && m->as<MatrixPayload>()->m == c.frame.axes)
    return c.matrix;
  Part& part = part_of(csys);
  tag_t fresh = make_matrix(part, c.frame.axes);
  auto copy = std::make_shared<CsysPayload>(c);
  copy->matrix = fresh;
  // Storing the new tag lets the next request find it. A mere question about the matrix can
  // therefore modify the part.
  s.set_payload(csys, copy);
  return fresh;
}

// Root and work coordinates are treated as the same frame here, and neither needs a display part;
// only the WCS case looks one up. An unknown code blames argument 1, the place of the input frame
// in UF_CSYS_map_point.
Vec3 to_root(int frame, const Vec3& p) {
  switch (frame) {
    case UF_CSYS_ROOT_COORDS:
    case UF_CSYS_WORK_COORDS:
      return p;
    case UF_CSYS_ROOT_WCS_COORDS:
      return wcs_frame(display_part()).to_abs(p);
  }
  fail(UF_err_bad_parameter_number_1, "unknown coordinate frame");
}

// The inverse of to_root. Its error names argument 3, where UF_CSYS_map_point takes the output
// frame.
Vec3 from_root(int frame, const Vec3& p) {
  switch (frame) {
    case UF_CSYS_ROOT_COORDS:
    case UF_CSYS_WORK_COORDS:
      return p;
    case UF_CSYS_ROOT_WCS_COORDS:
      return wcs_frame(display_part()).to_local(p);
  }
  fail(UF_err_bad_parameter_number_3, "unknown coordinate frame");
}

// Only the values of matrix_id are used, so it may belong to another part; make_csys finds or
// makes an equal matrix in the work part, and the new system can carry a different matrix tag.
tag_t create_csys(const double origin[3], tag_t matrix_id, tag_t* csys_id, bool temporary) {
  if (!origin) fail(UF_err_bad_parameter_number_1);
  if (!csys_id) fail(UF_err_bad_parameter_number_3);
  Frame f;
  f.origin = vec3(origin);
  f.axes = matrix_values(matrix_id);
  *csys_id = make_csys(session().require_work_part(), f, temporary);
  return *csys_id;
}

}  // namespace

// Asking twice for the same orientation normally gives the same tag, so callers must not assume
// that the object is theirs alone.
int UF_CSYS_create_matrix(const double matrix_values_[9], tag_t* matrix_id) {
  return api("UF_CSYS_create_matrix", [&] {
    if (!matrix_values_) fail(UF_err_bad_parameter_number_1);
    if (!matrix_id) fail(UF_err_bad_parameter_number_2);
    Mat3 m;
    for (int i = 0; i < 9; ++i) m[i] = matrix_values_[i];
    *matrix_id = make_matrix(session().require_work_part(), checked_rotation(m));
  });
}

int UF_CSYS_ask_matrix_values(tag_t matrix_id, double matrix_values_[9]) {
  return api("UF_CSYS_ask_matrix_values", [&] {
    if (!matrix_values_) fail(UF_err_bad_parameter_number_2);
    Mat3 m = matrix_values(matrix_id);
    for (int i = 0; i < 9; ++i) matrix_values_[i] = m[i];
  });
}

int UF_CSYS_create_csys(const double csys_origin[3], tag_t matrix_id, tag_t* csys_id) {
  return api("UF_CSYS_create_csys", [&] { create_csys(csys_origin, matrix_id, csys_id, false); });
}

int UF_CSYS_create_temp_csys(const double csys_origin[3], tag_t matrix_id, tag_t* csys_id) {
  return api("UF_CSYS_create_temp_csys", [&] { create_csys(csys_origin, matrix_id, csys_id, true); });
}

int UF_CSYS_ask_csys_info(tag_t csys_id, tag_t* csys_matrix_id, double csys_origin[3]) {
  return api("UF_CSYS_ask_csys_info", [&] {
    if (!csys_matrix_id) fail(UF_err_bad_parameter_number_2);
    if (!csys_origin) fail(UF_err_bad_parameter_number_3);
    Frame f = csys_frame(csys_id);
    *csys_matrix_id = matrix_of_csys(csys_id);
    put(f.origin, csys_origin);
  });
}

int UF_CSYS_set_origin(tag_t csys_id, const double csys_origin[3]) {
  return api("UF_CSYS_set_origin", [&] {
    if (!csys_origin) fail(UF_err_bad_parameter_number_2);
    // Starts from the whole current frame so that the axes survive the move. edit_csys also
    // carries the WCS along if this system is it.
    Frame f = csys_frame(csys_id);
    f.origin = vec3(csys_origin);
    edit_csys(csys_id, f);
  });
}

int UF_CSYS_ask_matrix_of_object(tag_t object_id, tag_t* matrix_id) {
  return api("UF_CSYS_ask_matrix_of_object", [&] {
    if (!matrix_id) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(object_id);
    if (o.type == UF_coordinate_system_type) {
      *matrix_id = matrix_of_csys(object_id);
      return;
    }
    if (o.type == UF_matrix_type) {
      *matrix_id = object_id;
      return;
    }
    *matrix_id = NULL_TAG;
    // An object that no source answers for is not an error: the call succeeds with NULL_TAG. A
    // source supplies only values, which become a matrix object in the part that owns the object
    // asked about.
    for (auto& src : matrix_sources()) {
      if (auto m = src(o)) {
        *matrix_id = make_matrix(part_of(object_id), checked_rotation(*m));
        return;
      }
    }
  });
}

// Accepts coordinate systems only, since csys_frame refuses other types, whereas the ask call
// above also answers for matrices and for objects a source knows.
int UF_CSYS_edit_matrix_of_object(tag_t object_id, tag_t matrix_id) {
  return api("UF_CSYS_edit_matrix_of_object", [&] {
    Frame f = csys_frame(object_id);
    f.axes = matrix_values(matrix_id);
    edit_csys(object_id, f);
  });
}

int UF_CSYS_ask_wcs(tag_t* wcs_id) {
  return api("UF_CSYS_ask_wcs", [&] {
    if (!wcs_id) fail(UF_err_bad_parameter_number_1);
    *wcs_id = wcs_tag(display_part());
  });
}

int UF_CSYS_set_wcs(tag_t wcs_id) {
  return api("UF_CSYS_set_wcs", [&] { set_wcs(display_part(), wcs_id); });
}

// Goes through root coordinates. With the WCS at (10, 0, 0) and its axes parallel to the root
// ones, the WCS point (1, 2, 3) becomes (11, 2, 3) in root coordinates. The output is written
// last, so both pointers may name the same array.
int UF_CSYS_map_point(int input_csys, const double input_point[3], int output_csys, double output_point[3]) {
  return api("UF_CSYS_map_point", [&] {
    if (!input_point) fail(UF_err_bad_parameter_number_2);
    if (!output_point) fail(UF_err_bad_parameter_number_4);
    put(from_root(output_csys, to_root(input_csys, vec3(input_point))), output_point);
  });
}
