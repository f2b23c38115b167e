# Every third-party dependency of the program, found once and linked to tessalyne_lib,
# so that later code only includes and calls.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC OFF)
set(CMAKE_AUTORCC OFF)
# The packages found here are seen by a parent project too, so it can link tessalyne_lib.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)

find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Gui Widgets OpenGL OpenGLWidgets Network Xml PrintSupport Concurrent Test Svg SvgWidgets Core5Compat
    LinguistTools)

find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(OpenCV REQUIRED COMPONENTS core imgproc videoio imgcodecs)
find_package(assimp REQUIRED)
find_package(CGAL REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
pkg_check_modules(FTGL REQUIRED IMPORTED_TARGET GLOBAL ftgl)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)

find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY NAMES freeimage REQUIRED)
add_library(tessalyne_freeimage INTERFACE)
target_include_directories(tessalyne_freeimage SYSTEM INTERFACE ${FREEIMAGE_INCLUDE_DIR})
target_link_libraries(tessalyne_freeimage INTERFACE ${FREEIMAGE_LIBRARY})

# COLLADA DOM 2.5 with its 1.4.1 schema.
pkg_check_modules(COLLADA_DOM REQUIRED IMPORTED_TARGET GLOBAL collada-dom-141)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Everything the program links, as one target: the library and the shared precompiled
# header both take it, so they are compiled with the same flags.
add_library(tessalyne_deps INTERFACE)
target_link_libraries(tessalyne_deps INTERFACE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::OpenGL Qt6::OpenGLWidgets Qt6::Network Qt6::Xml
    Qt6::PrintSupport Qt6::Concurrent Qt6::Svg Qt6::SvgWidgets Qt6::Core5Compat
    OpenGL::GL OpenGL::GLU GLEW::GLEW
    OpenMP::OpenMP_CXX Threads::Threads ZLIB::ZLIB Freetype::Freetype
    PkgConfig::MINIZIP PkgConfig::FTGL PkgConfig::FONTCONFIG
    tessalyne_freeimage PkgConfig::COLLADA_DOM
    ${OpenCV_LIBS} assimp::assimp ${GMP_LIBRARIES} ${MPFR_LIBRARIES}
    ${CMAKE_DL_LIBS})
target_include_directories(tessalyne_deps SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})

# CGAL is not in tessalyne_deps: its -frounding-math would reach every file. The one source
# that includes CGAL (and a test of it) marks itself with tessalyne_use_cgal().
function(tessalyne_use_cgal)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} TARGET_DIRECTORY tessalyne_lib
        PROPERTIES COMPILE_OPTIONS "-frounding-math" SKIP_PRECOMPILE_HEADERS ON)
endfunction()
target_compile_definitions(tessalyne_deps INTERFACE
    QT_DISABLE_DEPRECATED_UP_TO=0x050F00
    TESSALYNE_VERSION="${PROJECT_VERSION}")
