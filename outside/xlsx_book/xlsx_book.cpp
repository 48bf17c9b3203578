/* A workbook is a zip of XML parts: the workbook part names its sheets, its
   relationship part says which file holds each, and the styles part holds
   the cell formats. Parts are read when first needed, edited as XML
   documents, and only the edited ones are written back; libzip writes the
   whole archive to a temporary file and renames it over the old one, so a
   failed save leaves the workbook as it was. */
#include "xlsx_book.h"

#include <iconv.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  zip_t *archive = nullptr;
  std::string error;
  std::vector<std::unique_ptr<Part>> sheets;
  std::unique_ptr<Part> styles;
  std::unique_ptr<Part> shared_strings;
  std::map<std::pair<int, int>, int> bordered;   // (weight, base) -> style

  ~Parts() {
    if (archive) zip_discard(archive);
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

bool Book::open(const std::string &path) {
  parts_.reset(new Parts);
  Parts &p = *parts_;
  int code = 0;
  p.archive = zip_open(path.c_str(), 0, &code);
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

bool Book::save() {
  Parts &p = *parts_;
  if (!p.archive) return p.fail("no workbook open");
  // libzip reads the buffers at close: they must live until then.
  std::vector<std::string> kept;
  std::vector<Part *> dirty;
  for (auto &sheet : p.sheets)
    if (sheet->dirty) dirty.push_back(sheet.get());
  if (p.styles && p.styles->dirty) dirty.push_back(p.styles.get());
  kept.reserve(dirty.size());
  for (Part *part : dirty) {
    std::ostringstream out;
    part->doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    kept.push_back(out.str());
    const std::string &bytes = kept.back();
    zip_source_t *source = zip_source_buffer(p.archive, bytes.data(), bytes.size(), 0);
    if (!source) return p.fail("out of memory");
    if (zip_file_add(p.archive, part->name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      return p.fail(std::string("cannot replace ") + part->name + ": " + zip_strerror(p.archive));
    }
  }
  if (zip_close(p.archive) != 0) {
    p.fail(std::string("cannot write the workbook: ") + zip_strerror(p.archive));
    return false;   // the archive is discarded with the book, the file untouched
  }
  p.archive = nullptr;
  for (Part *part : dirty) part->dirty = false;
  return true;
}

}  // namespace xlsx
