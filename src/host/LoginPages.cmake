# The six login page addresses of the host's platform picker: settings of the build. By default
# they point at the demo's stand-in login sites on a fixed loopback port.
set(VANDREL_DEMO_PORT 18480 CACHE STRING "Loopback port of the demo's stand-in game server")
set(_vandrel_platform_ids br es tr tr-ascend br-origins hollowmere)
set(_row 0)
foreach(id IN LISTS _vandrel_platform_ids)
  set(VANDREL_LOGIN_PAGE_${_row} "http://127.0.0.1:${VANDREL_DEMO_PORT}/${id}/" CACHE STRING "Login page of platform ${_row}")
  target_compile_definitions(host PRIVATE VANDREL_LOGIN_PAGE_${_row}="${VANDREL_LOGIN_PAGE_${_row}}")
  math(EXPR _row "${_row} + 1")
endforeach()
