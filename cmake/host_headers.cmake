# ondrel_host_header(NAME header): sets NAME_INCLUDE to a folder that holds
# the header-only library's `header`. The cross build takes the host's
# headers, each top folder linked into a folder of their own (not all of the
# host's include directory, which would shadow the target's C library).
function(ondrel_host_header name header)
  if(CMAKE_CROSSCOMPILING)
    find_path(${name}_ROOT ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    if(${name}_ROOT)
      get_filename_component(top ${header} DIRECTORY)
      string(REGEX REPLACE "/.*" "" top "${top}")
      file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
      file(CREATE_LINK ${${name}_ROOT}/${top} ${CMAKE_CURRENT_BINARY_DIR}/host-headers/${top} SYMBOLIC)
      set(${name}_INCLUDE ${CMAKE_CURRENT_BINARY_DIR}/host-headers PARENT_SCOPE)
    endif()
  else()
    find_path(${name}_ROOT ${header})
    set(${name}_INCLUDE ${${name}_ROOT} PARENT_SCOPE)
  endif()
endfunction()
