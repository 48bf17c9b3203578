// A post definition: how a machine's control wants its NC programme. The
// file is our own line format (see the shipped *.kxpost files):
//   format X Y Z I J K R 3 trim    word addresses, decimals, "trim" cuts
//                                  trailing zeros (the point stays)
//   modal X Y Z F S R Q P          words written only when their text changes
//   group motion G00 G01 G02 ...   modal codes: one of a group stays in force
//   line_numbers N 10 10 99990     letter, first, step, largest (or "off")
//   separator none | space         between words
//   dwell_scale 1000               seconds to the P word's unit
//   units_metric G21 / units_inch G20   what {units} stands for
//   plane_codes G17 G18 G19        arcs about Z, Y and X
//   comment_chars ()               how {comment} texts are wrapped
//   program_numbers 1 9999         the counter {program_number} comes from
//   block EVENT WORDS ...          one line of an event (several lines add up)
// A block's words: a bare letter is the address with the event's value
// (left out when the event has none or a modal word is unchanged); a code
// of a group is left out while it is in force; {program}, {operation},
// {tool}, {units}, {program_number}, {comment} stand for texts; anything
// else is written as it stands. A block starting with "-" gets no line
// number.
#pragma once

#include "../module_guard.hpp"

#include <map>
#include <string>

#include "../../core/session.hpp"
#include <vector>

namespace kx::cam::post {

struct WordFormat {
  int decimals = 3;
  bool trim = false;
};

struct BlockWord {
  enum Kind { Address, Code, Text } kind = Text;
  char address = 0;          // Address: 'A'..'Z'
  int group = -1;            // Code: index into groups, -1 for a plain code
  std::string text;          // Code and Text as written ({...} in Text substituted)
};

struct Block {
  bool numbered = true;
  std::vector<BlockWord> words;
};

// Events of the NC writer, in the order the table in definition.cpp names them.
enum Event : int {
  kStart, kEnd, kOperationStart, kOperationEnd, kToolChange, kSpindleOn, kSpindleOff, kCoolantOn,
  kCoolantOff, kRapid, kRapidFirst, kLinear, kArcCw, kArcCcw, kDrill, kDrillDwell, kPeck, kCycleOff,
  kComment, kEvents
};

struct PostDefinition {
  std::string file;
  WordFormat formats[26];
  bool modal[26] = {};
  std::vector<std::vector<std::string>> groups;   // codes of each modal group
  std::vector<std::string> group_names;
  char line_letter = 0;                           // 0: no line numbers
  long line_first = 10, line_step = 10, line_max = 99999;
  std::string separator = " ";
  double dwell_scale = 1;
  std::string units_metric = "G21", units_inch = "G20";
  std::string plane_codes[3] = {"G17", "G18", "G19"};   // arcs about Z, Y, X
  std::string comment_open = "(", comment_close = ")";
  long program_first = 1, program_last = 9999;     // the programme number counter
  std::vector<Block> events[kEvents];
};

}  // namespace kx::cam::post
