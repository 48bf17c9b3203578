// The host's CAM set-up: template types, groups and their membership rules,
// tools, operations, parameters by index, geometry, cut levels, undo, the
// part file and the shipped template parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "geom_fixtures.hpp"
#include "cam_facade.hpp"
#include "cam_part.hpp"
#include "kx_cam.h"
#include "ui/driver.hpp"
#include "uf_ui.h"
#include "kxtest.hpp"
#include "part/parts.hpp"
#include "core/describe.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_undo.h"
#include "uf_attr.h"
#include "uf_csys.h"

namespace fs = std::filesystem;

namespace {

// Runs a list query that takes no arguments and returns its strings as a vector, so tests can
// compare the whole list and its order in one line. The count starts at 0 and the list at null, so
// a query that fails without touching them yields an empty vector. The check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value.
std::vector<std::string> names(int (*ask)(int*, char***)) {
  int n = 0;
  char** list = nullptr;
  EXPECT_EQ(ask(&n, &list), 0);
  // Copies each C string into a std::string, which has to happen before the next call frees the
  // array and its strings.
  std::vector<std::string> out(list, list + n);
  UF_free_string_array(n, list);
  return out;
}

// Does the same as names() for the query that needs a type name and a class constant; the class
// picks which kind of subtype is listed, such as programme, geometry or operation.
std::vector<std::string> subtypes(const char* type, int cls) {
  int n = 0;
  char** list = nullptr;
  EXPECT_EQ(UF_CAM_opt_ask_subtypes(type, cls, &n, &list), 0);
  std::vector<std::string> out(list, list + n);
  UF_free_string_array(n, list);
  return out;
}

}  // namespace

// ---- session and template types

TEST(CamSession, TypesLoadFromTheInstallAndTemplateParts) {
  // Starts from a bare session instead of a CamPart, because the first query must be refused while
  // CAM is not initialised yet.
  kxtest::fresh_session();
  int n = 0;
  char** list = nullptr;
  EXPECT_EQ(UF_CAM_opt_ask_types(&n, &list), UF_err_cam_not_initialized);
  tag_t setup = NULL_TAG;
  // Having no set-up is an ordinary answer, not an error: the call returns 0 and hands back
  // NULL_TAG.
  EXPECT_EQ(UF_SETUP_ask_setup(&setup), 0);
  EXPECT_EQ(setup, NULL_TAG);
  ASSERT_EQ(UF_CAM_init_session(), 0);
  // The comparison is with the full list, so a second type loaded by the initialisation would fail
  // here as well as a missing one.
  EXPECT_EQ(names(UF_CAM_opt_ask_types), std::vector<std::string>{"mill_general"});
  ASSERT_EQ(UF_CAM_opt_add_type(kTT), 0);
  ASSERT_EQ(UF_CAM_opt_add_type(kTT), 0);   // again: replaced, not added twice
  EXPECT_EQ(names(UF_CAM_opt_ask_types), (std::vector<std::string>{"mill_general", "TT"}));
  EXPECT_EQ(subtypes("TT", UF_CAM_OPT_STYPE_CLS_PROG), std::vector<std::string>{"PROGRAM"});
  EXPECT_EQ(subtypes("TT", UF_CAM_OPT_STYPE_CLS_GEOM), (std::vector<std::string>{"MCS", "WORKPIECE", "WORKPIECE_KX"}));
  // For the operations only the first name and the count are pinned. A template type that gains or
  // loses an operation subtype needs the 7 below changed.
  std::vector<std::string> ops = subtypes("TT", UF_CAM_OPT_STYPE_CLS_OPER);
  EXPECT_EQ(ops.front(), "CAVITY_MILL");
  EXPECT_EQ(ops.size(), 7u);
  EXPECT_EQ(UF_CAM_opt_ask_subtypes("NOPE", UF_CAM_OPT_STYPE_CLS_OPER, &n, &list), UF_err_cam_unknown_type);
  EXPECT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\missing.prt"), UF_err_file_not_found);
  // A part without a set-up is no template.
  EXPECT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_part.prt"), UF_err_cam_not_a_template);
  // Compares names and order, so adding a post or moving one in the list changes this expectation.
  EXPECT_EQ(names(UF_CAM_opt_ask_post_names), (std::vector<std::string>{"MILL_3_AXIS", "MILL_3_AXIS_TURBO", "FANUC_3X", "MAKINO_3X", "POST_A", "POST_B"}));
}

TEST(CamSession, SetupFromTypeHasRootsNullGroupsAndPlacedGroups) {
  CamPart c;
  ASSERT_NE(c.setup, NULL_TAG);
  // CamPart has already made the set-up, so a second create on the same part is refused with its
  // own code and does not replace the first.
  EXPECT_EQ(UF_SETUP_create(c.part, "TT"), UF_err_cam_setup_exists);
  tag_t null_tool = NULL_TAG;
  ASSERT_EQ(UF_SETUP_ask_mct_null(c.setup, &null_tool), 0);
  char name[UF_OBJ_NAME_BUFSIZE];
  UF_OBJ_ask_name(null_tool, name);
  EXPECT_STREQ(name, "NONE");
  // TT places its method groups; its programme and geometry groups are subtypes only.
  std::vector<tag_t> methods = members(c.mthd_root);
  // The count has to be an ASSERT, since the next line indexes into the vector and would read past
  // the end of a shorter one.
  ASSERT_EQ(methods.size(), 4u);
  UF_OBJ_ask_name(methods[1], name);
  EXPECT_STREQ(name, "MILL_ROUGH");
  EXPECT_EQ(members(c.program_root).size(), 1u);
  EXPECT_EQ(members(c.geom_root).size(), 1u);
}

// ---- membership

