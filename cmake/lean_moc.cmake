# Every target that runs moc runs it through a wrapper that leaves out the compiler's own include
# folders (see moc_without_compiler_includes.sh.in).
set(VELMORANT_MOC_DROPPED_INCLUDES "")
foreach(folder ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  string(APPEND VELMORANT_MOC_DROPPED_INCLUDES "    \"-I${folder}\") ;;\n")
endforeach()
get_target_property(VELMORANT_MOC Qt6::moc IMPORTED_LOCATION)
set(VELMORANT_LEAN_MOC ${CMAKE_BINARY_DIR}/moc_without_compiler_includes.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_without_compiler_includes.sh.in ${VELMORANT_LEAN_MOC}
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

function(velmorant_use_lean_moc directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${VELMORANT_LEAN_MOC})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    velmorant_use_lean_moc(${subdirectory})
  endforeach()
endfunction()
