/* The four foreign attribute schemes, out and in. Outbound writers read the
   electrode attribute record of each body and write the scheme's titles row
   by row; inbound readers read the scheme's titles (each of its own type)
   and write this system's titles. Nothing is deleted in either direction. */
#define UF_CALL_SOURCE "foreign_tag_schemes"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "exchange.h"
#include "geomlib.h"
#include "my_func.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_obj.h"

/* ---- texts and numbers ---- */

int MY_text_holds(const char *text, const char *word) {
  // A null word counts as an empty one, and an empty word matches nothing, so the loop is never
  // entered with n at 0.
  size_t n = word ? strlen(word) : 0;
  if (!text || n == 0) return 0;
  for (const unsigned char *p = (const unsigned char *)text; *p;) {
    if (strncmp((const char *)p, word, n) == 0) return 1;
    // A byte from 0x81 up leads a two-byte character, so both bytes are stepped over and a match
    // can't start on the second one. A lead byte standing last before the terminator steps by one;
    // a step of two would jump past the end of the text.
    p += (*p >= 0x81 && p[1] != '\0') ? 2 : 1;
  }
  return 0;
}

// Copper is tested first, so a text holding both kinds of word gives copper. The result is either
// one of the given words or the argument itself (null stays null); nothing is allocated, so it
// must not be freed and may live only as long as the argument.
static const char *translate_material(const char *material, const char *copper, const char *graphite) {
  if (MY_text_holds(material, "铜")) return copper;
  if (MY_text_holds(material, "碳") || MY_text_holds(material, "墨")) return graphite;
  return material;
}

const char *MY_up_scheme_material(const char *material) { return translate_material(material, "COPPER", "GRAPHITE"); }

const char *MY_ele_scheme_material(const char *material) { return translate_material(material, "CU", "GR"); }

// The whole text has to match, and it must not be null. The way back is not exact: "紫铜" goes out
// as COPPER and returns as 红铜.
const char *MY_up_scheme_material_back(const char *text) {
  if (strcasecmp(text, "COPPER") == 0) return "红铜";
  if (strcasecmp(text, "GRAPHITE") == 0) return "碳公";
  return text;
}

/* Length of the decimal number at the front of s (sign, digits, point,
   exponent), 0 when there is none. */