TEST(CamGroups, MembershipRules) {
  // The groups are nested on purpose: prog2 lies inside prog and the workpiece inside the MCS.
  // That nesting is what lets the table offer a parent to its own child. The operation starts with
  // no group given, so each later membership comes from the table.
  CamPart c;
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  tag_t prog2 = c.make(UF_NCPROG_create, "TT", "PROGRAM", prog);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
  tag_t null_prog = NULL_TAG;
  UF_SETUP_ask_program_null(c.setup, &null_prog);
  // One attempt to put a member into a group, with the verdict that both the question and the real
  // move must give.
  struct Row {
    const char* what;
    tag_t group, member;
    bool accepted;
  };
  // The order of the rows matters, because accepted rows really move the operation. It goes into
  // prog first and into the null programme group three rows later, and the checks after the loop
  // rely on that last move. The refused rows leave the tree as it was, so they can follow in any
  // order.
  const Row rows[] = {
      // what                                  group          member      accepted
      {"operation into a programme group", prog, op, true},
      {"operation into a workpiece", wp, op, true},
      {"operation under a tool", tool, op, true},
      {"operation into a null group", null_prog, op, true},
      {"programme group into a programme group", prog2, c.method("MILL_FINISH"), false},
      {"group into its own child", prog2, prog, false},
      {"group into itself", prog, prog, false},
      {"geometry group into a programme group", prog, mcs, false},
      {"tool under a group", wp, tool, false},
      {"tool into a null group", null_prog, tool, false},
      {"root into a group", prog, c.geom_root, false},
      {"group into a tool", tool, wp, false},
  };
  for (const Row& r : rows) {
    // Seeded with the opposite of the expected answer, so a call that returns 0 without writing
    // the flag is caught.
    logical ok = !r.accepted;
    // The question returns 0 for refusals too and gives its verdict only through the flag, whereas
    // accept_member below reports a refusal by a nonzero code.
    ASSERT_EQ(UF_NCGROUP_can_accept_member(r.group, r.member, &ok), 0) << r.what;
    EXPECT_EQ(ok, r.accepted) << r.what;
    EXPECT_EQ(UF_NCGROUP_accept_member(r.group, r.member) == 0, r.accepted) << r.what;
  }
  logical answer = false;
  // Here the error is about the first argument: an operation is not a group, so there is no yes or
  // no to give.
  EXPECT_EQ(UF_NCGROUP_can_accept_member(op, prog, &answer), UF_err_cam_not_group);
  // A tool counts as a group because operations are placed under it, which the third row of the
  // table did.
  EXPECT_EQ(UF_NCGROUP_is_group(tool, &answer), 0);
  EXPECT_TRUE(answer);
  EXPECT_EQ(UF_NCGROUP_is_group(op, &answer), 0);
  EXPECT_FALSE(answer);
  // The operation stands once in each view: in the last group that took it.
  tag_t in = NULL_TAG;
  UF_OPER_ask_program_group(op, &in);
  EXPECT_EQ(in, null_prog);
  // The operation has left prog for the null group, so at most the nested prog2 may remain there.
  EXPECT_TRUE(members(prog).empty() || members(prog) == std::vector<tag_t>{prog2});
  // Moving the operation to another programme group does not disturb its place in the tool view,
  // so it still stands under the tool from the third row.
  UF_OPER_ask_cutter_group(op, &in);
  EXPECT_EQ(in, tool);
  EXPECT_EQ(members(tool), std::vector<tag_t>{op});
}

TEST(CamGroups, MembersKeepTheirOrderAndMoves) {
  CamPart c;
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  tag_t other = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  std::vector<tag_t> ops;
  // Three operations of one subtype in one group serve both the order check and the unique-name
  // check below.
  for (int i = 0; i < 3; ++i) ops.push_back(c.make(UF_OPER_create, "TT", "ZLEVEL_PROFILE", prog));
  EXPECT_EQ(members(prog), ops);
  // Moves the middle operation, so that a wrong removal would show: the two left behind must close
  // up as first and third without changing order.
  ASSERT_EQ(UF_NCGROUP_accept_member(other, ops[1]), 0);
  EXPECT_EQ(members(prog), (std::vector<tag_t>{ops[0], ops[2]}));
  EXPECT_EQ(members(other), std::vector<tag_t>{ops[1]});
  char name[UF_OBJ_NAME_BUFSIZE];
  UF_OBJ_ask_name(ops[2], name);
  EXPECT_STREQ(name, "ZLEVEL_PROFILE_2");   // names made unique as the store finds them
  tag_t copy = NULL_TAG;
  ASSERT_EQ(UF_OPER_copy(ops[0], NULL_TAG, &copy), 0);
  // With NULL_TAG as its group the copy goes to the group of its source. It stands directly after
  // the source, not at the end: the list 0, 2 becomes 0, copy, 2.
  EXPECT_EQ(members(prog), (std::vector<tag_t>{ops[0], copy, ops[2]}));
  // A deleted operation leaves its group's list.
  ASSERT_EQ(UF_OBJ_delete_object(ops[2]), 0);
  EXPECT_EQ(members(prog), (std::vector<tag_t>{ops[0], copy}));
}

// ---- parameters

