// Attribute access: the title check and its messages, replace semantics, the
// lookup by type, titles without regard to case, the bounded string copy and
// writes the host refuses.
#include <cstring>
#include <functional>

#include "kx_fault.h"
#include "frame_fixture.hpp"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"

namespace {

struct Attributes : frametest::FrameTest {
  int count(tag_t obj, int type) {
    int n = 0;
    UF_ATTR_count_attributes(obj, type, &n);
    return n;
  }
};

// Every routine with a title of a given length: result and message.
TEST_F(Attributes, TitleChecksOfEveryRoutine) {
  tag_t obj = add_object();
  const std::string t150(150, 'a'), t151(151, 'a');
  std::string chinese76;
  for (int i = 0; i < 76; ++i) chinese76 += "电";
  chinese76 = kxtest::gbk(chinese76);
  ASSERT_EQ(chinese76.size(), 152u);

  struct Routine {
    const char* name;
    std::function<int(const char*)> call;
    const char* empty_key;   // the message of an empty title (test catalogue: the key's name)
    const char* long_key;
  };
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  int ival = 5;
  double rval = 5;
  const Routine routines[] = {
      {"read_obj_string_att", [&](const char* t) { return read_obj_string_att(obj, t, text); },
       "read_obj_string_att_01", "read_obj_string_att_02"},
      {"delete_obj_string_att", [&](const char* t) { return delete_obj_string_att(obj, t); },
       "delete_obj_string_att_01", "delete_obj_string_att_02"},
      {"MY_set_obj_int_attr", [&](const char* t) { return MY_set_obj_int_attr(obj, t, 1); }, "set_obj_int_attr_01",
       "set_obj_int_attr_02"},
      {"set_obj_real_attr", [&](const char* t) { return set_obj_real_attr(obj, t, 1.0); }, "set_obj_int_attr_01",
       "set_obj_int_attr_02"},
      {"set_obj_string_att", [&](const char* t) { return set_obj_string_att(obj, t, "v"); },
       "set_obj_string_att_01", "set_obj_string_att_02"},
      {"read_obj_int_att", [&](const char* t) { return read_obj_int_att(obj, t, &ival); }, "read_obj_int_att_01",
       "read_obj_int_att_02"},
      {"read_obj_real_att", [&](const char* t) { return read_obj_real_att(obj, t, &rval); }, "read_obj_int_att_01",
       "read_obj_int_att_02"},
      {"delete_obj_int_att", [&](const char* t) { return delete_obj_int_att(obj, t); }, "delete_obj_int_att_01",
       "delete_obj_int_att_02"},
      {"delete_obj_real_att", [&](const char* t) { return delete_obj_real_att(obj, t); }, "delete_obj_int_att_01",
       "delete_obj_int_att_02"},
  };
  for (const Routine& r : routines) {
    SCOPED_TRACE(r.name);
    struct Title { std::string title; bool refused; std::string message; };
    const Title titles[] = {{"", true, r.empty_key}, {t151, true, r.long_key}, {chinese76, true, r.long_key},
                            {t150, false, ""}};
    for (const Title& t : titles) {
      clear_shown();
      std::strcpy(text, "old");
      ival = 5;
      rval = 5;
      int result = r.call(t.title.c_str());
      if (t.refused) {
        EXPECT_EQ(result, 0) << t.title.size();
        ASSERT_EQ(messages().size(), 1u) << t.title.size();
        EXPECT_EQ(messages()[0], t.message);
      } else {
        EXPECT_TRUE(messages().empty()) << t.title.size();
      }
    }
  }
  // Readers clear their outputs first, also for a refused title.
  std::strcpy(text, "old");
  ival = 5;
  rval = 5;
  read_obj_string_att(obj, "", text);
  read_obj_int_att(obj, "", &ival);
  read_obj_real_att(obj, "", &rval);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(ival, 0);
  EXPECT_EQ(rval, 0.0);
}

TEST_F(Attributes, ReplaceReadAndDeleteByType) {
  tag_t obj = add_object();
  EXPECT_EQ(MY_set_obj_int_attr(obj, "ELEC_MIDDLE_SPACE", 3), 1);
  EXPECT_EQ(MY_set_obj_int_attr(obj, "ELEC_MIDDLE_SPACE", 4), 1);
  EXPECT_EQ(count(obj, UF_ATTR_integer), 1);
  int i = 0;
  EXPECT_EQ(read_obj_int_att(obj, "elec_middle_space", &i), 1);   // titles without regard to case
  EXPECT_EQ(i, 4);
  double r = 9;
  EXPECT_EQ(read_obj_real_att(obj, "ELEC_MIDDLE_SPACE", &r), 0);   // looked up by type
  EXPECT_EQ(r, 0.0);

  // Deleting by another type leaves the attribute in place.
  EXPECT_EQ(delete_obj_real_att(obj, "ELEC_MIDDLE_SPACE"), 1);
  EXPECT_EQ(read_obj_int_att(obj, "ELEC_MIDDLE_SPACE", &i), 1);
  EXPECT_EQ(delete_obj_string_att(obj, "ELEC_MIDDLE_SPACE"), 1);
  EXPECT_EQ(read_obj_int_att(obj, "ELEC_MIDDLE_SPACE", &i), 1);
  EXPECT_EQ(set_obj_real_attr(obj, "R", 1.5), 1);
  EXPECT_EQ(delete_obj_int_att(obj, "R"), 1);
  EXPECT_EQ(read_obj_real_att(obj, "r", &r), 1);
  EXPECT_EQ(r, 1.5);
  EXPECT_EQ(delete_obj_real_att(obj, "R"), 1);
  EXPECT_EQ(read_obj_real_att(obj, "R", &r), 0);
  EXPECT_EQ(delete_obj_int_att(obj, "ELEC_MIDDLE_SPACE"), 1);
  EXPECT_EQ(read_obj_int_att(obj, "ELEC_MIDDLE_SPACE", &i), 0);
  EXPECT_EQ(delete_obj_int_att(obj, "NOT_THERE"), 1);
  EXPECT_EQ(delete_obj_string_att(obj, "NOT_THERE"), 1);
  EXPECT_TRUE(messages().empty());

  // A title names one attribute in the host: a real assigned over a string
  // replaces it there, the setter itself deletes only a real.
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  EXPECT_EQ(set_obj_string_att(obj, "S_X", "keep"), 1);
  EXPECT_EQ(set_obj_real_attr(obj, "S_X", 2.0), 1);
  EXPECT_EQ(read_obj_real_att(obj, "s_x", &r), 1);
  EXPECT_EQ(r, 2.0);
  EXPECT_EQ(set_obj_real_attr(obj, "S_X", 3.0), 1);
  EXPECT_EQ(count(obj, UF_ATTR_real), 1);   // replaced, not doubled
  EXPECT_EQ(set_obj_string_att(obj, "S_X", "new"), 1);
  EXPECT_EQ(count(obj, UF_ATTR_string), 1);
  EXPECT_EQ(read_obj_string_att(obj, "S_X", text), 1);
  EXPECT_STREQ(text, "new");
  EXPECT_EQ(delete_obj_string_att(obj, "S_X"), 1);
  EXPECT_EQ(read_obj_string_att(obj, "S_X", text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(Attributes, NullObjectIsRefusedOnlyByTheIntegerSetter) {
  EXPECT_EQ(MY_set_obj_int_attr(NULL_TAG, "T", 1), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "MY_set_obj_int_attr obj_tag is null_tag");
}

TEST_F(Attributes, LongStringValuesAreCutToTheField) {
  tag_t obj = add_object();
  struct Case { std::string value; std::string read; };
  const std::string a254(254, 'a'), a255(255, 'a');
  const Case cases[] = {
      {std::string(300, 'a'), a255},
      {a255, a255},
      {a254 + kxtest::gbk("中"), a254},        // a two-byte character is not split
      {"b" + a254 + kxtest::gbk("中"), "b" + a254},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set_obj_string_att(obj, "LONG", c.value.c_str()), 1);
    char field[FRAME_ATTR_TEXT_BUFSIZE + 8];
    std::memset(field, '#', sizeof field);
    EXPECT_EQ(read_obj_string_att(obj, "LONG", field), 1);
    EXPECT_EQ(std::string(field), c.read);
    EXPECT_EQ(field[FRAME_ATTR_TEXT_BUFSIZE], '#');   // nothing written past the field
  }
  char small[8];
  EXPECT_EQ(read_obj_string_att_sized(obj, "LONG", small, sizeof small), 1);
  EXPECT_STREQ(small, "baaaaaa");
}

TEST_F(Attributes, RefusedWritesAreNotReportedAsDone) {
  tag_t obj = add_object();
  struct Case { const char* what; std::function<int()> write; bool reported; };
  const Case cases[] = {
      {"integer", [&] { return MY_set_obj_int_attr(obj, "A", 1); }, true},
      {"real", [&] { return set_obj_real_attr(obj, "B", 1.0); }, false},
      {"string", [&] { return set_obj_string_att(obj, "C", "x"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    kx_fail_call("UF_ATTR_assign", 1, 9001);
    EXPECT_EQ(c.write(), 0);
    kx_clear_faults();
    EXPECT_EQ(listing().find("UF_ATTR_assign( obj_tag, attr_name, attr_value_t )") != std::string::npos,
              c.reported)
        << listing();
  }
}

// A removal the host refuses answers 0 with the failure in the listing, and
// the attribute is still there: callers then do not take it as gone.
TEST_F(Attributes, RefusedRemovalsAreReportedAndKeepTheAttribute) {
  tag_t obj = add_object();
  ASSERT_EQ(MY_set_obj_int_attr(obj, "I", 1), 1);
  ASSERT_EQ(set_obj_real_attr(obj, "R", 0.1), 1);
  ASSERT_EQ(set_obj_string_att(obj, "S", "x"), 1);
  struct Case { const char* what; std::function<int()> remove; int type; const char* title; };
  const Case cases[] = {
      {"integer", [&] { return delete_obj_int_att(obj, "I"); }, UF_ATTR_integer, "I"},
      {"real", [&] { return delete_obj_real_att(obj, "R"); }, UF_ATTR_real, "R"},
      {"string", [&] { return delete_obj_string_att(obj, "S"); }, UF_ATTR_string, "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    kx_fail_call("UF_ATTR_delete", 1, 9001);
    EXPECT_EQ(c.remove(), 0);
    kx_clear_faults();
    EXPECT_NE(listing().find("UF_ATTR_delete(object, type, title)"), std::string::npos) << listing();
    int found = 0;
    UF_ATTR_find_attribute(obj, c.type, c.title, &found);
    EXPECT_NE(found, 0);
    EXPECT_EQ(c.remove(), 1) << "removed once the host takes it";
  }
}

// A setter whose look-up or removal of the old attribute the host refuses
// writes nothing and answers 0 with the failure in the listing: the old
// value stays, read back through the host.
TEST_F(Attributes, SetterWhoseRemovalIsRefusedWritesNothing) {
  tag_t obj = add_object();
  ASSERT_EQ(MY_set_obj_int_attr(obj, "I", 1), 1);
  ASSERT_EQ(set_obj_real_attr(obj, "R", 0.5), 1);
  ASSERT_EQ(set_obj_string_att(obj, "S", "old"), 1);
  struct Case { const char* what; const char* refused; const char* listed; std::function<int()> write; const char* title; int type; };
  const char* kDelete = "UF_ATTR_delete";
  const char* kFind = "UF_ATTR_find_attribute";
  const char* kDeleteListed = "UF_ATTR_delete(object, delete_type, title)";
  const char* kFindListed = "UF_ATTR_find_attribute(object, type, title, &type_found)";
  const Case cases[] = {
      {"integer, removal", kDelete, kDeleteListed, [&] { return MY_set_obj_int_attr(obj, "I", 2); }, "I", UF_ATTR_integer},
      {"real, removal", kDelete, kDeleteListed, [&] { return set_obj_real_attr(obj, "R", 2.5); }, "R", UF_ATTR_real},
      {"string, removal", kDelete, kDeleteListed, [&] { return set_obj_string_att(obj, "S", "new"); }, "S", UF_ATTR_string},
      {"integer, look-up", kFind, kFindListed, [&] { return MY_set_obj_int_attr(obj, "I", 2); }, "I", UF_ATTR_integer},
      {"real, look-up", kFind, kFindListed, [&] { return set_obj_real_attr(obj, "R", 2.5); }, "R", UF_ATTR_real},
      {"string, look-up", kFind, kFindListed, [&] { return set_obj_string_att(obj, "S", "new"); }, "S", UF_ATTR_string},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    const int failures_before = MY_attribute_call_failures();
    kx_fail_call(c.refused, 1, 9001);
    EXPECT_EQ(c.write(), 0);
    kx_clear_faults();
    EXPECT_EQ(MY_attribute_call_failures(), failures_before + 1);
    EXPECT_NE(listing().find(c.listed), std::string::npos) << listing();
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    ASSERT_EQ(UF_ATTR_read_value(obj, c.title, c.type, &v), 0);
    ASSERT_EQ(v.type, c.type);
    if (c.type == UF_ATTR_integer) {
      EXPECT_EQ(v.value.integer, 1);
    }
    if (c.type == UF_ATTR_real) {
      EXPECT_EQ(v.value.real, 0.5);
    }
    if (c.type == UF_ATTR_string) {
      EXPECT_STREQ(v.value.string, "old");
      UF_free(v.value.string);
    }
  }
}

// Every routine with a refused look-up or removal: a reader answers as for
// no attribute, a remover or writer whose look-up was refused fails (the
// old attribute may still be there), and the session's count of refused
// attribute calls rises by one; a title that is simply not there, a read
// and a write that go through leave the count alone.
TEST_F(Attributes, RefusedLookupsAndRemovalsAreCounted) {
  tag_t obj = add_object();
  ASSERT_EQ(MY_set_obj_int_attr(obj, "I", 1), 1);
  ASSERT_EQ(set_obj_real_attr(obj, "R", 0.5), 1);
  ASSERT_EQ(set_obj_string_att(obj, "S", "x"), 1);
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  int ival = 0;
  double rval = 0;
  struct Case {
    const char* what;
    const char* fail;   // the host call refused (its first call), or nullptr
    std::function<int()> call;
    int answer;
    int counted;
  };
  const Case cases[] = {
      {"string read, find refused", "UF_ATTR_find_attribute", [&] { return read_obj_string_att(obj, "S", text); }, 0, 1},
      {"integer read, find refused", "UF_ATTR_find_attribute", [&] { return read_obj_int_att(obj, "I", &ival); }, 0, 1},
      {"real read, find refused", "UF_ATTR_find_attribute", [&] { return read_obj_real_att(obj, "R", &rval); }, 0, 1},
      {"string read, value refused", "UF_ATTR_read_value", [&] { return read_obj_string_att(obj, "S", text); }, 0, 1},
      {"removal, find refused", "UF_ATTR_find_attribute", [&] { return delete_obj_real_att(obj, "R"); }, 0, 1},
      {"removal refused", "UF_ATTR_delete", [&] { return delete_obj_int_att(obj, "I"); }, 0, 1},
      {"write, find refused", "UF_ATTR_find_attribute", [&] { return set_obj_string_att(obj, "S", "y"); }, 0, 1},
      {"read of a title not there", nullptr, [&] { return read_obj_int_att(obj, "NONE", &ival); }, 0, 0},
      {"removal of a title not there", nullptr, [&] { return delete_obj_string_att(obj, "NONE"); }, 1, 0},
      {"read", nullptr, [&] { return read_obj_real_att(obj, "R", &rval); }, 1, 0},
      {"write", nullptr, [&] { return MY_set_obj_int_attr(obj, "I", 3); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = MY_attribute_call_failures();
    if (c.fail) kx_fail_call(c.fail, 1, 9001);
    EXPECT_EQ(c.call(), c.answer);
    kx_clear_faults();
    EXPECT_EQ(MY_attribute_call_failures() - before, c.counted);
  }
}

}  // namespace

namespace {

// A part's name and folder come from its file name however it was opened:
// a Windows path, a machine path, or a bare file name (the current folder;
// the attribute a managed part carries never outranks the file's name).
TEST(DisplayPartShortName, FromTheFileNameHoweverThePartWasOpened) {
  struct Case { const char* part; const char* db_name; const char* name; const char* folder; };
  const Case cases[] = {
      {"D:\\work\\mould\\A123.prt", nullptr, "A123", "D:\\work\\mould\\"},
      {"D:\\work\\mould.v2\\A123.elec.prt", nullptr, "A123.elec", "D:\\work\\mould.v2\\"},
      {"D:\\work\\mould\\noext", nullptr, "noext", "D:\\work\\mould\\"},
      {"/srv/parts/insert.prt", nullptr, "insert", "/srv/parts/"},
      {"insert.prt", nullptr, "insert", ".\\"},
      {"insert.prt", "DB_A123/001", "insert", ".\\"},
      {"noext", nullptr, "noext", ".\\"},
  };
  for (const Case& c : cases) {
    tag_t part = kxtest::fresh_session(c.part);
    if (c.db_name) {
      ASSERT_EQ(set_obj_string_att(part, "DB_PART_NAME", c.db_name), 1);
    }
    char out[FRAME_TEXT_BUFSIZE] = "junk";
    EXPECT_STREQ(MY_ask_display_part_short_name(out), c.name) << c.part;
    char folder[FRAME_TEXT_BUFSIZE] = "junk";
    EXPECT_STREQ(MY_ask_display_part_dir(folder), c.folder) << c.part;
  }
}

}  // namespace
