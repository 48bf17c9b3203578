/*
 * Finishes a fresh Builder straight away, with no enter, cut or leave calls.
 */
#include "generate.hpp"
namespace kx::cam::gen {
std::shared_ptr<ToolPath> text_path(const Setting& s) { return Builder(s).finish(); }
std::shared_ptr<ToolPath> plunge_path(const Setting& s) { return Builder(s).finish(); }
}