TEST(CamParams, EveryIndexHasItsKindDefaultAndErrors) {
  // Walks the whole parameter table, so a new entry is tested without a new test. Each kind gets
  // the same treatment: read the starting value, ask through the wrong accessor, write a good
  // value and read it back, and offer a bad value where the kind has one.
  CamPart c;
  tag_t op = c.make(UF_OPER_create, "TT", "DRILLING", NULL_TAG);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "T_CUTTER", c.mct_root);
  tag_t mthd = c.method("MILL_FINISH");
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  // One set of objects serves the whole loop, and values written for one index stay on them while
  // later indexes are tested.
  for (const kx::cam::ParamSpec& s : kx::cam::param_table()) {
    SCOPED_TRACE(s.name);
    // The classes field is a bit mask, and one parameter may belong to several classes. The first
    // match in the order operation, tool, method decides which object is used; what matches none
    // of them is tried on the MCS group.
    tag_t on = (s.classes & kx::cam::kOnOperation) ? op
               : (s.classes & kx::cam::kOnTool)    ? tool
               : (s.classes & kx::cam::kOnMethod)  ? mthd
                                                   : mcs;
    // The default (the templates set none of these on DRILLING, T_CUTTER, MILL_FINISH, MCS but the cutter's own).
    logical set = true;
    // Must be asked before anything is written, since the first successful set below would make
    // the answer true and hide whether the template had supplied the value.
    ASSERT_EQ(UF_PARAM_is_set(on, s.index, &set), 0);
    // The starting values are unlikely as results, so an ask that returns 0 without writing its
    // output fails the comparison.
    int ival = -7;
    double dval = -7;
    tag_t tval = 99;
    UF_PARAM_feedrate_t feed{-1, -1};
    switch (s.kind) {
      case UF_PARAM_type_int:
      case UF_PARAM_type_toggle:
        ASSERT_EQ(UF_PARAM_ask_int_value(on, s.index, &ival), 0);
        // Compares with the table's default only when nothing is set on the object; the templates
        // give the cutter values of its own, and those may differ from the default.
        if (!set) {
          EXPECT_EQ(ival, s.deflt.ival);
        }
        // Asking through the accessor of another kind is an error and not a conversion, even from
        // integer to double.
        EXPECT_EQ(UF_PARAM_ask_double_value(on, s.index, &dval), UF_err_cam_param_kind);
        // The value 1 is valid for integers and toggles alike, so both kinds can share this
        // branch; only the toggle goes on to refuse 2.
        EXPECT_EQ(UF_PARAM_set_int_value(on, s.index, 1), 0);
        ASSERT_EQ(UF_PARAM_ask_int_value(on, s.index, &ival), 0);
        EXPECT_EQ(ival, 1);
        if (s.kind == UF_PARAM_type_toggle) {
          EXPECT_EQ(UF_PARAM_set_int_value(on, s.index, 2), UF_err_cam_bad_value);
        }
        break;
      case UF_PARAM_type_double:
        ASSERT_EQ(UF_PARAM_ask_double_value(on, s.index, &dval), 0);
        if (!set) {
          EXPECT_DOUBLE_EQ(dval, s.deflt.dval);
        }
        EXPECT_EQ(UF_PARAM_ask_int_value(on, s.index, &ival), UF_err_cam_param_kind);
        // Writing is as strict as reading: an integer is not widened to a double, even though 1
        // would fit.
        EXPECT_EQ(UF_PARAM_set_int_value(on, s.index, 1), UF_err_cam_param_kind);
        EXPECT_EQ(UF_PARAM_set_double_value(on, s.index, 1.25), 0);
        ASSERT_EQ(UF_PARAM_ask_double_value(on, s.index, &dval), 0);
        EXPECT_DOUBLE_EQ(dval, 1.25);
        // NaN is refused at the setter, so it cannot get into the stored value by this route.
        EXPECT_EQ(UF_PARAM_set_double_value(on, s.index, NAN), UF_err_cam_bad_value);
        break;
      case UF_PARAM_type_tag:
        ASSERT_EQ(UF_PARAM_ask_tag_value(on, s.index, &tval), 0);
        EXPECT_EQ(tval, NULL_TAG);
        EXPECT_EQ(UF_PARAM_ask_double_value(on, s.index, &dval), UF_err_cam_param_kind);
        // The tag setter checks its value, so a bare number that does not fit the parameter is
        // refused instead of being stored.
        EXPECT_EQ(UF_PARAM_set_tag_value(on, s.index, 123456), UF_err_cam_bad_value);
        break;
      case UF_PARAM_type_feed:
        ASSERT_EQ(UF_PARAM_ask_subobj_ptr_value(on, s.index, &feed), 0);
        // A feed's default uses two fields of the same table entry, ival for the unit and dval for
        // the value. Unlike the cases above, this check does not look at set, so it needs the
        // feeds on these objects to be left unset by the templates.
        EXPECT_EQ(feed.unit, s.deflt.ival);
        EXPECT_DOUBLE_EQ(feed.value, s.deflt.dval);
        EXPECT_EQ(UF_PARAM_ask_double_value(on, s.index, &dval), UF_err_cam_param_kind);
        feed = {UF_PARAM_feed_per_minute, 800};
        EXPECT_EQ(UF_PARAM_set_subobj_ptr_value(on, s.index, &feed), 0);
        // The negative feed is refused, and reading back 800 shows that the refused call left the
        // value stored just before it in place.
        feed = {UF_PARAM_feed_per_minute, -1};
        EXPECT_EQ(UF_PARAM_set_subobj_ptr_value(on, s.index, &feed), UF_err_cam_bad_value);
        ASSERT_EQ(UF_PARAM_ask_subobj_ptr_value(on, s.index, &feed), 0);
        EXPECT_DOUBLE_EQ(feed.value, 800);
        break;
      default:
        // A kind added to the table without a branch here fails the test, instead of passing
        // unchecked.
        ADD_FAILURE() << "kind " << s.kind;
    }
  }
  double d = 0;
  // An index that no object has gets the same code as a real index asked on an object of the wrong
  // class, as in the two calls below.
  EXPECT_EQ(UF_PARAM_ask_double_value(op, 9999, &d), UF_err_cam_param_not_on_object);
  // A programme group has no stock; a tool's data is set on the tool only.
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  EXPECT_EQ(UF_PARAM_ask_double_value(prog, UF_PARAM_STOCK_PART, &d), UF_err_cam_param_not_on_object);
  EXPECT_EQ(UF_PARAM_set_double_value(op, UF_PARAM_TL_DIAMETER, 3), UF_err_cam_param_not_on_object);
}

// The operation gets its values along separate chains: geometry from the workpiece and the MCS
// above it, cutter data from the tool, and further values from the method group. Each chain is
// joined before the first value is read.
TEST(CamParams, AnOperationInheritsFromItsGroupsUntilSet) {
  CamPart c;
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D10R1", c.mct_root);
  tag_t op = c.make(UF_OPER_create, "TT", "ZLEVEL_PROFILE", wp);
  tag_t csys = NULL_TAG;
  double origin[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
  // The coordinate system is built in two steps, an identity matrix and then a system at the
  // origin that uses it. It is then set only on the MCS group, so that anything found lower down
  // must be inherited.
  ASSERT_EQ(UF_CSYS_create_temp_csys(origin, matrix, &csys), 0);
  ASSERT_EQ(UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(c.method("MILL_ROUGH"), op), 0);
  struct Row {
    int index;
    double inherited, own;
  };
  // index                  from its groups   set on the operation
  const Row rows[] = {{UF_PARAM_STOCK_PART, 0.3, 0.05}, {UF_PARAM_STOCK_FLOOR, 0.2, 0.0}, {UF_PARAM_TL_Z_OFFSET, 0, 1.5}};
  for (const Row& r : rows) {
    double v = -1;
    // The inherited value has to be read before the set, because from then on the operation
    // answers with its own.
    ASSERT_EQ(UF_PARAM_ask_double_value(op, r.index, &v), 0);
    EXPECT_DOUBLE_EQ(v, r.inherited) << r.index;
    ASSERT_EQ(UF_PARAM_set_double_value(op, r.index, r.own), 0);
    ASSERT_EQ(UF_PARAM_ask_double_value(op, r.index, &v), 0);
    EXPECT_DOUBLE_EQ(v, r.own) << r.index;
  }
  double d = 0;
  // Asked on the operation but answered by the tool: D10R1 gives diameter 10 and corner radius 1.
  ASSERT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_TL_DIAMETER, &d), 0);
  EXPECT_DOUBLE_EQ(d, 10);
  ASSERT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_TL_COR1_RAD, &d), 0);
  EXPECT_DOUBLE_EQ(d, 1);
  tag_t t = NULL_TAG;
  ASSERT_EQ(UF_PARAM_ask_tag_value(wp, UF_PARAM_MCS, &t), 0);
  EXPECT_EQ(t, csys);
  // The operation reaches the MCS across two levels, through the workpiece, which has no
  // coordinate system of its own set.
  ASSERT_EQ(UF_PARAM_ask_tag_value(op, UF_PARAM_MCS, &t), 0);
  EXPECT_EQ(t, csys);
  logical complete = false;
  // The check succeeds as a call in both cases and reports through the flag. The operation with
  // workpiece, tool and method is complete, while the one created without any group is not.
  ASSERT_EQ(UF_PARAM_check(op, &complete), 0);
  EXPECT_TRUE(complete);
  tag_t loose = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
  ASSERT_EQ(UF_PARAM_check(loose, &complete), 0);
  EXPECT_FALSE(complete);
}

