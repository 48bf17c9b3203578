// Pages to PDF and SVG through cairo, to pixel formats through cairo's image
// surface and FreeImage (PNG by zlib alone); texts through FreeType faces found
// by fontconfig.
#include "page.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <FreeImage.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "core/session.hpp"
#include "win/paths.hpp"

namespace kx::render {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// ---- fonts

// A font file opened once for the process, with what one unit of capital
// height is in em.
struct Font {
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;
  double em_per_cap = 1.0 / 0.7;
};

// The named family's font when it has a character, else fontconfig's best
// font that has it, Chinese fonts first: the same choice the glyph outline
// provider makes, so that drawn notes and engraved letters agree.
class FontBook {
 public:
  std::mutex mutex;

  const Font* font_for(const std::string& family, char32_t cp) {
    if (!ready()) return nullptr;
    const Font* primary = open(match(family, 0));
    if (primary && FT_Get_Char_Index(primary->face, cp) != 0) return primary;
    const Font* fallback = open(match(family, cp));
    if (fallback && FT_Get_Char_Index(fallback->face, cp) != 0) return fallback;
    return nullptr;
  }

 private:
  using FileKey = std::pair<std::string, int>;
  FT_Library library_ = nullptr;
  bool fc_ready_ = false;
  std::map<FileKey, Font> fonts_;
  std::map<std::pair<std::string, char32_t>, FileKey> matches_;

  bool ready() {
    if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    if (!fc_ready_) fc_ready_ = FcInit() == FcTrue;
    return library_ && fc_ready_;
  }

  // cp 0: the family alone; else a font of the family's kind with cp.
  FileKey match(const std::string& family, char32_t cp) {
    auto key = std::make_pair(family, cp);
    auto known = matches_.find(key);
    if (known != matches_.end()) return known->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* charset = nullptr;
    if (cp) {
      charset = FcCharSetCreate();
      FcCharSetAddChar(charset, cp);
      FcPatternAddCharSet(pattern, FC_CHARSET, charset);
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FileKey file;
    FcChar8* name = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &name) == FcResultMatch) {
      file.first = reinterpret_cast<const char*>(name);
      if (FcPatternGetInteger(found, FC_INDEX, 0, &file.second) != FcResultMatch) file.second = 0;
    }
    if (found) FcPatternDestroy(found);
    if (charset) FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return matches_[key] = file;
  }

  const Font* open(const FileKey& file) {
    if (file.first.empty()) return nullptr;
    auto known = fonts_.find(file);
    if (known != fonts_.end()) return known->second.face ? &known->second : nullptr;
    Font f;
    if (FT_New_Face(library_, file.first.c_str(), file.second, &f.face) != 0 || !FT_IS_SCALABLE(f.face)) {
      if (f.face) FT_Done_Face(f.face);
      fonts_[file] = Font{};
      return nullptr;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0)
      f.em_per_cap = static_cast<double>(f.face->units_per_EM) / os2->sCapHeight;
    f.cairo_face = cairo_ft_font_face_create_for_ft_face(f.face, 0);
    return &(fonts_[file] = f);
  }
};

FontBook& font_book() {
  static FontBook* book = new FontBook();   // kept to the end: cairo holds its faces
  return *book;
}

// UTF-8 to code points; a broken sequence gives U+FFFD.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string utf8_of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// A text cut where its font changes.
struct Run {
  const Font* font;
  std::string utf8;
};

std::vector<Run> runs_of(const std::string& utf8, const std::string& family) {
  std::vector<Run> runs;
  for (char32_t cp : code_points(utf8)) {
    const Font* f = font_book().font_for(family, cp == ' ' ? U'A' : cp);
    if (!f) continue;   // nothing can draw it: left out (missing_glyphs tells)
    if (runs.empty() || runs.back().font != f) runs.push_back({f, ""});
    runs.back().utf8 += utf8_of(cp);
  }
  return runs;
}

// ---- drawing

