# The features of the kit and what each needs. Every feature that is on by
# default needs its library (or program): when it is missing, configure
# stops and says which Debian package brings it and which option builds
# without the feature, so nothing is left out unnoticed. Every failure of one
# configure is listed at once. Configure ends with a summary of every
# feature, on or off (velto_feature_summary, called at the end).
include(CMakeDependentOption)
include(FeatureSummary)

set(velto_missing "")  # one line per feature that is on and lacks what it needs

# velto_require(OPTION FOUND WHAT NEEDS PACKAGES): when OPTION is on and FOUND
# is false, notes that WHAT needs NEEDS (from the Debian PACKAGES).
function(velto_require option found what needs packages)
  if(${option} AND NOT ${found})
    list(APPEND velto_missing
      "${what}: needs ${needs}, which was not found: install ${packages}, or configure with -D${option}=OFF")
    set(velto_missing "${velto_missing}" PARENT_SCOPE)
  endif()
endfunction()

# velto_find_target(OPTION RESULT TARGET PACKAGE [ARGS...]): RESULT is ON when
# OPTION is on and find_package(PACKAGE ARGS... QUIET) gives the imported
# TARGET, else OFF. A macro, so that what find_package sets stays visible.
macro(velto_find_target option result target)
  set(${result} OFF)
  if(${option})
    find_package(${ARGN} QUIET)
    if(TARGET ${target})
      set(${result} ON)
    endif()
  endif()
endmacro()

# ---- the library --------------------------------------------------------------
option(VELTO_PNG "PNG files: velto_canvas_save_png, the PNG encoder and PNG loading (libpng)" ON)
cmake_dependent_option(VELTO_LIBDEFLATE
  "Decode the common PNG files with libdeflate, quicker than through libpng alone" ON "VELTO_PNG" OFF)
option(VELTO_SCENES "Scenes: screens written as JSON (jsoncpp)" ON)
option(VELTO_FONTS "Fonts: BDF, PCF and OpenType bitmap fonts and rendered outline fonts (FreeType)" ON)
cmake_dependent_option(VELTO_FONTCONFIG "Fonts found by fontconfig pattern, velto_font_find (fontconfig)" ON
  "VELTO_FONTS" OFF)

# PNG_FOUND, VELTO_HAVE_LIBDEFLATE, VELTO_HAVE_SCENES, VELTO_HAVE_FONTS and VELTO_HAVE_FONTCONFIG
# tell the rest of the build what the library is made with.
set(PNG_FOUND FALSE)
if(VELTO_PNG)
  find_package(PNG QUIET)
endif()
velto_require(VELTO_PNG PNG_FOUND "PNG files (VELTO_PNG)" "the PNG library" "libpng-dev")

set(VELTO_HAVE_LIBDEFLATE OFF)
if(VELTO_LIBDEFLATE)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBDEFLATE QUIET IMPORTED_TARGET libdeflate)
    set(VELTO_HAVE_LIBDEFLATE ${LIBDEFLATE_FOUND})
  endif()
endif()
velto_require(VELTO_LIBDEFLATE VELTO_HAVE_LIBDEFLATE "The quick PNG decoder (VELTO_LIBDEFLATE)"
  "libdeflate, found through pkg-config" "libdeflate-dev pkg-config")

velto_find_target(VELTO_SCENES VELTO_HAVE_SCENES JsonCpp::JsonCpp jsoncpp CONFIG)
velto_require(VELTO_SCENES VELTO_HAVE_SCENES "Scenes (VELTO_SCENES)" "jsoncpp" "libjsoncpp-dev")

velto_find_target(VELTO_FONTS VELTO_HAVE_FONTS Freetype::Freetype Freetype)
velto_require(VELTO_FONTS VELTO_HAVE_FONTS "Fonts (VELTO_FONTS)" "FreeType" "libfreetype-dev")

velto_find_target(VELTO_FONTCONFIG VELTO_HAVE_FONTCONFIG Fontconfig::Fontconfig Fontconfig)
velto_require(VELTO_FONTCONFIG VELTO_HAVE_FONTCONFIG "Fonts by pattern (VELTO_FONTCONFIG)" "fontconfig"
  "libfontconfig-dev")

