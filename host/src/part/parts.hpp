// Part loading and saving shared by the part entry points and the runner.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {

// A reader of a foreign model format (STEP, IGES ...) into a new part.
using Importer = std::function<void(const std::string& machine_path, Part& part)>;
KX_INTERNAL void register_importer(const std::string& extension, Importer importer);
// The reader registered for a file's extension (any case), or null. The
// readers of STEP and IGES are in the exchange library, loaded for them the
// first time one is asked for.
KX_INTERNAL const Importer* importer_for(const std::string& file_name);

// Assemblies, above this module, register how a part's components load:
// after a part file is read whole; when a part loaded as a component is
// opened itself; and whether a part was loaded as a component only. Unset,
// parts have no components.
struct ComponentLoading {
  void (*load_components)(Part& part) = nullptr;
  void (*mark_fully_loaded)(tag_t part) = nullptr;
  bool (*partially_loaded)(tag_t part) = nullptr;
  // The work part was set directly or the display part changed.
  void (*work_part_set)() = nullptr;
  // Part-wide data made as the part is written (the persistent handles of
  // its objects, which other parts' references name): its key and record,
  // written in place of what the part holds under that key.
  std::pair<std::string, std::shared_ptr<const Payload>> (*data_at_save)(const Part& part) = nullptr;
};
KX_INTERNAL void register_component_loading(const ComponentLoading& calls);
KX_INTERNAL const ComponentLoading& component_loading_calls();

// Opens a part file, or imports a model file into a new part of that name,
// and makes it the display and work part. Throws with the code on failure;
// nothing is loaded then.
KX_INTERNAL Part& open_part(const std::string& name);
KX_INTERNAL void save_part(Part& part, const std::string& name);

// Sessions on one part file (part_guard.cpp). The file the part was read
// from or saved as, noted with its stamp; the part's bytes written over a
// machine path, refused (kx::Error, UF_err_part_write, saying why) when the
// path is that file and another session changed it since, or while another
// session saves it; the lock of a file held for the session (empty when
// held now, else who holds it: "process N on HOST since ..."), and every
// lock this process holds given up (at its end).
KX_INTERNAL bool part_file_stamp(const std::string& machine_path, FileStamp& stamp);   // false: no file
KX_INTERNAL void note_part_file(Part& part, const std::string& machine_path);
KX_INTERNAL void write_part_over(Part& part, const std::string& machine_path, const std::string& bytes);
KX_INTERNAL std::string hold_part_file(const std::string& machine_path);
KX_INTERNAL bool is_part_file_of(const Part& part, const std::string& machine_path);   // the file it was read from
KX_INTERNAL bool same_part_file(const std::string& a, const std::string& b);   // two spellings of one file
KX_INTERNAL void release_part_files();

// Copies objects (with their faces, edges and what their payloads refer to
// inside the list) from one part into another under fresh tags.
// Returns the new tags in the order of `tags`.
KX_INTERNAL std::vector<tag_t> copy_objects(Part& from, const std::vector<tag_t>& tags, Part& to);

}  // namespace kx