// Page units to the surface: scale k, offset, y turned down.
struct Placement {
  double k = 1, ox = 0, oy = 0, page_height = 0;
  double x(const Pt2& p) const { return ox + p.x * k; }
  double y(const Pt2& p) const { return oy + (page_height - p.y) * k; }
};

void set_stroke(cairo_t* cr, const Stroke& s, const Placement& at) {
  cairo_set_source_rgba(cr, s.colour.r, s.colour.g, s.colour.b, s.alpha);
  cairo_set_line_width(cr, std::max(s.width * at.k, 0.5));
  std::vector<double> d;
  for (double v : s.dashes) d.push_back(v * at.k);
  cairo_set_dash(cr, d.empty() ? nullptr : d.data(), static_cast<int>(d.size()), 0);
}

void draw_line(cairo_t* cr, const PageLine& l, const Placement& at) {
  if (l.points.empty()) return;
  set_stroke(cr, l.stroke, at);
  cairo_new_path(cr);
  if (l.points.size() == 1) {   // a point: a small dot
    cairo_arc(cr, at.x(l.points[0]), at.y(l.points[0]), std::max(l.stroke.width * at.k, 1.0), 0, 2 * M_PI);
    cairo_fill(cr);
    return;
  }
  cairo_move_to(cr, at.x(l.points[0]), at.y(l.points[0]));
  for (size_t i = 1; i < l.points.size(); ++i) cairo_line_to(cr, at.x(l.points[i]), at.y(l.points[i]));
  if (l.closed || l.filled) cairo_close_path(cr);
  if (l.filled)
    cairo_fill(cr);
  else
    cairo_stroke(cr);
}

void draw_text(cairo_t* cr, const PageText& t, const Placement& at) {
  std::lock_guard<std::mutex> lock(font_book().mutex);
  std::vector<Run> runs = runs_of(t.utf8, t.family);
  if (runs.empty()) return;
  double size = t.height * at.k;
  // Width of the whole text, and the tallest capital height, for the anchor.
  double width = 0, cap = size;
  for (const Run& r : runs) {
    cairo_set_font_face(cr, r.font->cairo_face);
    cairo_set_font_size(cr, size * r.font->em_per_cap);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, r.utf8.c_str(), &ext);
    width += ext.x_advance;
  }
  double f = t.width_factor > 0 ? t.width_factor : 1.0;
  width *= f;
  int a = static_cast<int>(t.anchor);
  double dx = a >= 6 ? -width : a >= 3 ? -width / 2 : 0;
  int row = a % 3;   // 0 bottom, 1 middle, 2 top
  double dy = row == 0 ? 0 : row == 1 ? cap / 2 : cap;
  cairo_save(cr);
  cairo_translate(cr, at.x(t.origin), at.y(t.origin));
  cairo_rotate(cr, -t.angle * M_PI / 180.0);
  cairo_scale(cr, f, 1);
  cairo_set_source_rgb(cr, t.colour.r, t.colour.g, t.colour.b);
  cairo_move_to(cr, dx / f, dy);
  for (const Run& r : runs) {
    cairo_set_font_face(cr, r.font->cairo_face);
    cairo_set_font_size(cr, size * r.font->em_per_cap);
    cairo_show_text(cr, r.utf8.c_str());
  }
  cairo_restore(cr);
}

void draw_page(cairo_t* cr, const Page& page, const Placement& at, double surface_w, double surface_h) {
  cairo_set_source_rgb(cr, page.background.r, page.background.g, page.background.b);
  cairo_rectangle(cr, 0, 0, surface_w, surface_h);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each member view's strokes as one marked-content group, in view order,
  // an empty view as an empty group: what a view draws (or draws nowhere on
  // the page) can be read back from the PDF. Other surfaces ignore the tags.
  int tagged = 0;
  bool open = false;
  auto close_view = [&] {
    if (open) cairo_tag_end(cr, "Figure");
    open = false;
  };
  auto open_view = [&](int view) {
    for (; tagged < view; ++tagged) {
      close_view();
      cairo_tag_begin(cr, "Figure", "");
      open = true;
    }
  };
  for (const PageLine& l : page.lines) {
    if (open && l.view != tagged) close_view();
    if (l.view > tagged) open_view(l.view);
    draw_line(cr, l, at);
  }
  close_view();
  open_view(page.views);
  close_view();
  for (const PageText& t : page.texts) draw_text(cr, t, at);
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void check_cairo(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    fail(UF_err_part_write, std::string(what) + ": " + cairo_status_to_string(status));
}


// ---- PNG

void put_u32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  const size_t from = out.size();
  out.append(type, 4);
  out += data;
  put_u32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(out.size() - from))));
}

