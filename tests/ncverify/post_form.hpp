// Post definitions read as their format documents them, to tell whether a
// block of an NC file is one the definition forms. Read here on their own:
// nothing of the post's code is used.
//
// A definition (DIR/template_post.dat names them: post, file, extension)
// holds lines of a key and its words: `format LETTERS.. DECIMALS [trim]`,
// `modal LETTERS..`, `group NAME CODES..`, `line_numbers off | L FIRST STEP
// LARGEST`, `separator none|space`, `dwell_scale N`, `units_metric CODE`,
// `units_inch CODE`, `plane_codes XY ZX YZ`, `comment_chars OC`,
// `program_numbers FIRST LAST` and `block EVENT WORDS..`. In a block a bare
// letter is an address with the event's number (left out when the event
// has none or a modal word is unchanged), a code of a group is left out
// while in force, {program} {operation} {tool} {units} {program_number}
// {comment} stand for texts, anything else stands as written; a block
// starting with "-" is not numbered. An arc carries its plane's code when
// that is not in force.
#pragma once

#include <string>
#include <vector>

namespace ncv {

struct PostWord {
  enum Kind { address, code, literal, plane } kind = literal;
  char letter = 0;     // address
  std::string text;    // code or text (with its {..} holes)
  bool optional = false;
};

struct PostBlock {
  std::string event;
  int line = 0;        // in the definition
  bool numbered = true;
  std::vector<PostWord> words;
};

struct NumberFormat {
  int decimals = -1;   // -1: the definition gives none
  bool trim = false;
};

struct PostDefinition {
  std::string file;
  NumberFormat formats[26];
  std::vector<std::vector<std::string>> groups;
  char line_letter = 0;  // 0: blocks are not numbered
  long line_first = 10, line_step = 10, line_largest = 99999;
  std::string separator = " ";
  std::string units_metric = "G21", units_inch = "G20";
  std::string plane_codes[3] = {"G17", "G18", "G19"};
  char comment_open = '(', comment_close = ')';
  long program_first = 1, program_last = 9999;  // a Fanuc-style control's O numbers
  std::vector<PostBlock> blocks;
};

struct PostEntry {
  std::string post, file, extension;
  int definition = -1;  // index into PostDefinitions::definitions
};

struct PostDefinitions {
  std::vector<PostEntry> posts;
  std::vector<PostDefinition> definitions;
};

// Reads DIR/template_post.dat and the definitions it names; false with
// `error` (file, line and what) on anything the format does not hold.
bool read_post_definitions(const std::string& dir, PostDefinitions& out, std::string& error);
bool read_post_definition(const std::string& text, const std::string& file, PostDefinition& out, std::string& error);

// Whether some block of the definition forms the line (its line number
// taken off first when the definition numbers blocks: `number` gets it, -1
// for none).
bool definition_forms(const PostDefinition& def, const std::string& line, long& number);

}  // namespace ncv
