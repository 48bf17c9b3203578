// Drafting preferences, lettering, the font table and the part-wide drafting
// settings.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "../core/describe.hpp"
#include "drafting.hpp"
#include "uf.h"

namespace kx {

namespace {

// Holds a part's drafting preferences, font table and view-update switch as one settings payload,
// and serves the C calls that read and change them. Reading goes through settings_of, which gives
// fixed defaults when the part has no payload. A part-wide setter checks its input, builds a
// changed DraftPrefs, returns early if nothing differs, and otherwise puts it into a copy of the
// settings that set_settings stores. Annotations carry a DraftPrefs of their own, reached by the
// object calls. Part files hold preferences as differences from the constructor's defaults, so
// save_prefs, load_prefs and that constructor depend on each other.
const char* const kSettingsKey = "drafting.settings";

// The fixed spacing of 0.1 and line spacing of 1.0 equal what the DraftPrefs constructor puts in
// the arrays, so a fresh record says the same in both places. Font 1 is the first entry of the
// font table.
UF_DRF_lettering_t text_group(double size, double aspect) {
  UF_DRF_lettering_t t{};
  t.size = size;
  t.cspace_factor = 0.1;
  t.aspect_ratio = aspect;
  t.line_space_factor = 1.0;
  t.angle = 0.0;
  t.font = 1;
  return t;
}

// The field order is the file format: load_group reads the same six values in the same order, with
// no names or lengths between them to detect a shift.
void save_group(ByteWriter& out, const UF_DRF_lettering_t& t) {
  out.f64(t.size);
  out.f64(t.cspace_factor);
  out.f64(t.aspect_ratio);
  out.f64(t.line_space_factor);
  out.f64(t.angle);
  out.i32(t.font);
}

UF_DRF_lettering_t load_group(ByteReader& in) {
  UF_DRF_lettering_t t{};
  t.size = in.f64();
  t.cspace_factor = in.f64();
  t.aspect_ratio = in.f64();
  t.line_space_factor = in.f64();
  t.angle = in.f64();
  t.font = in.i32();
  return t;
}

// Exact comparison of doubles is meant: the question is whether a value was changed at all, not
// whether two values are close.
bool same_group(const UF_DRF_lettering_t& a, const UF_DRF_lettering_t& b) {
  return a.size == b.size && a.cspace_factor == b.cspace_factor && a.aspect_ratio == b.aspect_ratio &&
         a.line_space_factor == b.line_space_factor && a.angle == b.angle && a.font == b.font;
}

// save_prefs writes the lettering block only if this finds a difference from the defaults. A field
// left out here would be lost on saving when it alone had been changed.
bool same_lettering(const UF_DRF_lettering_preferences_t& a, const UF_DRF_lettering_preferences_t& b) {
  return a.align_position == b.align_position && a.leader_text_gap == b.leader_text_gap &&
         a.stub_gap == b.stub_gap && same_group(a.dimension_text, b.dimension_text) &&
         same_group(a.appended_text, b.appended_text) && same_group(a.tolerance_text, b.tolerance_text) &&
         same_group(a.general_text, b.general_text) && a.general_text_frame_gap == b.general_text_frame_gap;
}

// Built on first use, so it is ready for whichever caller comes first, and one shared instance
// then serves the saving code and annotations without preferences of their own.
const DraftPrefs& default_prefs() {
  static const DraftPrefs d;
  return d;
}

// The initialiser runs for its side effects: it registers the loader and the describer before the
// bool gets its value. The loader must read in the order DraftSettings::save writes.
const bool registered = [] {
  register_payload_kind(kSettingsKey, [](ByteReader& in) {
    auto s = std::make_shared<DraftSettings>();
    s->prefs = std::make_shared<DraftPrefs>(load_prefs(in));
    uint32_t n = in.u32();
    // An empty table is refused because font 1, the default, must exist. The upper limit counts at
    // least four bytes for each name, so a damaged count is caught before the loop starts to grow
    // the table.
    if (n < 1 || n > in.left() / 4) fail(UF_err_part_damaged, "font table");
    // Names from the file replace whatever a newly made DraftSettings holds; without the clear
    // they would be added behind those and the font numbers would shift.
    s->fonts.clear();
    for (uint32_t i = 0; i < n; ++i) s->fonts.push_back(in.str());
    s->border_display = in.u8() != 0;
    s->suppress_view_update = in.u8() != 0;
    s->current_drawing = in.u32();
    s->member_views_made = in.i32();
    return s;
  });
  // The part-wide label setting, shown only when it is not the default.
  register_part_describer([](const Part& part) -> std::string {
    // Looks into the stored extras directly. A part without the payload gives a null pointer here
    // and so an empty description.
    auto it = part.state.extras.find(kSettingsKey);
    auto* s = it == part.state.extras.end() ? nullptr : dynamic_cast<const DraftSettings*>(it->second.get());
    return s && s->prefs->text_above_leader ? "labels text-above-leader=on\n" : "";
  });
  return true;
}();

// Catches NaN as well as infinities. That matters for the sign tests that go with it, since a NaN
// compares false with <= 0 and would pass them.
bool finite_all(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// A null buffer means the caller does not want this text. Longer text would be cut to the buffer
// size, terminator included.
void copy_text(const std::string& s, char* out) {
  if (out) std::snprintf(out, UF_DRF_SYMBOL_TEXT_BUFSIZE, "%s", s.c_str());
}

// Lettering with the mirrored fields read from the arrays.
UF_DRF_lettering_preferences_t lettering_of(const DraftPrefs& p) {
  // The arrays win for the mirrored fields, because UF_DRF_set_preferences changes them and leaves
  // the stored lettering as it was. If it sets the general text size to 5.0, p.lettering may still
  // hold 3.5, and this returns 5.0. Fields without a place in the arrays, such as the dimension
  // text's font, come from the stored lettering.
  UF_DRF_lettering_preferences_t l = p.lettering;
  l.align_position = p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT];
  l.general_text.size = p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE];
  l.general_text.aspect_ratio = p.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT];
  l.general_text.font = p.mpi[UF_DRF_MPI_TEXT_FONT];
  l.general_text.cspace_factor = p.mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING];
  l.general_text.line_space_factor = p.mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING];
  l.dimension_text.size = p.mpr[UF_DRF_MPR_DIM_TEXT_SIZE];
  l.dimension_text.aspect_ratio = p.mpr[UF_DRF_MPR_DIM_TEXT_ASPECT];
  l.dimension_text.cspace_factor = p.mpr[UF_DRF_MPR_DIM_TEXT_SPACING];
  return l;
}

