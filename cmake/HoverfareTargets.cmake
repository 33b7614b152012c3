# hoverfare_target_defaults(<target>): warnings and the include roots every
# target of ours shares ("tessel/kv_string.h", "engine_headers/list.h", ...).
function(hoverfare_target_defaults target)
  target_compile_options(${target} PRIVATE ${HOVERFARE_WARNINGS})
endfunction()

# Adds each listed sub-folder that has a CMakeLists.txt, in the given order.
macro(hoverfare_add_subdirs)
  foreach(_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endmacro()
