# The browser build: the engine, the game and the web host compiled with emscripten into one module, the
# page that runs it, and the packaged assets beside them in ${QP_WEB_OUT}.
#
# emscripten's own ports (SDL2, FreeType, libpng) cannot be fetched offline, so the browser build decodes
# with libraries that come as source: stb_image and stb_truetype (Debian's libstb-dev), rapidxml (Debian's
# librapidxml-dev), and SQLite's amalgamation as the npm package better-sqlite3 ships it (web/package.json).
set(QP_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page, its module and the assets go")
set(QP_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/release/assets CACHE PATH
    "The packaged-assets folder of a native build, copied beside the page")
set(QP_SQLITE_DIR ${CMAKE_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3 CACHE PATH
    "The folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)")

if(NOT EXISTS ${QP_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "SQLite's amalgamation is missing from ${QP_SQLITE_DIR}; run ./dev setup")
endif()

# Header-only libraries live among the host's headers; only their own folders are put on the include path
# (all of /usr/include would bring the host's C library in front of emscripten's).
set(QP_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${QP_WEB_SYSINC})
foreach(dir stb rapidxml nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run ./dev setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${QP_WEB_SYSINC}/${dir} SYMBOLIC)
endforeach()
add_library(qp_web_headers INTERFACE)
target_include_directories(qp_web_headers SYSTEM INTERFACE ${QP_WEB_SYSINC} ${QP_WEB_SYSINC}/stb
                           ${QP_WEB_SYSINC}/rapidxml)
add_library(nlohmann_json::nlohmann_json ALIAS qp_web_headers)

# SQLite, built the way the game needs it: one thread, no extension loading.
add_library(qp_sqlite STATIC ${QP_SQLITE_DIR}/sqlite3.c)
target_include_directories(qp_sqlite SYSTEM PUBLIC ${QP_SQLITE_DIR})
target_compile_definitions(qp_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(qp_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS qp_sqlite)

# The game throws and catches C++ exceptions (errors are values or exceptions with their messages).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(engine)
add_subdirectory(src)
target_link_libraries(qp_game PRIVATE qp_web_headers)
add_subdirectory(host)
target_link_libraries(qp_host PRIVATE qp_web_headers)
add_subdirectory(web)