// Throws when the arrays hold a value this host cannot draw or write by.
void check_prefs(const int* mpi, const double* mpr, const char* radius, const char* diameter, int font_count) {
  // The range is the one format_value can use: it passes this number to printf as the precision.
  if (mpi[UF_DRF_MPI_DECIMALS] < 0 || mpi[UF_DRF_MPI_DECIMALS] > 6)
    fail(UF_err_bad_parameter_number_1, "decimal places 0 to 6");
  if (mpi[UF_DRF_MPI_TEXT_ALIGNMENT] < 1 || mpi[UF_DRF_MPI_TEXT_ALIGNMENT] > 9)
    fail(UF_err_bad_parameter_number_1, "text alignment 1 to 9");
  // Fonts are numbered from 1, so a table of three names accepts 1, 2 and 3.
  if (mpi[UF_DRF_MPI_TEXT_FONT] < 1 || mpi[UF_DRF_MPI_TEXT_FONT] > font_count)
    fail(UF_err_bad_parameter_number_1, "font not in the font table");
  // Goes over the whole real array, not just the entries tested below, so that no NaN is stored; a
  // NaN is unequal to itself and would make a record differ from its own copy.
  if (!finite_all(mpr, UF_DRF_NUM_REAL_PREFS)) fail(UF_err_bad_parameter_number_2, "not a number");
  if (mpr[UF_DRF_MPR_DIM_TEXT_SIZE] <= 0 || mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] <= 0 ||
      mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] <= 0 || mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] <= 0)
    fail(UF_err_bad_parameter_number_2, "text sizes and aspect ratios must be positive");
  // A null text is allowed and means keep the present one. The limit leaves room for the
  // terminator, so a text accepted here comes back whole through copy_text.
  if (radius && std::strlen(radius) >= UF_DRF_SYMBOL_TEXT_BUFSIZE) fail(UF_err_bad_parameter_number_3);
  if (diameter && std::strlen(diameter) >= UF_DRF_SYMBOL_TEXT_BUFSIZE) fail(UF_err_bad_parameter_number_4);
}

