// Where a host call comes from, for the fault sweep: the return addresses of
// the first frames outside the host (the command's call, its caller, ...),
// so that a sweep can fail the first call each place in the commands makes,
// not only a function's first call, and a seeded sample of the calls a place
// repeats (a loop over electrodes).
#pragma once

#include <cstdint>
#include <string>

namespace kxrun {

// The call's place: the return addresses of the `depth` frames that follow
// the host's own (libraries named libkxhost*) on the stack of the host call
// in progress, as one text. Valid for the process and its forks, which keep
// the libraries where they are.
std::string call_site_key(int depth);

// The same frames as LIBRARY+0xOFFSET words (the call instruction's
// address within its library), for the reader of a sweep's runs:
// addr2line -f -e LIBRARY OFFSET names the function and line.
std::string call_site_where(int depth);

// A draw of the sweep's sample: whether the m-th call from place number
// `place` of the function (places numbered in the order they were first
// called from, the same in every run of a case, where the addresses are
// not) is failed, given the chance of it; the same seed draws the same calls
// in every run.
bool drawn(uint64_t seed, const std::string& call, int place, long m, double chance);

}  // namespace kxrun
