# Writes the item names of one dialog definition as C constants, so that a
# command naming an item its dialog does not have fails to compile.
# Run by the build: cmake -DDLG=path/NAME.dlg -DOUT=path/NAME_items.h -P KxDialogItems.cmake
#
# For NAME_dlg_kx.dlg (or NAME_dlg.dlg, or NAME.dlg) the header holds
#   #define NAME_DIALOG   "NAME_dlg_kx.dlg"    the file UF_STYLER_create_dialog opens
#   #define NAME_<ITEM>   "<ITEM>"             one per item, NAME in capitals
cmake_minimum_required(VERSION 3.20)
if(NOT DLG OR NOT OUT)
  message(FATAL_ERROR "KxDialogItems.cmake needs DLG and OUT")
endif()

get_filename_component(dlg_file ${DLG} NAME)
get_filename_component(dlg_base ${DLG} NAME_WE)
string(REGEX REPLACE "_dlg(_kx)?$" "" prefix "${dlg_base}")
string(TOUPPER "${prefix}" prefix)
string(MAKE_C_IDENTIFIER "${prefix}" prefix)

set(kinds toggle real integer string option radio list multi_list buttons action colour
          scale_int scale_real label selection bitmap multiline)

file(STRINGS ${DLG} lines ENCODING UTF-8)
set(seen)
set(body "")
set(line_no 0)
set(dialog_line_seen FALSE)
foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  if(line MATCHES "^[ \t]*$" OR line MATCHES "^[ \t]*#")
    continue()
  endif()
  if(NOT dialog_line_seen)
    if(NOT line MATCHES "^[ \t]*dialog([ \t]|$)")
      message(FATAL_ERROR "${DLG}:${line_no}: the first line must describe the dialog")
    endif()
    set(dialog_line_seen TRUE)
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([a-z_]+)[ \t]+([A-Za-z0-9_]+)")
    message(FATAL_ERROR "${DLG}:${line_no}: an item line is KIND ID [key=value ...]")
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(id ${CMAKE_MATCH_2})
  if(NOT kind IN_LIST kinds)
    message(FATAL_ERROR "${DLG}:${line_no}: unknown item kind '${kind}'")
  endif()
  if(id IN_LIST seen)
    message(FATAL_ERROR "${DLG}:${line_no}: item ${id} is defined twice")
  endif()
  list(APPEND seen ${id})
  string(APPEND body "#define ${prefix}_${id} \"${id}\" /* ${kind} */\n")
endforeach()

string(MAKE_C_IDENTIFIER "KX_${dlg_base}_ITEMS_H" guard)
string(TOUPPER "${guard}" guard)
set(text "/* Item names of the dialog ${dlg_file}, written by the build from that file\n")
string(APPEND text "   (cmake/KxDialogItems.cmake); edit the dialog file, not this one. */\n")
string(APPEND text "#ifndef ${guard}\n#define ${guard}\n\n")
string(APPEND text "#define ${prefix}_DIALOG \"${dlg_file}\"\n\n${body}\n#endif\n")

# Unchanged headers keep their time, so an edit of a dialog's labels does not
# recompile its command.
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
