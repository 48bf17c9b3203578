/*
 * Builds the text dump of a part from its stored state and from functions that other modules
 * register. dump_part writes the part line, layers, part attributes and the part describers'
 * lines, then for each object its line, its attributes and what describe gathers from the object
 * describers. Describers run in the order they were registered, so that order shapes the output.
 * Names and attribute text pass through cp936_to_utf8 on their way in.
 */
#include "describe.hpp"

#include <cstdio>
#include <vector>

#include "uf_attr.h"
#include "uf_layer.h"

namespace kx {

namespace {
// Made on first use, so a module can register from a static initialiser whatever order the
// initialisers run in.
std::vector<Describer>& describers() {
  static std::vector<Describer> list;
  return list;
}

std::vector<PartDescriber>& part_describers() {
  static std::vector<PartDescriber> list;
  return list;
}

std::string fmt_double(double v) {
  char buf[64];
  // Six significant digits, trailing zeros dropped: 2.50 gives 2.5 and 1234567 gives 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// One line per attribute, with the indent the object's lines use.
std::string attribute_lines(const std::vector<Attribute>& attrs, const char* indent) {
  std::string out;
  for (const Attribute& a : attrs) {
    out += std::string(indent) + "attr " + cp936_to_utf8(a.title) + " = ";
    if (a.type == UF_ATTR_integer) out += std::to_string(a.ival);
    else if (a.type == UF_ATTR_real) out += fmt_double(a.rval);
    else out += "\"" + cp936_to_utf8(a.sval) + "\"";
    out += "\n";
  }
  return out;
}
}  // namespace

void register_describer(Describer d) { describers().push_back(std::move(d)); }

void register_part_describer(PartDescriber d) { part_describers().push_back(std::move(d)); }

std::string describe(const Object& o) {
  std::string out;
  for (auto& d : describers()) out += d(o);
  return out;
}

std::string dump_part(const Part& part) {
  std::string out = "part " + cp936_to_utf8(part.file_name) + " units=" + (part.units == 1 ? "mm" : "inch") +
                    " work_layer=" + std::to_string(part.state.work_layer) + "\n";
  std::string layers;
  for (int l = 1; l <= 256; ++l) {
    int st = part.state.layer_status[l];
    if (st == UF_LAYER_ACTIVE_LAYER) continue;
    static const char* names[] = {"work", "selectable", "visible-only", "invisible"};
    // The part file refuses other statuses; a number keeps the dump whole if one slips through.
    bool known = st >= 0 && st < static_cast<int>(sizeof names / sizeof names[0]);
    // Each entry brings its own leading space: status 3 on layer 5 alone gives the line "layers
    // 5:invisible".
    layers += " " + std::to_string(l) + ":" + (known ? names[st] : "status-" + std::to_string(st));
  }
  if (!layers.empty()) out += "layers" + layers + "\n";
  // The part's own attributes, under the part line.
  if (part.state.self) out += attribute_lines(part.state.self->attrs, "  ");
  for (auto& d : part_describers()) out += d(part);
  for (const auto& [tag, op] : part.state.objects) {
    const Object& o = *op;
    out += "#" + std::to_string(tag) + " type=" + std::to_string(o.type) + "/" + std::to_string(o.subtype);
    if (!o.name.empty()) out += " name=" + cp936_to_utf8(o.name);
    // A child shows its parent in place of layer and blanking; the session's index likewise files
    // a layer only for objects without a parent.
    if (o.parent != NULL_TAG) {
      out += " of=#" + std::to_string(o.parent);
    } else {
      out += " layer=" + std::to_string(o.disp.layer);
      if (o.disp.blank) out += " blanked";
    }
    out += " color=" + std::to_string(o.disp.color);
    if (o.disp.translucency) out += " translucency=" + std::to_string(o.disp.translucency);
    out += "\n";
    out += attribute_lines(o.attrs, "    ");
    std::string more = describe(o);
    if (!more.empty()) out += more;
  }
  return out;
}

}  // namespace kx
