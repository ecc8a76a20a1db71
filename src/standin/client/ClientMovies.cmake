# The stand-in game client module "2.png" in its three builds (as it should be, one without its
# main class, one whose start-up stalls) and the further module that lineage B fetches ahead,
# written by swfkit; the stand-in server serves them.
set(VANDREL_CLIENT_MOVIES "${CMAKE_BINARY_DIR}/standin-movies/client" CACHE INTERNAL "Where the client modules are written")
set(_client "${CMAKE_CURRENT_SOURCE_DIR}/standin/client/movies")
set(_client_outputs "")
foreach(pair IN ITEMS "client:2.png" "client-broken:2-broken.png" "client-stalling:2-stalling.png" "further:further.swf")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 description)
  list(GET pair 1 file)
  string(MAKE_C_IDENTIFIER "standin_${description}" target)
  vandrel_add_movie(TARGET ${target} JSON "${_client}/${description}.json" OUTPUT "${VANDREL_CLIENT_MOVIES}/${file}")
  list(APPEND _client_outputs "${VANDREL_CLIENT_MOVIES}/${file}")
  list(APPEND _client_targets ${target})
endforeach()
set(VANDREL_CLIENT_MODULES "${_client_outputs}" CACHE INTERNAL "The served client modules")
set(VANDREL_CLIENT_TARGETS "${_client_targets}" CACHE INTERNAL "The targets that write them")
