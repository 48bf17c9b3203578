// Glyph outline provider on FreeType and fontconfig.
//
// One process-wide font cache: the FreeType library, the faces opened so
// far (by file and face index) and the family -> file answers of fontconfig.
// The library stays loaded when the commands that use it are unloaded, so
// that fonts are read once per session and released once, at its end.
// A mutex guards it, since the provider may be called from any thread.

#include "glyph_outline_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

static_assert(sizeof(glyph_outline_point) == 32, "callers read 32-byte records");
static_assert(offsetof(glyph_outline_point, x) == 8, "x follows the flag and 7 unused bytes");

namespace {

struct FontFile {
  std::string path;
  int index = 0;
  bool operator<(const FontFile &o) const {
    return path != o.path ? path < o.path : index < o.index;
  }
};

struct Face {
  FT_Face face = nullptr;
  double cap_height_units = 0.0;  // what one "height" is, in font units
};

struct Point2 {
  double x, y;
};

using Contour = std::vector<Point2>;

// ---------------------------------------------------------------------------
// Text conversion

// Converts between encodings with iconv; false when the input is not valid
// in the source encoding (a lone lead byte, an unassigned pair, ...).
bool convert(const char *to, const char *from, const std::string &in, std::string &out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  std::string src = in;
  out.assign(in.size() * 4 + 16, '\0');
  char *ip = src.data();
  size_t il = src.size();
  char *op = out.data();
  size_t ol = out.size();
  size_t rc = iconv(cd, &ip, &il, &op, &ol);
  bool ok = rc != (size_t)-1 && il == 0;
  if (ok) ok = iconv(cd, nullptr, nullptr, &op, &ol) != (size_t)-1;
  iconv_close(cd);
  out.resize(out.size() - ol);
  return ok;
}

// The code point of one code page 936 character of one or two bytes.
bool code_point_of(const char *character, char32_t &cp) {
  size_t n = std::strlen(character);
  if (n == 0 || n > 2) return false;
  if (n == 2 && static_cast<unsigned char>(character[0]) < 0x81) return false;
  if (n == 1 && static_cast<unsigned char>(character[0]) >= 0x81) return false;
  std::string utf32;
  if (!convert("UTF-32LE", "CP936", std::string(character, n), utf32) || utf32.size() != 4)
    return false;
  const auto *b = reinterpret_cast<const unsigned char *>(utf32.data());
  cp = static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

// ---------------------------------------------------------------------------
// Fonts

class FontCache {
public:
  // Runs once, at the end of the process: the library is never unloaded
  // before (linked -z nodelete), so the fonts outlive every command run.
  ~FontCache() {
    for (auto &entry : faces_) FT_Done_Face(entry.second.face);
    if (library_) FT_Done_FreeType(library_);
    if (fc_ready_) FcFini();
  }

  std::mutex mutex;

  // The face of the named family that has the character: the family's own
  // font when it has it, else fontconfig's best font with the character,
  // Chinese fonts first. Null when no installed font has it.
  const Face *face_for(const std::string &family, char32_t cp) {
    if (!ready()) return nullptr;
    FontFile primary;
    if (match_family(family, primary)) {
      const Face *f = open(primary);
      if (f && FT_Get_Char_Index(f->face, cp) != 0) return f;
    }
    FontFile fallback;
    if (match_with_char(family, cp, fallback)) {
      const Face *f = open(fallback);
      if (f && FT_Get_Char_Index(f->face, cp) != 0) return f;
    }
    return nullptr;
  }

private:
  bool ready() {
    if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    if (!fc_ready_) fc_ready_ = FcInit() == FcTrue;
    return library_ && fc_ready_;
  }

  static bool file_of(FcPattern *match, FontFile &out) {
    FcChar8 *file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.path = reinterpret_cast<const char *>(file);
    out.index = index;
    return true;
  }

  static bool run_match(FcPattern *pattern, FontFile &out) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    bool ok = file_of(match, out);
    if (match) FcPatternDestroy(match);
    return ok;
  }

  bool match_family(const std::string &family, FontFile &out) {
    auto known = families_.find(family);
    if (known != families_.end()) {
      out = known->second;
      return true;
    }
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    bool ok = run_match(pattern, out);
    FcPatternDestroy(pattern);
    if (ok) families_[family] = out;
    return ok;
  }

  static bool match_with_char(const std::string &family, char32_t cp, FontFile &out) {
    FcPattern *pattern = FcPatternCreate();
    FcCharSet *charset = FcCharSetCreate();
    FcCharSetAddChar(charset, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("zh-cn"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    bool ok = run_match(pattern, out);
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return ok;
  }

  const Face *open(const FontFile &file) {
    auto known = faces_.find(file);
    if (known != faces_.end()) return &known->second;
    Face f;
    if (FT_New_Face(library_, file.path.c_str(), file.index, &f.face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(f.face)) {
      FT_Done_Face(f.face);
      return nullptr;
    }
    f.cap_height_units = cap_height_of(f.face);
    return &faces_.emplace(file, f).first->second;
  }

  // The height of the capitals in font units: the font's own figure when it
  // gives one, else the measured height of "H", else 70 % of the em.
  static double cap_height_of(FT_Face face) {
    auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) return os2->sCapHeight;
    FT_UInt h = FT_Get_Char_Index(face, 'H');
    if (h != 0 && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      if (box.yMax > 0) return static_cast<double>(box.yMax);
    }
    return 0.7 * face->units_per_EM;
  }

  FT_Library library_ = nullptr;
  bool fc_ready_ = false;
  std::map<FontFile, Face> faces_;
  std::map<std::string, FontFile> families_;
};

FontCache &fonts() {
  static FontCache cache;
  return cache;
}

// ---------------------------------------------------------------------------
// Flattening

// Walks a FreeType outline (font units) into polygons, replacing each curve
// by chords whose deviation stays within `tolerance` font units.
class Flattener {
public:
  explicit Flattener(double tolerance) : tolerance_(tolerance) {}

  bool run(FT_Outline *outline) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Flattener::move_to;
    funcs.line_to = &Flattener::line_to;
    funcs.conic_to = &Flattener::conic_to;
    funcs.cubic_to = &Flattener::cubic_to;
    return FT_Outline_Decompose(outline, &funcs, this) == 0;
  }

  std::vector<Contour> contours;

private:
  static Point2 pt(const FT_Vector *v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
  static Flattener *self(void *user) { return static_cast<Flattener *>(user); }

  void add(Point2 p) {
    Contour &c = contours.back();
    if (!c.empty() && c.back().x == p.x && c.back().y == p.y) return;
    c.push_back(p);
  }

  // Chords for a curve whose second differences are bounded by `spread`:
  // uniform steps keep the deviation below spread / (8 n^2) per unit of
  // the bound, so n grows with the square root of spread / tolerance.
  int steps_for(double spread) const {
    int n = static_cast<int>(std::ceil(std::sqrt(spread / (8.0 * tolerance_))));
    return std::clamp(n, 1, 64);
  }

  static int move_to(const FT_Vector *to, void *user) {
    self(user)->contours.emplace_back();
    self(user)->add(pt(to));
    return 0;
  }
  static int line_to(const FT_Vector *to, void *user) {
    self(user)->add(pt(to));
    return 0;
  }
  static int conic_to(const FT_Vector *control, const FT_Vector *to, void *user) {
    Flattener *f = self(user);
    Point2 p0 = f->contours.back().back(), p1 = pt(control), p2 = pt(to);
    double ddx = p0.x - 2 * p1.x + p2.x, ddy = p0.y - 2 * p1.y + p2.y;
    int n = f->steps_for(2.0 * std::hypot(ddx, ddy));
    for (int i = 1; i <= n; ++i) {
      double t = static_cast<double>(i) / n, s = 1.0 - t;
      f->add({s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x, s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y});
    }
    return 0;
  }
  static int cubic_to(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
    Flattener *f = self(user);
    Point2 p0 = f->contours.back().back(), p1 = pt(c1), p2 = pt(c2), p3 = pt(to);
    double d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    double d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    int n = f->steps_for(6.0 * std::max(d1, d2));
    for (int i = 1; i <= n; ++i) {
      double t = static_cast<double>(i) / n, s = 1.0 - t;
      double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
      f->add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
  }

  double tolerance_;
};

// Drops the closing repeat of the first point and contours that enclose
// nothing (fewer than three points).
void tidy(std::vector<Contour> &contours) {
  for (Contour &c : contours) {
    while (c.size() > 1 && c.back().x == c.front().x && c.back().y == c.front().y) c.pop_back();
  }
  contours.erase(std::remove_if(contours.begin(), contours.end(), [](const Contour &c) { return c.size() < 3; }),
                 contours.end());
}

size_t point_count(const std::vector<Contour> &contours) {
  size_t n = 0;
  for (const Contour &c : contours) n += c.size();
  return n;
}

// The glyph's contours in font units, within the record limit: the first
// flattening keeps chords within 1/400 of the cap height; each retry doubles
// that until the glyph fits.
bool flatten_within_limit(FT_Outline *outline, double cap_units, std::vector<Contour> &out) {
  double tolerance = cap_units / 400.0;
  for (int attempt = 0; attempt < 12; ++attempt, tolerance *= 2.0) {
    Flattener f(tolerance);
    if (!f.run(outline)) return false;
    tidy(f.contours);
    if (point_count(f.contours) <= GLYPH_OUTLINE_MAX_POINTS) {
      out = std::move(f.contours);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int glyph_outline_source(const char *character, const char *font_name, double height,
                                    double width_ratio, glyph_outline_point *points, int *count) {
  if (count) *count = 0;
  if (!character || !font_name || !points || !count) return 0;
  if (!(height > 0.0) || !(width_ratio > 0.0) || !std::isfinite(height) || !std::isfinite(width_ratio)) return 0;

  char32_t cp = 0;
  if (!code_point_of(character, cp)) return 0;
  std::string family;
  if (!convert("UTF-8", "CP936", font_name, family) || family.empty()) return 0;

  FontCache &cache = fonts();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const Face *face = cache.face_for(family, cp);
  if (!face) return 0;
  FT_UInt index = FT_Get_Char_Index(face->face, cp);
  if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
  FT_GlyphSlot slot = face->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return 0;

  std::vector<Contour> contours;
  if (!flatten_within_limit(&slot->outline, face->cap_height_units, contours)) return 0;

  const double scale = height / face->cap_height_units;
  int n = 0;
  for (const Contour &c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      glyph_outline_point &rec = points[n++];
      std::memset(&rec, 0, sizeof rec);
      rec.flag = i == 0 ? GLYPH_OUTLINE_NEW_CONTOUR : 0;
      rec.x = c[i].x * scale * width_ratio;
      rec.y = c[i].y * scale;
      rec.z = 0.0;
    }
  }
  *count = n;
  return 1;
}
