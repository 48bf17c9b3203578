// The kernel analyses of the few shapes asked about lately, latest first:
// a query asked again and again of one body or face (points against a
// body, a face's grid) builds its analysis once, not once a question.
// An entry holds its shape, so the shape it stands for (TShape, location
// and orientation) is never freed and reused by another; an operation that
// changes a body gives it a new shape, so an entry never answers for an old
// one.
#ifndef KX_GEOM_KEPT_BY_SHAPE_HPP
#define KX_GEOM_KEPT_BY_SHAPE_HPP

#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kx::geom {

template <class Analysis, size_t Most>
class KeptByShape {
 public:
  // The analysis kept for `shape`, made the latest; nullptr when none is.
  Analysis* find(const TopoDS_Shape& shape) {
    for (size_t i = 0; i < kept_.size(); ++i)
      if (kept_[i].first.IsEqual(shape)) {
        auto at = kept_.begin() + static_cast<std::ptrdiff_t>(i);
        std::rotate(kept_.begin(), at, at + 1);
        return kept_.front().second.get();
      }
    return nullptr;
  }
  // Keeps `analysis` for `shape` as the latest, in place of the one asked
  // longest ago when Most are kept.
  Analysis& add(const TopoDS_Shape& shape, std::unique_ptr<Analysis> analysis) {
    if (kept_.size() == Most) kept_.pop_back();
    kept_.insert(kept_.begin(), {shape, std::move(analysis)});
    return *kept_.front().second;
  }
  // Forgets the latest (an analysis the kernel failed in).
  void drop_latest() {
    if (!kept_.empty()) kept_.erase(kept_.begin());
  }
  void clear() { kept_.clear(); }

 private:
  std::vector<std::pair<TopoDS_Shape, std::unique_ptr<Analysis>>> kept_;
};

}  // namespace kx::geom

#endif