// The picture's rows as RGB, each unfiltered, deflated one row at a time:
// no copy of the whole picture is made (a picture's fresh pages cost more
// than its deflating).
std::string deflated_rows(const unsigned char* pixels, int width, int height, int stride) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) fail(UF_err_part_write, "the picture could not be encoded");
  std::string row(1 + 3 * static_cast<size_t>(width), '\0'), packed;   // the filter byte stays 0: none
  char chunk[65536];
  int status = Z_OK;
  for (int y = 0; y <= height && status != Z_STREAM_ERROR; ++y) {
    const bool last = y == height;
    if (!last) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        row[1 + 3 * static_cast<size_t>(x)] = static_cast<char>(in[x] >> 16);
        row[2 + 3 * static_cast<size_t>(x)] = static_cast<char>(in[x] >> 8);
        row[3 + 3 * static_cast<size_t>(x)] = static_cast<char>(in[x]);
      }
    }
    z.next_in = reinterpret_cast<Bytef*>(&row[0]);
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // Until deflate leaves room in the chunk: it has then taken the whole
    // row (a call that could not move on reports so, and is no failure).
    do {
      z.next_out = reinterpret_cast<Bytef*>(chunk);
      z.avail_out = sizeof chunk;
      status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      packed.append(chunk, sizeof chunk - z.avail_out);
    } while (status != Z_STREAM_ERROR && z.avail_out == 0);
  }
  deflateEnd(&z);
  if (status != Z_STREAM_END) fail(UF_err_part_write, "the picture could not be encoded");
  return packed;
}

// A picture is line work on white, where long runs of one colour are what
// deflate finds anyway: rows left unfiltered and deflated at the fastest
// level make a file no larger than the image library's adaptive filters at
// its default level, in a fifth of its time (about 25 ms a 1024 x 768
// picture), which was most of a picture's cost. 24-bit RGB at 72 dpi, as
// the image library wrote it.
std::string png_of(const unsigned char* pixels, int width, int height, int stride) {
  const std::string packed = deflated_rows(pixels, width, height, stride);
  std::string header, density, out = "\x89PNG\r\n\x1a\n";
  put_u32(header, static_cast<uint32_t>(width));
  put_u32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);   // 8 bits, RGB, deflate, no filter choice, not interlaced
  put_u32(density, 2835);   // pixels a metre: 72 dpi
  put_u32(density, 2835);
  density += '\x01';
  put_chunk(out, "IHDR", header);
  put_chunk(out, "pHYs", density);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", "");
  return out;
}