TEST(CamOperations, EditsAskForGeneratingAndGougeIsNotAnswered) {
  CamPart c;
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
  int status = 0;
  ASSERT_EQ(UF_OPER_ask_status(op, &status), 0);
  // Tests the single bit, because a new operation may carry other status bits as well. After an
  // edit the comparisons below are exact, so the complete status must be gone and not merely
  // joined by REGEN.
  EXPECT_TRUE(status & UF_OPER_STATUS_REGEN);
  // Without a path yet, a settled status is put by hand to see an edit set it again.
  auto settled = kx::cam::cam_copy(op);
  settled->status = UF_OPER_STATUS_COMPLETE;
  kx::session().set_payload(op, settled);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
  ASSERT_EQ(UF_OPER_ask_status(op, &status), 0);
  EXPECT_EQ(status, UF_OPER_STATUS_REGEN);
  // Takes a new copy, because the first one dates from before the operation went under the tool
  // and putting it back would restore the older state.
  settled = kx::cam::cam_copy(op);
  settled->status = UF_OPER_STATUS_COMPLETE;
  kx::session().set_payload(op, settled);
  ASSERT_EQ(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, 11), 0);   // the tool's edit reaches it
  ASSERT_EQ(UF_OPER_ask_status(op, &status), 0);
  EXPECT_EQ(status, UF_OPER_STATUS_REGEN);
  logical gouged = false;
  // Without a path the question is refused rather than answered with false, so a caller cannot
  // mistake "not generated" for "not gouged".
  EXPECT_EQ(UF_OPER_is_path_gouged(op, &gouged), UF_err_cam_path_not_generated);
  EXPECT_EQ(UF_OPER_is_path_gouged(tool, &gouged), UF_err_cam_not_operation);
  ASSERT_EQ(UF_OPER_set_ref_cutter(op, tool), 0);
  tag_t ref = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_ref_cutter(op, &ref), 0);
  EXPECT_EQ(ref, tool);
  // NULL_TAG is accepted and clears the reference, whereas any object that is not a tool, such as
  // the operation itself, is refused.
  ASSERT_EQ(UF_OPER_set_ref_cutter(op, NULL_TAG), 0);
  ASSERT_EQ(UF_OPER_ask_ref_cutter(op, &ref), 0);
  EXPECT_EQ(ref, NULL_TAG);
  EXPECT_EQ(UF_OPER_set_ref_cutter(op, op), UF_err_cam_not_tool);
}

// ---- tools