# ---- the tools ----------------------------------------------------------------
cmake_dependent_option(VELTO_VIEWER "velto view: a scene in a window, shown again when its file changes (SDL2)" ON
  "VELTO_BUILD_EXAMPLES" OFF)
velto_find_target(VELTO_VIEWER velto_have_sdl2 SDL2::SDL2 SDL2)
velto_require(VELTO_VIEWER velto_have_sdl2 "The viewer, velto view (VELTO_VIEWER)" "SDL2" "libsdl2-dev")

# ---- the tests ----------------------------------------------------------------
if(VELTO_BUILD_TESTS)
  find_package(GTest QUIET)
endif()
velto_require(VELTO_BUILD_TESTS GTest_FOUND "The test suite (VELTO_BUILD_TESTS)" "GoogleTest"
  "libgtest-dev libgmock-dev")

# Doxygen makes the docs target whenever it is found; the api_docs test,
# which fails on any public name without a documentation comment, needs it.
find_package(Doxygen QUIET)
cmake_dependent_option(VELTO_API_DOCS_TEST "The api_docs test: every public name is documented (Doxygen)" ON
  "VELTO_BUILD_TESTS" OFF)
velto_require(VELTO_API_DOCS_TEST DOXYGEN_FOUND "The api_docs test (VELTO_API_DOCS_TEST)" "Doxygen" "doxygen")

