# The folders of the build, in the order they are added: the platform layer first,
# then the system's libraries, the command folders, the bridges, tests and benchmarks.
# A new command folder joins with a line of its own after the libraries it links
# (this file merges line by line, see .gitattributes).
set(KX_FOLDERS
  host
  runner
  outside
  frame
  geomlib
  elecrecord
  lib
  electrode
  elecinfo
  edmsheet
  exchange
  stock
  tools
  sheetutil
  edmsheet/utilities
  progsheet
  camplan
  bridges
  tests
  bench
)