TEST(CamTools, TemplateDataAndHolderSections) {
  CamPart c;
  // One template tool with its expected type, subtype and a single parameter that is
  // characteristic of it.
  struct Row {
    const char* subtype;
    int type, sub;
    int index;
    double value;
  };
  // Angles are stored in radians. The drill's 118 degree point is therefore expected as about
  // 2.0595, and the tolerance below covers the rounding of the conversion.
  const double deg = M_PI / 180;
  // subtype     cutter type           cutter subtype                  a parameter            its value
  const Row rows[] = {
      {"D12", UF_CUTTER_TYPE_MILL, UF_CUTTER_SUBTYPE_MILL_5, UF_PARAM_TL_DIAMETER, 12},
      {"D10R1", UF_CUTTER_TYPE_MILL, UF_CUTTER_SUBTYPE_MILL_5, UF_PARAM_TL_COR1_RAD, 1},
      {"R5", UF_CUTTER_TYPE_MILL, UF_CUTTER_SUBTYPE_MILL_BALL, UF_PARAM_TL_COR1_RAD, 5},
      {"DR6", UF_CUTTER_TYPE_DRILL, UF_CUTTER_SUBTYPE_DRILL_STD, UF_PARAM_TL_POINT_ANG, 118 * deg},
      {"TAPER_D6", UF_CUTTER_TYPE_MILL, UF_CUTTER_SUBTYPE_MILL_TAPERED, UF_PARAM_TL_SHANK_DIA, 8},
      {"T_CUTTER", UF_CUTTER_TYPE_T, 0, UF_PARAM_TL_FLUTE_LN, 4},
  };
  for (const Row& r : rows) {
    tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", r.subtype, c.mct_root);
    int type = -1, sub = -1;
    ASSERT_EQ(UF_CUTTER_ask_type_and_subtype(tool, &type, &sub), 0);
    EXPECT_EQ(type, r.type) << r.subtype;
    EXPECT_EQ(sub, r.sub) << r.subtype;
    double v = 0;
    ASSERT_EQ(UF_PARAM_ask_double_value(tool, r.index, &v), 0);
    EXPECT_NEAR(v, r.value, 1e-12) << r.subtype;
    int count = 0;
    ASSERT_EQ(UF_CUTTER_ask_section_count(tool, &count), 0);
    // Each of these template tools comes with one section already, and the index arithmetic in the
    // second half of the test starts from that one.
    EXPECT_EQ(count, 1) << r.subtype;
  }
  // Position -1 appends and any other position inserts before it. From the template's one section
  // S the list becomes S, 40 and then 20, S, 40. Diameter 20 is therefore read at index 0 and 40
  // at index 2, while index 3 is past the end.
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  ASSERT_EQ(UF_CUTTER_create_holder_section(tool, -1, 40, 30, 5 * deg, 1), 0);
  ASSERT_EQ(UF_CUTTER_create_holder_section(tool, 0, 20, 10, 0, 0), 0);
  double d, l, t, r;
  ASSERT_EQ(UF_CUTTER_ask_holder_data(tool, 0, &d, &l, &t, &r), 0);
  EXPECT_EQ(d, 20);
  ASSERT_EQ(UF_CUTTER_ask_holder_data(tool, 2, &d, &l, &t, &r), 0);
  EXPECT_EQ(d, 40);
  EXPECT_DOUBLE_EQ(t, 5 * deg);
  EXPECT_EQ(UF_CUTTER_ask_holder_data(tool, 3, &d, &l, &t, &r), UF_err_bad_parameter_number_2);
  // A position beyond the list is refused and not clamped to the end. The next call has a valid
  // position but a negative diameter, and so gets the code for a bad value instead.
  EXPECT_EQ(UF_CUTTER_create_holder_section(tool, 9, 1, 1, 0, 0), UF_err_bad_parameter_number_2);
  EXPECT_EQ(UF_CUTTER_create_holder_section(tool, -1, -1, 1, 0, 0), UF_err_cam_bad_value);
  // Removes the template's own section from the middle. Two remain and the indexes close up, so 2,
  // which was valid before, is now refused.
  ASSERT_EQ(UF_CUTTER_delete_holder_section(tool, 1), 0);
  int count = 0;
  UF_CUTTER_ask_section_count(tool, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(UF_CUTTER_delete_holder_section(tool, 2), UF_err_bad_parameter_number_2);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
  EXPECT_EQ(UF_CUTTER_ask_section_count(op, &count), UF_err_cam_not_tool);
}

// ---- cut levels and geometry

TEST(CamCutLevels, DefaultRangeFromBlankTopToPartFloorAndEdits) {
  CamPart c;
  tag_t body = kxfix::block(0, 0, -30, 40, 30, 30);   // z from -30 to 0
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", c.geom_root);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &body, nullptr), 0);
  // The fifth offset raises the blank's top. The part ends at z 0, so the blank and with it the
  // cut levels start at 2, while the sixth offset of 0 leaves the lower side at the part's -30.
  double offsets[6] = {1, 1, 1, 1, 2, 0};
  ASSERT_EQ(UF_CAM_set_auto_blank(wp, UF_CAM_auto_block_type, offsets), 0);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", wp);
  // Each successful load hands out a structure that the caller must release with
  // UF_CUT_LEVELS_free. It does not follow later edits, so the test loads again after editing.
  UF_CUT_LEVELS_p_t levels = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
  ASSERT_EQ(levels->num_levels, 1);
  EXPECT_NEAR(levels->top_z, 2, 1e-6);
  EXPECT_NEAR(levels->cut_levels[0].z_level, -30, 1e-6);
  EXPECT_NEAR(levels->cut_levels[0].depth_per_cut, 0.5, 1e-9);   // TT's global depth for the cavity
  UF_CUT_LEVELS_free(levels);
  // Edits: a second range, then the bottom one moved, then deleted.
  ASSERT_EQ(UF_CUT_LEVELS_edit_level_using_z(op, 0, -10, 0.3), 0);
  EXPECT_EQ(UF_CUT_LEVELS_edit_level_using_z(op, 0, 5, 0.3), UF_err_cam_bad_value);   // above the top
  EXPECT_EQ(UF_CUT_LEVELS_edit_level_using_z(op, 1, -10, 0.3), UF_err_bad_parameter_number_2);
  EXPECT_EQ(UF_CUT_LEVELS_delete_level(op, 0), UF_err_cam_bad_value);   // the last level stays
  ASSERT_EQ(UF_CUT_LEVELS_set_range_type(op, UF_CUT_LEVELS_RANGE_USER), 0);
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
  EXPECT_NEAR(levels->cut_levels[0].z_level, -10, 1e-9);
  EXPECT_EQ(levels->range_type, UF_CUT_LEVELS_RANGE_USER);
  UF_CUT_LEVELS_free(levels);
  // Operations without cut levels, and a cavity without part geometry.
  tag_t face = c.make(UF_OPER_create, "TT", "FACE_MILLING", wp);
  // An operation type without cut levels is an error, and nothing is loaded that would need
  // freeing.
  EXPECT_EQ(UF_CUT_LEVELS_load(face, &levels), UF_err_cam_no_cut_levels);
  tag_t bare = c.make(UF_OPER_create, "TT", "ZLEVEL_PROFILE", NULL_TAG);
  // A type that does have cut levels but no part to derive them from loads well with zero ranges,
  // and the structure still has to be freed.
  ASSERT_EQ(UF_CUT_LEVELS_load(bare, &levels), 0);
  EXPECT_EQ(levels->num_levels, 0);
  UF_CUT_LEVELS_free(levels);
}

// A range's top: the top of the levels for the first range, the bottom of
// the range above for the others; never below its own bottom (at it the
// range is empty), never past the range above. Three ranges from a template: top 2, bottoms -10,
// -20, -30.
TEST(CamCutLevels, ARangesTopMovesTheTopOfTheLevelsOrTheBottomAbove) {
  // The call's index and height, the code it must return, and the top and bottoms that must be
  // found afterwards.
  struct Case {
    int index;
    double z;
    int code;
    double top;
    std::vector<double> bottoms;
  };
  // For index 1 and z -5 the top of the levels stays 2 and range 0's bottom moves from -10 to -5.
  // Both limits are inclusive: z 2 at index 1 leaves range 0 empty and is taken, but 3 is refused.
  // At index 2, -9 would pass range 0's bottom at -10, and -31 lies below the range's own -30.
  // Refused rows expect 2, -10, -20, -30 again, so a failed edit must change nothing.
  const Case cases[] = {
      {0, 5, 0, 5, {-10, -20, -30}},    {0, -4, 0, -4, {-10, -20, -30}},
      {0, -10, 0, -10, {-10, -20, -30}},  {0, -10.5, UF_err_cam_bad_value, 2, {-10, -20, -30}},
      {1, -5, 0, 2, {-5, -20, -30}},    {1, 2, 0, 2, {2, -20, -30}},
      {1, 3, UF_err_cam_bad_value, 2, {-10, -20, -30}},
      {2, -15, 0, 2, {-10, -15, -30}},  {2, -9, UF_err_cam_bad_value, 2, {-10, -20, -30}},
      {2, -31, UF_err_cam_bad_value, 2, {-10, -20, -30}},
      {3, -25, UF_err_bad_parameter_number_2, 2, {-10, -20, -30}},
      {-1, 0, UF_err_bad_parameter_number_2, 2, {-10, -20, -30}},
  };
  for (const Case& k : cases) {
    // Each case gets its own part and starts from the same three ranges, so no case depends on the
    // edit before it.
    CamPart c;
    tag_t body = kxfix::block(0, 0, -30, 40, 30, 30);
    tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
    ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_part, 1, &body, nullptr), 0);
    auto ranges = kx::cam::cam_copy(op);
    // Puts the ranges straight into the stored data, with levels_set marking them as present. The
    // part alone would give one range with its top at 0, so the 2 comes from here.
    ranges->levels_set = true;
    ranges->levels_top = 2;
    ranges->levels = {{-10, 0.5, UF_CUT_LEVELS_RANGE_USER}, {-20, 0.5, UF_CUT_LEVELS_RANGE_USER},
                      {-30, 0.5, UF_CUT_LEVELS_RANGE_USER}};
    kx::session().set_payload(op, ranges);
    EXPECT_EQ(UF_CUT_LEVELS_edit_top_using_z(op, k.index, k.z, 0.3), k.code) << k.index << " " << k.z;
    UF_CUT_LEVELS_p_t levels = nullptr;
    ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
    EXPECT_NEAR(levels->top_z, k.top, 1e-12) << k.index << " " << k.z;
    std::vector<double> bottoms;
    for (int i = 0; i < levels->num_levels; ++i) {
      bottoms.push_back(levels->cut_levels[i].z_level);
      // The range whose top moved takes the depth per cut; the others keep theirs.
      double depth = k.code == 0 && i == k.index ? 0.3 : 0.5;
      EXPECT_NEAR(levels->cut_levels[i].depth_per_cut, depth, 1e-12) << k.index << " " << k.z << " level " << i;
    }
    EXPECT_EQ(bottoms, k.bottoms) << k.index << " " << k.z;
    UF_CUT_LEVELS_free(levels);
  }
}

TEST(CamCutLevels, APocketsFloorIsThePartsLowestPoint) {
  CamPart c;
  kxfix::InsertSpec spec;
  // The pocket adds a floor above the underside of the insert. The single range must still run
  // down to the lowest point of the whole body and must not stop at that floor.
  spec.pockets.push_back(kxfix::Pocket{20, 20, 30, 20, 15});
  tag_t insert = kxfix::mould_insert(spec);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(insert, box), 0);
  tag_t op = c.make(UF_OPER_create, "TT", "ZLEVEL_PROFILE", NULL_TAG);
  ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_part, 1, &insert, nullptr), 0);
  UF_CUT_LEVELS_p_t levels = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
  ASSERT_EQ(levels->num_levels, 1);
  // The box holds the three minima and then the three maxima, so index 2 is the lowest z and index
  // 5 the highest.
  EXPECT_NEAR(levels->cut_levels[0].z_level, box[2], 1e-6);
  EXPECT_NEAR(levels->top_z, box[5], 1e-6);   // no blank: the part's top
  UF_CUT_LEVELS_free(levels);
}

