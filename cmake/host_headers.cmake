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
      set(link ${CMAKE_CURRENT_BINARY_DIR}/host-headers/${top})
      file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
      # A build folder from before the headers were linked holds a copy there.
      if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
        file(REMOVE_RECURSE ${link})
      endif()
      file(CREATE_LINK ${${name}_ROOT}/${top} ${link} SYMBOLIC)
      set(${name}_INCLUDE ${CMAKE_CURRENT_BINARY_DIR}/host-headers PARENT_SCOPE)
    endif()
  else()
    find_path(${name}_ROOT ${header})
    set(${name}_INCLUDE ${${name}_ROOT} PARENT_SCOPE)
  endif()
endfunction()