// Image library: saves a 32-bit top-down pixel buffer in a format, in memory.
std::string encode_pixels(unsigned char* pixels, int width, int height, int stride, FileKind kind) {
  if (kind == FileKind::png) return png_of(pixels, width, height, stride);
  FREE_IMAGE_FORMAT fif = kind == FileKind::bmp   ? FIF_BMP
                          : kind == FileKind::jpg ? FIF_JPEG
                          : kind == FileKind::tif ? FIF_TIFF
                                                  : FIF_GIF;
  FIBITMAP* rgba = FreeImage_ConvertFromRawBits(pixels, width, height, stride, 32, FI_RGBA_RED_MASK,
                                                FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  FIBITMAP* rgb = rgba ? FreeImage_ConvertTo24Bits(rgba) : nullptr;
  FIBITMAP* out = rgb;
  if (rgb && kind == FileKind::gif) out = FreeImage_ColorQuantize(rgb, FIQ_WUQUANT);
  std::string bytes;
  FIMEMORY* mem = out ? FreeImage_OpenMemory() : nullptr;
  bool ok = mem && FreeImage_SaveToMemory(fif, out, mem, kind == FileKind::jpg ? JPEG_QUALITYGOOD : 0);
  if (ok) {
    BYTE* data = nullptr;
    DWORD size = 0;
    ok = FreeImage_AcquireMemory(mem, &data, &size) && size > 0;
    if (ok) bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  if (mem) FreeImage_CloseMemory(mem);
  if (out && out != rgb) FreeImage_Unload(out);
  if (rgb) FreeImage_Unload(rgb);
  if (rgba) FreeImage_Unload(rgba);
  if (!ok) fail(UF_err_part_write, "the picture could not be encoded");
  return bytes;
}

}  // namespace

// The folder must exist: a picture is never the reason a folder appears.
void check_target(const std::string& path) {
  if (path.empty()) fail(UF_err_bad_parameter_number_1, "no file name");
  std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
  if (folder.empty()) folder = "/";
  if (access(folder.c_str(), W_OK) != 0) fail(UF_err_part_write, "folder does not exist or is not writable: " + folder);
}

FileKind kind_of_file(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileKind::unknown;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, FileKind> kinds = {
      {"pdf", FileKind::pdf}, {"svg", FileKind::svg},  {"bmp", FileKind::bmp}, {"png", FileKind::png},
      {"jpg", FileKind::jpg}, {"jpeg", FileKind::jpg}, {"tif", FileKind::tif}, {"tiff", FileKind::tif},
      {"gif", FileKind::gif}};
  auto it = kinds.find(ext);
  return it == kinds.end() ? FileKind::unknown : it->second;
}

bool is_picture(FileKind kind) { return kind != FileKind::pdf && kind != FileKind::svg && kind != FileKind::unknown; }

void write_pdf(const std::string& machine_path, const std::vector<Page>& pages) {
  check_target(machine_path);
  if (pages.empty()) fail(UF_err_bad_parameter_number_2, "nothing to print");
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      append, &bytes, pages[0].width * kPointsPerMm, pages[0].height * kPointsPerMm);
  // At a fixed clock (the test cases) the file is dated by it, so that two
  // runs that draw the same pages write the same file.
  if (const int64_t fixed = session().config.fixed_time) {
    std::time_t t = static_cast<std::time_t>(fixed);
    std::tm tm{};
    char date[32];
    if (gmtime_r(&t, &tm) && std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &tm) > 0)
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date);
  }
  cairo_t* cr = cairo_create(surface);
  for (const Page& page : pages) {
    cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    Placement at{kPointsPerMm, 0, 0, page.height};
    draw_page(cr, page, at, page.width * kPointsPerMm, page.height * kPointsPerMm);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  check_cairo(status, "PDF");
  write_file_atomic(machine_path, bytes);
}

void write_svg(const std::string& machine_path, const Page& page, bool mm) {
  check_target(machine_path);
  double k = mm ? kPointsPerMm : 1.0;
  std::string bytes;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &bytes, page.width * k, page.height * k);
  cairo_svg_surface_set_document_unit(surface, mm ? CAIRO_SVG_UNIT_PT : CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  Placement at{k, 0, 0, page.height};
  draw_page(cr, page, at, page.width * k, page.height * k);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  check_cairo(status, "SVG");
  write_file_atomic(machine_path, bytes);
}