TEST(CamGeometry, ItemsBoundariesPointsAndText) {
  CamPart c;
  kxfix::InsertSpec spec;
  tag_t insert = kxfix::mould_insert(spec);
  tag_t top = kxfix::face_facing(insert, 0, 0, 1);
  tag_t op = c.make(UF_OPER_create, "TT", "PLANAR_MILL", NULL_TAG);
  UF_CAMGEOM_app_data_t app{};
  app.has_tolerances = 1;
  app.tolerances[0] = app.tolerances[1] = 0.005;
  // The call takes an array of pointers, one for each item; where no item has data of its own the
  // tests pass nullptr for the array.
  UF_CAMGEOM_app_data_p_t apps[1] = {&app};
  ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_cut_area, 1, &top, apps), 0);
  ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_part, 1, &insert, nullptr), 0);
  int n = 0;
  tag_t* items = nullptr;
  // Geometry is held in two steps: the operation lists item handles, and each handle is then asked
  // for the objects it collects. The handle is what delete_item takes, not the face.
  ASSERT_EQ(UF_CAMGEOM_ask_items(op, UF_CAM_cut_area, &n, &items), 0);
  ASSERT_EQ(n, 1);
  int m = 0;
  tag_t* objects = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_collector_items(items[0], &m, &objects), 0);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(objects[0], top);
  UF_free(objects);
  ASSERT_EQ(UF_CAMGEOM_delete_item(op, UF_CAM_cut_area, items[0]), 0);
  // The same handle a second time is refused, because the first call removed the item. The array
  // is freed only afterwards, as both calls still read items[0] from it.
  EXPECT_EQ(UF_CAMGEOM_delete_item(op, UF_CAM_cut_area, items[0]), UF_err_cam_not_item);
  UF_free(items);
  // Boundaries from faces of the insert, with their plane.
  UF_CAMBND_boundary_data_t data{};
  data.boundary_type = 1;
  // The same face serves as part and as blank boundary. The query below finds exactly one for the
  // part, so the two types are kept in separate lists.
  ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_part, top, &data), 0);
  ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, top, &data), 0);
  // A boundary needs a face, so the whole insert is refused by its object type.
  EXPECT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_part, insert, &data), UF_err_wrong_object_type);
  tag_t* bnds = nullptr;
  ASSERT_EQ(UF_CAMBND_ask_boundaries(op, UF_CAM_part, &n, &bnds), 0);
  ASSERT_EQ(n, 1);
  double origin[3] = {1, 2, 3}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, back[3], mback[9];
  ASSERT_EQ(UF_CAMBND_set_boundary_plane(bnds[0], origin, matrix), 0);
  ASSERT_EQ(UF_CAMBND_ask_boundary_plane(bnds[0], back, mback), 0);
  EXPECT_EQ(back[2], 3);
  UF_free(bnds);
  // Geometry a group does not hold.
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  // What a group may hold depends on its kind: a programme group takes no geometry, and a
  // workpiece takes a part but not a cut area.
  EXPECT_EQ(UF_CAMGEOM_append_items(prog, UF_CAM_part, 1, &insert, nullptr), UF_err_cam_no_geometry);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE", c.geom_root);
  EXPECT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_cut_area, 1, &top, nullptr), UF_err_cam_no_geometry);
  // Custom start points.
  UF_CAMGEOM_custom_point_t pts[2] = {{{1, 2, 3}, 0}, {{4, 5, 6}, 0}};
  ASSERT_EQ(UF_CAMGEOM_append_custom_points(op, UF_CAMGEOM_cut_region_start_type, 2, pts), 0);
  UF_CAMGEOM_custom_point_t* got = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &n, &got), 0);
  EXPECT_EQ(n, 2);
  // The second point's x comes back as 4, so the points keep the order in which they were given.
  EXPECT_EQ(got[1].point[0], 4);
  UF_free(got);
  ASSERT_EQ(UF_CAMGEOM_delete_custom_points(op, UF_CAMGEOM_cut_region_start_type), 0);
  // Once the points are deleted the query still succeeds and reports a count of 0.
  ASSERT_EQ(UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &n, &got), 0);
  EXPECT_EQ(n, 0);
  UF_free(got);
  EXPECT_EQ(UF_CAMTEXT_append_items(op, 1, &insert), UF_err_wrong_object_type);
}

// ---- undo, part file, faults

namespace {

// A whole set-up: MCS with clearance plane, workpiece with blank, a tool
// with sections, operations in two programme groups with geometry.
void build_setup(CamPart& c) {
  tag_t body = kxfix::block(0, 0, 0, 20, 20, 10);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  UF_OBJ_set_name(mcs, "MCS_KX_0");
  double p[3] = {0, 0, 20}, n[3] = {0, 0, 2};
  UF_CAM_set_clear_plane_data(mcs, p, n);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &body, nullptr);
  double offsets[6] = {1, 1, 1, 1, 0.5, 0};
  UF_CAM_set_auto_blank(wp, UF_CAM_auto_block_type, offsets);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  UF_CUTTER_create_holder_section(tool, -1, 50, 30, 0, 0);
  tag_t progs[2] = {c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root),
                    c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root)};
  for (int i = 0; i < 3; ++i) {
    // The integer division i / 2 gives 0, 0, 1: both cavity operations go into the first programme
    // group and the Z-level one into the second.
    tag_t op = c.make(UF_OPER_create, "TT", i == 2 ? "ZLEVEL_PROFILE" : "CAVITY_MILL", progs[i / 2]);
    UF_NCGROUP_accept_member(wp, op);
    UF_NCGROUP_accept_member(tool, op);
    // Gives 0, 0.1 and 0.2, so each operation carries a stock of its own that the dump can tell
    // apart.
    UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, 0.1 * i);
    UF_ATTR_value_t one{};
    one.type = UF_ATTR_integer;
    one.value.integer = 1;
    UF_ATTR_assign(op, "IS_KX_AUTO_OPER", one);
  }
}

}  // namespace