static size_t leading_number_length(const char *s, int with_fraction) {
  // digits counts those on both sides of the point, so ".5" and "5." are numbers while "-" and "."
  // give 0.
  size_t i = 0, digits = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (with_fraction && s[i] == '.') {
    ++i;
    while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (with_fraction && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent belongs to the number only when a digit follows it: "2e-3" has length 4, but
    // "2e" and "2e+" have length 1 and read as 2.
    size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (s[j] >= '0' && s[j] <= '9') {
      while (s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  return i;
}

// Blanks and tabs only. strtol and strtod would skip line ends too, but the length check made
// after this finds no number there, so such a text reads as 0.
static const char *skip_blanks(const char *s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

// Takes the number in front and ignores what follows: "12abc" gives 12, "3.7" gives 3, "abc" gives
// 0.
int MY_scheme_text_int(const char *text) {
  if (!text) return 0;
  const char *s = skip_blanks(text);
  if (leading_number_length(s, 0) == 0) return 0;
  errno = 0;
  long v = strtol(s, NULL, 10);
  // strtol stops at the limits of long; where long is wider than int, these two tests hold the
  // value to the int range instead of letting the cast change it. "99999999999" gives INT_MAX.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

double MY_scheme_text_real(const char *text) {
  if (!text) return 0.0;
  const char *s = skip_blanks(text);
  size_t n = leading_number_length(s, 1);
  // A number of more than 64 characters is given up as 0 and not cut, since losing digits or an
  // exponent could change its size.
  if (n == 0 || n > 64) return 0.0;
  char number[65];
  // strtod sees only the characters that were measured. Of "0x10" just the "0" is copied, so it
  // can't be taken as hexadecimal.
  memcpy(number, s, n);
  number[n] = '\0';
  double v = strtod(number, NULL);
  // A well-formed number can still overflow: "1e999" becomes infinite and is returned as 0.
  return isfinite(v) ? v : 0.0;
}

/* ---- writing with a report ---- */

static int s_unwritten = 0;

// The count is not set back between conversions, so the failures of one run are the difference
// between the values before and after it.
int MY_scheme_unwritten_titles(void) { return s_unwritten; }

static void report_unwritten(tag_t body, const char *title) {
  ++s_unwritten;
  char line[400];
  snprintf(line, sizeof line, "实体 #%u 的属性 %.150s 没有写入!\n", (unsigned)body, title);
  MY_write_listing_window(line);
}

// A title that is not taken does not stop the conversion: it is listed and counted, and the next
// title follows. The converters' return value therefore says nothing about it;
// MY_scheme_unwritten_titles does.
static void put_text(tag_t body, const char *title, const char *text) {
  if (!set_obj_string_att(body, title, text)) report_unwritten(body, title);
}

static void put_int_text(tag_t body, const char *title, int value) {
  char text[32];
  snprintf(text, sizeof text, "%d", value);
  put_text(body, title, text);
}

static void put_int(tag_t body, const char *title, int value) {
  if (!MY_set_obj_int_attr(body, title, value)) report_unwritten(body, title);
}

static void put_real(tag_t body, const char *title, double value) {
  if (!set_obj_real_attr(body, title, value)) report_unwritten(body, title);
}

/* ---- one body's data as the outbound writers see it ---- */

typedef struct kind_data {
  int count;    /* converted only when above 0 */
  int have_gap; /* the gap attribute exists */
  double gap;
} kind_data;

// material is borrowed from rec, so it is good only while this record is held, and it is not
// freed.
typedef struct body_data {
  kind_data kind[3]; /* rough, finish, middle */
  int have_material;
  const char *material; /* the first non-empty material text, or "" */
  spark_attr_record rec;
  int have_name;
  char name[UF_OBJ_NAME_BUFSIZE];
} body_data;

/* Reads the body's record into data (every field reset first, so nothing of
   one body reaches the next); 0 when a value of it could not be read
   (reported): a count of 0 would leave a kind out, a gap of 0 be written. */
static int read_body_data(tag_t body, body_data *d) {
  memset(d, 0, sizeof *d);
  if (!MY_read_elec_attr_record(body, &d->rec)) return 0;
  const spark_attr_record *r = &d->rec;
  // The order rough, finish, middle is also the row order of all the title tables below, which are
  // indexed with the same k. Changing it in one place would write one kind's numbers under
  // another's titles.
  d->kind[0] = (kind_data){r->rough_number, r->have_rough_space, r->rough_space};
  d->kind[1] = (kind_data){r->finish_number, r->have_finish_space, r->finish_space};
  d->kind[2] = (kind_data){r->middle_number, r->have_middle_space, r->middle_space};
  d->have_material = r->have_mat_name;
  const char *materials[] = {r->mat_name, r->r_mat_name, r->f_mat_name, r->m_mat_name};
  d->material = "";
  for (const char *m : materials)
    if (m[0] != '\0') {
      // The general material name wins; when it is empty, the first filled one of the r_, f_ and
      // m_ names stands in for it.
      d->material = m;
      break;
    }
  /* no name is no failure (the host answers "none"); a read the host fails
     is reported, and the conversion is then taken back whole */
  const int named = MY_read_object_name(body, d->name);
  d->have_name = named > 0;
  return named >= 0;
}

/* ---- outbound ---- */

/* kind | count title | gap title | present title  (scheme 0) */
static const char *const kChineseKinds[3][3] = {
    {"粗公数量", "粗公火花位", "粗公"},
    {"精公数量", "精公火花位", "精公"},
    {"中公数量", "中公火花位", "中公"},
};

int tags_to_chinese_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    body_data d;
    if (!read_body_data(bodies[i], &d)) return 0;
    for (int k = 0; k < 3; ++k) {
      // Nothing is written for a kind without electrodes, so titles of it that are already on the
      // body keep their values.
      if (d.kind[k].count <= 0) continue;
      put_int_text(bodies[i], kChineseKinds[k][0], d.kind[k].count);
      if (d.kind[k].have_gap) {
        char gap[256];
        put_text(bodies[i], kChineseKinds[k][1], format_real_trim(d.kind[k].gap, gap));
      }
      // The inbound reader looks at this title first and passes over the kind's count and gap
      // without it.
      put_text(bodies[i], kChineseKinds[k][2], "1");
    }
    if (d.have_name) put_text(bodies[i], "电极名字", d.name);
    if (d.have_material) put_text(bodies[i], "材料属性", d.rec.mat_name);
    if (d.rec.have_elec_note) put_text(bodies[i], "电极备注", d.rec.elec_note);
  }
  return 1;
}

/* kind | quantity | space | material  (scheme 1) */
static const char *const kUpKinds[3][3] = {
    {"UP_ELECTRODE_ROUGH_QUANTITY", "UP_ELECTRODE_ROUGH_SPACE", "UP_ELECTRODE_ROUGH_MATERIAL"},
    {"UP_ELECTRODE_FINE_QUANTITY", "UP_ELECTRODE_FINE_SPACE", "UP_ELECTRODE_FINE_MATERIAL"},
    {"UP_ELECTRODE_SUITABLE_QUANTITY", "UP_ELECTRODE_SUITABLE_SPACE", "UP_ELECTRODE_SUITABLE_MATERIAL"},
};

int tags_to_up_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    body_data d;
    if (!read_body_data(bodies[i], &d)) return 0;
    // Without a material the title is still written, with an empty text, which the inbound reader
    // does not turn into a material name.
    const char *material = d.have_material ? MY_up_scheme_material(d.material) : "";
    for (int k = 0; k < 3; ++k) {
      if (d.kind[k].count <= 0) continue;
      put_int(bodies[i], kUpKinds[k][0], d.kind[k].count);
      // This scheme writes a missing gap as 0.0, where the Chinese and "ELE_" schemes leave the
      // title out. Read back, it becomes a real gap attribute of 0.
      put_real(bodies[i], kUpKinds[k][1], d.kind[k].have_gap ? d.kind[k].gap : 0.0);
      put_text(bodies[i], kUpKinds[k][2], material);
    }
    if (d.rec.have_elec_note) put_text(bodies[i], "UP_PART_WP_REMARK", d.rec.elec_note);
    if (d.rec.require_wcut || d.rec.require_jk) {
      // Both flags give "线割,雕刻". The reader searches for each word, so neither the order nor the
      // comma matters to it.
      char process[64] = "";
      if (d.rec.require_wcut) strcat(process, "线割");
      if (d.rec.require_wcut && d.rec.require_jk) strcat(process, ",");
      if (d.rec.require_jk) strcat(process, "雕刻");
      put_text(bodies[i], "UP_PART_WP_PROCESS_RM", process);
    }
  }
  return 1;
}

/* kind | count | gap  (scheme 2) */
static const char *const kEleKinds[3][2] = {
    {"ELE_R_COUNT", "ELE_R_SG"},
    {"ELE_F_COUNT", "ELE_F_SG"},
    {"ELE_S_COUNT", "ELE_S_SG"},
};

int tags_to_ele_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    body_data d;
    if (!read_body_data(bodies[i], &d)) return 0;
    for (int k = 0; k < 3; ++k) {
      if (d.kind[k].count <= 0) continue;
      put_int_text(bodies[i], kEleKinds[k][0], d.kind[k].count);
      if (d.kind[k].have_gap) {
        char gap[256];
        put_text(bodies[i], kEleKinds[k][1], format_real_trim(d.kind[k].gap, gap));
      }
    }
    if (d.have_material) put_text(bodies[i], "ELE_MATERIAL", MY_ele_scheme_material(d.material));
    if (d.rec.have_elec_note) put_text(bodies[i], "ELE_REMARK", d.rec.elec_note);
  }
  return 1;
}