// Spacing factors and the angle need only be finite, and may be zero or negative; size and aspect
// ratio must be above zero.
void check_group(const UF_DRF_lettering_t& t, int font_count) {
  if (!std::isfinite(t.size) || !std::isfinite(t.cspace_factor) || !std::isfinite(t.aspect_ratio) ||
      !std::isfinite(t.line_space_factor) || !std::isfinite(t.angle) || t.size <= 0 || t.aspect_ratio <= 0)
    fail(UF_err_bad_parameter_number_1, "lettering size and aspect ratio must be positive");
  if (t.font < 1 || t.font > font_count) fail(UF_err_bad_parameter_number_1, "font not in the font table");
}

// Builds the new record from the old one, so what the arrays do not carry, the lettering and
// text_above_leader, survives. Null texts keep the old ones, while an empty string replaces them.
// Both arrays are read at full length and must have been checked by check_prefs.
DraftPrefs with_arrays(const DraftPrefs& base, const int* mpi, const double* mpr, const char* radius,
                       const char* diameter) {
  DraftPrefs p = base;
  std::memcpy(p.mpi.data(), mpi, sizeof(int) * UF_DRF_NUM_INT_PREFS);
  std::memcpy(p.mpr.data(), mpr, sizeof(double) * UF_DRF_NUM_REAL_PREFS);
  if (radius) p.radius_text = radius;
  if (diameter) p.diameter_text = diameter;
  return p;
}

}  // namespace

// The flags byte of a saved preference record.
const uint8_t kOwnLettering = 1, kTextAboveLeader = 2;

// These values are also the base of the file format. A saved record leaves out what equals them
// and load_prefs starts from them, so changing one changes what existing part files mean.
DraftPrefs::DraftPrefs() {
  mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = 1;
  mpi[UF_DRF_MPI_DECIMALS] = 2;
  mpi[UF_DRF_MPI_VALUE_FRAME] = 1;
  mpi[UF_DRF_MPI_APPENDED_TEXT] = 1;
  mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 3;
  mpi[UF_DRF_MPI_EXTENSION_LINES] = 1;
  mpi[UF_DRF_MPI_ANGLE_FORMAT] = 1;
  mpi[UF_DRF_MPI_LINEAR_UNITS] = 1;
  mpi[UF_DRF_MPI_DIM_LINE_WIDTH] = 1;
  mpi[UF_DRF_MPI_EXT_LINE_WIDTH] = 1;
  mpi[UF_DRF_MPI_FIRST_ARROW] = 1;
  mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 1;
  mpi[UF_DRF_MPI_SECOND_ARROW] = 1;
  // Seventeen groups of three, starting at 41, 44 and so on to 89. The test on i + 2 keeps the
  // last group's width from being written past the end of the array.
  for (int i = 41; i <= 89; i += 3) {
    mpi[i] = 0;       // colour: the annotation's own
    mpi[i + 1] = 1;   // font
    if (i + 2 < UF_DRF_NUM_INT_PREFS) mpi[i + 2] = 1;   // width
  }
  // Stands after the loop so that this entry ends as 0 whatever the loop wrote.
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
  mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.0;
  mpr[UF_DRF_MPR_EXT_LINE_GAP] = 1.0;
  mpr[UF_DRF_MPR_LABEL_DOGLEG_LENGTH] = 10.0;
  mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.0;
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.5;
  mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = 1.0;
  mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 0.1;
  mpr[UF_DRF_MPR_ID_SYMBOL_SIZE] = 10.0;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 3.5;
  mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = 1.0;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = 0.1;
  mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING] = 1.0;
  // The lettering is filled last because it takes its mirrored values from the arrays set above.
  lettering.align_position = mpi[UF_DRF_MPI_TEXT_ALIGNMENT];
  lettering.leader_text_gap = 1.0;
  lettering.stub_gap = 0.0;
  lettering.dimension_text = text_group(mpr[UF_DRF_MPR_DIM_TEXT_SIZE], mpr[UF_DRF_MPR_DIM_TEXT_ASPECT]);
  lettering.appended_text = text_group(3.5, 1.0);
  lettering.tolerance_text = text_group(2.5, 1.0);
  lettering.general_text = text_group(mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE], mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT]);
  lettering.general_text_frame_gap = 0.5;
}

