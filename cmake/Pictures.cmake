# Every picture of the suite is an SVG drawing rendered to PNG at build time by iconbake, so the
# programs carry plain pictures and need no SVG support when they run. A manifest lists one
# picture a line: "name drawing.svg size", the drawing relative to the manifest's folder, the
# size N (square) or WxH in pixels; the picture becomes <name>.png.

# handset_bake_pictures(MANIFEST OUTDIR OUTVAR): the rules that bake MANIFEST's pictures into
# OUTDIR; OUTVAR gets the list of pictures made.
function(handset_bake_pictures manifest outdir outvar)
  get_filename_component(dir ${manifest} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(STRINGS ${manifest} lines REGEX "^[^# \t]")
  set(pictures)
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${manifest}: not \"name drawing.svg size\": ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 svg)
    list(GET fields 2 size)
    get_filename_component(folder ${outdir}/${name}.png DIRECTORY)
    add_custom_command(OUTPUT ${outdir}/${name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND iconbake ${dir}/${svg} ${size} ${outdir}/${name}.png
      DEPENDS iconbake ${dir}/${svg} VERBATIM)
    list(APPEND pictures ${outdir}/${name}.png)
  endforeach()
  set(${outvar} ${pictures} PARENT_SCOPE)
endfunction()

# handset_add_theme(TARGET DIR): bakes the pictures of DIR/theme.txt and embeds them into TARGET
# as ":/theme/<name>.png", the place RES_ICON_Reader reads them from.
function(handset_add_theme target dir)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/theme)
  handset_bake_pictures(${dir}/theme.txt ${out} pictures)
  qt_add_resources(${target} handset_theme PREFIX /theme BASE ${out} FILES ${pictures})
endfunction()
