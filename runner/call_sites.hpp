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

// The same frames by what the code is rather than where it was loaded or
// laid out: LIBRARY:FUNCTION words (the function's symbol from the
// library's symbol table; LIBRARY+0xOFFSET where it has none). An edit of
// other functions, or of other libraries, leaves a place's text as it was.
std::string call_site_function(int depth);

// A sweep's sample of the calls after a function's first: the chance that
// the first call from a further place fails, the K of the chance K/m that
// the m-th call from one place fails, and the seed they are drawn from.
struct SampleRate {
  double places = 0;
  double repeats = 0;
  uint64_t seed = 0;
  bool any() const { return places > 0 || repeats > 0; }
};

// A draw of the sweep's sample: whether the m-th call from `place` (the
// place's call_site_function text and its number among the places of that
// text, in the order they were first called from: the same in every run of
// a case and after edits elsewhere, where the addresses and the order of
// all the function's places are not) is failed, given the chance of it;
// the same seed draws the same calls in every run.
bool drawn(uint64_t seed, const std::string& call, const std::string& place, long m, double chance);
// The draw of the sweeps that keep the sample they were reviewed with
// (--fail-sample-places order): the place by its number among all the
// function's places in the order of first calls, which an added call
// anywhere before it shifts.
bool drawn_by_order(uint64_t seed, const std::string& call, int place, long m, double chance);

}  // namespace kxrun