// Compares the lettering as stored, not as lettering_of would report it. Two records whose arrays
// agree can therefore differ in a mirrored lettering field that has not been brought up to date.
bool operator==(const DraftPrefs& a, const DraftPrefs& b) {
  return a.mpi == b.mpi && a.mpr == b.mpr && a.radius_text == b.radius_text && a.diameter_text == b.diameter_text &&
         same_lettering(a.lettering, b.lettering) && a.text_above_leader == b.text_above_leader;
}

// Only what differs from the defaults is written: a sheet holds thousands of
// annotations, each with its preferences.
void save_prefs(ByteWriter& out, const DraftPrefs& p) {
  const DraftPrefs& d = default_prefs();
  uint32_t n = 0;
  // Counts first, since the reader needs the number of entries before the entries. Each comparison
  // adds 0 or 1; with two changed entries the block is the count 2 and two pairs of index and
  // value.
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; ++i) n += p.mpi[i] != d.mpi[i];
  out.u32(n);
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; ++i)
    if (p.mpi[i] != d.mpi[i]) {
      // The index takes one byte, so neither array can grow beyond 256 entries without a change of
      // format.
      out.u8(static_cast<uint8_t>(i));
      out.i32(p.mpi[i]);
    }
  n = 0;
  for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; ++i) n += p.mpr[i] != d.mpr[i];
  out.u32(n);
  for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; ++i)
    if (p.mpr[i] != d.mpr[i]) {
      out.u8(static_cast<uint8_t>(i));
      out.f64(p.mpr[i]);
    }
  out.str(p.radius_text);
  out.str(p.diameter_text);
  // One byte of flags: the record's own lettering follows; text above the
  // leader (parts written before the flag hold 0 or 1 there).
  bool own_lettering = !same_lettering(p.lettering, d.lettering);
  // Own lettering alone gives 1, text above the leader alone 2, both 3.
  out.u8(static_cast<uint8_t>((own_lettering ? kOwnLettering : 0) | (p.text_above_leader ? kTextAboveLeader : 0)));
  if (own_lettering) {
    const UF_DRF_lettering_preferences_t& l = p.lettering;
    out.i32(l.align_position);
    out.f64(l.leader_text_gap);
    out.f64(l.stub_gap);
    save_group(out, l.dimension_text);
    save_group(out, l.appended_text);
    save_group(out, l.tolerance_text);
    save_group(out, l.general_text);
    out.f64(l.general_text_frame_gap);
  }
}

DraftPrefs load_prefs(ByteReader& in) {
  // Begins with the defaults, so an entry the record does not name keeps its default value.
  DraftPrefs p;
  uint32_t n = in.u32();
  if (n > UF_DRF_NUM_INT_PREFS) fail(UF_err_part_damaged, "drafting preferences");
  for (uint32_t k = 0; k < n; ++k) {
    uint8_t i = in.u8();
    // The index comes from the file and is tested before it is used to write into the array. The
    // value itself is taken as it stands.
    if (i >= UF_DRF_NUM_INT_PREFS) fail(UF_err_part_damaged, "drafting preference index");
    p.mpi[i] = in.i32();
  }
  n = in.u32();
  if (n > UF_DRF_NUM_REAL_PREFS) fail(UF_err_part_damaged, "drafting preferences");
  for (uint32_t k = 0; k < n; ++k) {
    uint8_t i = in.u8();
    if (i >= UF_DRF_NUM_REAL_PREFS) fail(UF_err_part_damaged, "drafting preference index");
    p.mpr[i] = in.f64();
  }
  p.radius_text = in.str();
  p.diameter_text = in.str();
  const uint8_t flags = in.u8();
  // An unknown bit could mean data this reader does not know how to step over, so the record
  // counts as damaged rather than being read out of step.
  if (flags & ~(kOwnLettering | kTextAboveLeader)) fail(UF_err_part_damaged, "drafting preference flags");
  p.text_above_leader = (flags & kTextAboveLeader) != 0;
  // Without this flag no lettering follows, and the constructor's stays. The order of reading is
  // that of save_prefs.
  if (flags & kOwnLettering) {
    UF_DRF_lettering_preferences_t& l = p.lettering;
    l.align_position = in.i32();
    l.leader_text_gap = in.f64();
    l.stub_gap = in.f64();
    l.dimension_text = load_group(in);
    l.appended_text = load_group(in);
    l.tolerance_text = load_group(in);
    l.general_text = load_group(in);
    l.general_text_frame_gap = in.f64();
  }
  return p;
}

