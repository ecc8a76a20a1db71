# The loading screens' art, written by swfkit: the UI modules "mainloading" and "mainloadingii" and
# the frames module "18.png", which the stand-in server serves (served/), and a movie of the
# preloader's own loading-view art for tests (an edition movie includes loadingviews.json itself).
set(VANDREL_LOADING_MOVIES "${CMAKE_BINARY_DIR}/standin-movies" CACHE INTERNAL "Where the loading screens' art is written")
set(_art "${CMAKE_CURRENT_SOURCE_DIR}/standin/loading")
vandrel_add_movie(TARGET standin_mainloading JSON "${_art}/mainloading.json"
                  OUTPUT "${VANDREL_LOADING_MOVIES}/served/mainloading.swf")
vandrel_add_movie(TARGET standin_mainloadingii JSON "${_art}/mainloadingii.json"
                  OUTPUT "${VANDREL_LOADING_MOVIES}/served/mainloadingii.swf")
vandrel_add_movie(TARGET standin_frames18 JSON "${_art}/frames18.json"
                  OUTPUT "${VANDREL_LOADING_MOVIES}/served/18.png")
vandrel_add_movie(TARGET standin_loadingviews JSON "${_art}/loadingviews-movie.json"
                  OUTPUT "${VANDREL_LOADING_MOVIES}/loadingviews.swf")
set(VANDREL_LOADING_MODULES
    "${VANDREL_LOADING_MOVIES}/served/mainloading.swf;${VANDREL_LOADING_MOVIES}/served/mainloadingii.swf;${VANDREL_LOADING_MOVIES}/served/18.png"
    CACHE INTERNAL "The served loading modules")
