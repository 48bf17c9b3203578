/* A workbook is a zip of XML parts: the workbook part names its sheets, its
   relationship part says which file holds each, and the styles part holds
   the cell formats. Parts are read when first needed, edited as XML
   documents, and only the edited ones are written back. libzip works on the
   file's bytes in memory and the new archive is written through the host's
   new-file routine (a scratch name of this run's own, every write checked,
   synced, renamed over the old file): a failed save leaves the workbook as
   it was, and a run killed while saving leaves nothing the next writer of
   the workbook does not clear. */
#include "xlsx_book.h"

#include "kx_win.h"

#include <iconv.h>
#include <zip.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

namespace xlsx {

namespace {

const char *const kBorderWeights[] = {"thin", "medium", "thick", "double"};

struct Part {
  std::string name;   // path inside the archive
  pugi::xml_document doc;
  bool loaded = false;
  bool dirty = false;
};

/* The row and column (from 1) of a reference such as "AB12"; false when it
   is not one. */
bool parse_ref(const char *ref, int *row, int *column) {
  int c = 0, r = 0;
  const char *p = ref;
  while (*p >= 'A' && *p <= 'Z') c = c * 26 + (*p++ - 'A' + 1);
  if (p == ref || !*p) return false;
  while (*p >= '0' && *p <= '9') r = r * 10 + (*p++ - '0');
  if (*p || r < 1) return false;
  *row = r;
  *column = c;
  return true;
}

/* An archive path for a relationship target seen from a folder. */
std::string resolve_target(const std::string &folder, const std::string &target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::string path = folder + target;
  // "../" steps are rare in workbooks but legal.
  size_t up;
  while ((up = path.find("/../")) != std::string::npos) {
    size_t start = path.rfind('/', up == 0 ? 0 : up - 1);
    start = start == std::string::npos ? 0 : start + 1;
    path.erase(start, up + 4 - start);
  }
  return path;
}

bool ends_with(const std::string &text, const char *tail) {
  size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

}  // namespace

struct Book::Parts {
  std::string path;    // the workbook file, a machine path
  zip_source_t *source = nullptr;   // the file's bytes; the new archive after a close
  zip_t *archive = nullptr;
  std::string error;
  std::vector<std::unique_ptr<Part>> sheets;
  std::unique_ptr<Part> styles;
  std::unique_ptr<Part> shared_strings;
  std::map<std::pair<int, int>, int> bordered;   // (weight, base) -> style
  // Other XML parts read or made for pictures (relationships, drawings,
  // content types) and new binary entries (the pictures' images).
  std::map<std::string, std::unique_ptr<Part>> extra;
  std::map<std::string, std::string> binaries;
  // The anchor the last picture got and its image's size in pixels.
  pugi::xml_node last_anchor;
  long last_width = 0, last_height = 0;

  ~Parts() {
    if (archive) zip_discard(archive);
    if (source) zip_source_free(source);
  }

  bool fail(const std::string &message) {
    error = message;
    return false;
  }

  /* The bytes of an archive entry; false when it is missing or unreadable. */
  bool read_entry(const std::string &name, std::string *out) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    zip_file_t *file = zip_fopen(archive, name.c_str(), 0);
    if (!file) return false;
    out->assign(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = st.size ? zip_fread(file, &(*out)[0], st.size) : 0;
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(st.size);
  }

  bool parse_entry(const std::string &name, pugi::xml_document *doc) {
    std::string bytes;
    if (!read_entry(name, &bytes)) return fail("missing part " + name);
    pugi::xml_parse_result parsed = doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return fail("damaged part " + name + ": " + parsed.description());
    return true;
  }

  /* A part's document, read at its first use; null after the error. */
  pugi::xml_document *doc(Part *part) {
    if (!part) return nullptr;
    if (!part->loaded) {
      if (!parse_entry(part->name, &part->doc)) return nullptr;
      part->loaded = true;
    }
    return &part->doc;
  }

  bool entry_exists(const std::string &name) {
    if (extra.count(name) || binaries.count(name)) return true;
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat(archive, name.c_str(), 0, &st) == 0;
  }

  /* An XML part other than sheets and styles: read from the archive when
     it is there, else (make set) a new one with an empty document; null
     when it cannot be read, or is missing and not to be made. */
  Part *xml_part(const std::string &name, bool make) {
    auto found = extra.find(name);
    if (found != extra.end()) return found->second.get();
    std::unique_ptr<Part> part(new Part);
    part->name = name;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name.c_str(), 0, &st) == 0) {
      if (!parse_entry(name, &part->doc)) return nullptr;
    } else if (!make) {
      return nullptr;
    }
    part->loaded = true;
    return (extra[name] = std::move(part)).get();
  }