// The font count goes before the names, and the loader registered above reads these fields back in
// this order. Adding a field means changing both.
void DraftSettings::save(ByteWriter& out) const {
  save_prefs(out, *prefs);
  out.u32(static_cast<uint32_t>(fonts.size()));
  for (const std::string& f : fonts) out.str(f);
  out.u8(border_display);
  out.u8(suppress_view_update);
  out.u32(current_drawing);
  out.i32(member_views_made);
}

// Asking does not create a payload: a part without one gets the shared defaults. The reference may
// point into the stored payload, so the setters copy from it and do not use it again after
// set_settings.
const DraftSettings& settings_of(Part& part) {
  static const DraftSettings defaults;
  auto* s = dynamic_cast<const DraftSettings*>(session().extra(part, kSettingsKey));
  return s ? *s : defaults;
}

void set_settings(Part& part, std::shared_ptr<DraftSettings> s) {
  session().set_extra(part, kSettingsKey, std::move(s));
}

// The copy shares its DraftPrefs with the original through the pointer. Setters therefore put a
// new DraftPrefs in place and do not write through it.
std::shared_ptr<DraftSettings> settings_copy(Part& part) { return std::make_shared<DraftSettings>(settings_of(part)); }

Part& drafting_part() { return session().require_work_part(); }

std::string format_value(double value, const DraftPrefs& prefs, bool angle) {
  int decimals = prefs.mpi[UF_DRF_MPI_DECIMALS];
  // Clamped to the range check_prefs accepts, so the factor and the printf precision below stay
  // usable for preferences that did not come through that check.
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  // Halves away from zero, as the sheet code rounds; a measured value a hair
  // below a half (the sheet mapping's rounding) counts as the half; -0 is
  // written as 0.
  double factor = std::pow(10.0, decimals);
  // With two decimals 0.1249999999 becomes 0.1250000009, which rounds to 0.13; copysign moves
  // negative values away from zero too, so -0.125 gives -0.13.
  double nudged = value + std::copysign(1e-9, value);
  double rounded = std::round(nudged * factor) / factor;
  // The test is true for -0 as well. With two decimals -0.004 rounds to -0 and is written as 0.00.
  if (rounded == 0) rounded = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string text = buf;
  // Gives 12.5 for 12.50 and 12 for 12.00. The search for the point protects whole numbers: with
  // no decimals, 100 would otherwise lose its zeros.
  if (prefs.mpi[UF_DRF_MPI_TRAILING_ZEROS] == 1 && text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Added after the zeros are stripped, because the loop above expects digits at the end of the
  // text.
  if (angle) text += "\xa1\xe3";   // the degree sign, code page 936
  return text;
}

}  // namespace kx

using namespace kx;

int UF_DRF_ask_preferences(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS], char* radius_val,
                           char* diameter_val) {
  return api("UF_DRF_ask_preferences", [&] {
    // Both pointers are tested before the part is looked up or anything is written, so a refused
    // call leaves the caller's arrays as they were.
    if (!mpi) fail(UF_err_bad_parameter_number_1);
    if (!mpr) fail(UF_err_bad_parameter_number_2);
    const DraftPrefs& p = *settings_of(drafting_part()).prefs;
    std::memcpy(mpi, p.mpi.data(), sizeof(int) * UF_DRF_NUM_INT_PREFS);
    std::memcpy(mpr, p.mpr.data(), sizeof(double) * UF_DRF_NUM_REAL_PREFS);
    copy_text(p.radius_text, radius_val);
    copy_text(p.diameter_text, diameter_val);
  });
}

int UF_DRF_set_preferences(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS], char* radius_val,
                           char* diameter_val) {
  return api("UF_DRF_set_preferences", [&] {
    if (!mpi) fail(UF_err_bad_parameter_number_1);
    if (!mpr) fail(UF_err_bad_parameter_number_2);
    Part& part = drafting_part();
    const DraftSettings& cur = settings_of(part);
    // Comes before with_arrays, which copies without looking. The font limit is the length of this
    // part's own table.
    check_prefs(mpi, mpr, radius_val, diameter_val, static_cast<int>(cur.fonts.size()));
    DraftPrefs p = with_arrays(*cur.prefs, mpi, mpr, radius_val, diameter_val);
    if (p == *cur.prefs) return;   // restoring what is there leaves the part unmodified
    auto s = settings_copy(part);
    s->prefs = std::make_shared<DraftPrefs>(std::move(p));
    set_settings(part, s);
  });
}

