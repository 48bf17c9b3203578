// A layer category: a named set of layers.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <string>

#include "../core/session.hpp"

namespace kx {

struct KX_INTERNAL CategoryPayload : Payload {
  std::string description;
  std::array<bool, 256> layers{};   // index 0 is layer 1
  const char* kind() const override { return "category"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override;
};

}  // namespace kx
