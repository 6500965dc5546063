# The browser build's libraries: wasm archives that scripts/web built from Debian's source packages
# into SNACKBOARD_WEB_DEPS, named as files (emscripten's own "-l" names would download its ports),
# and Debian's header-only libraries through the links it made there. The targets carry the names
# the desktop build's packages give, so the rest of the build is the same.
set(SNACKBOARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web installed the wasm libraries")
set(web_include "${SNACKBOARD_WEB_DEPS}/include")
set(web_lib "${SNACKBOARD_WEB_DEPS}/lib")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${SNACKBOARD_WEB_DEPS}: run scripts/web, which builds them first")
endif()

function(web_library name)
  cmake_parse_arguments(arg "" "" "FILES;DEFINES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(file ${arg_FILES})
    list(APPEND files "${web_lib}/${file}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include};${web_include}/SDL2"
    INTERFACE_LINK_LIBRARIES "${files};${arg_LINKS}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

web_library(Threads::Threads)
web_library(SQLite::SQLite3 FILES libsqlite3.a)
web_library(ZLIB::ZLIB FILES libz.a)
web_library(PkgConfig::DEFLATE FILES libdeflate.a)
web_library(PkgConfig::STB)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_include}/stb")
web_library(nlohmann_json::nlohmann_json)
web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_NO_THREAD_ID)
web_library(CLI11::CLI11)
web_library(CURL::libcurl)
web_library(OpenSSL::Crypto)
web_library(SDL2::SDL2 FILES libSDL2.a)
web_library(PkgConfig::SDL2_EXTRA FILES libSDL2_ttf.a libfreetype.a)
# Linked in, where the desktop opens them late: the mixer with its Vorbis decoder.
web_library(PkgConfig::SDL2_MIXER FILES libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a)
set(SDL2_OPENED_LATE_INCLUDE_DIRS "${web_include}/SDL2")