int UF_DRF_ask_object_preferences(tag_t annotation, int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS],
                                  char* radius_val, char* diameter_val) {
  return api("UF_DRF_ask_object_preferences", [&] {
    if (!mpi) fail(UF_err_bad_parameter_number_2);
    if (!mpr) fail(UF_err_bad_parameter_number_3);
    const AnnotationPayload& a = annotation_of(annotation);
    // An annotation without its own preferences reports the constructor's defaults, not the part's
    // present settings.
    const DraftPrefs& p = a.prefs ? *a.prefs : default_prefs();
    std::memcpy(mpi, p.mpi.data(), sizeof(int) * UF_DRF_NUM_INT_PREFS);
    std::memcpy(mpr, p.mpr.data(), sizeof(double) * UF_DRF_NUM_REAL_PREFS);
    copy_text(p.radius_text, radius_val);
    copy_text(p.diameter_text, diameter_val);
  });
}

int UF_DRF_set_object_preferences(tag_t annotation, int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS],
                                  char* radius_val, char* diameter_val) {
  return api("UF_DRF_set_object_preferences", [&] {
    if (!mpi) fail(UF_err_bad_parameter_number_2);
    if (!mpr) fail(UF_err_bad_parameter_number_3);
    const AnnotationPayload& a = annotation_of(annotation);
    Part* part = session().owner_of(annotation);
    // The font table is that of the part owning the annotation, which need not be the work part.
    check_prefs(mpi, mpr, radius_val, diameter_val, static_cast<int>(settings_of(*part).fonts.size()));
    // Changes go into a copy that set_payload then puts in place, so a failure on the way leaves
    // the stored annotation untouched.
    auto copy = std::make_shared<AnnotationPayload>(a);
    copy->prefs = std::make_shared<DraftPrefs>(
        with_arrays(a.prefs ? *a.prefs : default_prefs(), mpi, mpr, radius_val, diameter_val));
    // The text of these kinds is made from the measured value and must be made again when decimals
    // or trailing zeros change: 12.5 goes from 12.50 to 12.5 when decimals drop from 2 to 1. Other
    // kinds keep their text.
    if (copy->ann == AnnKind::horizontal || copy->ann == AnnKind::vertical || copy->ann == AnnKind::ordinate ||
        copy->ann == AnnKind::angular)
      copy->text = format_value(copy->value, *copy->prefs, copy->ann == AnnKind::angular);
    session().set_payload(annotation, copy);
  });
}

int UF_DRF_ask_lettering_preferences(UF_DRF_lettering_preferences_t* lettering) {
  return api("UF_DRF_ask_lettering_preferences", [&] {
    if (!lettering) fail(UF_err_bad_parameter_number_1);
    *lettering = lettering_of(*settings_of(drafting_part()).prefs);
  });
}

int UF_DRF_set_lettering_preferences(const UF_DRF_lettering_preferences_t* lettering) {
  return api("UF_DRF_set_lettering_preferences", [&] {
    if (!lettering) fail(UF_err_bad_parameter_number_1);
    Part& part = drafting_part();
    const DraftSettings& cur = settings_of(part);
    const UF_DRF_lettering_preferences_t& l = *lettering;
    int fonts = static_cast<int>(cur.fonts.size());
    if (l.align_position < 1 || l.align_position > 9) fail(UF_err_bad_parameter_number_1, "alignment 1 to 9");
    for (const UF_DRF_lettering_t* g : {&l.dimension_text, &l.appended_text, &l.tolerance_text, &l.general_text})
      check_group(*g, fonts);
    if (!std::isfinite(l.leader_text_gap) || !std::isfinite(l.stub_gap) || !std::isfinite(l.general_text_frame_gap))
      fail(UF_err_bad_parameter_number_1, "not a number");
    DraftPrefs p = *cur.prefs;
    p.lettering = l;
    // Writes into the arrays the same nine fields that lettering_of takes from them. One missing
    // here would make the ask call return the old value after a successful set.
    p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = l.align_position;
    p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = l.general_text.size;
    p.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = l.general_text.aspect_ratio;
    p.mpi[UF_DRF_MPI_TEXT_FONT] = l.general_text.font;
    p.mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = l.general_text.cspace_factor;
    p.mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING] = l.general_text.line_space_factor;
    p.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = l.dimension_text.size;
    p.mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = l.dimension_text.aspect_ratio;
    p.mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = l.dimension_text.cspace_factor;
    if (p == *cur.prefs) return;
    auto s = settings_copy(part);
    s->prefs = std::make_shared<DraftPrefs>(std::move(p));
    set_settings(part, s);
  });
}

