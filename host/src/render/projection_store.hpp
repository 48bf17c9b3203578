// The store of hidden-line projections a sweep's copies share
// (Session::projection_store), beside the in-process cache of projection.cpp.
#pragma once

#include "module_guard.hpp"

#include <TopoDS_Shape.hxx>

#include <memory>
#include <string>
#include <vector>

#include "projection.hpp"

namespace kx::render {

// What to project: an object and its kernel shape. `hides` false: the body
// hides nothing behind it, though it is hidden itself.
struct ProjectionInput {
  tag_t source = NULL_TAG;
  TopoDS_Shape shape;
  bool is_body = true;
  bool hides = true;
};

// The inputs projected as they stand: no cache, no store, nothing stored on
// their shapes.
KX_INTERNAL Projection project_inputs(const std::vector<ProjectionInput>& inputs, const Mat3& view,
                                      Algorithm algorithm);

// The whole input of a projection as the store keeps it ("" when there is
// no store, or a shape the kernel cannot write): the view, the algorithm,
// and each input's shape as the kernel writes it, its kind and whether it
// hides. Tags are left out (new objects get other tags in each copy); which
// inputs name the same object is kept, since the algorithms pair a drawn
// body with its hider by its tag.
KX_INTERNAL std::string projection_store_key(const std::vector<ProjectionInput>& inputs, const Mat3& view,
                                             Algorithm algorithm);

// The projection kept under exactly this key, its edges' sources these
// inputs' tags; nullptr when none is (or its file cannot be read whole).
KX_INTERNAL std::shared_ptr<const Projection> stored_projection(const std::string& key,
                                                                const std::vector<ProjectionInput>& inputs);

// Keeps a projection made from these inputs under the key (nothing when the
// key is empty or an edge's source is not one of the inputs).
KX_INTERNAL void keep_projection(const std::string& key, const Projection& p,
                                 const std::vector<ProjectionInput>& inputs);

}  // namespace kx::render
