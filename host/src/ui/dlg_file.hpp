// Dialog definitions (NAME.dlg): the items of a UIStyler dialog, their kinds,
// labels, defaults, entries and initial sensitivity and visibility. The format
// is described at the top of dlg_file.cpp.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {
namespace ui {

enum class ItemKind {
  toggle, real, integer, string, option, radio, list, multi_list,
  buttons, action, colour, scale_int, scale_real, label, selection, bitmap, multiline
};

KX_INTERNAL const char* kind_name(ItemKind k);

struct DialogItem {
  std::string id;
  ItemKind kind = ItemKind::label;
  std::string label;                  // code page 936
  int ival = 0;                       // toggle, integer, colour, scales, option, radio, list choice
  double rval = 0.0;                  // real, scale_real
  std::string sval;                   // string (code page 936); bitmap: the picture's path;
                                      // multiline: its lines joined by \n
  std::string icon;                   // action: the picture file the button shows
  std::vector<std::string> entries;   // option and radio entries, list rows, buttons
  std::vector<int> chosen;            // chosen rows of a list
  std::vector<bool> button_sensitive; // per button of a button row
  bool sensitive = true;
  bool visible = true;
  double min = 0.0, max = 0.0;        // scales
};

struct DialogDef {
  std::string file;                   // where it was read
  std::string title;                  // code page 936
  bool ok = true, apply = true, back = true, cancel = true;   // the dialog's buttons
  std::vector<DialogItem> items;
  DialogItem* find(const std::string& id);
};

// Reads a definition; throws kx::Error(UF_err_dialog, "FILE:LINE: why").
KX_INTERNAL DialogDef parse_dialog(const std::string& utf8_text, const std::string& file);
// Finds NAME (a file name, compared without regard to case; a path with a
// folder is mapped as the system's paths are) in <install>/application/ and
// then in the session's extra dialog folders, and reads it.
KX_INTERNAL DialogDef load_dialog(const std::string& name);

}  // namespace ui
}  // namespace kx