int UF_DRF_ask_text_above_leader(int* above) {
  return api("UF_DRF_ask_text_above_leader", [&] {
    if (!above) fail(UF_err_bad_parameter_number_1);
    *above = settings_of(drafting_part()).prefs->text_above_leader ? 1 : 0;
  });
}

int UF_DRF_set_text_above_leader(int above) {
  return api("UF_DRF_set_text_above_leader", [&] {
    // Takes exactly 0 or 1, unlike the view-update switch below, where a nonzero value counts as
    // on.
    if (above != 0 && above != 1) fail(UF_err_bad_parameter_number_1, "0 or 1");
    Part& part = drafting_part();
    const DraftSettings& cur = settings_of(part);
    if (cur.prefs->text_above_leader == (above == 1)) return;   // leaves the part unmodified
    DraftPrefs p = *cur.prefs;
    p.text_above_leader = above == 1;
    auto s = settings_copy(part);
    s->prefs = std::make_shared<DraftPrefs>(std::move(p));
    set_settings(part, s);
  });
}

int UF_DRF_set_suppress_view_update(logical suppress) {
  return api("UF_DRF_set_suppress_view_update", [&] {
    Part& part = drafting_part();
    // Compares as truth values, so passing 2 when the switch is already on stores nothing.
    if (settings_of(part).suppress_view_update == (suppress != 0)) return;
    auto s = settings_copy(part);
    s->suppress_view_update = suppress != 0;
    set_settings(part, s);
  });
}

int UF_DRF_ask_suppress_view_update(logical* suppress) {
  return api("UF_DRF_ask_suppress_view_update", [&] {
    if (!suppress) fail(UF_err_bad_parameter_number_1);
    *suppress = settings_of(drafting_part()).suppress_view_update;
  });
}

int UF_UGFONT_ask_font_count(int* count) {
  return api("UF_UGFONT_ask_font_count", [&] {
    if (!count) fail(UF_err_bad_parameter_number_1);
    *count = static_cast<int>(settings_of(drafting_part()).fonts.size());
  });
}

int UF_UGFONT_ask_font_name(int font, char name[UF_UGFONT_NAME_BUFSIZE]) {
  return api("UF_UGFONT_ask_font_name", [&] {
    if (!name) fail(UF_err_bad_parameter_number_2);
    const auto& fonts = settings_of(drafting_part()).fonts;
    // Fonts count from 1 for the caller and from 0 in the vector, hence the font - 1 below.
    if (font < 1 || font > static_cast<int>(fonts.size())) fail(UF_err_bad_parameter_number_1, "no such font");
    std::snprintf(name, UF_UGFONT_NAME_BUFSIZE, "%s", fonts[static_cast<size_t>(font - 1)].c_str());
  });
}

int UF_UGFONT_add_standard_font(const char* font_name, int* font) {
  return api("UF_UGFONT_add_standard_font", [&] {
    if (!font_name || !*font_name || std::strlen(font_name) >= UF_UGFONT_NAME_BUFSIZE)
      fail(UF_err_bad_parameter_number_1, "font name");
    if (!font) fail(UF_err_bad_parameter_number_2);
    Part& part = drafting_part();
    const auto& fonts = settings_of(part).fonts;
    // A name already in the table gives back its existing number and leaves the part unmodified.
    for (size_t i = 0; i < fonts.size(); ++i)
      if (iequals(fonts[i], font_name)) {
        *font = static_cast<int>(i + 1);
        return;
      }
    auto s = settings_copy(part);
    // New names go at the end, so font numbers already stored in preferences and table cells keep
    // their meaning. The number returned is the new length of the table.
    s->fonts.push_back(font_name);
    set_settings(part, s);
    *font = static_cast<int>(s->fonts.size());
  });
}
