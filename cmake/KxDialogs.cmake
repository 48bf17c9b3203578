# Dialog definitions: every NAME.dlg in a folder named dialogs/ of the source
# tree (build folders excepted) is copied into install/application/, where
# UF_STYLER_create_dialog finds it by its file name. Tests keep their own
# definitions elsewhere and point the session at them.
set(KX_DIALOG_INSTALL_DIR ${KX_INSTALL_ROOT}/application)
file(MAKE_DIRECTORY ${KX_DIALOG_INSTALL_DIR})

file(GLOB kx_top_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*)
set(kx_dialog_names)
foreach(top ${kx_top_dirs})
  get_filename_component(top_name ${top} NAME)
  if(NOT IS_DIRECTORY ${top} OR top_name MATCHES "^(build|\\.)" OR top STREQUAL CMAKE_BINARY_DIR)
    continue()
  endif()
  file(GLOB_RECURSE kx_dlgs CONFIGURE_DEPENDS ${top}/*.dlg)
  foreach(dlg ${kx_dlgs})
    get_filename_component(folder ${dlg} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    if(NOT folder_name STREQUAL "dialogs")
      continue()
    endif()
    get_filename_component(dlg_name ${dlg} NAME)
    string(TOLOWER ${dlg_name} dlg_key)
    if(dlg_key IN_LIST kx_dialog_names)
      message(WARNING "dialog definition ${dlg_name} exists twice; ${dlg} replaces the other")
    endif()
    list(APPEND kx_dialog_names ${dlg_key})
    configure_file(${dlg} ${KX_DIALOG_INSTALL_DIR}/${dlg_name} COPYONLY)
  endforeach()
endforeach()

# Item names as constants: for every dialog definition above, the build writes
# NAME_items.h into KX_DIALOG_ITEMS_DIR (cmake/KxDialogItems.cmake), which every
# system library, command and bridge sees; the target kx_dialog_items makes
# them before anything compiles.
set(KX_DIALOG_ITEMS_DIR ${CMAKE_BINARY_DIR}/generated/dialog_items)
file(MAKE_DIRECTORY ${KX_DIALOG_ITEMS_DIR})
set(kx_item_headers)
foreach(top ${kx_top_dirs})
  get_filename_component(top_name ${top} NAME)
  if(NOT IS_DIRECTORY ${top} OR top_name MATCHES "^(build|\\.)" OR top STREQUAL CMAKE_BINARY_DIR)
    continue()
  endif()
  file(GLOB_RECURSE kx_dlgs CONFIGURE_DEPENDS ${top}/*.dlg)
  foreach(dlg ${kx_dlgs})
    get_filename_component(folder ${dlg} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    if(NOT folder_name STREQUAL "dialogs")
      continue()
    endif()
    get_filename_component(dlg_base ${dlg} NAME_WE)
    set(header ${KX_DIALOG_ITEMS_DIR}/${dlg_base}_items.h)
    if(header IN_LIST kx_item_headers)
      continue()
    endif()
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -DDLG=${dlg} -DOUT=${header} -P ${CMAKE_SOURCE_DIR}/cmake/KxDialogItems.cmake
      DEPENDS ${dlg} ${CMAKE_SOURCE_DIR}/cmake/KxDialogItems.cmake
      COMMENT "Dialog item names of ${dlg_base}.dlg")
    list(APPEND kx_item_headers ${header})
  endforeach()
endforeach()
add_custom_target(kx_dialog_items DEPENDS ${kx_item_headers})
