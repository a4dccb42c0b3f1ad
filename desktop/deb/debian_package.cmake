# The Debian package (scripts/package): manual pages and the changelog
# compressed, the copyright file beside them, and CPack's DEB generator with
# the dependencies that dpkg-shlibdeps finds in the executables.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ondrel developers <ondrel@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ONDREL_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw Bezier curves and compare three ways of computing them")
set(CPACK_PACKAGE_DESCRIPTION "Ondrel draws the Bezier curve of up to 20 control points placed with the
mouse, and computes it by nested linear interpolation (showing the
intermediate polygons at a parameter moved by the mouse wheel), by the
Bernstein-Bezier form, or by midpoint subdivision.")

set(deb_dir ${CMAKE_CURRENT_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_dir})
execute_process(COMMAND date -u -R -d ${ONDREL_RELEASE_DATE}
  OUTPUT_VARIABLE ONDREL_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/deb/changelog.in ${deb_dir}/changelog @ONLY)

# gzip -n: no name or time stamp in the compressed files, as Debian wants them.
set(compressed "")
foreach(file IN LISTS man_pages ITEMS ${deb_dir}/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${deb_dir}/${name}.gz
    COMMAND gzip -9nc ${file} > ${deb_dir}/${name}.gz
    DEPENDS ${file}
  )
  list(APPEND compressed ${deb_dir}/${name}.gz)
  if(file IN_LIST man_pages)
    install(FILES ${deb_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${deb_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endforeach()
add_custom_target(ondrel_debian_files ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/deb/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