/* kind titles of scheme 3 (the middle one holds a blank) */
static const char *const kWordKinds[3] = {"ROUGH", "FINISH", "SEMI FINISH"};

int tags_to_word_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    body_data d;
    if (!read_body_data(bodies[i], &d)) return 0;
    for (int k = 0; k < 3; ++k) {
      if (d.kind[k].count <= 0) continue;
      char gap[256], text[300];
      // Gap first, then count: a gap of 0.15 with 2 electrodes gives "0.15/2", and without a gap
      // "0/2". The slash must be there, as the reader skips a text without one.
      snprintf(text, sizeof text, "%s/%d", d.kind[k].have_gap ? format_real_trim(d.kind[k].gap, gap) : "0",
               d.kind[k].count);
      put_text(bodies[i], kWordKinds[k], text);
    }
    if (d.have_material) put_text(bodies[i], "MATERIAL", d.material);
    if (d.rec.have_elec_note) put_text(bodies[i], "REMARKS", d.rec.elec_note);
    if (d.rec.require_wcut) put_text(bodies[i], "WCUT", "1");
    if (d.rec.require_avoid) put_text(bodies[i], "AVOID", "1");
  }
  return 1;
}

// The scheme numbers must stay the same as in tags_from_scheme, or a scheme written under one
// number would be read as another.
int tags_to_scheme(int scheme, const tag_t *bodies, int count) {
  switch (scheme) {
    case 0: return tags_to_chinese_scheme(bodies, count);
    case 1: return tags_to_up_scheme(bodies, count);
    case 2: return tags_to_ele_scheme(bodies, count);
    case 3: return tags_to_word_scheme(bodies, count);
    default: return 0;
  }
}

