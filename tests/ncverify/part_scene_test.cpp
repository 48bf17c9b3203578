// The part's description as the verifier reads it: which solids a
// programme is judged against when it is held to an electrode by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "part_scene.hpp"

namespace {

// Two electrodes of one name (a copy keeps its name), each on a set-up of
// its own; a face milling of the second given a cut-area face alone; and a
// programme on the insert's workpiece, which machines neither electrode.
const char* const twin_electrodes = R"(#4 type=70/0 name=INSERT layer=1 color=87
#132 type=70/2 of=#180 color=87
#180 type=70/0 name=E1 layer=1 color=87
#181 type=70/2 name=E1 of=#180 color=87
#232 type=70/2 of=#280 color=87
#280 type=70/0 name=E1 layer=1 color=87
#336 type=45/0 layer=1 color=87
    csys origin=(34.5, 24, 15) X=(1, 0, 0) Y=(0, -1, 0) Z=(0, 0, -1) temporary wcs
#334 type=105/30 name=MCS_KX_0 layer=1 color=87
    cam group from=TT/MCS view=geometry in=#325 members=#337
      params MCS(59)=#336
#337 type=105/10 name=WORKPIECE_KX layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#334 members=#343,#344
      geometry part: #180
#347 type=105/30 name=MCS_KX_1 layer=1 color=87
    cam group from=TT/MCS view=geometry in=#325 members=#350
      params MCS(59)=#336
#350 type=105/10 name=WORKPIECE_KX_1 layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#347 members=#353
      geometry part: #280
#360 type=105/10 name=WORKPIECE_FACES layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#347 members=#354
#370 type=105/10 name=WORKPIECE_INSERT layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#347 members=#355
      geometry part: #4
#343 type=100/260 name=E1_CAVITY_D10 layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#341 geometry=#337 tool=#338 method=#330 status=2
#353 type=100/260 name=E1_CAVITY_D10_2 layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#351 geometry=#350 tool=#338 method=#330 status=2
#354 type=100/261 name=E1_FACE_D10_2 layer=1 color=87
    cam operation from=TT/FACE_MILLING program=#351 geometry=#360 tool=#338 method=#330 status=2
      geometry cut_area: #232
#355 type=100/260 name=INSERT_CAVITY layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#352 geometry=#370 tool=#338 method=#330 status=2
)";

TEST(PartScene, AProgrammeIsHeldToTheSolidOfTheNameItsSetUpMachines) {
  const std::map<int, ncv::CamObject> objects = ncv::read_description(twin_electrodes);
  struct Case {
    std::vector<std::string> operations;
    std::string name;
    std::vector<int> bodies;
    bool by_link;
  };
  const Case cases[] = {
      {{"E1_CAVITY_D10"}, "E1", {180}, true},       // the first electrode's roughing: the first E1 alone
      {{"E1_CAVITY_D10_2"}, "E1", {280}, true},     // the second's: the second alone
      {{"E1_FACE_D10_2"}, "E1", {280}, true},       // by its cut-area face's body
      {{"E1_CAVITY_D10", "E1_CAVITY_D10_2"}, "E1", {180, 280}, true},
      {{"INSERT_CAVITY"}, "E1", {180, 280}, false}, // no link: every solid of the name
      {{"E1_CAVITY_D10"}, "INSERT", {4}, false},    // a programme made on another workpiece
      {{"E1_CAVITY_D10"}, "E9", {}, false},
  };
  for (const Case& c : cases) {
    std::vector<ncv::OperationSetup> setups;
    for (const std::string& op : c.operations) {
      ncv::OperationSetup setup;
      std::string error;
      ASSERT_TRUE(ncv::operation_setup(objects, op, setup, error)) << error;
      setups.push_back(setup);
    }
    ncv::NamedBodies got = ncv::bodies_meant(objects, c.name, setups);
    EXPECT_EQ(got.tags, c.bodies) << c.operations.front() << " held to " << c.name;
    EXPECT_EQ(got.by_link, c.by_link) << c.operations.front() << " held to " << c.name;
  }
}

// The depth between cut levels the judge allows a stepped wall its cusp
// by: a cavity milling that states no depth cuts at the default 0.5 mm a
// level (the generator steps 26.5 mm in 54 levels of 0.491), one that
// states it, its method group's, or lists its levels at theirs; a face
// milling has none.
const char* const stepped_operations = R"(#336 type=45/0 layer=1 color=87
    csys origin=(0, 0, 0) X=(1, 0, 0) Y=(0, 1, 0) Z=(0, 0, 1) temporary wcs
#334 type=105/30 name=MCS_KX_0 layer=1 color=87
    cam group from=TT/MCS view=geometry in=#325 members=#337
      params MCS(59)=#336
#337 type=105/10 name=WORKPIECE_KX layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#334 members=#343,#344,#345,#346,#347
#331 type=121/161 name=MILL_ROUGH layer=1 color=87
    cam group from=TT/MILL_ROUGH view=method in=#329 members=#347
      params CUTLEV_GLOBAL_CUT_DEPTH(342)=0.7
#343 type=100/260 name=UNSTATED layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#341 geometry=#338 tool=#339 method=#330 status=2
#344 type=100/260 name=STATED layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#341 geometry=#338 tool=#339 method=#330 status=2
      params CUTLEV_GLOBAL_CUT_DEPTH(342)=0.3
#345 type=100/263 name=LEVELS layer=1 color=87
    cam operation from=TT/ZLEVEL program=#341 geometry=#338 tool=#339 method=#330 status=2
      params CUTLEV_GLOBAL_CUT_DEPTH(342)=0.3
      levels top=-9.5: -12/0.2 -20.399/0.299
#346 type=100/261 name=FACE layer=1 color=87
    cam operation from=TT/FACE_MILLING program=#341 geometry=#338 tool=#339 method=#330 status=2
#347 type=100/260 name=INHERITED layer=1 color=87
    cam operation from=TT/CAVITY_MILL program=#341 geometry=#337 tool=#339 method=#331 status=2
#338 type=105/10 name=WORKPIECE_BARE layer=1 color=87
    cam group from=TT/WORKPIECE_KX view=geometry in=#334 members=#343,#344,#345,#346
)";

TEST(PartScene, TheDepthBetweenLevelsIsTheOneTheOperationCutsAt) {
  const std::map<int, ncv::CamObject> objects = ncv::read_description(stepped_operations);
  const std::pair<const char*, double> cases[] = {
      {"UNSTATED", 0.5}, {"STATED", 0.3}, {"LEVELS", 0.299}, {"FACE", 0.0}, {"INHERITED", 0.7}};
  for (const auto& [name, depth] : cases) {
    ncv::OperationSetup setup;
    std::string error;
    ASSERT_TRUE(ncv::operation_setup(objects, name, setup, error)) << name << ": " << error;
    EXPECT_NEAR(setup.intent.depth_step, depth, 1e-9) << name;
  }
}

}  // namespace