# ---- Python -------------------------------------------------------------------
# The Python tests (the module's, with the wheel installed into a fresh
# virtual environment, and the scene schema's) need a Python 3.9 or later
# with pytest, NumPy, Pillow, jsonschema and venv. The interpreter first on
# PATH is often one of the user's own without them, so each candidate is
# asked in turn: VELTO_PYTHON when it is set, else the one FindPython3 picks,
# python3 on PATH and the system's. The same Python builds the wheel (which
# needs nothing beyond its standard library). The library cannot be loaded
# into an interpreter when it is built with ThreadSanitizer or for the
# fuzzers, nor with AddressSanitizer unless GCC built it (python/).
set(velto_python_can_test ON)
if(VELTO_TSAN OR VELTO_FUZZ OR (VELTO_SANITIZE AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  set(velto_python_can_test OFF)
endif()
cmake_dependent_option(VELTO_PYTHON_TESTS
  "The Python tests: the module, its wheel in a fresh virtual environment, the scene schema (pytest, NumPy, Pillow, jsonschema, venv)"
  ON "VELTO_BUILD_TESTS;velto_python_can_test" OFF)
set(VELTO_PYTHON "" CACHE FILEPATH "The Python 3 that runs the Python tests and builds the wheel (empty: searched)")

# The modules the tests import, each with the Debian package that has it.
set(velto_python_modules pytest numpy PIL jsonschema ensurepip)
set(velto_python_packages python3-pytest python3-numpy python3-pil python3-jsonschema python3-venv)
if(VELTO_PYTHON)
  set(velto_python_candidates "${VELTO_PYTHON}")
else()
  find_package(Python3 COMPONENTS Interpreter QUIET)
  find_program(velto_path_python NAMES python3 NO_CACHE)
  set(velto_python_candidates ${Python3_EXECUTABLE} ${velto_path_python} /usr/bin/python3)
  list(REMOVE_DUPLICATES velto_python_candidates)
endif()
set(velto_python_tests_with "")  # the Python that has everything the tests import
set(velto_python_any "")         # else the first Python 3.9 or later, for the wheel
set(velto_python_tried "")
foreach(candidate ${velto_python_candidates})
  if(NOT EXISTS "${candidate}")
    continue()
  endif()
  # Prints the modules it cannot import, or 'old' for a Python before 3.9.
  execute_process(COMMAND "${candidate}" -c [[
import importlib, sys
if sys.version_info < (3, 9):
    print("old")
    sys.exit()
for name in sys.argv[1:]:
    try:
        importlib.import_module(name)
    except ImportError:
        print(name)
]] ${velto_python_modules}
    RESULT_VARIABLE velto_rc OUTPUT_VARIABLE velto_lacks ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT velto_rc EQUAL 0 OR velto_lacks STREQUAL "old")
    list(APPEND velto_python_tried "  ${candidate}: not a Python 3.9 or later")
    continue()
  endif()
  if(NOT velto_python_any)
    set(velto_python_any "${candidate}")
  endif()
  if(velto_lacks STREQUAL "")
    set(velto_python_tests_with "${candidate}")
    break()
  endif()
  string(REPLACE "\n" ", " velto_lacks "${velto_lacks}")
  list(APPEND velto_python_tried "  ${candidate}: has no ${velto_lacks}")
endforeach()
if(velto_python_tests_with)
  set(velto_python "${velto_python_tests_with}")
else()
  set(velto_python "${velto_python_any}")
endif()
if(VELTO_PYTHON_TESTS AND NOT velto_python_tests_with)
  list(JOIN velto_python_packages " " velto_packages)
  list(JOIN velto_python_modules ", " velto_modules)
  list(JOIN velto_python_tried "\n" velto_tried)
  if(velto_tried STREQUAL "")
    set(velto_tried "  (no Python 3 found)")
  endif()
  list(APPEND velto_missing
    "The Python tests (VELTO_PYTHON_TESTS): need a Python 3.9 or later with ${velto_modules}, and none has them all:\n${velto_tried}\n  install python3 ${velto_packages} (for /usr/bin/python3), name another Python with -DVELTO_PYTHON=PATH, or configure with -DVELTO_PYTHON_TESTS=OFF")
endif()
if(VELTO_PYTHON_TESTS AND velto_python_tests_with)
  message(STATUS "Python for the tests and the wheel: ${velto_python}")
elseif(velto_python)
  message(STATUS "Python for the wheel: ${velto_python}")
endif()

# Stops the configure when anything above was missing, every case listed.
if(velto_missing)
  list(JOIN velto_missing "\n- " velto_text)
  message(FATAL_ERROR "Features that are on lack what they need:\n- ${velto_text}\n"
    "tools/install-deps.sh installs every package the kit, its tests and its tools need.")
endif()

# ---- the summary --------------------------------------------------------------
add_feature_info(png VELTO_PNG "PNG files: saving, encoding and loading (VELTO_PNG; libpng)")
add_feature_info(libdeflate VELTO_LIBDEFLATE
  "the common PNG files decoded with libdeflate, same pixels, quicker (VELTO_LIBDEFLATE)")
add_feature_info(fonts VELTO_FONTS "bitmap and outline font files, velto_font_load (VELTO_FONTS; FreeType)")
add_feature_info(fontconfig VELTO_FONTCONFIG "fonts found by fontconfig pattern, velto_font_find (VELTO_FONTCONFIG; fontconfig)")
add_feature_info(scenes VELTO_SCENES "scenes in JSON, velto render and velto view (VELTO_SCENES; jsoncpp)")
add_feature_info(tools VELTO_BUILD_EXAMPLES "the velto tool, velto-gallery and the examples in bin/ (VELTO_BUILD_EXAMPLES)")
add_feature_info(viewer VELTO_VIEWER "velto view, a scene in a window (VELTO_VIEWER; SDL2)")
add_feature_info(tests VELTO_BUILD_TESTS "the test suite (VELTO_BUILD_TESTS; GoogleTest)")
add_feature_info(api_docs_test VELTO_API_DOCS_TEST "the api_docs test (VELTO_API_DOCS_TEST; Doxygen)")
add_feature_info(docs DOXYGEN_FOUND "the API reference, cmake --build build --target docs (Doxygen)")
if(velto_python_can_test AND velto_python_tests_with)
  set(velto_text "the Python tests, run with ${velto_python_tests_with} (VELTO_PYTHON_TESTS)")
elseif(velto_python_can_test)
  set(velto_text "the Python tests (VELTO_PYTHON_TESTS; pytest, NumPy, Pillow, jsonschema, venv)")
else()
  set(velto_text "the Python tests: not with ThreadSanitizer, the fuzzers, or AddressSanitizer from clang")
endif()
add_feature_info(python_tests VELTO_PYTHON_TESTS "${velto_text}")
add_feature_info(python_wheel velto_python "the Python wheel, cmake --build build --target python-wheel (a Python 3.9 or later)")

# What the library plays sound with is found in src/platform; the summary
# is printed once that is known.
function(velto_feature_summary)
  feature_summary(WHAT ALL DESCRIPTION "VeltoSDK ${PROJECT_VERSION}, its features:")
endfunction()