/* ---- inbound ---- */

/* This system's titles of a kind: count, gap (the middle ones in capitals). */
static const char *const kOwnKinds[3][2] = {
    {"elec_rough_number", "elec_rough_space"},
    {"elec_finish_number", "elec_finish_space"},
    {"ELEC_MIDDLE_NUMBER", "ELEC_MIDDLE_SPACE"},
};

// The converters use one buffer for title after title; emptying it first keeps the previous
// title's text from being taken for this one's. The size in the parameter is not checked by the
// language, so the caller's buffer must really have it.
static int read_text(tag_t body, const char *title, char text[FRAME_ATTR_TEXT_BUFSIZE]) {
  text[0] = '\0';
  return read_obj_string_att(body, title, text);
}

void tags_from_chinese_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    for (int k = 0; k < 3; ++k) {
      // The flag is tested before the same buffer is filled with the count. A missing flag, "0" or
      // a text without a number skips the kind.
      if (!read_text(bodies[i], kChineseKinds[k][2], text) || MY_scheme_text_int(text) == 0) continue;
      if (read_text(bodies[i], kChineseKinds[k][0], text)) put_int(bodies[i], kOwnKinds[k][0], MY_scheme_text_int(text));
      if (read_text(bodies[i], kChineseKinds[k][1], text)) put_real(bodies[i], kOwnKinds[k][1], MY_scheme_text_real(text));
    }
    if (read_text(bodies[i], "电极名字", text) && UF_CALL(UF_OBJ_set_name(bodies[i], text)) != 0)
      report_unwritten(bodies[i], "电极名字");
    if (read_text(bodies[i], "材料属性", text)) put_text(bodies[i], "ELEC_MAT_NAME", text);
    if (read_text(bodies[i], "电极备注", text)) put_text(bodies[i], "ELEC_NOTE", text);
  }
}

