# handset_add_theme(TARGET DIR): renders the pictures listed in DIR/theme.txt (lines of
# "name picture.svg size") to PNG at build time with iconbake and embeds them into TARGET as
# ":/theme/<name>.png", the place RES_ICON_Reader reads them from.
function(handset_add_theme target dir)
  set(manifest ${dir}/theme.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(STRINGS ${manifest} lines REGEX "^[^# \t]")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/theme)
  set(pictures)
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${manifest}: not \"name picture size\": ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 svg)
    list(GET fields 2 size)
    add_custom_command(OUTPUT ${out}/${name}.png
      COMMAND iconbake ${dir}/${svg} ${size} ${out}/${name}.png
      DEPENDS iconbake ${dir}/${svg} VERBATIM)
    list(APPEND pictures ${out}/${name}.png)
  endforeach()
  qt_add_resources(${target} handset_theme PREFIX /theme BASE ${out} FILES ${pictures})
endfunction()