void write_picture(const std::string& machine_path, FileKind kind, const Page& page, int width, int height) {
  check_target(machine_path);
  if (!is_picture(kind)) fail(UF_err_bad_parameter_number_2, "not a picture format");
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000)
    fail(UF_err_bad_parameter_number_3, "picture size out of range");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  Placement at;
  at.page_height = page.height;
  if (page.width > 0 && page.height > 0) {
    at.k = std::min(width / page.width, height / page.height);
    at.ox = (width - page.width * at.k) / 2;
    at.oy = (height - page.height * at.k) / 2;
  }
  draw_page(cr, page, at, width, height);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    check_cairo(status, "picture");
  }
  std::string bytes;
  try {
    bytes = encode_pixels(cairo_image_surface_get_data(surface), width, height,
                          cairo_image_surface_get_stride(surface), kind);
  } catch (...) {
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_surface_destroy(surface);
  write_file_atomic(machine_path, bytes);
}

void write_page_file(const std::string& machine_path, const Page& page, bool page_in_mm) {
  FileKind kind = kind_of_file(machine_path);
  switch (kind) {
    case FileKind::pdf:
      write_pdf(machine_path, {page});
      return;
    case FileKind::svg:
      write_svg(machine_path, page, page_in_mm);
      return;
    case FileKind::unknown:
      fail(UF_err_bad_parameter_number_1, "unknown picture format (use .pdf, .svg, .bmp, .png, .jpg, .tif or .gif): " +
                                              machine_path);
    default: {
      // Sheets as pictures: 4 pixels per millimetre (about 100 dots per inch).
      double per_unit = page_in_mm ? 4.0 : 1.0;
      write_picture(machine_path, kind, page, static_cast<int>(std::lround(page.width * per_unit)),
                    static_cast<int>(std::lround(page.height * per_unit)));
    }
  }
}

// The extents of each run of a text at a size of 100, measured on a
// scratch surface, unhinted as on the vector pages; the font book's lock is
// the caller's.
static std::vector<cairo_text_extents_t> run_extents(const std::vector<Run>& runs, double size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  std::vector<cairo_text_extents_t> out;
  for (const Run& r : runs) {
    cairo_set_font_face(cr, r.font->cairo_face);
    cairo_set_font_size(cr, size * r.font->em_per_cap);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, r.utf8.c_str(), &ext);
    out.push_back(ext);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

double text_width(const PageText& text) {
  std::lock_guard<std::mutex> lock(font_book().mutex);
  std::vector<Run> runs = runs_of(text.utf8, text.family);
  if (runs.empty()) return 0;
  const double size = 100.0;
  double width = 0;
  for (const cairo_text_extents_t& ext : run_extents(runs, size)) width += ext.x_advance;
  return width * text.height / size * (text.width_factor > 0 ? text.width_factor : 1.0);
}

void text_ink(const PageText& text, double ink[4]) {
  ink[0] = ink[1] = ink[2] = ink[3] = 0;
  std::lock_guard<std::mutex> lock(font_book().mutex);
  std::vector<Run> runs = runs_of(text.utf8, text.family);
  if (runs.empty()) return;
  const double size = 100.0;
  double pen = 0, u0 = 1e300, v0 = 1e300, u1 = -1e300, v1 = -1e300;
  for (const cairo_text_extents_t& ext : run_extents(runs, size)) {
    if (ext.width > 0 && ext.height > 0) {
      u0 = std::min(u0, pen + ext.x_bearing);
      u1 = std::max(u1, pen + ext.x_bearing + ext.width);
      v1 = std::max(v1, -ext.y_bearing);
      v0 = std::min(v0, -(ext.y_bearing + ext.height));
    }
    pen += ext.x_advance;
  }
  if (u0 > u1) return;   // blanks only: no ink
  const double k = text.height / size, f = text.width_factor > 0 ? text.width_factor : 1.0;
  ink[0] = u0 * k * f;
  ink[1] = v0 * k;
  ink[2] = u1 * k * f;
  ink[3] = v1 * k;
}

std::string missing_glyphs(const std::string& utf8, const std::string& family) {
  std::lock_guard<std::mutex> lock(font_book().mutex);
  std::string missing;
  for (char32_t cp : code_points(utf8))
    if (cp != ' ' && cp != '\n' && !font_book().font_for(family, cp)) missing += utf8_of(cp);
  return missing;
}

}  // namespace kx::render