void tags_from_up_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    for (int k = 0; k < 3; ++k) {
      int number = 0;
      double gap = 0.0;
      // There is no flag title here: count and gap are taken over separately, each when its title
      // exists, and a count of 0 is written too.
      if (read_obj_int_att(bodies[i], kUpKinds[k][0], &number)) put_int(bodies[i], kOwnKinds[k][0], number);
      if (read_obj_real_att(bodies[i], kUpKinds[k][1], &gap)) put_real(bodies[i], kOwnKinds[k][1], gap);
    }
    /* the first material title present decides, even with an empty text */
    for (int k = 0; k < 3; ++k) {
      if (!read_text(bodies[i], kUpKinds[k][2], text)) continue;
      // The result may be the buffer itself, so it is written before the next read overwrites it.
      if (text[0] != '\0') put_text(bodies[i], "ELEC_MAT_NAME", MY_up_scheme_material_back(text));
      break;
    }
    if (read_text(bodies[i], "UP_PART_WP_REMARK", text)) put_text(bodies[i], "ELEC_NOTE", text);
    if (read_text(bodies[i], "UP_PART_WP_PROCESS_RM", text)) {
      // Only found words set a flag; a missing word does not set an existing flag back to 0.
      if (MY_text_holds(text, "线割")) put_int(bodies[i], "require_wcut", 1);
      if (MY_text_holds(text, "雕刻")) put_int(bodies[i], "REQUIRE_JK", 1);
    }
  }
}

void tags_from_ele_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    for (int k = 0; k < 3; ++k) {
      // An existing title whose text has no leading number writes 0.
      if (read_text(bodies[i], kEleKinds[k][0], text)) put_int(bodies[i], kOwnKinds[k][0], MY_scheme_text_int(text));
      if (read_text(bodies[i], kEleKinds[k][1], text)) put_real(bodies[i], kOwnKinds[k][1], MY_scheme_text_real(text));
    }
    /* the codes CU and GR stay as they are: no material name is made of them */
    if (read_text(bodies[i], "ELE_MATERIAL", text)) put_text(bodies[i], "ELEC_MAT_NAME", text);
    if (read_text(bodies[i], "ELE_REMARK", text)) put_text(bodies[i], "ELEC_NOTE", text);
  }
}

void tags_from_word_scheme(const tag_t *bodies, int count) {
  for (int i = 0; i < count; ++i) {
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    for (int k = 0; k < 3; ++k) {
      if (!read_text(bodies[i], kWordKinds[k], text)) continue;
      // "0.15/2" is split at the first slash into count 2 and gap 0.15; a side without a number,
      // as in "/2", reads as 0.
      char *slash = strchr(text, '/');
      if (!slash) continue;
      put_int(bodies[i], kOwnKinds[k][0], MY_scheme_text_int(slash + 1));
      *slash = '\0';
      put_real(bodies[i], kOwnKinds[k][1], MY_scheme_text_real(text));
    }
    if (read_text(bodies[i], "MATERIAL", text)) put_text(bodies[i], "ELEC_MAT_NAME", text);
    if (read_text(bodies[i], "REMARKS", text)) put_text(bodies[i], "ELEC_NOTE", text);
    // Exactly 1 is asked for, unlike the kind flags of the Chinese scheme, where any number but 0
    // counts.
    if (read_text(bodies[i], "WCUT", text) && MY_scheme_text_int(text) == 1) put_int(bodies[i], "require_wcut", 1);
    if (read_text(bodies[i], "AVOID", text) && MY_scheme_text_int(text) == 1) put_int(bodies[i], "REQUIRE_AVOID", 1);
  }
}

// 1 means only that the scheme is known; titles that could not be written show in the listing
// window and in the count.
int tags_from_scheme(int scheme, const tag_t *bodies, int count) {
  switch (scheme) {
    case 0: tags_from_chinese_scheme(bodies, count); return 1;
    case 1: tags_from_up_scheme(bodies, count); return 1;
    case 2: tags_from_ele_scheme(bodies, count); return 1;
    case 3: tags_from_word_scheme(bodies, count); return 1;
    default: return 0;
  }
}
