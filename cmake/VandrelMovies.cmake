# Movies written at build time by swfkit from JSON descriptions kept in the repository.

# vandrel_add_movie(TARGET name JSON description.json OUTPUT path/movie.swf): a target that
# (re)writes the movie whenever the description, a PNG it embeds, or swfkit itself changes.
function(vandrel_add_movie)
  cmake_parse_arguments(ARG "" "TARGET;JSON;OUTPUT" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_JSON OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "vandrel_add_movie needs TARGET, JSON and OUTPUT")
  endif()
  get_filename_component(json "${ARG_JSON}" ABSOLUTE)
  get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND swfkit "${json}" "${output}" --depfile "${output}.d"
    DEPENDS swfkit "${json}"
    DEPFILE "${output}.d"
    COMMENT "swfkit ${ARG_TARGET}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS "${output}")
endfunction()

# vandrel_movie_tree(ROOT OUTDIR): every ROOT/**/movies/*.json becomes OUTDIR/<path>.swf, with the
# path of the description below ROOT (tests/flash/display/movies/a.json -> OUTDIR/flash/display/movies/a.swf).
function(vandrel_movie_tree root outdir)
  file(GLOB_RECURSE descriptions CONFIGURE_DEPENDS "${root}/*.json")
  list(FILTER descriptions INCLUDE REGEX "/movies/[^/]+\\.json$")
  foreach(json IN LISTS descriptions)
    file(RELATIVE_PATH rel "${root}" "${json}")
    string(REGEX REPLACE "\\.json$" ".swf" rel_swf "${rel}")
    string(MAKE_C_IDENTIFIER "movie_${rel}" target)
    vandrel_add_movie(TARGET ${target} JSON "${json}" OUTPUT "${outdir}/${rel_swf}")
  endforeach()
endfunction()
