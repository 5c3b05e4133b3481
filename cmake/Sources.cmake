# Source lists are globbed so that a new file needs no edit here; CONFIGURE_DEPENDS re-runs the
# glob on every build.
function(quillfen_glob out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every folder of src/ except the engine layer, core, the UI kit and the server client makes up
# the game library.
function(quillfen_glob_game out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  list(FILTER files EXCLUDE REGEX "/src/(engine|core|ui|server)/")
  list(SORT files)
  if(NOT files)
    set(files ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