  Part *sheet(int index) {
    if (index < 0 || index >= static_cast<int>(sheets.size())) return nullptr;
    return sheets[static_cast<size_t>(index)].get();
  }
};

std::string column_name(int column) {
  std::string name;
  while (column > 0) {
    int rest = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + rest));
    column = (column - 1) / 26;
  }
  return name;
}

std::string from_gbk(const char *text) {
  std::string out;
  if (!text) return out;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  const char *in = text;
  size_t in_left = std::strlen(text);
  std::vector<char> buffer(in_left * 4 + 8);
  while (in_left > 0) {
    char *outp = buffer.data();
    size_t out_left = buffer.size();
    size_t done = iconv(cd, const_cast<char **>(&in), &in_left, &outp, &out_left);
    out.append(buffer.data(), static_cast<size_t>(outp - buffer.data()));
    if (done == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Not code page 936 (or cut in half): one byte becomes "?".
      out.push_back('?');
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

Book::Book() : parts_(new Parts) {}
Book::~Book() = default;

const std::string &Book::error() const { return parts_->error; }

int Book::sheet_count() const { return static_cast<int>(parts_->sheets.size()); }

namespace {

/* The bytes of the file at a machine path; false when it cannot be read. */
bool read_whole_file(const std::string &path, std::string *out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool Book::open(const std::string &path) {
  parts_.reset(new Parts);
  Parts &p = *parts_;
  p.path = path;
  std::string opened;
  if (!read_whole_file(path, &opened)) return p.fail("cannot open workbook " + path);
  // libzip owns the buffer (malloc'd): its buffer source frees the old one
  // when a close writes the new archive into it
  void *buffer = std::malloc(opened.size() ? opened.size() : 1);
  if (!buffer) return p.fail("cannot open workbook " + path + ": out of memory");
  std::memcpy(buffer, opened.data(), opened.size());
  zip_error_t error;
  zip_error_init(&error);
  p.source = zip_source_buffer_create(buffer, opened.size(), 1, &error);
  if (!p.source) std::free(buffer);
  if (p.source) {
    // the book keeps the source past the archive's close, to read the new archive from it
    zip_source_keep(p.source);
    p.archive = zip_open_from_source(p.source, 0, &error);
    if (!p.archive) zip_source_free(p.source);   // the archive's reference, not taken
  }
  zip_error_fini(&error);
  if (!p.archive) return p.fail("cannot open workbook " + path);
  pugi::xml_document workbook, rels;
  if (!p.parse_entry("xl/workbook.xml", &workbook) || !p.parse_entry("xl/_rels/workbook.xml.rels", &rels)) return false;
  std::map<std::string, std::string> targets;
  for (pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
    std::string target = resolve_target("xl/", rel.attribute("Target").value());
    std::string type = rel.attribute("Type").value();
    targets[rel.attribute("Id").value()] = target;
    if (ends_with(type, "/styles")) {
      p.styles.reset(new Part);
      p.styles->name = target;
    } else if (ends_with(type, "/sharedStrings")) {
      p.shared_strings.reset(new Part);
      p.shared_strings->name = target;
    }
  }
  for (pugi::xml_node sheet : workbook.child("workbook").child("sheets").children("sheet")) {
    auto found = targets.find(sheet.attribute("r:id").value());
    if (found == targets.end()) return p.fail("sheet without its part in " + path);
    std::unique_ptr<Part> part(new Part);
    part->name = found->second;
    p.sheets.push_back(std::move(part));
  }
  if (p.sheets.empty()) return p.fail("no sheet in " + path);
  return true;
}

namespace {

/* The cell node at row and column of a worksheet, made (in order) when
   missing and make is set; null otherwise. */
pugi::xml_node find_cell(pugi::xml_document *doc, int row, int column, bool make) {
  pugi::xml_node data = doc->child("worksheet").child("sheetData");
  if (!data) {
    if (!make) return pugi::xml_node();
    // sheetData follows the sheet's leading parts; a template always has it,
    // a hand-made one may not.
    pugi::xml_node sheet = doc->child("worksheet");
    pugi::xml_node before = sheet.child("cols") ? sheet.child("cols") : sheet.child("sheetFormatPr");
    data = before ? sheet.insert_child_after("sheetData", before) : sheet.prepend_child("sheetData");
  }
  pugi::xml_node row_node, next_row;
  for (pugi::xml_node r : data.children("row")) {
    int number = r.attribute("r").as_int();
    if (number == row) {
      row_node = r;
      break;
    }
    if (number > row) {
      next_row = r;
      break;
    }
  }
  if (!row_node) {
    if (!make) return pugi::xml_node();
    row_node = next_row ? data.insert_child_before("row", next_row) : data.append_child("row");
    row_node.append_attribute("r") = row;
  }
  std::string ref = column_name(column) + std::to_string(row);
  pugi::xml_node next_cell;
  for (pugi::xml_node c : row_node.children("c")) {
    int r = 0, col = 0;
    if (!parse_ref(c.attribute("r").value(), &r, &col)) continue;
    if (col == column) return c;
    if (col > column) {
      next_cell = c;
      break;
    }
  }
  if (!make) return pugi::xml_node();
  pugi::xml_node cell = next_cell ? row_node.insert_child_before("c", next_cell) : row_node.append_child("c");
  cell.append_attribute("r") = ref.c_str();
  return cell;
}

/* Empties a cell's value and type, keeping its reference and style. */
void clear_value(pugi::xml_node cell, int style) {
  while (cell.first_child()) cell.remove_child(cell.first_child());
  cell.remove_attribute("t");
  if (style >= 0) {
    if (!cell.attribute("s")) cell.append_attribute("s");
    cell.attribute("s") = style;
  }
}

}  // namespace

bool Book::set_text(int sheet, int row, int column, const std::string &utf8, int style) {
  Parts &p = *parts_;
  if (row < 1 || column < 1 || row > 1048576 || column > 16384) return p.fail("cell outside the sheet");
  Part *part = p.sheet(sheet);
  pugi::xml_document *doc = p.doc(part);
  if (!doc) return part ? false : p.fail("no such sheet");
  pugi::xml_node cell = find_cell(doc, row, column, true);
  clear_value(cell, style);
  cell.append_attribute("t") = "inlineStr";
  pugi::xml_node t = cell.append_child("is").append_child("t");
  t.append_attribute("xml:space") = "preserve";
  t.text() = utf8.c_str();
  part->dirty = true;
  return true;
}

bool Book::set_number(int sheet, int row, int column, double value, int style) {
  Parts &p = *parts_;
  if (row < 1 || column < 1 || row > 1048576 || column > 16384) return p.fail("cell outside the sheet");
  Part *part = p.sheet(sheet);
  pugi::xml_document *doc = p.doc(part);
  if (!doc) return part ? false : p.fail("no such sheet");
  pugi::xml_node cell = find_cell(doc, row, column, true);
  clear_value(cell, style);
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  cell.append_child("v").text() = text;
  part->dirty = true;
  return true;
}

namespace {

// Whether the text is a plain decimal number (see set_value).
bool plain_number(const std::string &t) {
  size_t i = 0, digits = 0;
  if (i < t.size() && t[i] == '-') ++i;
  size_t first = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i == first || (t[first] == '0' && i - first > 1)) return false;
  if (i < t.size() && t[i] == '.') {
    size_t point = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i == point) return false;
  }
  return i == t.size() && digits <= 15;
}

}  // namespace

bool Book::set_value(int sheet, int row, int column, const std::string &utf8, int style) {
  if (plain_number(utf8)) return set_number(sheet, row, column, std::strtod(utf8.c_str(), nullptr), style);
  return set_text(sheet, row, column, utf8, style);
}

std::string Book::cell_text(int sheet, int row, int column) const {
  Parts &p = *parts_;
  pugi::xml_document *doc = p.doc(p.sheet(sheet));
  if (!doc) return std::string();
  pugi::xml_node cell = find_cell(doc, row, column, false);
  if (!cell) return std::string();
  std::string type = cell.attribute("t").value();
  if (type == "inlineStr") {
    std::string text;
    for (pugi::xpath_node t : cell.select_nodes(".//t")) text += t.node().text().get();
    return text;
  }
  if (type == "s") {
    pugi::xml_document *strings = p.doc(p.shared_strings.get());
    if (!strings) return std::string();
    int index = cell.child("v").text().as_int(-1);
    int i = 0;
    for (pugi::xml_node si : strings->child("sst").children("si")) {
      if (i++ != index) continue;
      std::string text;
      for (pugi::xpath_node t : si.select_nodes(".//t")) text += t.node().text().get();
      return text;
    }
    return std::string();
  }
  return cell.child("v").text().get();
}

int Book::cell_style(int sheet, int row, int column) const {
  Parts &p = *parts_;
  pugi::xml_document *doc = p.doc(p.sheet(sheet));
  if (!doc) return 0;
  pugi::xml_node cell = find_cell(doc, row, column, false);
  return cell ? cell.attribute("s").as_int(0) : 0;
}

int Book::bordered_style(int weight, int base_style) {
  Parts &p = *parts_;
  if (weight < 1 || weight > 4 || base_style < 0) return -1;
  auto known = p.bordered.find({weight, base_style});
  if (known != p.bordered.end()) return known->second;
  pugi::xml_document *doc = p.doc(p.styles.get());
  if (!doc) return -1;
  pugi::xml_node sheet = doc->child("styleSheet");
  pugi::xml_node borders = sheet.child("borders");
  pugi::xml_node xfs = sheet.child("cellXfs");
  if (!borders || !xfs) return -1;
  pugi::xml_node base;
  int count = 0;
  for (pugi::xml_node xf : xfs.children("xf")) {
    if (count == base_style) base = xf;
    ++count;
  }
  if (!base) return -1;
  int border_id = 0;
  for (pugi::xml_node b = borders.child("border"); b; b = b.next_sibling("border")) ++border_id;
  pugi::xml_node border = borders.append_child("border");
  for (const char *side : {"left", "right", "top", "bottom"}) {
    pugi::xml_node edge = border.append_child(side);
    edge.append_attribute("style") = kBorderWeights[weight - 1];
    edge.append_child("color").append_attribute("auto") = 1;
  }
  border.append_child("diagonal");
  if (!borders.attribute("count")) borders.append_attribute("count");
  borders.attribute("count") = border_id + 1;
  pugi::xml_node xf = xfs.append_copy(base);
  if (!xf.attribute("borderId")) xf.append_attribute("borderId");
  xf.attribute("borderId") = border_id;
  if (!xf.attribute("applyBorder")) xf.append_attribute("applyBorder");
  xf.attribute("applyBorder") = 1;
  if (!xfs.attribute("count")) xfs.append_attribute("count");
  xfs.attribute("count") = count + 1;
  p.styles->dirty = true;
  p.bordered[{weight, base_style}] = count;
  return count;
}

namespace {

const char *const kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char *const kOfficeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
const char *const kMainDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char *const kDrawingType = "application/vnd.openxmlformats-officedocument.drawing+xml";

/* The relationships part of a part: "xl/worksheets/_rels/sheet1.xml.rels". */
std::string rels_of(const std::string &part) {
  size_t slash = part.rfind('/');
  std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

std::string folder_of(const std::string &part) {
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

/* The image kind by its first bytes: extension and content type. */
bool image_kind(const std::string &bytes, const char **extension, const char **type) {
  if (bytes.size() > 26 && bytes.compare(0, 2, "BM") == 0) return *extension = "bmp", *type = "image/bmp", true;
  if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
    return *extension = "png", *type = "image/png", true;
  if (bytes.size() > 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0)
    return *extension = "jpeg", *type = "image/jpeg", true;
  return false;
}

/* The image's size in pixels from its header (0 when unknown). */
void image_pixels(const std::string &b, const char *extension, long *width, long *height) {
  auto u = [&](size_t at) { return static_cast<unsigned long>(static_cast<unsigned char>(b[at])); };
  *width = *height = 0;
  if (std::strcmp(extension, "bmp") == 0) {
    *width = static_cast<long>(u(18) | u(19) << 8 | u(20) << 16 | u(21) << 24);
    long h = static_cast<long>(static_cast<int32_t>(u(22) | u(23) << 8 | u(24) << 16 | u(25) << 24));
    *height = h < 0 ? -h : h;
  } else if (std::strcmp(extension, "png") == 0 && b.size() > 24) {
    *width = static_cast<long>(u(16) << 24 | u(17) << 16 | u(18) << 8 | u(19));
    *height = static_cast<long>(u(20) << 24 | u(21) << 16 | u(22) << 8 | u(23));
  }
}

/* A relationship id not yet used in the relationships document. */
std::string free_rel_id(const pugi::xml_document &rels) {
  for (int n = 1;; ++n) {
    std::string id = "rId" + std::to_string(n);
    bool used = false;
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
      used = used || id == r.attribute("Id").value();
    if (!used) return id;
  }
}

pugi::xml_node rels_root(pugi::xml_document *rels) {
  pugi::xml_node root = rels->child("Relationships");
  if (!root) {
    root = rels->append_child("Relationships");
    root.append_attribute("xmlns") = kRelsNs;
  }
  return root;
}

/* Elements of a worksheet that follow its drawing element. */
const char *const kAfterDrawing[] = {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                                     "controls", "webPublishItems", "tableParts", "extLst"};

/* The anchor marker of a cell corner: column and row from 0. */
void marker(pugi::xml_node anchor, const char *name, int column, int row) {
  pugi::xml_node m = anchor.append_child(name);
  m.append_child("xdr:col").text() = column;
  m.append_child("xdr:colOff").text() = 0;
  m.append_child("xdr:row").text() = row;
  m.append_child("xdr:rowOff").text() = 0;
}

/* The picture's anchor over the cells from (column, row) to the corner of
   (to_column, to_row), from 0, appended to the drawing document (its root
   made when new): the image of the relationship id at its own size. */
pugi::xml_node append_picture_anchor(pugi::xml_document *drawing, const std::string &image_id, int column, int row,
                                     int to_column, int to_row, long width, long height) {
  pugi::xml_node root = drawing->child("xdr:wsDr");
  if (!root) {
    root = drawing->append_child("xdr:wsDr");
    root.append_attribute("xmlns:xdr") = kDrawingNs;
    root.append_attribute("xmlns:a") = kMainDrawingNs;
  }
  if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r") = kOfficeRel;
  int shapes = 0;
  for (pugi::xml_node a = root.first_child(); a; a = a.next_sibling()) ++shapes;
  pugi::xml_node anchor = root.append_child("xdr:twoCellAnchor");
  anchor.append_attribute("editAs") = "oneCell";
  marker(anchor, "xdr:from", column, row);
  marker(anchor, "xdr:to", to_column, to_row);
  pugi::xml_node pic = anchor.append_child("xdr:pic");
  pugi::xml_node nv = pic.append_child("xdr:nvPicPr");
  pugi::xml_node c_nv = nv.append_child("xdr:cNvPr");
  c_nv.append_attribute("id") = shapes + 2;
  c_nv.append_attribute("name") = ("Picture " + std::to_string(shapes + 1)).c_str();
  nv.append_child("xdr:cNvPicPr").append_child("a:picLocks").append_attribute("noChangeAspect") = 1;
  pugi::xml_node fill = pic.append_child("xdr:blipFill");
  fill.append_child("a:blip").append_attribute("r:embed") = image_id.c_str();
  fill.append_child("a:stretch").append_child("a:fillRect");
  pugi::xml_node shape = pic.append_child("xdr:spPr");
  pugi::xml_node xfrm = shape.append_child("a:xfrm");
  pugi::xml_node off = xfrm.append_child("a:off");
  off.append_attribute("x") = 0;
  off.append_attribute("y") = 0;
  pugi::xml_node ext = xfrm.append_child("a:ext");
  ext.append_attribute("cx") = static_cast<long long>(width) * 9525;   // EMU per pixel at 96 dpi
  ext.append_attribute("cy") = static_cast<long long>(height) * 9525;
  shape.append_child("a:prstGeom").append_attribute("prst") = "rect";
  shape.child("a:prstGeom").append_child("a:avLst");
  anchor.append_child("xdr:clientData");
  return anchor;
}

/* The content types of a picture: its image's extension, and the drawing
   part when one is new (its name; empty when none is). */
void add_picture_types(pugi::xml_document *types, const char *extension, const char *type,
                       const std::string &new_drawing) {
  pugi::xml_node type_root = types->child("Types");
  bool known = false;
  for (pugi::xml_node d : type_root.children("Default"))
    known = known || strcasecmp(d.attribute("Extension").value(), extension) == 0;
  if (!known) {
    pugi::xml_node d = type_root.prepend_child("Default");
    d.append_attribute("Extension") = extension;
    d.append_attribute("ContentType") = type;
  }
  if (!new_drawing.empty()) {
    pugi::xml_node o = type_root.append_child("Override");
    o.append_attribute("PartName") = ("/" + new_drawing).c_str();
    o.append_attribute("ContentType") = kDrawingType;
  }
}

}  // namespace

bool Book::add_picture(int sheet, const std::string &image_path, const std::string &from_cell,
                       const std::string &to_cell) {
  Parts &p = *parts_;
  if (!p.archive) return p.fail("no workbook open");
  int from_row = 0, from_column = 0, to_row = 0, to_column = 0;
  if (!parse_ref(from_cell.c_str(), &from_row, &from_column) || !parse_ref(to_cell.c_str(), &to_row, &to_column) ||
      from_column < 1 || to_column < 1)
    return p.fail("picture cells " + from_cell + " to " + to_cell + " are no cell references");
  if (to_row < from_row || to_column < from_column)
    return p.fail("picture cell " + to_cell + " lies before " + from_cell);
  std::ifstream in(image_path, std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char *extension = nullptr, *type = nullptr;
  if (!in.good() && !in.eof()) return p.fail("cannot read the picture " + image_path);
  if (image.empty()) return p.fail("no picture at " + image_path);
  if (!image_kind(image, &extension, &type)) return p.fail("the picture " + image_path + " is no BMP, PNG or JPEG");

  // Everything that can fail is read before anything changes.
  Part *sheet_part = p.sheet(sheet);
  pugi::xml_document *sheet_doc = p.doc(sheet_part);
  if (!sheet_doc) return sheet_part ? false : p.fail("no such sheet");
  pugi::xml_node worksheet = sheet_doc->child("worksheet");
  Part *sheet_rels = p.xml_part(rels_of(sheet_part->name), true);
  Part *types = p.xml_part("[Content_Types].xml", false);
  if (!sheet_rels || !types) return types ? false : p.fail("the workbook has no content types");
  std::string drawing_name;
  pugi::xml_node drawing_element = worksheet.child("drawing");
  if (drawing_element) {
    std::string id = drawing_element.attribute("r:id").value();
    for (pugi::xml_node r : sheet_rels->doc.child("Relationships").children("Relationship"))
      if (id == r.attribute("Id").value())
        drawing_name = resolve_target(folder_of(sheet_part->name), r.attribute("Target").value());
    if (drawing_name.empty()) return p.fail("the sheet's drawing has no part");
  } else {
    for (int n = 1; drawing_name.empty(); ++n)
      if (!p.entry_exists("xl/drawings/drawing" + std::to_string(n) + ".xml"))
        drawing_name = "xl/drawings/drawing" + std::to_string(n) + ".xml";
  }
  const bool new_drawing = !p.entry_exists(drawing_name);
  Part *drawing = p.xml_part(drawing_name, true);
  Part *drawing_rels = drawing ? p.xml_part(rels_of(drawing_name), true) : nullptr;
  if (!drawing || !drawing_rels) return false;
  std::string media;
  for (int n = 1; media.empty(); ++n)
    if (!p.entry_exists("xl/media/image" + std::to_string(n) + "." + extension))
      media = "xl/media/image" + std::to_string(n) + "." + extension;

  // The image and its relationship from the drawing.
  p.binaries[media] = image;
  const std::string image_id = free_rel_id(drawing_rels->doc);
  pugi::xml_node rel = rels_root(&drawing_rels->doc).append_child("Relationship");
  rel.append_attribute("Id") = image_id.c_str();
  rel.append_attribute("Type") = (std::string(kOfficeRel) + "/image").c_str();
  rel.append_attribute("Target") = ("../media/" + media.substr(media.rfind('/') + 1)).c_str();
  drawing_rels->dirty = true;

  // The drawing with its anchor over the cells (both included).
  long width = 0, height = 0;
  image_pixels(image, extension, &width, &height);
  pugi::xml_node anchor = append_picture_anchor(&drawing->doc, image_id, from_column - 1, from_row - 1, to_column,
                                                to_row, width, height);
  drawing->dirty = true;
  p.last_anchor = anchor;
  p.last_width = width, p.last_height = height;

  // The sheet's relationship to a new drawing and its drawing element, in
  // the place the worksheet's schema gives it.
  if (!drawing_element) {
    const std::string drawing_id = free_rel_id(sheet_rels->doc);
    pugi::xml_node r = rels_root(&sheet_rels->doc).append_child("Relationship");
    r.append_attribute("Id") = drawing_id.c_str();
    r.append_attribute("Type") = (std::string(kOfficeRel) + "/drawing").c_str();
    r.append_attribute("Target") = ("../drawings/" + drawing_name.substr(drawing_name.rfind('/') + 1)).c_str();
    sheet_rels->dirty = true;
    if (!worksheet.attribute("xmlns:r")) worksheet.append_attribute("xmlns:r") = kOfficeRel;
    pugi::xml_node after;
    for (const char *name : kAfterDrawing)
      if (!after) after = worksheet.child(name);
    drawing_element = after ? worksheet.insert_child_before("drawing", after) : worksheet.append_child("drawing");
    drawing_element.append_attribute("r:id") = drawing_id.c_str();
    sheet_part->dirty = true;
  }

  // Content types: the image's extension and the new drawing part.
  add_picture_types(&types->doc, extension, type, new_drawing ? drawing_name : std::string());
  types->dirty = true;
  return true;
}

namespace {

/* A row's height (points) grown to at least points. */
void grow_row(pugi::xml_document *doc, int row, double points) {
  pugi::xml_node r;
  for (pugi::xml_node n : doc->child("worksheet").child("sheetData").children("row"))
    if (n.attribute("r").as_int() == row) r = n;
  if (!r) return;
  pugi::xml_attribute fallback = doc->child("worksheet").child("sheetFormatPr").attribute("defaultRowHeight");
  const double now = r.attribute("ht") ? r.attribute("ht").as_double() : fallback ? fallback.as_double() : 15;
  if (now >= points) return;
  if (!r.attribute("ht")) r.append_attribute("ht");
  if (!r.attribute("customHeight")) r.append_attribute("customHeight");
  r.attribute("ht") = points;
  r.attribute("customHeight") = 1;
}

/* A new column element for columns min to max of width (0: none given). */
pugi::xml_node column_element(pugi::xml_node cols, pugi::xml_node before, int min, int max) {
  pugi::xml_node c = before ? cols.insert_child_before("col", before) : cols.append_child("col");
  c.append_attribute("min") = min;
  c.append_attribute("max") = max;
  return c;
}

/* A column's width (characters) grown to at least width: its own column
   element, split off a range that held it, or made after the sheet's
   leading parts. */
void grow_column(pugi::xml_document *doc, int column, double width) {
  pugi::xml_node sheet = doc->child("worksheet");
  pugi::xml_node cols = sheet.child("cols");
  pugi::xml_node held, next;
  for (pugi::xml_node c : cols.children("col")) {
    if (c.attribute("min").as_int() <= column && column <= c.attribute("max").as_int()) held = c;
    if (!held && !next && c.attribute("min").as_int() > column) next = c;
  }
  pugi::xml_node format = sheet.child("sheetFormatPr");
  const double fallback = format.attribute("defaultColWidth") ? format.attribute("defaultColWidth").as_double()
                          : format.attribute("baseColWidth") ? format.attribute("baseColWidth").as_double() + 0.71
                                                             : 8.43;
  if ((held && held.attribute("width") ? held.attribute("width").as_double() : fallback) >= width) return;
  if (!cols) {   // made only for a column element, never left empty
    pugi::xml_node data = sheet.child("sheetData");
    cols = data ? sheet.insert_child_before("cols", data) : sheet.append_child("cols");
  }
  pugi::xml_node own;
  if (held) {
    const int min = held.attribute("min").as_int(), max = held.attribute("max").as_int();
    if (min < column) {
      pugi::xml_node left = cols.insert_copy_before(held, held);
      left.attribute("max") = column - 1;
    }
    if (max > column) {
      pugi::xml_node right = cols.insert_copy_after(held, held);
      right.attribute("min") = column + 1;
    }
    own = held;
    own.attribute("min") = column;
    own.attribute("max") = column;
  } else {
    own = column_element(cols, next, column, column);
  }
  if (!own.attribute("width")) own.append_attribute("width");
  if (!own.attribute("customWidth")) own.append_attribute("customWidth");
  own.attribute("width") = width;
  own.attribute("customWidth") = 1;
}

}  // namespace

bool Book::add_picture_in_cell(int sheet, const std::string &image_path, const std::string &cell, int box_width,
                               int box_height) {
  Parts &p = *parts_;
  int row = 0, column = 0;
  if (box_width < 1 || box_height < 1) return p.fail("no room for the picture");
  if (!parse_ref(cell.c_str(), &row, &column) || !add_picture(sheet, image_path, cell, cell)) return false;
  // The image at its own size, or at its own proportions as large as the
  // box takes when it is larger.
  const double w = p.last_width > 0 ? static_cast<double>(p.last_width) : box_width;
  const double h = p.last_height > 0 ? static_cast<double>(p.last_height) : box_height;
  const double scale = std::min({1.0, box_width / w, box_height / h});
  const long long cx = std::llround(w * scale * 9525), cy = std::llround(h * scale * 9525);   // EMU, 96 dpi
  pugi::xml_node anchor = p.last_anchor;
  anchor.set_name("xdr:oneCellAnchor");
  anchor.remove_attribute("editAs");
  anchor.remove_child("xdr:to");
  pugi::xml_node ext = anchor.insert_child_after("xdr:ext", anchor.child("xdr:from"));
  ext.append_attribute("cx") = cx;
  ext.append_attribute("cy") = cy;
  pugi::xml_node xfrm_ext = anchor.child("xdr:pic").child("xdr:spPr").child("a:xfrm").child("a:ext");
  xfrm_ext.attribute("cx") = cx;
  xfrm_ext.attribute("cy") = cy;
  // The cell grown to hold it: points are 3/4 of a pixel, a character of
  // the default font 7 pixels, with a pixel's margin round the picture.
  Part *part = p.sheet(sheet);
  pugi::xml_document *doc = p.doc(part);
  find_cell(doc, row, column, true);
  grow_row(doc, row, (h * scale + 2) * 0.75);
  grow_column(doc, column, std::ceil((w * scale + 7) / 7.0 * 100) / 100);
  part->dirty = true;
  return true;
}

/* The deflate level of the parts a save writes. libzip's own is the
   slowest (9); the pictures are uncompressed bitmaps of megabytes, where
   level 9 took sixteen times level 1's time for a file a quarter smaller,
   and level 4 a sixth of 9's time for one a tenth larger. The unedited
   parts are copied as they lie, whatever their level. */
namespace {

const zip_uint32_t kDeflateLevel = 4;

/* Adds (or replaces: `what` says which) the part `name` with bytes, which
   must live until the archive is closed; false with the error set. */
bool add_part(zip_t *archive, const std::string &name, const std::string &bytes, const char *what,
              std::string *error) {
  zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return *error = "out of memory", false;
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return *error = std::string("cannot ") + what + " " + name + ": " + zip_strerror(archive), false;
  }
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0)
    return *error = "cannot compress " + name + ": " + zip_strerror(archive), false;
  return true;
}

/* The whole archive a close wrote into its source; false when it cannot be
   read (memory). */
bool read_source(zip_source_t *source, std::string *out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0) return false;
  bool ok = true;
  try {
    out->assign(static_cast<size_t>(st.size), '\0');
  } catch (const std::bad_alloc &) {
    ok = false;
  }
  zip_uint64_t done = 0;
  while (ok && done < st.size) {
    zip_int64_t got = zip_source_read(source, &(*out)[done], st.size - done);
    ok = got > 0;
    if (ok) done += static_cast<zip_uint64_t>(got);
  }
  zip_source_close(source);
  return ok;
}

/* The file at a machine path replaced whole by bytes, through the host's
   new-file routine; false with the error (the file as it was) otherwise. */
bool replace_file(const std::string &path, const std::string &bytes, std::string *error) {
  kx_new_file_t *handle = nullptr;
  FILE *out = kx_new_file_open(path.c_str(), "wb", &handle);
  if (!out) return *error = "cannot write the workbook " + path + ": " + std::strerror(errno), false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    const int saved = errno;
    kx_new_file_abandon(handle);
    return *error = "cannot write the workbook " + path + ": " + std::strerror(saved), false;
  }
  if (kx_new_file_commit(handle) != 0)
    return *error = "cannot write the workbook " + path + ": " + std::strerror(errno), false;
  return true;
}

}  // namespace

bool Book::save() {
  Parts &p = *parts_;
  if (!p.archive) return p.fail("no workbook open");
  // libzip reads the buffers at close: they must live until then.
  std::vector<std::string> kept;
  std::vector<Part *> dirty;
  for (auto &sheet : p.sheets)
    if (sheet->dirty) dirty.push_back(sheet.get());
  if (p.styles && p.styles->dirty) dirty.push_back(p.styles.get());
  for (auto &part : p.extra)
    if (part.second->dirty) dirty.push_back(part.second.get());
  kept.reserve(dirty.size() + p.binaries.size());
  std::string error;
  for (Part *part : dirty) {
    std::ostringstream out;
    part->doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    kept.push_back(out.str());
    if (!add_part(p.archive, part->name, kept.back(), "replace", &error)) return p.fail(error);
  }
  for (const auto &binary : p.binaries) {
    kept.push_back(binary.second);
    if (!add_part(p.archive, binary.first, kept.back(), "add", &error)) return p.fail(error);
  }
  if (zip_close(p.archive) != 0) {
    p.fail(std::string("cannot write the workbook: ") + zip_strerror(p.archive));
    return false;   // the archive is discarded with the book, the file untouched
  }
  p.archive = nullptr;
  std::string archive_bytes;
  if (!read_source(p.source, &archive_bytes)) return p.fail("cannot write the workbook " + p.path + ": out of memory");
  if (!replace_file(p.path, archive_bytes, &error)) return p.fail(error);
  for (Part *part : dirty) part->dirty = false;
  p.binaries.clear();
  return true;
}

int border_weight_or_thin(int weight) { return weight >= 1 && weight <= 4 ? weight : 1; }

bool text_has_listed_name(const char *text, const char *names) {
  if (!text || !names) return false;
  const std::string list = names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find(';', start);
    const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!name.empty() && std::strstr(text, name.c_str())) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

void set_heading_text(Book &book, const int cell[3], const char *text) {
  if (cell[0] && cell[1] > 0 && cell[2] > 0) book.set_text(0, cell[1], cell[2], from_gbk(text));
}

void set_row_in_key_order(Book &book, int row, const std::string &order, int style,
                          const std::function<const char *(char key)> &field, const char *picture_keys,
                          const char *picture_path) {
  char picture[4096] = "";
  if (picture_path && picture_path[0] && kx_map_path(picture_path, picture, sizeof picture) != 0) picture[0] = 0;
  for (size_t c = 0; c < order.size(); ++c) {
    const int column = static_cast<int>(c) + 1;
    book.set_value(0, row, column, from_gbk(field(order[c])), style);
    if (picture[0] && order[c] && std::strchr(picture_keys, order[c])) {
      const std::string cell = column_name(column) + std::to_string(row);
      book.add_picture_in_cell(0, picture, cell, kRowPictureWidth, kRowPictureHeight);
    }
  }
}

}  // namespace xlsx