TEST(CamPartFile, UndoAndSaveReopenKeepTheWholeSetup) {
  CamPart c;
  int mark = 0;
  // Taken before the mark, so the dump after the undo can be compared with a state that has seen
  // none of the build.
  const std::string before = dump_of(c.part);
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, nullptr, &mark), 0);
  build_setup(c);
  const std::string built = dump_of(c.part);
  // Spot checks that the dump really contains the blank and the attribute; otherwise two equal
  // dumps would prove little about them.
  EXPECT_NE(built.find("auto blank type=3 offsets=1,1,1,1,0.5,0"), std::string::npos) << built;
  EXPECT_NE(built.find("attr IS_KX_AUTO_OPER = 1"), std::string::npos);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(dump_of(c.part), before);
  // Built again, saved and reopened: the same tree, read by a fresh session.
  build_setup(c);
  const std::string again = dump_of(c.part);
  kxtest::TempDir dir;
  const std::string file = dir.file("cam.prt");
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  // Replaces the session with a new one, so the file is the only source of what is read next. From
  // here on the tags held by c belong to the session that is gone and are not used again.
  kxtest::fresh_session("other.prt");
  tag_t reopened = kx::open_part(file).tag;
  // Tags can differ once a part has been reopened, so both dumps go through renumbered() and only
  // the structure and the values are compared.
  EXPECT_EQ(renumbered(dump_of(reopened)), renumbered(again));
  // Item handles are this session's: the reopened items still answer.
  tag_t wp = NULL_TAG;
  // The search goes on from the tag passed in, so wp has to start as NULL_TAG to find the first
  // object of that name.
  UF_OBJ_cycle_by_name("WORKPIECE_KX", &wp);
  int n = 0;
  tag_t* items = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_items(wp, UF_CAM_part, &n, &items), 0);
  ASSERT_EQ(n, 1);
  tag_t* bodies = nullptr;
  int m = 0;
  EXPECT_EQ(UF_CAMGEOM_ask_collector_items(items[0], &m, &bodies), 0);
  EXPECT_EQ(m, 1);
  UF_free(items);
  UF_free(bodies);
}

// Makes one call fail by an injected fault each round and compares the part's dump before and
// after. A call that changes something and then fails without taking it back shows up as a
// difference.
TEST(CamFaults, AFailedCallChangesNothing) {
  const char* calls[] = {"UF_OPER_create", "UF_NCGROUP_accept_member", "UF_PARAM_set_double_value",
                         "UF_CAMGEOM_append_items", "UF_CUTTER_create_holder_section", "UF_SETUP_create"};
  for (const char* call : calls) {
    CamPart c;
    tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
    tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
    tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
    tag_t body = kxfix::block(0, 0, 0, 5, 5, 5);
    const std::string before = dump_of(c.part);
    // The fault is queued only after the objects are made, because the preparation itself uses
    // some of the calls under test and would run into it.
    kx::session().faults.push_back(kx::Fault{call, 1, UF_err_fault_injected, 0});
    tag_t made = NULL_TAG;
    int code = 0;
    if (std::string(call) == "UF_OPER_create") code = UF_OPER_create("TT", "CAVITY_MILL", &made);
    if (std::string(call) == "UF_NCGROUP_accept_member") code = UF_NCGROUP_accept_member(prog, op);
    if (std::string(call) == "UF_PARAM_set_double_value") code = UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, 1);
    if (std::string(call) == "UF_CAMGEOM_append_items") code = UF_CAMGEOM_append_items(op, UF_CAM_part, 1, &body, nullptr);
    if (std::string(call) == "UF_CUTTER_create_holder_section") code = UF_CUTTER_create_holder_section(tool, -1, 1, 1, 0, 0);
    // The set-up case needs a second part, since the first already has a set-up and would be
    // refused for that reason. UF_SETUP_ask_setup takes no part and looks at the work part, so the
    // work part is switched for the question and then put back.
    if (std::string(call) == "UF_SETUP_create") {
      tag_t other = NULL_TAG;
      UF_PART_new("other.prt", 1, &other);
      code = UF_SETUP_create(other, "TT");
      tag_t s = NULL_TAG;
      UF_ASSEM_set_work_part(other);
      UF_SETUP_ask_setup(&s);
      EXPECT_EQ(s, NULL_TAG) << call;
      UF_ASSEM_set_work_part(c.part);
    }
    EXPECT_EQ(code, UF_err_fault_injected) << call;
    // Only the UF_OPER_create round passes made to a call, and there a failed create must leave no
    // tag behind; in the other rounds the check holds trivially.
    EXPECT_EQ(made, NULL_TAG) << call;
    EXPECT_EQ(dump_of(c.part), before) << call;
  }
}

// ---- navigator, smart objects, GRIP

