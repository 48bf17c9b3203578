// Notes: made in the work part, read back by tag.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "../core/describe.hpp"
#include "drafting.hpp"
#include "uf.h"
#include "uf_drf.h"

namespace kx {

void NotePayload::save(ByteWriter& out) const {
  out.u32(static_cast<uint32_t>(lines.size()));
  for (const std::string& l : lines) out.str(l);
  for (double c : origin) out.f64(c);
  out.i32(direction);
}

std::shared_ptr<Payload> NotePayload::clone() const { return std::make_shared<NotePayload>(*this); }

const NotePayload& note_of(tag_t tag) {
  const Object& o = session().get(tag);
  const NotePayload* note = o.as<NotePayload>();
  if (o.type != UF_drafting_entity_type || o.subtype != UF_draft_note_subtype || !note)
    fail(UF_err_wrong_object_type, "not a note");
  return *note;
}

namespace {

std::string quoted_utf8(const std::string& cp936) { return "\"" + cp936_to_utf8(cp936) + "\""; }

std::string describe_note(const NotePayload& n) {
  std::string text;
  for (size_t i = 0; i < n.lines.size(); ++i) text += (i ? " / " : "") + quoted_utf8(n.lines[i]);
  char where[160];
  std::snprintf(where, sizeof where, " origin=(%.6g, %.6g, %.6g) %s", n.origin[0] == 0 ? 0.0 : n.origin[0],
                n.origin[1] == 0 ? 0.0 : n.origin[1], n.origin[2] == 0 ? 0.0 : n.origin[2],
                n.direction == UF_DRF_NOTE_VERTICAL ? "vertical" : "horizontal");
  return "    note " + text + where + "\n";
}

const bool registered = [] {
  register_payload_kind("drafting.note", [](ByteReader& in) {
    auto p = std::make_shared<NotePayload>();
    uint32_t n = in.u32();
    // Each line takes at least its length word: a damaged count cannot make
    // the loader reserve more than the record holds.
    if (n > in.left() / 4) fail(UF_err_part_damaged, "note line count");
    for (uint32_t i = 0; i < n; ++i) p->lines.push_back(in.str());
    for (double& c : p->origin) c = in.f64();
    p->direction = in.i32();
    return p;
  });
  register_describer([](const Object& o) -> std::string {
    const NotePayload* n = o.as<NotePayload>();
    return n ? describe_note(*n) : std::string();
  });
  return true;
}();

}  // namespace
}  // namespace kx

using namespace kx;

int UF_DRF_create_note(int num_lines_text, char* text_string[], double origin_3d[3], int h_or_v, tag_t* note_tag) {
  // Cleared before anything can fail (an injected fault included).
  if (note_tag) *note_tag = NULL_TAG;
  return api("UF_DRF_create_note", [&] {
    if (num_lines_text < 1) fail(UF_err_bad_parameter_number_1);
    if (!text_string) fail(UF_err_bad_parameter_number_2);
    for (int i = 0; i < num_lines_text; ++i)
      if (!text_string[i]) fail(UF_err_bad_parameter_number_2);
    if (!origin_3d || !std::isfinite(origin_3d[0]) || !std::isfinite(origin_3d[1]) || !std::isfinite(origin_3d[2]))
      fail(UF_err_bad_parameter_number_3);
    if (h_or_v != UF_DRF_NOTE_HORIZONTAL && h_or_v != UF_DRF_NOTE_VERTICAL) fail(UF_err_bad_parameter_number_4);
    if (!note_tag) fail(UF_err_bad_parameter_number_5);

    auto note = std::make_shared<NotePayload>();
    note->lines.assign(text_string, text_string + num_lines_text);
    for (int i = 0; i < 3; ++i) note->origin[i] = origin_3d[i];
    note->direction = h_or_v;

    Session& s = session();
    Object o;
    o.type = UF_drafting_entity_type;
    o.subtype = UF_draft_note_subtype;
    o.payload = std::move(note);
    *note_tag = s.add(s.require_work_part(), std::move(o));
  });
}

int UF_DRF_ask_note_text(tag_t note_tag, int* num_lines_text, char*** text_string) {
  return api("UF_DRF_ask_note_text", [&] {
    if (!num_lines_text) fail(UF_err_bad_parameter_number_2);
    if (!text_string) fail(UF_err_bad_parameter_number_3);
    const NotePayload& note = note_of(note_tag);
    const size_t n = note.lines.size();
    char** lines = static_cast<char**>(std::calloc(n ? n : 1, sizeof(char*)));
    if (!lines) throw std::bad_alloc();
    try {
      for (size_t i = 0; i < n; ++i) lines[i] = host_strdup(note.lines[i]);
    } catch (...) {
      UF_free_string_array(static_cast<int>(n), lines);   // calloc'd: unfilled entries are null
      throw;
    }
    *num_lines_text = static_cast<int>(n);
    *text_string = lines;
  });
}

int UF_DRF_ask_note_origin(tag_t note_tag, double origin_3d[3], int* h_or_v) {
  return api("UF_DRF_ask_note_origin", [&] {
    if (!origin_3d) fail(UF_err_bad_parameter_number_2);
    const NotePayload& note = note_of(note_tag);
    for (int i = 0; i < 3; ++i) origin_3d[i] = note.origin[i];
    if (h_or_v) *h_or_v = note.direction;
  });
}