TEST(CamNavigator, SelectedNodesComeFromTheAnswers) {
  CamPart c;
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", prog);
  // Queues two answers, one for each selection call below. The names match without regard to case,
  // and the nodes come back in the order of the answer, not in tree order.
  kx::use_answers_text("pick name=cavity_mill; name=PROGRAM\ncancel\n");
  int n = 0;
  tag_t* nodes = nullptr;
  ASSERT_EQ(UF_UI_ONT_ask_selected_nodes(&n, &nodes), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(nodes[0], op);
  EXPECT_EQ(nodes[1], prog);
  UF_free(nodes);
  ASSERT_EQ(UF_UI_ONT_ask_selected_nodes(&n, &nodes), 0);   // Cancel: nothing selected
  EXPECT_EQ(n, 0);
  // A cancelled selection returns 0 with a null array, so there is nothing to free on this path.
  EXPECT_EQ(nodes, nullptr);
  ASSERT_EQ(UF_UI_ONT_refresh(), 0);
  EXPECT_NE(kx::session().transcript.text_of("navigator").find("refreshed"), std::string::npos);
  ASSERT_EQ(UF_UI_ONT_expand_view(), 0);
  EXPECT_NE(kx::session().transcript.text_of("navigator").find("expanded"), std::string::npos);
}

TEST(CamSmartObjects, TransformKeepsItsValues) {
  CamPart c;
  // The x axis has length 2 and must be stored with length 1, as the dump shows. The array called
  // same is parallel to x, so the two span no plane and the transform is refused.
  double o[3] = {1, 2, 3}, x[3] = {2, 0, 0}, y[3] = {0, 0, 1}, same[3] = {4, 0, 0};
  tag_t xf = NULL_TAG;
  ASSERT_EQ(UF_SO_create_xform_doubles(NULL_TAG, UF_SO_update_within_modeling, o, x, y, 1.0, &xf), 0);
  ASSERT_EQ(UF_SO_dont_update(xf), 0);
  std::string d = dump_of(c.part);
  EXPECT_NE(d.find("xform origin=(1,2,3) x=(1,0,0) y=(0,0,1) scale=1 not-updated"), std::string::npos) << d;
  EXPECT_EQ(UF_SO_create_xform_doubles(NULL_TAG, 1, o, x, same, 1.0, &xf), UF_err_cam_bad_value);
}

TEST(CamGrip, DispatchByNameAndUnknownNames) {
  CamPart c;
  int seen = 0;
  // The handler is registered under a bare lower-case name, while the call below passes a full
  // path with an upper-case name and an extension. Both must lead to the same handler, which
  // records the argument count it was given.
  kx::cam::register_grip_handler("translate_path", [&](int count, UF_args_p_t) {
    seen = count;
    return 0;
  });
  char known[] = "D:\\kx_conf\\grip\\TRANSLATE_PATH.grx";
  char unknown[] = "rotate_everything";
  UF_args_t args[2] = {};
  EXPECT_EQ(UF_call_grip(known, 2, args), 0);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(UF_call_grip(unknown, 0, nullptr), UF_err_grip_not_found);
}

// ---- the shipped templates

TEST(CamTemplates, TheShippedPartsAreWhatTheGeneratorMakes) {
  kxtest::TempDir dir;
  const std::string conf = dir.file("conf"), install = dir.file("install");
  // The generator works on copies in a temporary folder, so the shipped files stay as they are and
  // can be compared with what it writes.
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  fs::copy(kxtest::source_dir() + "/host/src/cam/install", install, fs::copy_options::recursive);
  auto made = kxtest::run_kxrun({"--conf", conf, "--install", install, "--new", "scratch.prt", "make_cam_templates"});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  // An exit code of 0 is not enough: a line with the tool's own prefix in its output also fails
  // the test.
  EXPECT_EQ(made.out.find("make_cam_templates:"), std::string::npos) << made.out;
  // Dumps a part and drops the first line, so that differences there do not count. If the output
  // has no line break at all, substr throws, and a failed dump cannot pass as an empty match.
  auto body = [](const std::string& part) {
    std::string d = kxtest::run_kxrun({"--dump", part}).out;
    return d.substr(d.find('\n'));
  };
  // Pairs a path below the source folder with the full path of the remade copy, so the shipped
  // path can also be printed when the two differ.
  const std::pair<std::string, std::string> parts[] = {
      {"/conf/cam_kx/TT.prt", conf + "/cam_kx/TT.prt"},
      {"/conf/temp/kx_tool_template.prt", conf + "/temp/kx_tool_template.prt"},
      {"/conf/cam_kx/other_template/mr_kz_template.prt", conf + "/cam_kx/other_template/mr_kz_template.prt"},
      {"/conf/cam_kx/insert_template/insert_group_template.prt", conf + "/cam_kx/insert_template/insert_group_template.prt"},
      {"/conf/cam_kx/cam_template/kx_cam_rough_copper.prt", conf + "/cam_kx/cam_template/kx_cam_rough_copper.prt"},
      {"/conf/cam_kx/cam_list/ug12/kx_elec_copper.prt", conf + "/cam_kx/cam_list/ug12/kx_elec_copper.prt"},
      {"/host/src/cam/install/MACH/resource/template_part/mill_general.prt",
       install + "/MACH/resource/template_part/mill_general.prt"},
  };
  for (const auto& [shipped, fresh] : parts)
    EXPECT_EQ(body(kxtest::source_dir() + shipped), body(fresh)) << shipped << ": remake with tests/cam/templates/make-templates.sh";
}

// ---- the bridges' object interface

TEST(CamFacade, OperationsAndTheTaperedShank) {
  CamPart c;
  kxcam::Session session = kxcam::Session::get();
  session.start_cam();
  kxcam::Part part = session.work_part();
  ASSERT_TRUE(part.has_setup());
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "TAPER_D6", c.mct_root);
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  // An empty CamObject stands for a group that was not given. Here it is the geometry group, and
  // the operation then stands in the one named NONE.
  kxcam::Operation op = part.cam_operations().create("TT", "CAVITY_MILL", kxcam::CamObject(prog),
                                                     part.find("MILL_ROUGH"), kxcam::CamObject(), kxcam::CamObject(tool));
  EXPECT_EQ(op.tool().tag(), tool);
  EXPECT_EQ(op.program_group().tag(), prog);
  EXPECT_EQ(op.method_group().name(), "MILL_ROUGH");
  EXPECT_EQ(op.geometry_group().name(), "NONE");
  // The copy keeps the tool of its source and gets the suffix _COPY.
  kxcam::Operation copy = part.cam_operations().copy(op);
  EXPECT_EQ(copy.name(), "CAVITY_MILL_COPY");
  EXPECT_EQ(copy.tool().tag(), tool);
  kxcam::MillToolBuilder builder(tool);
  kxcam::TaperedShank shank = builder.tapered_shank();
  EXPECT_TRUE(shank.tapered);
  EXPECT_EQ(shank.diameter, 8);
  EXPECT_EQ(shank.length, 20);
  EXPECT_EQ(shank.taper_length, 5);
  // With tapered set to false the three 9s do not come back: the diameter reads as 0 afterwards,
  // so switching the taper off clears the shank.
  builder.set_tapered_shank(kxcam::TaperedShank{false, 9, 9, 9});
  shank = builder.tapered_shank();
  EXPECT_FALSE(shank.tapered);
  EXPECT_EQ(shank.diameter, 0);
  tag_t drill = c.make(UF_CUTTER_create, "kx_tool_template", "DR6", c.mct_root);
  // The builder checks the cutter when it is constructed, so a drill throws before any of its
  // values can be read.
  EXPECT_THROW(kxcam::MillToolBuilder{drill}, kxcam::Error);
  // The same move call serves the tool, method and geometry views, and the kind of the target
  // decides which one changes. The last move wraps a programme group as an operation, and the
  // failure line is reached only if no move throws.
  try {
    part.cam_operations().move(op, kxcam::CamObject(drill));
    part.cam_operations().move(op, part.find("MILL_ROUGH"));
    part.cam_operations().move(op, kxcam::CamObject(c.geom_root));
    part.cam_operations().move(kxcam::Operation(prog), kxcam::CamObject(tool));
    ADD_FAILURE() << "a programme group went under a tool";
  } catch (const kxcam::Error& e) {
    EXPECT_EQ(e.code(), UF_err_cam_cannot_accept);
  }
}

// ---- the operation editor

TEST(CamEditor, ListsAndSetsParametersByIndexAndCancelKeepsTheOperation) {
  CamPart c;
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", NULL_TAG);
  // One script feeds both dialogs: the first reads up to ok, the second begins at "set 264" and
  // ends with cancel. The show comes before the sets, so the listing holds the stock of 0.15 from
  // before the edit and not the new 0.25.
  kx::use_answers_text("show\nset 265 0.25\nset 17 900 unit 2\nok\nset 264 0.5\ncancel\n");
  int response = 0;
  ASSERT_EQ(UF_UI_PARAM_edit_object(op, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_OK);
  const std::string shown = kx::session().transcript.text_of("editor");
  EXPECT_NE(shown.find("265 STOCK_PART = 0.15"), std::string::npos) << shown;
  // The listing marks values that are not set on the operation itself, so a maintainer who changes
  // its layout must keep the "(inherited)" suffix in step with this text.
  EXPECT_NE(shown.find("1000 TL_DIAMETER = 10 (inherited)"), std::string::npos) << shown;
  double stock = 0;
  ASSERT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_STOCK_PART, &stock), 0);
  EXPECT_EQ(stock, 0.25);
  UF_PARAM_feedrate_t feed{};
  ASSERT_EQ(UF_PARAM_ask_subobj_ptr_value(op, UF_PARAM_FEED_CUT, &feed), 0);
  EXPECT_EQ(feed.unit, 2);
  EXPECT_EQ(feed.value, 900);
  // Cancel: the floor stock set in the editor is taken back.
  ASSERT_EQ(UF_UI_PARAM_edit_object(op, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_CANCEL);
  ASSERT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_STOCK_FLOOR, &stock), 0);
  // The script had set 0.5 before the cancel, so reading 0.15 shows that the dialog's edits were
  // undone and not merely left unconfirmed.
  EXPECT_EQ(stock, 0.15);
}
